#include "FakeClock.h"
#include "WaitFor.h"
#include "platform/linux/FreedesktopNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QVariantMap>

#include <gmock/gmock.h>

using namespace std::chrono_literals;

// A notification server on the test's private session bus, on a connection
// of its own so that calls really travel through the bus.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received
    {
        QString application;
        QString summary;
        QString body;
        QVariantMap hints;
    };

    explicit FakeNotificationServer(QStringList serverCapabilities)
        : capabilities(std::move(serverCapabilities))
        , bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notification-server")))
    {
        bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
        registered = bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~FakeNotificationServer() override
    {
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-server"));
    }

    QStringList capabilities;
    QList<Received> received;
    QDBusConnection bus;
    bool registered = false;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &application, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int)
    {
        received.append({application, summary, body, hints});
        return uint(received.size());
    }
};

namespace {

TEST(FreedesktopNotificationCenterTest, PostsNowWithEscapedBodyAndTheSoundHint)
{
    FakeNotificationServer server({QStringLiteral("body"), QStringLiteral("body-markup")});
    ASSERT_TRUE(server.registered);
    FakeClock clock;
    FreedesktopNotificationCenter center(clock);

    std::optional<bool> accepted;
    center.add(NotificationRequest{QStringLiteral("id-1"), QStringLiteral("Upcoming <event>"),
                                   QStringLiteral("<b>Tom & Jerry</b> starts in 10 minutes."), false, std::nullopt},
               [&](bool ok) { accepted = ok; });
    ASSERT_TRUE(waitFor([&] { return accepted.has_value(); }));
    EXPECT_TRUE(*accepted);
    ASSERT_EQ(server.received.size(), 1);
    const auto &notification = server.received[0];
    EXPECT_EQ(notification.application, QStringLiteral("Amvo"));
    EXPECT_EQ(notification.summary, QStringLiteral("Upcoming <event>"));
    EXPECT_EQ(notification.body, QStringLiteral("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; starts in 10 minutes."));
    EXPECT_EQ(notification.hints.value(QStringLiteral("suppress-sound")), QVariant(true));

    center.add(NotificationRequest{QStringLiteral("id-2"), QStringLiteral("T"), QStringLiteral("B"), true, std::nullopt},
               {});
    ASSERT_TRUE(waitFor([&] { return server.received.size() == 2; }));
    EXPECT_FALSE(server.received[1].hints.contains(QStringLiteral("suppress-sound")));
}

TEST(FreedesktopNotificationCenterTest, AServerWithoutMarkupGetsThePlainText)
{
    FakeNotificationServer server({QStringLiteral("body")});
    FakeClock clock;
    FreedesktopNotificationCenter center(clock);
    center.add(NotificationRequest{QStringLiteral("id"), QStringLiteral("T"), QStringLiteral("a < b & c"), true,
                                   std::nullopt},
               {});
    ASSERT_TRUE(waitFor([&] { return server.received.size() == 1; }));
    EXPECT_EQ(server.received[0].body, QStringLiteral("a < b & c"));
}

TEST(FreedesktopNotificationCenterTest, DelayedRequestsWaitOnTheClockAndCanBeWithdrawn)
{
    FakeNotificationServer server({QStringLiteral("body")});
    FakeClock clock;
    FreedesktopNotificationCenter center(clock);
    center.add(NotificationRequest{QStringLiteral("meeting-a-10"), QStringLiteral("A"), QStringLiteral("a"), true, 5.0},
               {});
    center.add(NotificationRequest{QStringLiteral("meeting-b-10"), QStringLiteral("B"), QStringLiteral("b"), true, 5.0},
               {});
    // The same identifier again replaces the first request.
    center.add(NotificationRequest{QStringLiteral("meeting-a-10"), QStringLiteral("A2"), QStringLiteral("a"), true, 8.0},
               {});

    std::optional<QStringList> pending;
    center.pendingRequestIdentifiers([&](QStringList identifiers) { pending = identifiers; });
    EXPECT_FALSE(pending.has_value()) << "answers come later, never inside the call";
    ASSERT_TRUE(waitFor([&] { return pending.has_value(); }));
    EXPECT_EQ(*pending, QStringList({QStringLiteral("meeting-a-10"), QStringLiteral("meeting-b-10")}));

    center.removePendingRequests({QStringLiteral("meeting-b-10")});
    clock.advance(7s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.received.isEmpty());
    clock.advance(1s);
    ASSERT_TRUE(waitFor([&] { return server.received.size() == 1; }));
    EXPECT_EQ(server.received[0].summary, QStringLiteral("A2"));

    pending.reset();
    center.pendingRequestIdentifiers([&](QStringList identifiers) { pending = identifiers; });
    ASSERT_TRUE(waitFor([&] { return pending.has_value(); }));
    EXPECT_TRUE(pending->isEmpty());
}

TEST(FreedesktopNotificationCenterTest, WithoutAServerTheCompletionIsFalse)
{
    FakeClock clock;
    FreedesktopNotificationCenter center(clock);
    std::optional<bool> accepted;
    center.add(NotificationRequest{QStringLiteral("id"), QStringLiteral("T"), QStringLiteral("B"), true, std::nullopt},
               [&](bool ok) { accepted = ok; });
    ASSERT_TRUE(waitFor([&] { return accepted.has_value(); }));
    EXPECT_FALSE(*accepted);
}

} // namespace

#include "FreedesktopNotificationCenterTest.moc"
