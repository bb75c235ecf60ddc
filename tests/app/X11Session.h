#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

// The test's X server as another client sees it: the viewable top-level
// windows of one process, the pointer parked or clicking through XTest.
class X11Session
{
public:
    X11Session();
    ~X11Session();
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    bool isConnected() const;
    // Puts the pointer far from the rail's edge, wherever an earlier test
    // on this server left it, so the rail stays collapsed.
    void parkPointer();
    QList<QRect> of(qint64 pid);
    // A click of the left button at a point of the screen.
    void click(QPoint at);

private:
    xcb_window_t root() const;
    xcb_atom_t atom(const char *name);
    qint64 pidOf(xcb_window_t window);
    bool isViewable(xcb_window_t window);

    xcb_connection_t *m_connection;
};
