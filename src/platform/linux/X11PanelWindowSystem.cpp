#include "X11PanelWindowSystem.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>

struct X11PanelWindowSystem::Connection
{
    xcb_connection_t *xcb = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool hasShape = false;
    xcb_atom_t motifHints = XCB_ATOM_NONE;
    bool ewmhReady = false;

    ~Connection()
    {
        if (ewmhReady)
            xcb_ewmh_connection_wipe(&ewmh);
    }
};

X11PanelWindowSystem::X11PanelWindowSystem() = default;
X11PanelWindowSystem::~X11PanelWindowSystem() = default;

X11PanelWindowSystem::Connection *X11PanelWindowSystem::connection()
{
    if (m_lookedUp)
        return m_connection.get();
    m_lookedUp = true;
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;

    auto connection = std::make_unique<Connection>();
    connection->xcb = x11->connection();
    xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(connection->xcb, &connection->ewmh);
    // On failure the replies call has released what it allocated.
    if (!xcb_ewmh_init_atoms_replies(&connection->ewmh, cookies, nullptr))
        return nullptr;
    connection->ewmhReady = true;

    const char motif[] = "_MOTIF_WM_HINTS";
    if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection->xcb, xcb_intern_atom(connection->xcb, 0, sizeof motif - 1, motif), nullptr)) {
        connection->motifHints = reply->atom;
        std::free(reply);
    }
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(connection->xcb, &xcb_shape_id);
    if (shape && shape->present) {
        // Input shapes came with SHAPE 1.1.
        if (xcb_shape_query_version_reply_t *version =
                xcb_shape_query_version_reply(connection->xcb, xcb_shape_query_version(connection->xcb), nullptr)) {
            connection->hasShape = version->major_version > 1 || version->minor_version >= 1;
            std::free(version);
        }
    }
    m_connection = std::move(connection);
    return m_connection.get();
}

void X11PanelWindowSystem::configureRailPanel(quintptr window)
{
    Connection *c = connection();
    if (!c || !window)
        return;
    const auto id = xcb_window_t(window);
    xcb_ewmh_connection_t *ewmh = &c->ewmh;
    const xcb_atom_t states[] = {ewmh->_NET_WM_STATE_STICKY, ewmh->_NET_WM_STATE_SKIP_TASKBAR,
                                 ewmh->_NET_WM_STATE_SKIP_PAGER, ewmh->_NET_WM_STATE_ABOVE};

    // A window not yet mapped carries its states as a property, which the
    // toolkit merges with its own when it maps the window; a mapped one asks
    // the window manager through client messages. Doing both covers either.
    xcb_get_property_reply_t *current = xcb_get_property_reply(
        c->xcb, xcb_get_property(c->xcb, 0, id, ewmh->_NET_WM_STATE, XCB_ATOM_ATOM, 0, 64), nullptr);
    QList<xcb_atom_t> atoms;
    if (current && current->format == 32 && current->type == XCB_ATOM_ATOM) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(current));
        atoms = QList<xcb_atom_t>(values, values + xcb_get_property_value_length(current) / 4);
    }
    std::free(current);
    for (xcb_atom_t state : states) {
        if (!atoms.contains(state))
            atoms.append(state);
    }
    xcb_change_property(c->xcb, XCB_PROP_MODE_REPLACE, id, ewmh->_NET_WM_STATE, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.constData());
    const int screen = 0;
    for (xcb_atom_t state : states)
        xcb_ewmh_request_change_wm_state(ewmh, screen, id, XCB_EWMH_WM_STATE_ADD, state, XCB_ATOM_NONE,
                                         XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);

    // Every workspace.
    xcb_ewmh_set_wm_desktop(ewmh, id, 0xFFFFFFFF);
    xcb_ewmh_request_change_wm_desktop(ewmh, screen, id, 0xFFFFFFFF, XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);

    // No decoration and, of the window manager's functions, none: the user
    // cannot move or resize the panel.
    if (c->motifHints != XCB_ATOM_NONE) {
        const uint32_t hints[5] = {2u, 0, 0, 0, 0};   // decorations
        xcb_change_property(c->xcb, XCB_PROP_MODE_REPLACE, id, c->motifHints, c->motifHints, 32, 5, hints);
    }
    xcb_flush(c->xcb);
}

void X11PanelWindowSystem::setPointerPassThrough(quintptr window, bool passThrough)
{
    Connection *c = connection();
    if (!c || !c->hasShape || !window)
        return;
    const auto id = xcb_window_t(window);
    if (passThrough) {
        // An empty input region: every pointer event goes to the window below.
        xcb_shape_rectangles(c->xcb, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0,
                             nullptr);
    } else {
        // No mask restores the default region, the whole window.
        xcb_shape_mask(c->xcb, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
    }
    xcb_flush(c->xcb);
}
