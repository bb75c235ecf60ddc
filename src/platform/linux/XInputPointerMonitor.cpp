#include "XInputPointerMonitor.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <utility>

struct XInputPointerMonitor::Connection
{
    ~Connection()
    {
        delete notifier;
        if (xcb)
            xcb_disconnect(xcb);
    }

    xcb_connection_t *xcb = nullptr;
    xcb_window_t root = XCB_NONE;
    uint8_t opcode = 0;
    // Where the last two looks found the pointer, while paused: a pointer
    // that moved between them is still in motion.
    std::optional<QPoint> previousPosition;
    std::optional<QPoint> lastPosition;
    bool lookedSinceTake = false;
    bool motionSelected = true;
    QSocketNotifier *notifier = nullptr;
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

bool isPointerEvent(const xcb_generic_event_t *event, uint8_t opcode)
{
    return (event->response_type & 0x7f) == XCB_GE_GENERIC
        && reinterpret_cast<const xcb_ge_generic_event_t *>(event)->extension == opcode;
}

} // namespace

XInputPointerMonitor::XInputPointerMonitor() = default;

XInputPointerMonitor::~XInputPointerMonitor() = default;

bool XInputPointerMonitor::start()
{
    if (m_connection)
        return true;
    if (QGuiApplication::platformName() != u"xcb")
        return false;
    auto connection = std::make_unique<Connection>();
    connection->xcb = connectForRawPointerEvents(connection->opcode, connection->root);
    if (!connection->xcb)
        return false;
    connection->notifier = new QSocketNotifier(xcb_get_file_descriptor(connection->xcb), QSocketNotifier::Read);
    connect(connection->notifier, &QSocketNotifier::activated, this, &XInputPointerMonitor::readEvents);
    m_connection = std::move(connection);
    return true;
}

void XInputPointerMonitor::stop()
{
    m_connection.reset();
}

void XInputPointerMonitor::pause()
{
    // Buttons that go down meanwhile wait in the socket and wake nobody;
    // motion is not even sent: the next look tells whether it went on.
    if (!m_connection)
        return;
    m_connection->notifier->setEnabled(false);
    setMotionSelected(false);
    m_connection->lookedSinceTake = false;
}

void XInputPointerMonitor::setMotionSelected(bool selected)
{
    if (m_connection->motionSelected == selected)
        return;
    m_connection->motionSelected = selected;
    selectRawEvents(m_connection->xcb, m_connection->root, selected, false);
    xcb_flush(m_connection->xcb);
}

void XInputPointerMonitor::resume()
{
    // A socket with something waiting wakes us on the next turn of the
    // event loop, so what came while paused is reported then, once.
    if (!m_connection)
        return;
    const std::optional<QPoint> seen = m_connection->lastPosition;
    const bool reselect = !m_connection->motionSelected;
    if (reselect) {
        // Motion is sent again only once the server has taken the request.
        // The server answers the look below only after that: motion before
        // it shows in where the look finds the pointer, motion after it
        // comes as events, and one round trip leaves no moment in which the
        // pointer could move unseen.
        m_connection->motionSelected = true;
        selectRawEvents(m_connection->xcb, m_connection->root, true, false);
    }
    m_connection->previousPosition.reset();
    m_connection->lastPosition.reset();
    m_connection->notifier->setEnabled(true);
    const std::optional<QPoint> now = seen || reselect ? pointerPosition() : std::nullopt;
    if (seen && now && *now != *seen) {
        QMetaObject::invokeMethod(
            this, [this] { if (m_connection) Q_EMIT pointerActivity(); }, Qt::QueuedConnection);
        return;
    }
    readQueuedEventsSoon();
}

void XInputPointerMonitor::readQueuedEventsSoon()
{
    // A pointer query reads whatever came before its reply off the socket
    // into the connection's own queue, where no socket notifier sees it.
    xcb_generic_event_t *queued = xcb_poll_for_queued_event(m_connection->xcb);
    if (!queued)
        return;
    const bool activity = isPointerEvent(queued, m_connection->opcode);
    std::free(queued);
    QMetaObject::invokeMethod(
        this,
        [this, activity] {
            if (m_connection && (drainActivity() || activity))
                Q_EMIT pointerActivity();
        },
        Qt::QueuedConnection);
}

std::optional<QPoint> XInputPointerMonitor::pointerPosition()
{
    if (!m_connection)
        return std::nullopt;
    xcb_connection_t *xcb = m_connection->xcb;
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(xcb, xcb_query_pointer(xcb, m_connection->root), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint position(reply->root_x, reply->root_y);
    std::free(reply);
    if (m_connection->notifier->isEnabled()) {
        readQueuedEventsSoon();
    } else {
        m_connection->previousPosition = std::exchange(m_connection->lastPosition, position);
        m_connection->lookedSinceTake = true;
    }
    return position;
}

bool XInputPointerMonitor::takeMissedActivity()
{
    if (!m_connection || m_connection->notifier->isEnabled())
        return false;
    // The listener has just looked at the pointer (through pointerPosition)
    // unless a scaled display made it ask the toolkit: then look here.
    if (!m_connection->lookedSinceTake)
        pointerPosition();
    m_connection->lookedSinceTake = false;
    // The look's answer came after everything the server sent before it,
    // and reading it queued that on the connection: a button pressed until
    // the look is there without another read of the socket, which the
    // pointer in motion would pay for at every look.
    const bool pressed = drainActivity(Read::queuedOnly);
    const bool moved = !m_connection->previousPosition || m_connection->previousPosition != m_connection->lastPosition;
    return pressed || moved;
}

void XInputPointerMonitor::readEvents()
{
    if (drainActivity())
        Q_EMIT pointerActivity();
}

bool XInputPointerMonitor::drainActivity(Read read)
{
    // Everything queued is read at once and counts as one activity: the
    // listener wants to know that the pointer moved, not how often.
    bool activity = false;
    xcb_connection_t *xcb = m_connection->xcb;
    const auto next = [xcb, read] {
        return read == Read::socketToo ? xcb_poll_for_event(xcb) : xcb_poll_for_queued_event(xcb);
    };
    while (xcb_generic_event_t *event = next()) {
        activity = activity || isPointerEvent(event, m_connection->opcode);
        std::free(event);
    }
    if (xcb_connection_has_error(xcb)) {
        // The display is gone; the application goes with it.
        m_connection->notifier->setEnabled(false);
        return false;
    }
    return activity;
}
