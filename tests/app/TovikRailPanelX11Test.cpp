// The rail panels as real X11 windows: where the X server puts them, what
// the pointer does to them, the hints a window manager reads, and what shows
// of them without a compositing manager. Runs on the bare X server and again
// under openbox, which the test starts itself; neither composites.
#include "BoundingBox.h"
#include "FakePlatform.h"
#include "Slowdown.h"
#include "app/RailShell.h"
#include "app/TovikRailPanel.h"
#include "state/AppState.h"
#include "core/RailLayout.h"
#include "platform/linux/QtScreens.h"
#include "platform/linux/X11PanelWindowSystem.h"
#include "platform/linux/XInputPointerMonitor.h"
#include "rail/DockRail.h"
#include "rail/RailView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

xcb_connection_t *x11()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(x11())).data->root;
}

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(x11(), xcb_intern_atom(x11(), 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The window's rectangle on the root window, as the X server has it.
QRect serverGeometry(xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(x11(), xcb_get_geometry(x11(), window), nullptr);
    xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
        x11(), xcb_translate_coordinates(x11(), window, rootWindow(), 0, 0), nullptr);
    QRect result;
    if (geometry && origin)
        result = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(origin);
    return result;
}

QList<xcb_atom_t> atomList(xcb_window_t window, const char *property)
{
    QList<xcb_atom_t> atoms;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        x11(), xcb_get_property(x11(), 0, window, atom(property), XCB_ATOM_ATOM, 0, 64), nullptr);
    if (reply && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        atoms = QList<xcb_atom_t>(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

quint32 cardinal(xcb_window_t window, const char *property)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        x11(), xcb_get_property(x11(), 0, window, atom(property), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    quint32 value = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

// The top-level window the X server delivers the pointer to at a point.
xcb_window_t topLevelUnderPointer()
{
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(x11(), xcb_query_pointer(x11(), rootWindow()), nullptr);
    const xcb_window_t child = reply ? reply->child : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return child;
}

int inputRectangleCount(xcb_window_t window)
{
    xcb_shape_get_rectangles_reply_t *reply =
        xcb_shape_get_rectangles_reply(x11(), xcb_shape_get_rectangles(x11(), window, XCB_SHAPE_SK_INPUT), nullptr);
    const int count = reply ? reply->rectangles_len : -1;
    std::free(reply);
    return count;
}

xcb_window_t parentOf(xcb_window_t window)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x11(), xcb_query_tree(x11(), window), nullptr);
    const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    std::free(tree);
    return parent;
}

QList<QRect> boundingRectangles(xcb_window_t window)
{
    QList<QRect> rectangles;
    xcb_shape_get_rectangles_reply_t *reply =
        xcb_shape_get_rectangles_reply(x11(), xcb_shape_get_rectangles(x11(), window, XCB_SHAPE_SK_BOUNDING), nullptr);
    if (reply) {
        const xcb_rectangle_t *each = xcb_shape_get_rectangles_rectangles(reply);
        for (uint32_t i = 0; i < reply->rectangles_len; ++i)
            rectangles.append(QRect(each[i].x, each[i].y, each[i].width, each[i].height));
    }
    std::free(reply);
    return rectangles;
}

// Another client on the same display, as a pager, a script or a window
// manager that reads no hints would be.
class OtherClient
{
public:
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_connection); }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    xcb_connection_t *connection() const { return m_connection; }
    bool isConnected() const { return !xcb_connection_has_error(m_connection); }

    // Returns once the X server has carried out every request sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    void moveWindow(xcb_window_t window, QPoint to)
    {
        const uint32_t values[] = {uint32_t(to.x()), uint32_t(to.y())};
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        sync();
    }

    // A pager's request to the window manager to move and resize a window.
    void askToMoveResize(xcb_window_t window, const QRect &to)
    {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window;
        request.type = atom("_NET_MOVERESIZE_WINDOW");
        // x, y, width and height given; the source is a pager.
        request.data.data32[0] = (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (2u << 12);
        request.data.data32[1] = uint32_t(to.x());
        request.data.data32[2] = uint32_t(to.y());
        request.data.data32[3] = uint32_t(to.width());
        request.data.data32[4] = uint32_t(to.height());
        xcb_send_event(m_connection, 0, rootWindow(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&request));
        sync();
    }

    // What a compositing manager does while it runs: own _NET_WM_CM_S0.
    void ownCompositorSelection()
    {
        m_selectionOwner = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_selectionOwner, rootWindow(), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(m_connection, m_selectionOwner, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        sync();
    }
    void dropCompositorSelection()
    {
        xcb_destroy_window(m_connection, m_selectionOwner);
        sync();
    }

    // The user moves the pointer, as a mouse would.
    void movePointer(QPoint to) { fake(XCB_MOTION_NOTIFY, 0, to); }

    // The user's drag with Alt held, which window managers take for a move.
    void altDrag(QPoint from, QPoint to)
    {
        const xcb_keycode_t alt = keycodeOf(0xffe9); // XK_Alt_L
        fake(XCB_MOTION_NOTIFY, 0, from);
        fake(XCB_KEY_PRESS, alt, from);
        fake(XCB_BUTTON_PRESS, 1, from);
        for (int step = 1; step <= 10; ++step) {
            fake(XCB_MOTION_NOTIFY, 0, from + (to - from) * step / 10);
            QTest::qWait(10);
        }
        fake(XCB_BUTTON_RELEASE, 1, to);
        fake(XCB_KEY_RELEASE, alt, to);
    }

private:
    void fake(uint8_t type, uint8_t detail, QPoint at)
    {
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, rootWindow(), int16_t(at.x()),
                            int16_t(at.y()), 0);
        sync();
    }

    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (mapping) {
            const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
            for (int i = 0; i < count * mapping->keysyms_per_keycode && !found; ++i) {
                if (keysyms[i] == keysym)
                    found = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
            }
        }
        std::free(mapping);
        return found;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_selectionOwner = XCB_WINDOW_NONE;
};

// Whether a window manager runs its event loop: it answers a request for
// frame extents on a window that is never mapped. Mapping a window while a
// window manager is still starting up can leave that window unmanaged, so
// the test creates its panels only after this answer.
bool windowManagerAnswers()
{
    const xcb_window_t probe = xcb_generate_id(x11());
    xcb_create_window(x11(), XCB_COPY_FROM_PARENT, probe, rootWindow(), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const bool answered = QTest::qWaitFor(
        [probe] {
            xcb_client_message_event_t request{};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = probe;
            request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
            xcb_send_event(x11(), 0, rootWindow(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&request));
            xcb_flush(x11());
            QTest::qWait(50);
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                x11(), xcb_get_property(x11(), 0, probe, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
                nullptr);
            const bool present = reply && reply->type == XCB_ATOM_CARDINAL;
            std::free(reply);
            return present;
        },
        scaledMs(10000));
    xcb_destroy_window(x11(), probe);
    xcb_flush(x11());
    return answered;
}

class TovikRailPanelX11Test : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
        if (GetParam()) {
            // Started here and ended in TearDown; only this process.
            m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            ASSERT_TRUE(m_windowManager.waitForStarted(scaledMs(5000)));
            ASSERT_TRUE(windowManagerAnswers()) << "openbox never came up";
        }
        PlatformPorts ports = platform.ports();
        ports.screens = &screens;
        ports.panelWindows = &windowSystem;
        ports.pointerMonitor = &pointerMonitor;
        m_ports = ports;
        state = std::make_unique<AppState>(m_ports);
    }

    void TearDown() override
    {
        shell.reset();
        state.reset();
        RailLayout::resetScaleFactor();
        // Let deleted panels go before the window manager does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.terminate();
            if (!m_windowManager.waitForFinished(scaledMs(5000)))
                m_windowManager.kill();
            m_windowManager.waitForFinished(scaledMs(2000));
        }
    }

    void start()
    {
        shell = std::make_unique<RailShell>(*state, m_ports);
        shell->createRailWindows();
    }

    TovikRailPanel *panel() const
    {
        return dynamic_cast<TovikRailPanel *>(shell->windows().panel(QGuiApplication::primaryScreen()->name()));
    }

    // Waits for the X server (and the window manager) to catch up.
    ::testing::AssertionResult landsAt(const QRect &expected)
    {
        const xcb_window_t window = xcb_window_t(panel()->winId());
        if (QTest::qWaitFor([&] { return serverGeometry(window) == expected; }, scaledMs(5000)))
            return ::testing::AssertionSuccess();
        const QRect actual = serverGeometry(window);
        return ::testing::AssertionFailure() << "server has " << actual.x() << "," << actual.y() << " "
                                             << actual.width() << "x" << actual.height();
    }

    void advance(std::chrono::milliseconds by)
    {
        platform.clock.advance(by);
        QCoreApplication::processEvents();
    }

    // The user moves the pointer there; returns once the hover tracking has
    // acted on a look there that the X server's monitor reported, never on
    // a poll.
    ::testing::AssertionResult userMovesPointerTo(QPoint to)
    {
        RailHoverTracker *tracker = shell->hover().tracker();
        for (int i = 0; i < 10 && (i == 0 || tracker->isUpdatePending()); ++i)
            advance(60ms);
        if (tracker->isPolling())
            return ::testing::AssertionFailure() << "the hover tracking polls";
        bool looked = false;
        // Connected after the tracking: its update has run when this hears.
        const QMetaObject::Connection connection =
            QObject::connect(&pointerMonitor, &PointerMonitor::pointerLooked,
                             [&] { looked = looked || pointerMonitor.pointerPosition() == to; });
        m_user.movePointer(to);
        const bool reached = QTest::qWaitFor([&] { return looked; }, scaledMs(5000));
        QObject::disconnect(connection);
        if (!reached)
            return ::testing::AssertionFailure() << "no look at the pointer there reached the tracking";
        return ::testing::AssertionSuccess();
    }

    FakePlatform platform;
    QtScreens screens;
    X11PanelWindowSystem windowSystem;
    XInputPointerMonitor pointerMonitor;
    PlatformPorts m_ports;
    std::unique_ptr<AppState> state;
    std::unique_ptr<RailShell> shell;

