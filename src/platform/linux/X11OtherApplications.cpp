#include "X11OtherApplications.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

struct FreeDeleter
{
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

struct Atoms
{
    xcb_atom_t clientList = XCB_ATOM_NONE;
    xcb_atom_t pid = XCB_ATOM_NONE;
    xcb_atom_t windowType = XCB_ATOM_NONE;
    xcb_atom_t typeNormal = XCB_ATOM_NONE;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t stateHidden = XCB_ATOM_NONE;
    xcb_atom_t stateSkipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t changeState = XCB_ATOM_NONE;
    xcb_atom_t clientLeader = XCB_ATOM_NONE;
};

Atoms internAtoms(xcb_connection_t *connection)
{
    const char *names[] = {"_NET_CLIENT_LIST",         "_NET_WM_PID",   "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                           "_NET_WM_STATE_SKIP_TASKBAR", "WM_CHANGE_STATE", "WM_CLIENT_LEADER"};
    constexpr size_t count = sizeof names / sizeof names[0];
    xcb_intern_atom_cookie_t cookies[count];
    for (size_t i = 0; i < count; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[count];
    for (size_t i = 0; i < count; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return Atoms{atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7], atoms[8]};
}

// A 32-bit list property (atoms, windows, cardinals); empty when absent.
std::vector<uint32_t> listProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                   xcb_atom_t type)
{
    if (property == XCB_ATOM_NONE)
        return {};
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

bool contains(const std::vector<uint32_t> &values, uint32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Normal application windows: typed normal, or untyped and not transient
// for another window (the EWMH default for managed windows).
bool isNormalWindow(xcb_connection_t *connection, xcb_window_t window, const Atoms &atoms)
{
    const std::vector<uint32_t> types = listProperty(connection, window, atoms.windowType, XCB_ATOM_ATOM);
    if (!types.empty())
        return contains(types, atoms.typeNormal);
    return listProperty(connection, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).empty();
}

} // namespace

int X11OtherApplications::minimizeAll()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return 0;
    return minimizeAll(x11->connection(), getpid());
}

int X11OtherApplications::minimizeAll(xcb_connection_t *connection, pid_t self)
{
    if (!connection || xcb_connection_has_error(connection))
        return 0;
    const Atoms atoms = internAtoms(connection);
    if (atoms.clientList == XCB_ATOM_NONE || atoms.changeState == XCB_ATOM_NONE)
        return 0;

    // An application is a process; a window that names none stands for the
    // client it leads, or for itself.
    std::set<uint64_t> minimized;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        for (uint32_t window : listProperty(connection, root, atoms.clientList, XCB_ATOM_WINDOW)) {
            if (!isNormalWindow(connection, window, atoms))
                continue;
            const std::vector<uint32_t> state = listProperty(connection, window, atoms.state, XCB_ATOM_ATOM);
            if (contains(state, atoms.stateHidden) || contains(state, atoms.stateSkipTaskbar))
                continue;
            const std::vector<uint32_t> pid = listProperty(connection, window, atoms.pid, XCB_ATOM_CARDINAL);
            if (!pid.empty() && pid.front() == uint32_t(self))
                continue;
            uint64_t application = 0;
            if (!pid.empty()) {
                application = pid.front();
            } else {
                const std::vector<uint32_t> leader =
                    listProperty(connection, window, atoms.clientLeader, XCB_ATOM_WINDOW);
                application = (uint64_t(1) << 32) | (leader.empty() ? window : leader.front());
            }

            // ICCCM: a client asks its window manager to iconify it.
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = atoms.changeState;
            event.data.data32[0] = 3; // IconicState
            const xcb_void_cookie_t cookie = xcb_send_event_checked(
                connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char *>(&event));
            if (Reply<xcb_generic_error_t> error{xcb_request_check(connection, cookie)})
                continue;
            minimized.insert(application);
        }
    }
    xcb_flush(connection);
    return int(minimized.size());
}
