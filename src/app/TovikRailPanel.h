#pragma once

#include "RailPanelWindow.h"

#include <QWidget>

#include <functional>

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyGeometry();

    Screens &m_screens;
    PanelWindowSystem &m_windowSystem;
    QRectF m_frame;
    bool m_ignoresMouseEvents = false;
};