private:
    QProcess m_windowManager;
    OtherClient m_user;
};

TEST_P(TovikRailPanelX11Test, CollapsedPanelStandsWhereItsEdgeAndPositionSay)
{
    const struct
    {
        const char *name;
        RailEdge edge;
        RailVerticalPosition position;
        QRect pixels;
    } cases[] = {
        {"right, centre", RailEdge::right, RailVerticalPosition::center, QRect(1902, 182, 18, 716)},
        {"right, top", RailEdge::right, RailVerticalPosition::top, QRect(1902, 0, 18, 716)},
        {"right, bottom", RailEdge::right, RailVerticalPosition::bottom, QRect(1902, 364, 18, 716)},
        {"left, centre", RailEdge::left, RailVerticalPosition::center, QRect(0, 182, 18, 716)},
        {"left, bottom", RailEdge::left, RailVerticalPosition::bottom, QRect(0, 364, 18, 716)},
        {"top", RailEdge::top, RailVerticalPosition::center, QRect(540, 0, 841, 18)},
    };
    QCursor::setPos(960, 700);
    start();
    for (const auto &c : cases) {
        state->setRailEdge(c.edge);
        state->setRailVerticalPosition(c.position);
        advance(0ms);
        EXPECT_TRUE(landsAt(c.pixels)) << c.name;
        EXPECT_TRUE(panel()->isVisible()) << c.name;
    }
}

