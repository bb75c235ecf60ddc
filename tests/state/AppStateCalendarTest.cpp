// The calendar module of the state: what a read left out reaches the
// Calendar card, and the access check never waits on the main thread.
#include "PlainText.h"
#include "state/AppState.h"
#include "platform/linux/VdirEventStore.h"
#include "services/CalendarService.h"

#include "FakePlatform.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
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

// A store whose reads the test answers, as often as it likes, partly or
// in full.
class AnsweredEventStore final : public EventStore
{
public:
    bool hasAccess() const override { return true; }
    void checkAccess(QObject *, std::function<void(bool)> done) override { done(true); }
    void readEvents(const QDateTime &, const QDateTime &, QObject *,
                    std::function<void(EventStoreEvents)> done) override
    {
        m_answer = std::move(done);
    }

    void answer(QList<EventStoreEvent> events, bool partial)
    {
        EventStoreEvents found;
        found.events = std::move(events);
        found.partial = partial;
        m_answer(std::move(found));
    }

private:
    std::function<void(EventStoreEvents)> m_answer;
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

// The answer given while a large file is still being read shows its events
// at once, but the meeting alerts follow only the whole list: one without
// the large file's events would take theirs back.
TEST(AppStateCalendarTest, MeetingAlertsFollowOnlyTheWholeList)
{
    FakePlatform platform;
    AnsweredEventStore store;
    PlatformPorts ports = platform.ports();
    ports.eventStore = &store;
    AppState state(ports);
    const auto event = [&](const QString &identifier, qint64 minutesAhead) {
        EventStoreEvent result;
        result.identifier = identifier;
        result.title = identifier;
        result.startDate = platform.clock.now().addSecs(minutesAhead * 60);
        result.endDate = result.startDate.addSecs(1800);
        return result;
    };
    const auto alertedTitles = [&] {
        platform.notificationCenter.answerAll();
        QStringList titles;
        for (const auto &[identifier, request] : platform.notificationCenter.pending) {
            if (identifier.startsWith(u"meeting-"))
                titles.append(::plain(request.body).section(u' ', 0, 0));
        }
        titles.sort();
        return titles;
    };
    const EventStoreEvent small = event(u"small"_qs, 60);
    const EventStoreEvent large = event(u"large"_qs, 120);

    state.refreshCalendarEvents();
    store.answer({small, large}, false);
    ASSERT_EQ(state.calendarEvents().size(), 2);
    EXPECT_EQ(alertedTitles(), (QStringList{u"large"_qs, u"small"_qs}));

    const EventStoreEvent moved = event(u"small"_qs, 90);
    state.refreshCalendarEvents();
    store.answer({moved}, true);
    ASSERT_EQ(state.calendarEvents().size(), 1);
    EXPECT_EQ(alertedTitles(), (QStringList{u"large"_qs, u"small"_qs}));

    store.answer({moved}, false);
    EXPECT_EQ(alertedTitles(), QStringList{u"small"_qs});
    ASSERT_EQ(platform.notificationCenter.pending.size(), 1u);
    EXPECT_NEAR(platform.notificationCenter.pending.begin()->second.delay.value_or(0), (90 - 10) * 60, 1);
}

} // namespace

// A calendar flooded with more events than a read hands on hides no meeting
// of another calendar: the read keeps the events nearest now, whichever
// folder comes first, and the meeting is shown, scheduled and alerted.
TEST(AppStateCalendarTest, AFloodInOneCalendarHidesNoMeetingOfAnother)
{
    QTemporaryDir folder;
    FakePlatform platform({{QStringLiteral("calendarFolderPath"), folder.path()}});
    VdirEventStore store(platform.preferences);
    store.setMostOccurrences(40);
    PlatformPorts ports = platform.ports();
    ports.eventStore = &store;
    AppState state(ports);
    const auto write = [&](const QString &file, const QString &uid, const QString &title, qint64 minutesAhead) {
        const QString stamp = platform.clock.now().addSecs(minutesAhead * 60).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
        QDir().mkpath(QFileInfo(folder.path() + u'/' + file).absolutePath());
        QFile out(folder.path() + u'/' + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + stamp
                   + "\r\nDURATION:PT30M\r\nSUMMARY:" + title + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                      .toUtf8());
    };
    for (int n = 0; n < 60; ++n)
        write(u"aa/flood-%1.ics"_qs.arg(n, 3, 10, QLatin1Char('0')), u"flood-%1"_qs.arg(n), u"Flood"_qs, 120 + n);
    write(u"zz/meeting.ics"_qs, u"meeting"_qs, u"Meeting"_qs, 30);

    state.refreshCalendarEvents();
    ASSERT_TRUE(waitFor([&] { return !state.calendarEvents().isEmpty(); }));
    EXPECT_EQ(state.calendarEvents().size(), 40);
    EXPECT_EQ(state.calendarEvents().first().title, u"Meeting"_qs);
    EXPECT_EQ(::plain(state.calendarStatusMessage()), u"Some events were not shown: more than 40 in the coming days."_qs);
    platform.notificationCenter.answerAll();
    EXPECT_EQ(platform.notificationCenter.pending.count(u"meeting-zz/meeting.ics-10"_qs), 1u);

    // Six minutes ahead, within its lead: the alert check raises it.
    platform.clock.advance(24min);
    state.tick();
    ASSERT_TRUE(state.activeCalendarAlert().has_value());
    EXPECT_EQ(state.activeCalendarAlert()->title, u"Meeting"_qs);
}

// A read that had to leave events out says so in the interface's language,
// and blames repeating events only when they were what it left out.
TEST(AppStateCalendarTest, WhatACrowdedReadLeftOutIsSaidInEitherLanguage)
{
    EventStoreEvents crowded;
    crowded.tooMany = true;
    crowded.mostEvents = 15000;
    EventStoreEvents repeating;
    repeating.incomplete = true;
    {
        FakePlatform platform;
        EXPECT_EQ(::plain(CalendarService::status(crowded)),
                  u"Some events were not shown: more than 15000 in the coming days."_qs);
        EXPECT_EQ(::plain(CalendarService::status(repeating)), u"Some repeating events were not shown."_qs);
    }
    FakePlatform platform({{QStringLiteral("appLanguage"), QStringLiteral("arabic")}});
    EXPECT_EQ(::plain(CalendarService::status(crowded)), u"لم تُعرض بعض الأحداث: أكثر من 15000 في الأيام القادمة."_qs);
    EXPECT_EQ(::plain(CalendarService::status(repeating)), u"لم تُعرض بعض الأحداث المتكررة."_qs);
}
