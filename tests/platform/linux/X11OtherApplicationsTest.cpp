#include "Slowdown.h"
#include "platform/linux/X11OtherApplications.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// A display of its own, standing in for the other applications and for the
// window manager: it owns the client list and receives the iconify requests.
class FakeDesktop
{
public:
    FakeDesktop()
    {
        connection = xcb_connect(nullptr, nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        redirected = !xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    }
    ~FakeDesktop()
    {
        xcb_delete_property(connection, root, atom(connection, "_NET_CLIENT_LIST"));
        const uint32_t none = 0;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &none);
        // Disconnecting does not send what is still queued.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
    }

    struct Window
    {
        std::optional<uint32_t> pid;
        std::vector<const char *> types;
        std::vector<const char *> states;
    };

    xcb_window_t add(const Window &description)
    {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (description.pid)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_PID"),
                                XCB_ATOM_CARDINAL, 32, 1, &*description.pid);
        setAtoms(window, "_NET_WM_WINDOW_TYPE", description.types);
        setAtoms(window, "_NET_WM_STATE", description.states);
        clients.push_back(window);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom(connection, "_NET_CLIENT_LIST"),
                            XCB_ATOM_WINDOW, 32, uint32_t(clients.size()), clients.data());
        xcb_flush(connection);
        return window;
    }

    // The windows asked to become iconic, waiting a moment for stragglers.
    std::set<xcb_window_t> iconifyRequests()
    {
        std::set<xcb_window_t> windows;
        const xcb_atom_t changeState = atom(connection, "WM_CHANGE_STATE");
        const auto deadline = std::chrono::steady_clock::now() + scaled(std::chrono::milliseconds(500));
        while (std::chrono::steady_clock::now() < deadline) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                    if (message->type == changeState && message->data.data32[0] == 3)
                        windows.insert(message->window);
                }
                std::free(event);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return windows;
    }

    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    bool redirected = false;
    std::vector<xcb_window_t> clients;

private:
    void setAtoms(xcb_window_t window, const char *property, const std::vector<const char *> &names)
    {
        if (names.empty())
            return;
        std::vector<xcb_atom_t> atoms;
        for (const char *name : names)
            atoms.push_back(atom(connection, name));
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, property), XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.data());
    }
};

TEST(X11OtherApplicationsTest, MinimizesTheVisibleNormalWindowsOfOtherProcessesAndCountsApplications)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.redirected) << "another window manager holds the display";

    const uint32_t self = uint32_t(getpid());
    const xcb_window_t editor = desktop.add({4001, {"_NET_WM_WINDOW_TYPE_NORMAL"}, {}});
    const xcb_window_t editorSecond = desktop.add({4001, {}, {}});
    const xcb_window_t untyped = desktop.add({std::nullopt, {}, {}});
    desktop.add({4002, {"_NET_WM_WINDOW_TYPE_NORMAL"}, {"_NET_WM_STATE_HIDDEN"}}); // already minimized
    desktop.add({4003, {"_NET_WM_WINDOW_TYPE_DOCK"}, {}});                         // a panel, not an app window
    desktop.add({4004, {"_NET_WM_WINDOW_TYPE_NORMAL"}, {"_NET_WM_STATE_SKIP_TASKBAR"}});
    desktop.add({self, {"_NET_WM_WINDOW_TYPE_NORMAL"}, {}}); // this application's own

    X11OtherApplications applications;
    EXPECT_EQ(applications.minimizeAll(), 2);
    EXPECT_EQ(desktop.iconifyRequests(), (std::set<xcb_window_t>{editor, editorSecond, untyped}));
}

TEST(X11OtherApplicationsTest, NothingToMinimizeWithoutAClientList)
{
    FakeDesktop desktop;
    X11OtherApplications applications;
    EXPECT_EQ(applications.minimizeAll(), 0);
    EXPECT_TRUE(desktop.iconifyRequests().empty());
}

} // namespace
