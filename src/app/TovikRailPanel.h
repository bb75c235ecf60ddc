#pragma once

#include "RailPanelWindow.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class PanelWindowSystem;
class Screens;

// The borderless window that carries the rail on one display: above other
// windows, on every workspace, out of task bar and pager, never moved by
// the user, transparent where the rail draws nothing. The shell alone sets
// its frame; its content fills it.
class TovikRailPanel final : public QWidget, public RailPanelWindow
{
    Q_OBJECT
public:
    TovikRailPanel(Screens &screens, PanelWindowSystem &windowSystem, QWidget *content, const QRectF &frame);

    // The pointer entered or left the panel.
    std::function<void()> onPointerCrossed;

    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF &frame) override;
    void setSizeLimits(const QSizeF &minimum, const QSizeF &maximum) override;
    void setIgnoresMouseEvents(bool ignores) override;
    bool ignoresMouseEvents() const { return m_ignoresMouseEvents; }
    bool isShown() const override { return isVisible(); }
    void orderFront() override;
    QString screenName() const override;
    void closePanel() override;

    // The frame in the toolkit's pixels, each edge on the nearest pixel.
    QRect pixelFrame() const;
    // The rectangles the window is cut down to, in device pixels, while the
    // desktop cannot blend translucent pixels; none while it can.
    std::optional<QList<QRect>> visibleRegion() const { return m_visibleRegion; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyGeometry();
    void requestGeometryCheck();
    void keepToFrame();
    void requestVisibleRegionUpdate();
    void updateVisibleRegion();
    void watchGeometry(QWidget *widget);

    Screens &m_screens;
    PanelWindowSystem &m_windowSystem;
    QRectF m_frame;
    bool m_ignoresMouseEvents = false;
    bool m_geometryCheckPending = false;
    bool m_statesAskedOnScreen = true;
    // Where the panel last was when put back; found there again, something
    // insists on it and the panel stops fighting until its next frame.
    std::optional<QRect> m_putBackFrom;
    bool m_regionUpdatePending = false;
    std::optional<QList<QRect>> m_visibleRegion;
};
