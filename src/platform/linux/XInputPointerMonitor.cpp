#include "XInputPointerMonitor.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

struct XInputPointerMonitor::Connection
{
    ~Connection()
    {
        delete notifier;
        if (xcb)
            xcb_disconnect(xcb);
    }

    xcb_connection_t *xcb = nullptr;
    uint8_t opcode = 0;
    QSocketNotifier *notifier = nullptr;
};

namespace {

// Opens a connection to the display the toolkit uses and asks for raw
// pointer events on its root window; null where that cannot be had.
xcb_connection_t *connectForRawPointerEvents(uint8_t &opcode)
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

    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    // Master devices only: each movement arrives once, not once more for
    // the physical device behind it.
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    xcb_generic_error_t *error =
        xcb_request_check(xcb, xcb_input_xi_select_events_checked(xcb, screens.data->root, 1, &mask.head));
    if (error) {
        std::free(error);
        xcb_disconnect(xcb);
        return nullptr;
    }
    opcode = extension->major_opcode;
    return xcb;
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
    connection->xcb = connectForRawPointerEvents(connection->opcode);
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
    // Events that come meanwhile wait in the socket; none wakes us.
    if (m_connection)
        m_connection->notifier->setEnabled(false);
}

void XInputPointerMonitor::resume()
{
    // A socket with something waiting wakes us on the next turn of the
    // event loop, so what came while paused is reported then, once.
    if (m_connection)
        m_connection->notifier->setEnabled(true);
}

bool XInputPointerMonitor::takeMissedActivity()
{
    return m_connection && !m_connection->notifier->isEnabled() && drainActivity();
}

void XInputPointerMonitor::readEvents()
{
    if (drainActivity())
        Q_EMIT pointerActivity();
}

bool XInputPointerMonitor::drainActivity()
{
    // Everything queued is read at once and counts as one activity: the
    // listener wants to know that the pointer moved, not how often.
    bool activity = false;
    xcb_connection_t *xcb = m_connection->xcb;
    while (xcb_generic_event_t *event = xcb_poll_for_event(xcb)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC &&
            reinterpret_cast<const xcb_ge_generic_event_t *>(event)->extension == m_connection->opcode)
            activity = true;
        std::free(event);
    }
    if (xcb_connection_has_error(xcb)) {
        // The display is gone; the application goes with it.
        m_connection->notifier->setEnabled(false);
        return false;
    }
    return activity;
}
