// The calendar module of the state: what a read left out reaches the
// Calendar card, and the access check never waits on the main thread.
#include "PlainText.h"
#include "state/AppState.h"

#include "FakePlatform.h"
#include "WaitFor.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A store whose disk has stalled: its access check waits until the test
// lets it go. It answers, as a store on disk does, from a thread of its own.
class StalledEventStore final : public EventStore
{
public:
    ~StalledEventStore() override
    {
        letGo();
        m_pool.waitForDone();
    }

    bool hasAccess() const override
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++checksOnTheMainThread;
        m_stall.acquire();
        m_stall.release();
        return true;
    }
    void checkAccess(QObject *context, std::function<void(bool)> done) override
    {
        answerLater(context, [this] { return hasAccess(); }, std::move(done));
    }
    void readEvents(const QDateTime &, const QDateTime &, QObject *context,
                    std::function<void(EventStoreEvents)> done) override
    {
        answerLater(
            context,
            [this] {
                hasAccess();
                return EventStoreEvents{};
            },
            std::move(done));
    }

    void stall() { m_stall.acquire(); }
    void letGo()
    {
        if (m_stall.available() == 0)
            m_stall.release();
    }

    mutable std::atomic_int checksOnTheMainThread = 0;

private:
    template <typename Work, typename Answer>
    void answerLater(QObject *context, Work work, std::function<void(Answer)> done)
    {
        QPointer<QObject> caller(context);
        m_pool.start([this, caller, work = std::move(work), done = std::move(done)]() mutable {
            Answer answer = work();
            QMetaObject::invokeMethod(
                this,
                [caller, done = std::move(done), answer = std::move(answer)]() mutable {
                    if (caller)
                        done(std::move(answer));
                },
                Qt::QueuedConnection);
        });
    }

    mutable QSemaphore m_stall{1};
    QThreadPool m_pool;
};

TEST(AppStateCalendarTest, AStalledCalendarsFolderNeverHoldsTheMainThread)
{
    FakePlatform platform;
    StalledEventStore store;
    PlatformPorts ports = platform.ports();
    ports.eventStore = &store;
    AppState state(ports);

    store.stall();
    state.requestCalendarPermission();
    state.refreshCalendarEvents();
    // The main thread goes on while the check waits, and says what it waits for.
    bool ticked = false;
    QTimer::singleShot(30, [&] { ticked = true; });
    ASSERT_TRUE(waitFor([&] { return ticked; }));
    EXPECT_EQ(state.systemAccessStatusMessage(), u"Requesting Calendar access..."_qs);
    EXPECT_EQ(state.systemAccessStatusTint(), StatusTint::secondary);

    store.letGo();
    ASSERT_TRUE(waitFor([&] { return state.systemAccessStatusMessage() != u"Requesting Calendar access..."_qs; }));
    EXPECT_EQ(state.systemAccessStatusMessage(), u"Calendar access is ready."_qs);
    EXPECT_EQ(store.checksOnTheMainThread, 0);
}

TEST(AppStateCalendarTest, WhatAReadLeftOutIsSaidOnceAndGoesWhenNothingIs)
{
    FakePlatform platform;
    AppState state(platform.ports());
    platform.eventStore.incomplete = true;
    platform.eventStore.tooLargeFiles = {u"shared/export.ics"_qs};
    platform.eventStore.skippedLines = 2;
    state.refreshCalendarEvents();
    ASSERT_TRUE(waitFor([&] { return !state.calendarStatusMessage().isEmpty(); }));
    EXPECT_EQ(::plain(state.calendarStatusMessage()),
              u"Malformed lines skipped in calendar files: 2. Some repeating events were not shown. "
              u"Not read, larger than 128 MB: shared/export.ics."_qs);

    platform.eventStore.incomplete = false;
    platform.eventStore.tooLargeFiles.clear();
    platform.eventStore.skippedLines = 0;
    state.refreshCalendarEvents();
    ASSERT_TRUE(waitFor([&] { return state.calendarStatusMessage().isEmpty(); }));
}

} // namespace
