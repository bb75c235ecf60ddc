#pragma once

#include "DesktopCoordinates.h"
#include "ScreenInfo.h"

#include <QList>

// The displays and the pointer, in desktop coordinates.
// Display changes reach the shell through the toolkit's own screen signals.
class Screens
{
public:
    virtual ~Screens() = default;

    // The current displays, the primary one first; empty when there is none.
    virtual QList<ScreenInfo> screens() const = 0;
    // Where the pointer is now.
    virtual QPointF pointerLocation() const = 0;
    // The conversion to and from the window system's coordinates.
    virtual DesktopCoordinates coordinates() const = 0;
};
