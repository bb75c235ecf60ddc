#pragma once

#include "platform/PanelWindowSystem.h"

#include <future>
#include <memory>

struct xcb_connection_t;

// Rail panel hints for X11, through EWMH, the Motif window manager hints and
// the SHAPE extension; a compositing manager is watched for through XFixes.
// On any other window system (or with no X connection) it does nothing and
// reports a blending desktop.
class X11PanelWindowSystem final : public PanelWindowSystem
{
    Q_OBJECT
public:
    X11PanelWindowSystem();
    ~X11PanelWindowSystem() override;

    void configureRailPanel(quintptr window) override;
    void setPointerPassThrough(quintptr window, bool passThrough) override;
    bool blendsTranslucency() const override;
    void setVisibleRegion(quintptr window, const std::optional<QList<QRect>> &rectangles) override;

private:
    struct Connection;
    class CompositorWatch;
    static std::unique_ptr<Connection> lookUp(xcb_connection_t *xcb);
    Connection *connection() const;
    void compositorOwnerChanged(bool present);

    mutable std::future<std::unique_ptr<Connection>> m_lookingUp;
    mutable std::unique_ptr<Connection> m_connection;
    std::unique_ptr<CompositorWatch> m_watch;
    mutable bool m_lookedUp = false;
};