TEST_P(TovikRailPanelX11Test, PanelIsOnEveryWorkspaceAndOutOfTaskBarAndPager)
{
    start();
    const xcb_window_t window = xcb_window_t(panel()->winId());
    ASSERT_TRUE(landsAt(QRect(1902, 182, 18, 716)));
    // Under a window manager the panel is really managed (framed), not
    // merely left alone.
    if (GetParam())
    {
        EXPECT_TRUE(QTest::qWaitFor([window] { return parentOf(window) != rootWindow(); }, scaledMs(5000)));
    }
    const QList<xcb_atom_t> states = atomList(window, "_NET_WM_STATE");
    // Every workspace is the desktop 0xFFFFFFFF; window managers that know
    // no sticky state (openbox) go by that alone.
    for (const char *wanted : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
        EXPECT_TRUE(states.contains(atom(wanted))) << wanted;
    EXPECT_EQ(cardinal(window, "_NET_WM_DESKTOP"), 0xFFFFFFFFu);
    EXPECT_TRUE(atomList(window, "_NET_WM_WINDOW_TYPE").contains(atom("_NET_WM_WINDOW_TYPE_UTILITY")));
}

TEST_P(TovikRailPanelX11Test, HotZoneExpandsAndLeavingCollapses)
{
    QCursor::setPos(960, 540);
    start();
    ASSERT_TRUE(landsAt(QRect(1902, 182, 18, 716)));

    // The pointer at the screen edge, in the middle of the rail, just
    // beside the panel: only the X server's raw motion tells of it.
    ASSERT_TRUE(userMovesPointerTo(QPoint(1898, 540)));
    advance(60ms);
    ASSERT_TRUE(state->isExpanded());
    advance(0ms);
    EXPECT_TRUE(landsAt(QRect(1479, 182, 441, 716)));

    // Away: hidden 0.55 s after the update that sees it, then the panel
    // keeps its width for 0.2 s while the rail slides out.
    ASSERT_TRUE(userMovesPointerTo(QPoint(200, 540)));
    ASSERT_TRUE(shell->hover().isHidePending());
    advance(549ms);
    EXPECT_TRUE(state->isExpanded());
    advance(1ms);
    EXPECT_FALSE(state->isExpanded());
    advance(0ms);
    EXPECT_TRUE(landsAt(QRect(1479, 182, 441, 716)));
    advance(200ms);
    EXPECT_TRUE(landsAt(QRect(1902, 182, 18, 716)));
}

TEST_P(TovikRailPanelX11Test, CollapsedTopRailLetsThePointerThrough)
{
    state->setRailEdge(RailEdge::top);
    QCursor::setPos(960, 700);
    start();
    const xcb_window_t window = xcb_window_t(panel()->winId());
    ASSERT_TRUE(landsAt(QRect(540, 0, 841, 18)));
    EXPECT_TRUE(panel()->ignoresMouseEvents());
    EXPECT_EQ(inputRectangleCount(window), 0);

    // On the strip but outside the hot zone: the pointer is not ours (a
    // window manager shapes its frame a moment later).
    QCursor::setPos(600, 5);
    EXPECT_TRUE(QTest::qWaitFor([] { return serverGeometry(topLevelUnderPointer()) != QRect(540, 0, 841, 18); }, scaledMs(5000)));

    // The hot zone still opens it, and then the panel takes the pointer.
    ASSERT_TRUE(userMovesPointerTo(QPoint(960, 2)));
    advance(60ms);
    ASSERT_TRUE(state->isExpanded());
    advance(0ms);
    // Open, the strip's row keeps the rail's side insets.
    EXPECT_TRUE(landsAt(QRect(524, 0, 841 + 32, 610)));
    EXPECT_FALSE(panel()->ignoresMouseEvents());
    EXPECT_EQ(inputRectangleCount(window), 1);
}

TEST_P(TovikRailPanelX11Test, UserCannotMoveOrResizeThePanel)
{
    QCursor::setPos(960, 700);
    start();
    const xcb_window_t window = xcb_window_t(panel()->winId());
    const QRect collapsed(1902, 182, 18, 716);
    ASSERT_TRUE(landsAt(collapsed));
    // Shown without taking the focus from the user's window.
    EXPECT_FALSE(panel()->isActiveWindow());
    if (GetParam()) {
        // The window manager tells which actions it offers the user (openbox
        // keeps closing and minimising whatever the hints say).
        ASSERT_TRUE(QTest::qWaitFor([window] { return !atomList(window, "_NET_WM_ALLOWED_ACTIONS").isEmpty(); }, scaledMs(5000)));
        const QList<xcb_atom_t> allowed = atomList(window, "_NET_WM_ALLOWED_ACTIONS");
        for (const char *refused : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT"})
            EXPECT_FALSE(allowed.contains(atom(refused))) << refused;
    }

    OtherClient user;
    ASSERT_TRUE(user.isConnected());
    user.altDrag(QPoint(1911, 540), QPoint(1500, 400));
    ASSERT_TRUE(!GetParam() || windowManagerAnswers());
    EXPECT_TRUE(landsAt(collapsed));
}

TEST_P(TovikRailPanelX11Test, PanelMovedByAnotherClientGoesBack)
{
    QCursor::setPos(960, 700);
    start();
    const xcb_window_t window = xcb_window_t(panel()->winId());
    const QRect collapsed(1902, 182, 18, 716);
    ASSERT_TRUE(landsAt(collapsed));
    if (GetParam()) {
        ASSERT_TRUE(QTest::qWaitFor([window] { return parentOf(window) != rootWindow(); }, scaledMs(5000)));
    }

    OtherClient other;
    ASSERT_TRUE(other.isConnected());
    // Straight to the X server, or through a window manager that honours it
    // whatever the panel's hints say.
    other.moveWindow(window, QPoint(800, 300));
    if (!GetParam()) {
        EXPECT_EQ(serverGeometry(window).topLeft(), QPoint(800, 300)) << "the move never happened";
    }
    ASSERT_TRUE(!GetParam() || windowManagerAnswers());
    EXPECT_TRUE(landsAt(collapsed)) << "after a configure request";

    other.askToMoveResize(window, QRect(700, 200, 300, 300));
    ASSERT_TRUE(!GetParam() || windowManagerAnswers());
    EXPECT_TRUE(landsAt(collapsed)) << "after _NET_MOVERESIZE_WINDOW";

    // Moved to the same place again, the panel may leave it there for now
    // (something insists), but the next frame update puts it back even
    // though its frame is unchanged.
    other.moveWindow(window, QPoint(800, 300));
    ASSERT_TRUE(!GetParam() || windowManagerAnswers());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->windowHandle()->geometry() == serverGeometry(window); }, scaledMs(5000)));
    shell->windows().updateRailWindowFrames(false);
    EXPECT_TRUE(landsAt(collapsed)) << "after the next frame update";
}

