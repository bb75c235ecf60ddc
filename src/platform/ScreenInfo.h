#pragma once

#include <QRectF>
#include <QString>

// One display as the rail sees it, in desktop coordinates (y up).
struct ScreenInfo
{
    // The display's identity; empty when the system gives it none, and such
    // a display never carries a rail panel.
    QString name;
    QRectF frame;
    // The frame without panels and docks that reserve screen space.
    QRectF visibleFrame;

    bool hasIdentity() const { return !name.isEmpty(); }
    bool operator==(const ScreenInfo &) const = default;
};
