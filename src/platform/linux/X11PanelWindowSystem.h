#pragma once

#include "platform/PanelWindowSystem.h"

#include <memory>

// Rail panel hints for X11, through EWMH and the SHAPE extension. On any
// other window system (or with no X connection) it does nothing.
class X11PanelWindowSystem final : public PanelWindowSystem
{
public:
    X11PanelWindowSystem();
    ~X11PanelWindowSystem() override;

    void configureRailPanel(quintptr window) override;
    void setPointerPassThrough(quintptr window, bool passThrough) override;

private:
    struct Connection;
    Connection *connection();

    std::unique_ptr<Connection> m_connection;
    bool m_lookedUp = false;
};
