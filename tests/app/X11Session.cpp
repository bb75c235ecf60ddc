/*
 * Looks at and drives the test's X server over a plain xcb connection that the object owns from
 * constructor to destructor. Questions are synchronous: a request is sent, its reply is awaited,
 * and the reply is freed with std::free. Pointer actions expect no reply, so they end with a flush
 * that pushes them out of the client's buffer. A caller has to ask isConnected first, because root
 * reads the server's setup data.
 */
#include "X11Session.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

// A null name makes xcb take the display from DISPLAY. The result is not null even on failure, so
// errors show only through isConnected.
X11Session::X11Session() : m_connection(xcb_connect(nullptr, nullptr)) {}

X11Session::~X11Session()
{
    xcb_disconnect(m_connection);
}

bool X11Session::isConnected() const
{
    return !xcb_connection_has_error(m_connection);
}

void X11Session::parkPointer()
{
    xcb_warp_pointer(m_connection, XCB_WINDOW_NONE, root(), 0, 0, 0, 0, 200, 500);
    xcb_flush(m_connection);
}

QList<QRect> X11Session::of(qint64 pid)
{
    QList<QRect> result;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root()), nullptr);
    if (!tree)
        return result;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        // Only direct children of the root are looked at, so the positions below are screen
        // coordinates.
        if (pidOf(children[i]) != pid || !isViewable(children[i]))
            continue;
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]), nullptr);
        // A window may vanish between the listing and this question; it then has no reply and is
        // left out.
        if (geometry)
            result.append(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
        std::free(geometry);
    }
    std::free(tree);
    return result;
}

void X11Session::click(QPoint at)
{
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), int16_t(at.x()),
                        int16_t(at.y()), 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

xcb_window_t X11Session::root() const
{
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

xcb_atom_t X11Session::atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

qint64 X11Session::pidOf(xcb_window_t window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    qint64 pid = -1;
    // One 32-bit item is expected. A window without the property has length 0 and keeps -1, which
    // matches no real process.
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

bool X11Session::isViewable(xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}
