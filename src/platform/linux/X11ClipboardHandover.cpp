#include "X11ClipboardHandover.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

xcb_window_t selectionOwner(xcb_connection_t *connection, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return owner;
}

} // namespace

bool X11ClipboardHandover::handOver(int waitMilliseconds)
{
    if (QGuiApplication::platformName() != u"xcb")
        return true;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard() && !clipboard->ownsSelection())
        return true;

    // A connection of its own: the toolkit's reads every event of its own.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return true;
    const xcb_atom_t manager = atom(connection, "CLIPBOARD_MANAGER");
    if (manager == XCB_ATOM_NONE || selectionOwner(connection, manager) == XCB_WINDOW_NONE)
        return true;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window,
                      xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // The manager saves every format the clipboard's holder offers and
    // says so with a notification; what it writes into the property is
    // nothing to read.
    xcb_convert_selection(connection, window, manager, atom(connection, "SAVE_TARGETS"),
                          atom(connection, "_AMVO_CLIPBOARD_SAVED"), XCB_CURRENT_TIME);
    xcb_flush(connection);

    bool answered = false;
    QEventLoop loop;
    const auto readEvents = [&] {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & ~0x80) == XCB_SELECTION_NOTIFY)
                answered = true;
            std::free(event);
        }
        if (answered || xcb_connection_has_error(connection))
            loop.quit();
    };
    QSocketNotifier events(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    QObject::connect(&events, &QSocketNotifier::activated, &loop, readEvents);
    QTimer::singleShot(waitMilliseconds, &loop, &QEventLoop::quit);
    readEvents();
    if (!answered && !xcb_connection_has_error(connection))
        loop.exec();
    if (answered)
        return true;

    // The manager did not take it in time: what the program holds goes
    // with it, and the toolkit has nothing left to offer.
    if (clipboard->ownsClipboard())
        clipboard->clear(QClipboard::Clipboard);
    if (clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
    return false;
}
