#pragma once

#include "platform/OtherApplications.h"

#include <sys/types.h>

#include <cstdint>

struct xcb_connection_t;

// Minimizes the other processes' windows through the window manager
// (EWMH): every normal top-level window of the client list that is shown in
// the taskbar, not already minimized and not this process's own is asked to
// iconify. Without an X11 display it minimizes nothing.
class X11OtherApplications final : public OtherApplications
{
public:
    int minimizeAll() override;

    // The same on a given connection, sparing the windows of the given
    // process; for every screen of the display.
    static int minimizeAll(xcb_connection_t *connection, pid_t self);
};
