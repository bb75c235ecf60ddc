#include "AsyncResult.h"
#include "BusServiceThread.h"
#include "WaitFor.h"
#include "FakeClock.h"
#include "MemoryPreferences.h"
#include "platform/linux/LogindIdleSleepInhibitor.h"
#include "services/KeepAwakeManager.h"

#include <QDBusUnixFileDescriptor>
#include <QMutex>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// logind's manager object: each inhibitor is the write end of a pipe whose
// read end the fake keeps, so it sees the moment the holder closes it.
class FakeLogindManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLogindManager() override
    {
        for (int descriptor : readEnds)
            ::close(descriptor);
    }

    struct Request
    {
        QString what, who, why, mode;
    };

    QList<Request> requests() const
    {
        QMutexLocker lock(&mutex);
        return m_requests;
    }
    int readEnd(qsizetype index) const
    {
        QMutexLocker lock(&mutex);
        return readEnds.value(index, -1);
    }

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        QDBusUnixFileDescriptor handed(ends[1]); // keeps a copy of its own
        ::close(ends[1]);
        QMutexLocker lock(&mutex);
        m_requests.append({what, who, why, mode});
        readEnds.append(ends[0]);
        return handed;
    }

private:
    mutable QMutex mutex;
    QList<Request> m_requests;
    QList<int> readEnds;
};

// True when every write end of the pipe has been closed; waits for it up
// to the given time, since the reply's copies are dropped on the bus's side.
bool writerClosed(int readEnd, int waitMs)
{
    pollfd entry{readEnd, POLLIN, 0};
    if (::poll(&entry, 1, waitMs) <= 0)
        return false;
    char byte;
    return ::read(readEnd, &byte, 1) == 0;
}

// What one request answers; the adapter never answers before it returns.
quint32 acquireOnce(LogindIdleSleepInhibitor &inhibitor)
{
    AsyncResult<quint32> result;
    inhibitor.acquire(u"Amvo Keep Awake"_qs, result.callback());
    EXPECT_EQ(result.calls(), 0);
    const quint32 answer = result.wait().value_or(quint32(0xFFFFFFFF));
    // The finished call (and the reply's copy of the descriptor) goes at
    // the event loop's next turn, as it would in the application.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return answer;
}

} // namespace

TEST(LogindIdleSleepInhibitor, HoldsTheInhibitorUntilReleased)
{
    BusServiceThread services;
    auto *logind = services.serve(services.connect({u"org.freedesktop.login1"_qs}), u"/org/freedesktop/login1"_qs,
                                  std::make_unique<FakeLogindManager>());
    LogindIdleSleepInhibitor inhibitor(QDBusConnection::sessionBus());

    const quint32 first = acquireOnce(inhibitor);
    ASSERT_NE(first, 0u);
    ASSERT_EQ(logind->requests().size(), 1);
    const FakeLogindManager::Request request = logind->requests().first();
    EXPECT_EQ(request.what, u"idle:sleep");
    EXPECT_EQ(request.who, u"Amvo");
    EXPECT_EQ(request.why, u"Amvo Keep Awake");
    EXPECT_EQ(request.mode, u"block");
    EXPECT_FALSE(writerClosed(logind->readEnd(0), 200));

    const quint32 second = acquireOnce(inhibitor);
    ASSERT_NE(second, first);
    inhibitor.release(first);
    EXPECT_TRUE(writerClosed(logind->readEnd(0), 5000));
    EXPECT_FALSE(writerClosed(logind->readEnd(1), 200));
    inhibitor.release(first); // unknown now: ignored
    inhibitor.release(second);
    EXPECT_TRUE(writerClosed(logind->readEnd(1), 5000));
}

TEST(LogindIdleSleepInhibitor, KeepAwakeTakesItOnStartAndGivesItBackOnStop)
{
    BusServiceThread services;
    auto *logind = services.serve(services.connect({u"org.freedesktop.login1"_qs}), u"/org/freedesktop/login1"_qs,
                                  std::make_unique<FakeLogindManager>());
    LogindIdleSleepInhibitor inhibitor(QDBusConnection::sessionBus());
    MemoryPreferences preferences;
    FakeClock clock;
    KeepAwakeManager manager(preferences, clock, &inhibitor, nullptr);

    manager.start(600);
    ASSERT_TRUE(waitFor([&manager] { return manager.isActive(); }));
    // The finished call holds the reply's copy until the loop's next turn;
    // only the manager's own copy may be left once it stops.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(logind->requests().size(), 1);
    EXPECT_FALSE(writerClosed(logind->readEnd(0), 200));
    manager.stop(false);
    EXPECT_TRUE(writerClosed(logind->readEnd(0), 5000));
}

TEST(LogindIdleSleepInhibitor, RefusedWhenNoLogindAnswers)
{
    LogindIdleSleepInhibitor inhibitor(QDBusConnection::sessionBus());
    EXPECT_EQ(acquireOnce(inhibitor), 0u);
    LogindIdleSleepInhibitor disconnected(QDBusConnection(u"nothing"_qs));
    EXPECT_EQ(acquireOnce(disconnected), 0u);

    MemoryPreferences preferences;
    FakeClock clock;
    KeepAwakeManager manager(preferences, clock, &inhibitor, nullptr);
    manager.start(600);
    ASSERT_TRUE(waitFor([&manager] { return manager.statusIsError(); }));
    EXPECT_FALSE(manager.isActive());
    EXPECT_EQ(manager.statusMessage(), u"Amvo could not start Keep Awake.");
}

TEST(LogindIdleSleepInhibitor, AHungLogindLeavesKeepAwakeUsableAndEndsAsARefusal)
{
    BusServiceThread services;
    SilentBusObject *logind = services.serveSilently(services.connect({u"org.freedesktop.login1"_qs}));
    LogindIdleSleepInhibitor inhibitor(QDBusConnection::sessionBus(), u"org.freedesktop.login1"_qs, 300);
    MemoryPreferences preferences;
    FakeClock clock;
    KeepAwakeManager manager(preferences, clock, &inhibitor, nullptr);

    // Start returns at once, twice; the second press replaces the first.
    manager.start(600);
    manager.start(900);
    EXPECT_FALSE(manager.isActive());
    ASSERT_TRUE(waitFor([&manager] { return manager.statusIsError(); }));
    EXPECT_EQ(manager.statusMessage(), u"Amvo could not start Keep Awake.");
    EXPECT_EQ(logind->calls.load(), 2);
}

TEST(LogindIdleSleepInhibitor, AnAnswerArrivingAfterTheInhibitorIsGoneHoldsNothing)
{
    BusServiceThread services;
    auto *logind = services.serve(services.connect({u"org.freedesktop.login1"_qs}), u"/org/freedesktop/login1"_qs,
                                  std::make_unique<FakeLogindManager>());
    auto inhibitor = std::make_unique<LogindIdleSleepInhibitor>(QDBusConnection::sessionBus());
    int answers = 0;
    inhibitor->acquire(u"Amvo Keep Awake"_qs, [&answers](quint32) { ++answers; });
    inhibitor.reset();
    ASSERT_TRUE(waitFor([logind] { return logind->requests().size() == 1; }));
    // The reply's descriptor closes with the reply that nobody takes.
    EXPECT_TRUE(writerClosed(logind->readEnd(0), 5000));
    EXPECT_EQ(answers, 0);
}

#include "LogindIdleSleepInhibitorTest.moc"
