#include "X11PanelWindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <future>
#include <optional>

namespace {

// The Motif window manager hints, as window managers still read them.
constexpr uint32_t motifHintsFunctions = 1u << 0;
constexpr uint32_t motifHintsDecorations = 1u << 1;

xcb_intern_atom_cookie_t askAtom(xcb_connection_t *connection, const QByteArray &name)
{
    return xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
}

xcb_atom_t atomOf(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

struct X11PanelWindowSystem::Connection
{
    xcb_connection_t *xcb = nullptr;
    int screen = 0;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    bool hasShape = false;
    bool hasInputShape = false;
    xcb_atom_t motifHints = XCB_ATOM_NONE;
    // The selection a compositing manager owns while it runs, and the
    // XFixes event that tells of a new owner; 0 without XFixes.
    xcb_atom_t compositorSelection = XCB_ATOM_NONE;
    uint8_t selectionNotifyEvent = 0;
    bool compositorPresent = true;

    ~Connection()
    {
        if (ewmhReady)
            xcb_ewmh_connection_wipe(&ewmh);
    }
};

// Sees the toolkit's X events pass and picks out a change of compositing
// manager; every event goes on to the toolkit.
class X11PanelWindowSystem::CompositorWatch final : public QAbstractNativeEventFilter
{
public:
    explicit CompositorWatch(X11PanelWindowSystem &owner)
        : m_owner(owner)
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const Connection *connection = m_owner.connection();
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (!connection || !connection->selectionNotifyEvent ||
            (event->response_type & 0x7f) != connection->selectionNotifyEvent)
            return false;
        const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER ||
            notify->subtype == XCB_XFIXES_SELECTION_EVENT_SELECTION_WINDOW_DESTROY ||
            notify->subtype == XCB_XFIXES_SELECTION_EVENT_SELECTION_CLIENT_CLOSE) {
            if (notify->selection == connection->compositorSelection && notify->window == connection->root)
                m_owner.compositorOwnerChanged(notify->owner != XCB_WINDOW_NONE);
        }
        return false;
    }

private:
    X11PanelWindowSystem &m_owner;
};

X11PanelWindowSystem::X11PanelWindowSystem()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    // The look-up takes two round trips with the display. Asked on a thread
    // as the platform is made, its answers are in by the time the first
    // rail window needs them, instead of holding up that window.
    m_lookingUp = std::async(std::launch::async, &X11PanelWindowSystem::lookUp, x11->connection());
    // Watching from now on, whenever the look-up's answers are first read:
    // no change of owner after the look-up read it goes unseen.
    m_watch = std::make_unique<CompositorWatch>(*this);
    application->installNativeEventFilter(m_watch.get());
}

X11PanelWindowSystem::~X11PanelWindowSystem()
{
    if (m_watch && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_watch.get());
}

