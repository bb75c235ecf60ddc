#include "FakeClock.h"
#include "FakeNotificationServer.h"
#include "WaitFor.h"
#include "platform/SystemWakeMonitor.h"
#include "platform/linux/FreedesktopNotificationCenter.h"
#include "platform/linux/LogindWakeMonitor.h"

#include <QDBusMessage>

#include <gmock/gmock.h>

using namespace std::chrono_literals;

namespace {

TEST(FreedesktopNotificationCenterTest, PostsNowWithEscapedBodyAndTheSoundHint)
{
    // Announcing body-markup is what makes the center escape the body; the next test leaves it out
    // and gets the text unchanged.
    FakeNotificationServer server({QStringLiteral("body"), QStringLiteral("body-markup")});
    ASSERT_TRUE(server.registered);
    FakeClock clock;
    FreedesktopNotificationCenter center(clock);

    // Empty until the completion runs, which keeps a missing answer apart from a refusal.
    std::optional<bool> accepted;
    // The fourth field asks for a sound, the last is the delay in seconds; without a delay the
    // request is posted at once.
    center.add(NotificationRequest{QStringLiteral("id-1"), QStringLiteral("Upcoming <event>"),
                                   QStringLiteral("<b>Tom & Jerry</b> starts in 10 minutes."), false, std::nullopt},
               [&](bool ok) { accepted = ok; });
    ASSERT_TRUE(waitFor([&] { return accepted.has_value(); }));
    EXPECT_TRUE(*accepted);
    ASSERT_EQ(server.received.size(), 1);
    // Used only before the second add: an append may move the list's elements, so the later check
    // on the first entry indexes it afresh.
    const auto &notification = server.received[0];
    EXPECT_EQ(notification.application, QStringLiteral("Amvo"));
    EXPECT_EQ(notification.summary, QStringLiteral("Upcoming <event>"));
    // The ampersand and the angle brackets turn into entities, so a server that parses markup
    // shows the tags as typed text. The summary above keeps its brackets, as it is not escaped.
    EXPECT_EQ(notification.body, QStringLiteral("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; starts in 10 minutes."));
    EXPECT_EQ(notification.hints.value(QStringLiteral("suppress-sound")), QVariant(true));

    center.add(NotificationRequest{QStringLiteral("id-2"), QStringLiteral("T"), QStringLiteral("B"), true, std::nullopt},
               {});
    ASSERT_TRUE(waitFor([&] { return server.received.size() == 2; }));
    EXPECT_FALSE(server.received[1].hints.contains(QStringLiteral("suppress-sound")));
    EXPECT_EQ(server.received[1].hints.value(QStringLiteral("sound-name")), QVariant(QStringLiteral("message-new-instant")));
    // The two hints exclude each other: a silent request carries suppress-sound, one with sound
    // carries sound-name.
    EXPECT_FALSE(server.received[0].hints.contains(QStringLiteral("sound-name")));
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
    // Escaping here would put the entities themselves before the reader.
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

    // Two identifiers are expected from three adds, since the replaced request must not be listed
    // twice.
    std::optional<QStringList> pending;
    center.pendingRequestIdentifiers([&](QStringList identifiers) { pending = identifiers; });
    EXPECT_FALSE(pending.has_value()) << "answers come later, never inside the call";
    ASSERT_TRUE(waitFor([&] { return pending.has_value(); }));
    EXPECT_EQ(*pending, QStringList({QStringLiteral("meeting-a-10"), QStringLiteral("meeting-b-10")}));

    center.removePendingRequests({QStringLiteral("meeting-b-10")});
    // At 7 s both original 5 s requests would have fallen due. Silence here shows that A was
    // replaced and B withdrawn; the replacement, due at 8 s, comes with the next second.
    clock.advance(7s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.received.isEmpty());
    clock.advance(1s);
    ASSERT_TRUE(waitFor([&] { return server.received.size() == 1; }));
    EXPECT_EQ(server.received[0].summary, QStringLiteral("A2"));

    // Without the reset the earlier answer would satisfy the wait below at once, and the old list
    // would be checked.
    pending.reset();
    center.pendingRequestIdentifiers([&](QStringList identifiers) { pending = identifiers; });
    ASSERT_TRUE(waitFor([&] { return pending.has_value(); }));
    EXPECT_TRUE(pending->isEmpty());
}

// The clock's timers may stand still while the machine sleeps; the wall
// clock does not. A wake shows what fell due meanwhile, at once.
TEST(FreedesktopNotificationCenterTest, WhatFellDueDuringASleepIsShownAtWake)
{
    FakeNotificationServer server({QStringLiteral("body")});
    FakeClock clock;
    // Declared before the center, which holds on to its address, and therefore destroyed after it.
    SystemWakeMonitor wake;
    FreedesktopNotificationCenter center(clock, QDBusConnection::sessionBus(), &wake);
    center.add(NotificationRequest{QStringLiteral("prayer-fajr"), QStringLiteral("Fajr"), QStringLiteral("now"), true,
                                   600.0},
               {});
    center.add(NotificationRequest{QStringLiteral("prayer-dhuhr"), QStringLiteral("Dhuhr"), QStringLiteral("later"),
                                   true, 7200.0},
               {});

    // Asleep for an hour: the wall clock moves, no timer runs.
    clock.setNow(clock.now().addSecs(3600));
    // At 3600 s Fajr, due at 600 s, is overdue; Dhuhr, due at 7200 s, has 3600 s left and must be
    // planned anew with that remainder.
    Q_EMIT wake.didWake();
    ASSERT_TRUE(waitFor([&] { return server.received.size() == 1; }));
    EXPECT_EQ(server.received[0].summary, QStringLiteral("Fajr"));

    // The other one keeps its wall-clock moment: one hour after the wake,
    // not two.
    clock.advance(3599s);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.received.size(), 1);
    // 3600 s asleep and 3599 s awake make 7199 s; this second reaches the 7200 s Dhuhr was asked
    // for.
    clock.advance(1s);
    ASSERT_TRUE(waitFor([&] { return server.received.size() == 2; }));
    EXPECT_EQ(server.received[1].summary, QStringLiteral("Dhuhr"));
}

