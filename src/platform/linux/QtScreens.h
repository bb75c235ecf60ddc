#pragma once

#include "platform/Screens.h"

// The displays as Qt reports them. A display is known by QScreen::name().
// Without a GUI application (a console run) there are no displays.
class QtScreens final : public Screens
{
public:

    QList<ScreenInfo> screens() const override;
    QPointF pointerLocation() const override;
    DesktopCoordinates coordinates() const override;
};
