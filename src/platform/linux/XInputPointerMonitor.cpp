#include "XInputPointerMonitor.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

struct XInputPointerMonitor::PixelInterest
{
    std::chrono::milliseconds interval{60};
    bool everywhere = true;
    QList<QRect> areas;
    QList<QRect> displays;
};

struct XInputPointerMonitor::Connection
{
    ~Connection()
    {
        if (thread.joinable()) {
            stopping = true;
            wake();
            thread.join();
        }
        if (xcb)
            xcb_disconnect(xcb);
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    void wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }

    PixelInterest interestNow()
    {
        const std::lock_guard lock(mutex);
        return interest;
    }

    xcb_connection_t *xcb = nullptr;
    xcb_window_t root = XCB_NONE;
    uint8_t opcode = 0;
    // Stops the watching thread at once, and makes it read what a look of
    // the main thread's left queued on the connection.
    int wakeFd = -1;
    std::atomic<bool> stopping = false;
    std::mutex mutex;
    PixelInterest interest; // guarded by mutex
    std::thread thread;
};

namespace {

// Raw button events always, raw motion only when asked: while the pointer
// is known to be moving, its motion is seen by looking, not by a stream of
// events nobody reads. An unchecked request's error comes as an event,
// which reading the events drops.
xcb_void_cookie_t selectRawEvents(xcb_connection_t *xcb, xcb_window_t root, bool motion, bool checked)
{
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    // Master devices only: each movement arrives once, not once more for
    // the physical device behind it.
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    if (motion)
        mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    return checked ? xcb_input_xi_select_events_checked(xcb, root, 1, &mask.head)
                   : xcb_input_xi_select_events(xcb, root, 1, &mask.head);
}

// Opens a connection to the display the toolkit uses and asks for raw
// pointer events on its root window; null where that cannot be had.
xcb_connection_t *connectForRawPointerEvents(uint8_t &opcode, xcb_window_t &root)
{
    int screenNumber = 0;
    xcb_connection_t *xcb = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(xcb)) {
        xcb_disconnect(xcb);
        return nullptr;
    }
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(xcb, &xcb_input_id);
    xcb_input_xi_query_version_reply_t *version =
        extension && extension->present ? xcb_input_xi_query_version_reply(xcb, xcb_input_xi_query_version(xcb, 2, 2), nullptr)
                                        : nullptr;
    const bool hasXInput2 = version && version->major_version >= 2;
    std::free(version);

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(xcb));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!hasXInput2 || !screens.rem) {
        xcb_disconnect(xcb);
        return nullptr;
    }

    xcb_generic_error_t *error = xcb_request_check(xcb, selectRawEvents(xcb, screens.data->root, true, true));
    if (error) {
        std::free(error);
        xcb_disconnect(xcb);
        return nullptr;
    }
    opcode = extension->major_opcode;
    root = screens.data->root;
    return xcb;
}

struct Activity
{
    bool moved = false;
    bool pressed = false;
};

// Everything waiting is read at once: the watcher wants to know that the
// pointer moved and whether a button went down, not how often.
Activity drainActivity(xcb_connection_t *xcb, uint8_t opcode, bool socketToo)
{
    Activity activity;
    while (xcb_generic_event_t *event = socketToo ? xcb_poll_for_event(xcb) : xcb_poll_for_queued_event(xcb)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
            if (generic->extension == opcode) {
                if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS)
                    activity.pressed = true;
                else
                    activity.moved = true; // motion, or a button let go

            }
        }
        std::free(event);
    }
    return activity;
}

std::optional<QPoint> queryPointer(xcb_connection_t *xcb, xcb_window_t root)
{
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(xcb, xcb_query_pointer(xcb, root), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint position(reply->root_x, reply->root_y);
    std::free(reply);
    return position;
}

int displayAt(const QList<QRect> &displays, QPoint position)
{
    for (qsizetype i = 0; i < displays.size(); ++i)
        if (displays[i].contains(position))
            return int(i);
    return -1;
}

bool inAnyArea(const QList<QRect> &areas, QPoint position)
{
    for (const QRect &area : areas)
        if (area.contains(position))
            return true;
    return false;
}

} // namespace

XInputPointerMonitor::XInputPointerMonitor()
{
    // Opening takes a connection's setup and three round trips. Begun here,
    // while the application starts, it is over by the time the rail shows:
    // made then, it would keep the display busy while the window manager
    // maps the rail.
    if (QGuiApplication::platformName() == u"xcb")
        m_opening = std::async(std::launch::async, &XInputPointerMonitor::open);
}

// The opening still under way is waited for, and its connection closed.
XInputPointerMonitor::~XInputPointerMonitor() = default;

std::unique_ptr<XInputPointerMonitor::Connection> XInputPointerMonitor::open()
{
    auto connection = std::make_unique<Connection>();
    connection->xcb = connectForRawPointerEvents(connection->opcode, connection->root);
    if (!connection->xcb)
        return nullptr;
    connection->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (connection->wakeFd < 0)
        return nullptr;
    return connection;
}

