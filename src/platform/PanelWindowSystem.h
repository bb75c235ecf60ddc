#pragma once

#include <QtGlobal>

// What the rail panels need of the window system beyond what the toolkit
// offers: to be shown on every workspace, kept out of the task bar and the
// pager, and to let the pointer through while they show nothing. Windows are
// given by their native id. The base class does nothing, which is the right
// answer where the facility is missing.
class PanelWindowSystem
{
public:
    virtual ~PanelWindowSystem() = default;

    // Before the window is first shown, and again after: marks it as a panel
    // on every workspace, above other windows, out of task bar and pager, and
    // not movable by the user.
    virtual void configureRailPanel(quintptr window) { Q_UNUSED(window) }
    // Whether pointer events fall through the window to what lies below.
    virtual void setPointerPassThrough(quintptr window, bool passThrough)
    {
        Q_UNUSED(window)
        Q_UNUSED(passThrough)
    }
};
