#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

// A window that carries the rail on one display, as the panel controller
// drives it. Frames are in desktop coordinates (y up).
class RailPanelWindow
{
public:
    virtual ~RailPanelWindow() = default;

    // The frame last given to the panel.
    virtual QRectF frame() const = 0;
    // Moves and resizes the panel at once, without animation.
    virtual void setFrame(const QRectF &frame) = 0;
    virtual void setSizeLimits(const QSizeF &minimum, const QSizeF &maximum) = 0;
    // Pointer events pass through to the windows below.
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    virtual bool isShown() const = 0;
    // Shows the panel above other windows without taking the focus.
    virtual void orderFront() = 0;
    // The display the panel is on now; empty when unknown.
    virtual QString screenName() const = 0;
    // The panel goes away; the controller never touches it again.
    virtual void closePanel() = 0;
};
