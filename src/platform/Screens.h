#pragma once

#include "DesktopCoordinates.h"
#include "ScreenInfo.h"

#include <QList>
#include <QObject>

// The displays and the pointer, in desktop coordinates.
class Screens : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Screens() override = default;

    // The current displays, the primary one first; empty when there is none.
    virtual QList<ScreenInfo> screens() const = 0;
    // Where the pointer is now.
    virtual QPointF pointerLocation() const = 0;
    // The conversion to and from the window system's coordinates.
    virtual DesktopCoordinates coordinates() const = 0;

Q_SIGNALS:
    // A display was added or removed, or one changed its size or work area.
    void screensChanged();
};