bool XInputPointerMonitor::start()
{
    if (m_connection)
        return true;
    if (QGuiApplication::platformName() != u"xcb")
        return false;
    // The connection opened at construction serves the first start; a
    // start after a stop opens another.
    std::unique_ptr<Connection> connection = m_opening.valid() ? m_opening.get() : open();
    if (!connection)
        return false;
    const quint64 generation = ++m_generation;
    connection->thread = std::thread(&XInputPointerMonitor::watch, std::ref(*connection), this, generation);
    m_connection = std::move(connection);
    return true;
}

void XInputPointerMonitor::stop()
{
    // Joins the watcher; a report it posted before is dropped on arrival.
    m_connection.reset();
}

void XInputPointerMonitor::setLookInterest(const LookInterest &interest)
{
    if (!m_connection)
        return;
    PixelInterest pixels;
    pixels.interval = std::chrono::milliseconds(qint64(std::clamp(interest.interval, 0.001, 1.0) * 1000));
    pixels.everywhere = interest.everywhere || !m_pixelMapping;
    // A rectangle that maps to no pixels makes every look matter.
    const auto mapAll = [&](const QList<QRectF> &rectangles, QList<QRect> &into) {
        for (const QRectF &rectangle : rectangles) {
            if (pixels.everywhere)
                return;
            const std::optional<QRect> mapped = m_pixelMapping(rectangle);
            if (mapped)
                into.append(*mapped);
            else
                pixels.everywhere = true;
        }
    };
    mapAll(interest.areas, pixels.areas);
    mapAll(interest.displays, pixels.displays);
    const std::lock_guard lock(m_connection->mutex);
    m_connection->interest = std::move(pixels);
}

std::optional<QPoint> XInputPointerMonitor::pointerPosition()
{
    if (m_reportedPosition)
        return m_reportedPosition;
    if (!m_connection)
        return std::nullopt;
    const std::optional<QPoint> position = queryPointer(m_connection->xcb, m_connection->root);
    // Reading the answer may have queued events on the connection, where
    // the watcher's poll() does not see them.
    m_connection->wake();
    return position;
}

void XInputPointerMonitor::report(quint64 generation, QPoint position)
{
    if (!m_connection || generation != m_generation)
        return;
    // The listener acting on the report looks at the pointer: the look
    // just made answers, without another round trip.
    m_reportedPosition = position;
    Q_EMIT pointerLooked();
    m_reportedPosition.reset();
}

void XInputPointerMonitor::watch(Connection &connection, XInputPointerMonitor *monitor, quint64 generation)
{
    // Motion selected, the watcher sleeps until an event comes. Then motion
    // is deselected and the pointer looked at every interval while it
    // moves; the look that finds it where the one before did reselects
    // motion and sleeps again.
    using Steady = std::chrono::steady_clock;
    xcb_connection_t *xcb = connection.xcb;
    bool moving = false;
    bool pressed = false;
    Steady::time_point nextLook;
    std::optional<QPoint> lastLook;
    std::optional<int> reportedDisplay;
    const auto setMotionSelected = [&](bool selected) {
        selectRawEvents(xcb, connection.root, selected, false);
        xcb_flush(xcb);
    };

    while (!connection.stopping) {
        const Activity activity = drainActivity(xcb, connection.opcode, true);
        if (xcb_connection_has_error(xcb))
            return; // The display is gone; the application goes with it.
        pressed = pressed || activity.pressed;
        if ((activity.moved || activity.pressed) && !moving) {
            moving = true;
            lastLook.reset();
            nextLook = Steady::now() + connection.interestNow().interval;
            setMotionSelected(false);
        }

        if (moving && Steady::now() >= nextLook) {
            const PixelInterest interest = connection.interestNow();
            const std::optional<QPoint> at = queryPointer(xcb, connection.root);
            if (!at)
                continue; // the error shows at the top
            // The answer came after everything the server sent before it:
            // a button pressed until the look is queued now.
            pressed = pressed || drainActivity(xcb, connection.opcode, false).pressed;
            const bool atRest = lastLook == at;
            lastLook = at;
            const int display = displayAt(interest.displays, *at);
            if (interest.everywhere || pressed || atRest || reportedDisplay != display ||
                inAnyArea(interest.areas, *at)) {
                reportedDisplay = display;
                QMetaObject::invokeMethod(
                    monitor, [monitor, generation, position = *at] { monitor->report(generation, position); },
                    Qt::QueuedConnection);
            }
            pressed = false;
            nextLook = Steady::now() + interest.interval;
            if (atRest) {
                // Motion is sent again only once the server has taken the
                // request, and the server answers the look below only after
                // that: motion before it shows in where the look finds the
                // pointer, motion after it comes as events.
                setMotionSelected(true);
                const std::optional<QPoint> now = queryPointer(xcb, connection.root);
                if (now && now != at) {
                    lastLook.reset();
                    setMotionSelected(false);
                } else {
                    moving = false;
                }
            }
            continue;
        }

        pollfd fds[2] = {{xcb_get_file_descriptor(xcb), POLLIN, 0}, {connection.wakeFd, POLLIN, 0}};
        int timeout = -1;
        if (moving) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextLook - Steady::now());
            timeout = int(std::max<qint64>(0, left.count()));
        }
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(connection.wakeFd, &count, sizeof count);
        }
    }
}