// The wake path the application uses: logind announcing the end of a
// sleep (here on the test's private bus) re-plans the delayed requests.
TEST(FreedesktopNotificationCenterTest, LogindsWakeReplansTheDelayedRequests)
{
    FakeNotificationServer server({QStringLiteral("body")});
    QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-logind"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    FakeClock clock;
    LogindWakeMonitor wake(QDBusConnection::sessionBus());
    // A signal sent before the monitor listens would be lost, so the test goes on only once it
    // does.
    ASSERT_TRUE(waitFor([&] { return wake.hearsLogind(); }));
    FreedesktopNotificationCenter center(clock, QDBusConnection::sessionBus(), &wake);
    center.add(NotificationRequest{QStringLiteral("reminder-snooze-r-1"), QStringLiteral("R"), QStringLiteral("r"),
                                   true, 300.0},
               {});
    // The request was due after 300 s and is now overdue, but with no timer run only the wake can
    // bring it out.
    clock.setNow(clock.now().addSecs(1800));

    // The argument is true just before a sleep and false once it is over.
    const auto announce = [&](bool goingToSleep) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << goingToSleep;
        logind.send(signal);
    };
    announce(true);
    // The condition cannot come true; the call just keeps the event loop running for its time
    // limit, so a wrongly shown notification could arrive.
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(server.received.isEmpty()) << "going to sleep is no wake";
    announce(false);
    ASSERT_TRUE(waitFor([&] { return server.received.size() == 1; }));
    EXPECT_EQ(server.received[0].summary, QStringLiteral("R"));

    // Qt keeps a named connection until told otherwise, so the name and the connection are given
    // up for later tests.
    logind.unregisterService(QStringLiteral("org.freedesktop.login1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
}

TEST(FreedesktopNotificationCenterTest, AClockSetBackDoesNotShowARequestEarly)
{
    FakeNotificationServer server({QStringLiteral("body")});
    FakeClock clock;
    FreedesktopNotificationCenter center(clock);
    center.add(NotificationRequest{QStringLiteral("meeting-a-10"), QStringLiteral("A"), QStringLiteral("a"), true, 60.0},
               {});
    // Due at 60 s, the clock now stands at -600 s. Advancing 60 s reaches -540 s, still 600 s
    // early although the original delay has run; the next 600 s reach the due moment exactly.
    clock.setNow(clock.now().addSecs(-600));
    clock.advance(60s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.received.isEmpty());
    clock.advance(600s);
    ASSERT_TRUE(waitFor([&] { return server.received.size() == 1; }));
}

// Nobody owns the notification service here, and the caller must still get an answer instead of
// waiting forever.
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