std::unique_ptr<X11PanelWindowSystem::Connection> X11PanelWindowSystem::lookUp(xcb_connection_t *xcb)
{
    auto connection = std::make_unique<Connection>();
    connection->xcb = xcb;
    // The toolkit opened the display DISPLAY names; its screen is ours.
    char *host = nullptr;
    int display = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &connection->screen))
        connection->screen = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->xcb));
    for (int i = 0; i < connection->screen && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    if (!screens.data)
        return nullptr;
    connection->root = screens.data->root;

    // Every question goes out before the first answer is read: one round
    // trip for them all, and one more for the compositor's selection, whose
    // name is among the answers.
    xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(xcb, &connection->ewmh);
    const xcb_intern_atom_cookie_t motifCookie = askAtom(xcb, "_MOTIF_WM_HINTS");
    // A compositing manager owns _NET_WM_CM_S<screen> while it runs.
    const xcb_intern_atom_cookie_t compositorCookie =
        askAtom(xcb, "_NET_WM_CM_S" + QByteArray::number(connection->screen));
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(xcb, &xcb_shape_id);
    const bool shapePresent = shape && shape->present;
    std::optional<xcb_shape_query_version_cookie_t> shapeVersion;
    if (shapePresent)
        shapeVersion = xcb_shape_query_version(xcb);
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(xcb, &xcb_xfixes_id);
    // The version must be asked before any other XFixes request.
    std::optional<xcb_xfixes_query_version_cookie_t> xfixesVersion;
    if (xfixes && xfixes->present)
        xfixesVersion = xcb_xfixes_query_version(xcb, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION);

    // On failure the replies call has released what it allocated.
    const bool ewmhReady = xcb_ewmh_init_atoms_replies(&connection->ewmh, cookies, nullptr);
    connection->motifHints = atomOf(xcb, motifCookie);
    connection->compositorSelection = atomOf(xcb, compositorCookie);
    if (shapeVersion) {
        connection->hasShape = true;
        // Input shapes came with SHAPE 1.1.
        if (xcb_shape_query_version_reply_t *version = xcb_shape_query_version_reply(xcb, *shapeVersion, nullptr)) {
            connection->hasInputShape = version->major_version > 1 || version->minor_version >= 1;
            std::free(version);
        }
    }
    if (xfixesVersion)
        std::free(xcb_xfixes_query_version_reply(xcb, *xfixesVersion, nullptr));
    if (!ewmhReady)
        return nullptr;
    connection->ewmhReady = true;

    // Watch first, then read the owner, so no change slips in between.
    if (xfixesVersion && connection->compositorSelection != XCB_ATOM_NONE) {
        xcb_xfixes_select_selection_input(xcb, connection->root, connection->compositorSelection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        connection->selectionNotifyEvent = uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    }
    if (connection->compositorSelection != XCB_ATOM_NONE) {
        if (xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
                xcb, xcb_get_selection_owner(xcb, connection->compositorSelection), nullptr)) {
            connection->compositorPresent = owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
    }

    return connection;
}

X11PanelWindowSystem::Connection *X11PanelWindowSystem::connection() const
{
    if (m_lookedUp)
        return m_connection.get();
    m_lookedUp = true;
    if (!m_lookingUp.valid())
        return nullptr;
    m_connection = m_lookingUp.get();
    return m_connection.get();
}

void X11PanelWindowSystem::compositorOwnerChanged(bool present)
{
    if (present == m_connection->compositorPresent)
        return;
    m_connection->compositorPresent = present;
    // Out of the toolkit's event handling before the panels repaint.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT translucencyChanged(); }, Qt::QueuedConnection);
}

bool X11PanelWindowSystem::blendsTranslucency() const
{
    const Connection *c = connection();
    return !c || c->compositorPresent;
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
    for (xcb_atom_t state : states)
        xcb_ewmh_request_change_wm_state(ewmh, c->screen, id, XCB_EWMH_WM_STATE_ADD, state, XCB_ATOM_NONE,
                                         XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);

    // Every workspace.
    xcb_ewmh_set_wm_desktop(ewmh, id, 0xFFFFFFFF);
    xcb_ewmh_request_change_wm_desktop(ewmh, c->screen, id, 0xFFFFFFFF, XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);

    // No decoration, and none of the window manager's functions: the user
    // can neither move, resize, minimise, maximise nor close the panel
    // (a functions field without its "all" bit lists what is offered).
    // Window managers read this when they take the window in hand, so it is
    // in place before the first map.
    if (c->motifHints != XCB_ATOM_NONE) {
        const uint32_t hints[5] = {motifHintsFunctions | motifHintsDecorations, 0, 0, 0, 0};
        xcb_change_property(c->xcb, XCB_PROP_MODE_REPLACE, id, c->motifHints, c->motifHints, 32, 5, hints);
    }
    xcb_flush(c->xcb);
}

void X11PanelWindowSystem::setPointerPassThrough(quintptr window, bool passThrough)
{
    Connection *c = connection();
    if (!c || !c->hasInputShape || !window)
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

void X11PanelWindowSystem::setVisibleRegion(quintptr window, const std::optional<QList<QRect>> &rectangles)
{
    Connection *c = connection();
    if (!c || !c->hasShape || !window)
        return;
    const auto id = xcb_window_t(window);
    if (rectangles) {
        QList<xcb_rectangle_t> shape;
        shape.reserve(rectangles->size());
        for (const QRect &r : *rectangles) {
            if (!r.isEmpty())
                shape.append({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
        }
        xcb_shape_rectangles(c->xcb, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                             uint32_t(shape.size()), shape.constData());
    } else {
        xcb_shape_mask(c->xcb, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
    }
    xcb_flush(c->xcb);
}
