#pragma once

#include "platform/Screens.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

// The displays as Qt reports them. A display is known by QScreen::name().
// Without a GUI application (a console run) there are no displays.
class QtScreens final : public Screens
{
public:
    // Where the pointer is in the X screen's pixels, when a cheaper way
    // than the toolkit's own is at hand; nothing sends it back to that.
    using PointerQuery = std::function<std::optional<QPoint>()>;
    void setPointerQuery(PointerQuery query) { m_pointerQuery = std::move(query); }

    // A desktop rectangle in the X screen's pixels (all of every pixel it
    // touches); nothing while a display is scaled or without displays.
    std::optional<QRect> pixelsOf(const QRectF &desktopRect) const;

    QList<ScreenInfo> screens() const override;
    QPointF pointerLocation() const override;
    DesktopCoordinates coordinates() const override;

private:
    PointerQuery m_pointerQuery;
};
