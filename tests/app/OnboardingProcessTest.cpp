// The first-run tour of the real program: it opens after a first start
// from an empty home, finishing it is remembered, and the next start shows
// no tour.
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <csignal>
#include <cstring>

namespace {

// The viewable top-level windows of one process, and key presses sent to
// whichever window has the keyboard.
class X11Session
{
public:
    X11Session() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~X11Session() { xcb_disconnect(m_connection); }
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    bool isConnected() const { return !xcb_connection_has_error(m_connection); }

    void parkPointer()
    {
        xcb_warp_pointer(m_connection, XCB_WINDOW_NONE, root(), 0, 0, 0, 0, 200, 500);
        xcb_flush(m_connection);
    }

    QList<QRect> of(qint64 pid)
    {
        QList<QRect> result;
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root()), nullptr);
        if (!tree)
            return result;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            if (pidOf(children[i]) != pid || !isViewable(children[i]))
                continue;
            xcb_get_geometry_reply_t *geometry =
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]), nullptr);
            if (geometry)
                result.append(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
            std::free(geometry);
        }
        std::free(tree);
        return result;
    }

    // A click of the left button at a point of the screen.
    void click(QPoint at)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), int16_t(at.x()),
                            int16_t(at.y()), 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

private:
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }
    qint64 pidOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        qint64 pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<const quint32 *>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }
    bool isViewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return viewable;
    }

    xcb_connection_t *m_connection;
};

class OnboardingProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x11.isConnected());
        x11.parkPointer();
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString runtime() const { return home.path() + u"/run"; }
    QString defaults() const { return home.path() + u"/config/Amvo/defaults.json"; }

    std::unique_ptr<QProcess> start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + u"/data");
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + u"/config");
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + u"/cache");
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral(AMVO_BINARY), {});
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // The tour's window: the program's one 520-point square window.
    std::optional<QRect> tourWindow(QProcess &process)
    {
        for (const QRect &window : x11.of(process.processId()))
            if (window.size() == QSize(520, 520))
                return window;
        return std::nullopt;
    }

    bool completionStored() const
    {
        QFile file(defaults());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return QJsonDocument::fromJson(file.readAll()).object().value(u"hasCompletedTovikOnboarding").toBool();
    }

    void terminate(QProcess &amvo)
    {
        ::kill(pid_t(amvo.processId()), SIGTERM);
        ASSERT_TRUE(amvo.waitForFinished(20000));
        EXPECT_EQ(amvo.exitCode(), 0);
    }

    QTemporaryDir home;
    X11Session x11;
};

TEST_F(OnboardingProcessTest, TheTourOpensOnceAndFinishingItIsRemembered)
{
    auto first = start();
    ASSERT_TRUE(waitFor([&] { return tourWindow(*first).has_value(); }, 20000)) << "the tour is on screen";
    EXPECT_FALSE(completionStored());

    // Skip sits at the leading end of the footer, the tour's bottom row:
    // 28 points in, its centre some 30 points above the bottom padding.
    // Try up the footer's height until the tour goes away.
    const QRect tour = *tourWindow(*first);
    for (int above = 40; above < 120 && tourWindow(*first); above += 8) {
        x11.click(QPoint(tour.left() + 44, tour.bottom() - above));
        waitFor([&] { return !tourWindow(*first); }, 400);
    }
    ASSERT_FALSE(tourWindow(*first).has_value()) << "Skip finished the tour";
    ASSERT_TRUE(waitFor([&] { return completionStored(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(terminate(*first));
    EXPECT_TRUE(completionStored());

    auto second = start();
    // The rail comes up; the tour would follow 0.7 s after start.
    ASSERT_TRUE(waitFor([&] { return !x11.of(second->processId()).isEmpty(); }, 20000));
    waitFor([] { return false; }, 2500);
    EXPECT_FALSE(tourWindow(*second).has_value());
    ASSERT_NO_FATAL_FAILURE(terminate(*second));
}

} // namespace