TEST_P(TovikRailPanelX11Test, WithoutACompositorOnlyThePaintedShapesShow)
{
    QCursor::setPos(960, 700);
    start();
    const xcb_window_t window = xcb_window_t(panel()->winId());
    const QRect collapsed(1902, 182, 18, 716);
    ASSERT_TRUE(landsAt(collapsed));
    ASSERT_FALSE(windowSystem.blendsTranslucency());

    // The capsule of the edge handle, in the panel's pixels.
    const QRect handle = DockRail::contentRect(*state, collapsed.size()).toAlignedRect();
    const QRect whole(QPoint(0, 0), collapsed.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return boundingRectangles(window) != QList<QRect>{whole}; }, scaledMs(5000)));
    const QList<QRect> shape = boundingRectangles(window);
    EXPECT_TRUE(handle.contains(boundingBox(shape))) << "shape spans " << boundingBox(shape).y() << "+"
                                                    << boundingBox(shape).height();
    // Its rounded ends: the corners of the capsule's box are cut away.
    EXPECT_GT(boundingBox(shape).height(), handle.height() - 4);
    EXPECT_GT(shape.size(), 2);

    // Beside the capsule the pointer meets the window below (here the
    // root), also under the window manager's frame.
    QCursor::setPos(1910, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverGeometry(topLevelUnderPointer()) != collapsed; }, scaledMs(5000)));
    QCursor::setPos(collapsed.left() + handle.center().x(), collapsed.top() + handle.center().y());
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverGeometry(topLevelUnderPointer()) == collapsed; }, scaledMs(5000)));

    // A compositing manager starts: real translucency, the whole window.
    OtherClient compositor;
    ASSERT_TRUE(compositor.isConnected());
    compositor.ownCompositorSelection();
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowSystem.blendsTranslucency(); }, scaledMs(5000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return boundingRectangles(window) == QList<QRect>{whole}; }, scaledMs(5000)));
    EXPECT_FALSE(panel()->visibleRegion());

    // It goes away: cut down again.
    compositor.dropCompositorSelection();
    EXPECT_TRUE(QTest::qWaitFor([&] { return boundingRectangles(window) == shape; }, scaledMs(5000)));

    // The expanded rail: its rounded panel shows, the corners of the window
    // do not.
    QCursor::setPos(1919, 540);
    advance(120ms);
    ASSERT_TRUE(state->isExpanded());
    advance(0ms);
    ASSERT_TRUE(landsAt(QRect(1479, 182, 441, 716)));
    const RailView *view = panel()->findChild<RailView *>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isSliding(); }, scaledMs(5000)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QRect> now = boundingRectangles(window);
            return boundingBox(now).width() > 300 && panel()->visibleRegion() == now;
        },
        scaledMs(5000)));
    const QList<QRect> expanded = boundingRectangles(window);
    const QRect box = boundingBox(expanded);
    EXPECT_TRUE(QRect(0, 0, 441, 716).contains(box));
    const auto covered = [&](QPoint point) {
        return std::any_of(expanded.begin(), expanded.end(), [point](const QRect &r) { return r.contains(point); });
    };
    EXPECT_TRUE(covered(box.center()));
    for (const QPoint corner : {QPoint(0, 0), QPoint(440, 0), QPoint(0, 715), QPoint(440, 715), box.topLeft()})
        EXPECT_FALSE(covered(corner)) << corner.x() << "," << corner.y();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TovikRailPanelX11Test, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &param) {
                             return param.param ? std::string("Openbox") : std::string("BareServer");
                         });

} // namespace
