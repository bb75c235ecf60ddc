#pragma once

#include "platform/Screens.h"

// Displays and a pointer that the test sets. By default one 1440 x 900
// display whose work area leaves 25 points for a top bar.
class FakeScreens final : public Screens
{
public:
    FakeScreens()
    {
        list = {ScreenInfo{QStringLiteral("primary"), QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)}};
    }

    QList<ScreenInfo> screens() const override { return list; }
    QPointF pointerLocation() const override { return pointer; }
    DesktopCoordinates coordinates() const override
    {
        // Qt's y-down view of the same primary display.
        return DesktopCoordinates(list.isEmpty() ? QRectF() : QRectF(0, 0, list.first().frame.width(),
                                                                          list.first().frame.height()));
    }

    QList<ScreenInfo> list;
    QPointF pointer{-10000, -10000};
};
