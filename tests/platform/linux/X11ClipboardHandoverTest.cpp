// Handing the clipboard the program holds to the desktop's clipboard
// manager as it quits: a manager that takes it keeps it, and one that never
// answers costs the short wait only, after which the program no longer
// holds the clipboard and the toolkit's teardown has nothing to offer it.
#include "WaitFor.h"
#include "platform/linux/X11ClipboardHandover.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

// Another X client that owns CLIPBOARD_MANAGER. A frozen one never reads
// its events; an answering one says it saved the clipboard, from a thread
// of its own.
class ClipboardManager
{
public:
    explicit ClipboardManager(bool answers)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_saveTargets = atom("SAVE_TARGETS");
        xcb_set_selection_owner(m_connection, m_window, atom("CLIPBOARD_MANAGER"), XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        if (answers) {
            m_stop = ::eventfd(0, EFD_CLOEXEC);
            m_thread = std::thread([this] { serve(); });
        }
    }
    ~ClipboardManager()
    {
        if (m_thread.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_stop, &one, sizeof one);
            m_thread.join();
            ::close(m_stop);
        }
        xcb_disconnect(m_connection);
    }

    // The offers it was sent; a frozen manager reads them only now.
    int offersReceived()
    {
        while (!m_thread.joinable()) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
            if (!event)
                break;
            take(event, false);
            std::free(event);
        }
        return m_offers;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    void take(const xcb_generic_event_t *event, bool answer)
    {
        if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST)
            return;
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
        if (request->target != m_saveTargets)
            return;
        ++m_offers;
        if (!answer)
            return;
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = request->property;
        xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&notify));
        xcb_flush(m_connection);
    }

    void serve()
    {
        pollfd descriptors[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_stop, POLLIN, 0}};
        while (true) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                take(event, true);
                std::free(event);
            }
            if (::poll(descriptors, 2, -1) < 0 || descriptors[1].revents != 0 || xcb_connection_has_error(m_connection))
                return;
        }
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_saveTargets = 0;
    std::atomic_int m_offers = 0;
    int m_stop = -1;
    std::thread m_thread;
};

void holdClipboard()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("https://example.org/"));
    ASSERT_TRUE(waitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }));
}

TEST(X11ClipboardHandoverTest, AFrozenManagerCostsTheShortWaitAndTheClipboardIsLetGo)
{
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb");
    ClipboardManager manager(false);
    holdClipboard();

    EXPECT_FALSE(X11ClipboardHandover::handOver(100));
    EXPECT_TRUE(waitFor([&manager] { return manager.offersReceived() == 1; }));
    // Nothing held is nothing for the toolkit to offer and wait on.
    EXPECT_FALSE(QGuiApplication::clipboard()->ownsClipboard());
    EXPECT_FALSE(QGuiApplication::clipboard()->ownsSelection());
}

TEST(X11ClipboardHandoverTest, AManagerThatTakesTheClipboardKeepsIt)
{
    ClipboardManager manager(true);
    holdClipboard();

    // The wait is long enough for a busy machine; the answer ends it.
    EXPECT_TRUE(X11ClipboardHandover::handOver(20000));
    EXPECT_EQ(manager.offersReceived(), 1);
    // Still held until the manager takes it over; the toolkit's own offer
    // then finds the manager answering.
    EXPECT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
}

TEST(X11ClipboardHandoverTest, NothingHeldIsNothingOffered)
{
    ClipboardManager manager(false);
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(waitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); }));
    EXPECT_TRUE(X11ClipboardHandover::handOver(20000));
    EXPECT_EQ(manager.offersReceived(), 0);
}

} // namespace
