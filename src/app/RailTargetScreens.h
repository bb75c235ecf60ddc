#pragma once

#include "core/RailEnums.h"
#include "platform/ScreenInfo.h"

#include <QList>
#include <QPointF>

#include <optional>

// Which displays carry a rail panel, and which display the pointer is on.
class RailTargetScreens
{
public:
    // screens: the current displays, the primary one first.
    static QList<ScreenInfo> choose(RailDisplayMode mode, const QList<ScreenInfo> &screens, const QPointF &pointer);
    // The first display whose frame holds the point.
    static std::optional<ScreenInfo> containing(const QList<ScreenInfo> &screens, const QPointF &point);
    // The display with that identity.
    static std::optional<ScreenInfo> named(const QList<ScreenInfo> &screens, const QString &name);
};
