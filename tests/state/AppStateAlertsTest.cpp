// The time-based alert checks, the alert switches with the notifications
// they plan ahead, and the snoozes, on virtual time with a recording
// notification centre.
#include "PlainText.h"
#include "state/AppState.h"

#include "AppStateTestAccess.h"
#include "FakePlatform.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Access = AppStateTestAccess;

// Ends 1800 s, or half an hour, after its start.
CalendarEvent event(const QString &id, const QString &title, const QDateTime &start)
{
    CalendarEvent result;
    result.id = id;
    result.title = title;
    result.startDate = start;
    result.endDate = start.addSecs(1800);
    return result;
}

// The enabled flag is the prayer's own default; a switch stored in the state under the prayer's
// name wins over it, as the boundary test shows.
PrayerTime prayer(PrayerName name, const QDateTime &date, bool enabled = true)
{
    return PrayerTime{name, date, enabled};
}

// Date, place and method are fixed filler; the tests vary only the times.
PrayerDay day(QList<PrayerTime> times)
{
    PrayerDay result;
    result.dateID = QStringLiteral("2026-03-02");
    result.city = QStringLiteral("Makkah");
    result.country = QStringLiteral("Saudi Arabia");
    result.method = 4;
    result.times = std::move(times);
    return result;
}

// No due date and an invalid QDateTime are different inputs here, and the reminder test covers
// both. With includesTime false the reminder belongs to a day and has no moment to alert at.
ReminderItem reminder(const QString &id, const QString &title, std::optional<QDateTime> due, bool includesTime = true)
{
    ReminderItem result;
    result.id = id;
    result.title = title;
    result.dueDate = due;
    result.includesTime = includesTime;
    return result;
}

// Alert keys and snooze request identifiers end in these whole seconds, so the tests build the
// expected strings with it.
QString secs(const QDateTime &date)
{
    return QString::number(date.toSecsSinceEpoch());
}

// One state on virtual time; the first check runs at once (the gate has
// never been passed), each later one 16 s on.
struct Alerts
{
    // The settings are in the fake preferences before the state is built on its ports, so the
    // state sees them as stored from an earlier run.
    explicit Alerts(QJsonObject settings = {}) : platform(std::move(settings)), state(platform.ports())
    {
        // The callback keeps a pointer to this object, so an Alerts must stay where it was built
        // and not be copied or moved.
        state.onChromeNeedsLayout = [this] { ++layouts; };
    }

    QDateTime now() const { return platform.clock.now(); }
    // Counted from the current virtual time, so the same argument gives a later date once the
    // clock has advanced. Negative values lie in the past.
    QDateTime in(double seconds) const { return now().addMSecs(qint64(seconds * 1000)); }
    void check() { state.triggerTimeBasedAlertsIfNeeded(); }
    void nextCheck()
    {
        // One second more than the 15 s within which a further check does nothing.
        platform.clock.advance(16s);
        check();
    }
    QList<NotificationRequest> &delivered() { return platform.notificationCenter.delivered; }
    qsizetype soundsPlayed() const { return platform.alertSoundPlayer.played.size(); }

    // Declared before the state on purpose: members are built in this order and destroyed in
    // reverse, so the ports exist for the state's whole life.
    FakePlatform platform;
    AppState state;
    int layouts = 0;
};

// The window runs from the lead down to just before the start. With the default lead of 10
// minutes, 600 s raises and 601 s does not; an event starting now, at 0 s, is already too late.
TEST(AppStateAlertsTest, CalendarLeadTimeBoundaries)
{
    const struct
    {
        const char *name;
        double secondsToStart;
        std::optional<int> storedLead;
        bool raised;
        // Null where nothing is raised; the loop moves on before reading it.
        const char *body;
    } cases[] = {
        {"exactly the default lead", 600, std::nullopt, true, "Standup starts in 10 minutes."},
        {"one second before the lead", 601, std::nullopt, false, nullptr},
        {"three minutes left names the lead", 180, std::nullopt, true, "Standup starts in 10 minutes."},
        {"its own lead", 900, 15, true, "Standup starts in 15 minutes."},
        {"starts now", 0, std::nullopt, false, nullptr},
        {"has started", -5, std::nullopt, false, nullptr},
        {"far in the past", -86400 * 30, std::nullopt, false, nullptr},
    };
    for (const auto &c : cases) {
        // A lead of an event's own is stored by event ID. Without one, the preference is left out
        // altogether, so the default applies.
        Alerts alerts(c.storedLead ? QJsonObject{{"calendarAlertLeadMinutesByEventID", QJsonObject{{"e1", *c.storedLead}}}}
                                   : QJsonObject{});
        const CalendarEvent standup = event(QStringLiteral("e1"), QStringLiteral("Standup"), alerts.in(c.secondsToStart));
        alerts.state.setCalendarEvents({standup});
        alerts.check();
        EXPECT_EQ(alerts.state.activeCalendarAlert().has_value(), c.raised) << c.name;
        // Stops the test on a wrong count, because the lines below index the first entry.
        ASSERT_EQ(alerts.delivered().size(), c.raised ? 1 : 0) << c.name;
        EXPECT_EQ(alerts.soundsPlayed(), c.raised ? 1 : 0) << c.name;
        if (!c.raised)
            continue;
        EXPECT_EQ(*alerts.state.activeCalendarAlert(), standup) << c.name;
        EXPECT_EQ(alerts.delivered()[0].title, u"Upcoming event") << c.name;
        // The text names the lead and not the time left: with 180 s to go it still says 10
        // minutes. Texts with an inserted value are compared through plain().
        EXPECT_EQ(::plain(alerts.delivered()[0].body), QString::fromLatin1(c.body)) << c.name;
        EXPECT_TRUE(alerts.delivered()[0].playsSound) << c.name;
        EXPECT_TRUE(alerts.platform.alertSoundPlayer.played[0].path.endsWith(u"/Amvo-calendar-alert.wav")) << c.name;
        // Counted since the state was built, so setting the events must not ask for a layout; the
        // raised alert accounts for the single request.
        EXPECT_EQ(alerts.layouts, 1) << c.name;
    }
}

TEST(AppStateAlertsTest, OneAlertPerKindPerRunAndEachOccurrenceOnce)
{
    Alerts alerts;
    // Both events, 120 s and 240 s away, are inside the 10-minute window at the first check, yet
    // one check raises just one of them.
    const CalendarEvent first = event(QStringLiteral("a"), QStringLiteral("A"), alerts.in(120));
    const CalendarEvent second = event(QStringLiteral("b"), QStringLiteral("B"), alerts.in(240));
    alerts.state.setCalendarEvents({first, second});
    alerts.check();
    EXPECT_EQ(alerts.state.activeCalendarAlert(), first);
    EXPECT_EQ(alerts.delivered().size(), 1);

    // Within 15 s nothing runs, and while an alert shows its check does
    // nothing either.
    alerts.platform.clock.advance(15s);
    // The alert is cleared first, so the 15 s gap is the only thing that can hold back the second
    // event here.
    alerts.state.setActiveCalendarAlert(std::nullopt);
    alerts.check();
    EXPECT_FALSE(alerts.state.activeCalendarAlert());
    // Put back so that the next check, now far enough from the last, is stopped by the showing
    // alert instead.
    alerts.state.setActiveCalendarAlert(first);
    alerts.nextCheck();
    EXPECT_EQ(alerts.state.activeCalendarAlert(), first);

    alerts.state.setActiveCalendarAlert(std::nullopt);
    // 47 s have passed and B is still 193 s away. A is in its window too but was raised before, so
    // B gets its turn.
    alerts.nextCheck();
    EXPECT_EQ(alerts.state.activeCalendarAlert(), second);
    alerts.state.setActiveCalendarAlert(std::nullopt);
    alerts.nextCheck();
    EXPECT_FALSE(alerts.state.activeCalendarAlert());
    EXPECT_EQ(alerts.delivered().size(), 2);

    // A changed lead gives the event a new key: raised again in its window.
    alerts.state.setCalendarAlertLeadMinutes(5, second);
    // At 79 s B is 161 s away, inside the new 300 s window. The lead is part of the key, so the
    // key recorded for 10 minutes does not block this one.
    alerts.nextCheck();
    EXPECT_EQ(alerts.state.activeCalendarAlert(), second);
    EXPECT_EQ(::plain(alerts.delivered().last().body), u"B starts in 5 minutes.");
}

// The key just added survives when its set passes the limit, so the same
// occurrence is not raised again after the user dismissed it.
TEST(AppStateAlertsTest, AFullFiredSetKeepsTheKeyJustAdded)
{
    Alerts alerts;
    // A reference to the state's own set, so the test can fill it and later read what the checks
    // left in it.
    QSet<QString> &calendarKeys = Access::firedCalendarAlertKeys(alerts.state);
    // Fills the set to its limit of 80, so the key of the next raised alert is the one that passes
    // it.
    for (int i = 0; i < 80; ++i)
        calendarKeys.insert(QStringLiteral("old-%1").arg(i));
    const CalendarEvent meeting = event(QStringLiteral("m"), QStringLiteral("M"), alerts.in(300));
    alerts.state.setCalendarEvents({meeting});
    alerts.check();
    ASSERT_TRUE(alerts.state.activeCalendarAlert());
    // The key is event ID, lead and start time. The filler keys are gone and the newest one
    // remains.
    EXPECT_EQ(calendarKeys, QSet<QString>({u"m-10-" + secs(meeting.startDate)}));
    alerts.state.setActiveCalendarAlert(std::nullopt);
    // The meeting is still 284 s away and well inside its window, so only the surviving key keeps
    // it from being raised again.
    alerts.nextCheck();
    EXPECT_FALSE(alerts.state.activeCalendarAlert());
    EXPECT_EQ(alerts.delivered().size(), 1);

    // The same for prayers (80) and reminders (120).
    QSet<QString> &prayerKeys = Access::firedPrayerAlertKeys(alerts.state);
    for (int i = 0; i < 80; ++i)
        prayerKeys.insert(QStringLiteral("old-%1").arg(i));
    // 5 s past now and 21 s past at the next check, which is inside the 60 s that a prayer can
    // still be raised in.
    const PrayerTime dhuhr = prayer(PrayerName::dhuhr, alerts.in(-5));
    alerts.state.setPrayerDay(day({dhuhr}));
    QSet<QString> &reminderKeys = Access::firedReminderAlertKeys(alerts.state);
    for (int i = 0; i < 120; ++i)
        reminderKeys.insert(QStringLiteral("old-%1").arg(i));
    const ReminderItem call = reminder(QStringLiteral("r"), QStringLiteral("Call"), alerts.in(-5));
    alerts.state.setReminders({call});
    // A single check raises both kinds, since each kind has its own key set and its own active
    // alert.
    alerts.nextCheck();
    EXPECT_EQ(prayerKeys, QSet<QString>({u"dhuhr-" + secs(dhuhr.date)}));
    EXPECT_EQ(reminderKeys, QSet<QString>({u"r-" + secs(*call.dueDate)}));
    alerts.state.setActivePrayerAlert(std::nullopt);
    alerts.state.setActiveReminderAlert(std::nullopt);
    // Prayer and reminder are now 37 s past and still in their windows, so the silence comes from
    // their keys.
    alerts.nextCheck();
    EXPECT_FALSE(alerts.state.activePrayerAlert());
    EXPECT_FALSE(alerts.state.activeReminderAlert());
}

// Past its limit the set drops the keys whose moment is over, never one
// whose alert could still be raised: two alerts dismissed one after the
// other both stay dismissed.
TEST(AppStateAlertsTest, AFullFiredSetDropsOnlyKeysWhoseMomentIsOver)
{
    Alerts alerts;
    QSet<QString> &keys = Access::firedCalendarAlertKeys(alerts.state);
    // Well-formed keys whose start times lie an hour or more back, so they can be dropped without
    // any alert coming back.
    for (int i = 0; i < 79; ++i)
        keys.insert(QStringLiteral("past%1-10-").arg(i) + secs(alerts.in(-3600 - i)));
    // With the 79 old keys, A's key makes 80 and B's makes 81. The set therefore passes its limit
    // when B is raised, while A is still ahead and its key is needed.
    const CalendarEvent first = event(QStringLiteral("a"), QStringLiteral("A"), alerts.in(8 * 60));
    const CalendarEvent second = event(QStringLiteral("b"), QStringLiteral("B"), alerts.in(9 * 60));
    alerts.state.setCalendarEvents({first, second});
    alerts.check();
    ASSERT_TRUE(alerts.state.activeCalendarAlert());
    EXPECT_EQ(alerts.state.activeCalendarAlert()->id, u"a");
    alerts.state.setActiveCalendarAlert(std::nullopt);
    alerts.nextCheck();
    ASSERT_TRUE(alerts.state.activeCalendarAlert());
    EXPECT_EQ(alerts.state.activeCalendarAlert()->id, u"b");
    alerts.state.setActiveCalendarAlert(std::nullopt);
    // After the last of these checks, 64 s in, A is 416 s and B 476 s away. Both are inside the
    // window throughout, so losing either key would show up as a repeated alert.
    for (int i = 0; i < 3; ++i) {
        alerts.nextCheck();
        EXPECT_FALSE(alerts.state.activeCalendarAlert()) << "check " << i;
    }
    EXPECT_EQ(alerts.delivered().size(), 2);
    // The old keys have gone and both live ones have stayed, not just the newest.
    EXPECT_EQ(keys, QSet<QString>({u"a-10-" + secs(first.startDate), u"b-10-" + secs(second.startDate)}));
}

// A prayer is raised from 1 s before its time until less than 60 s after it: 59 s past still
// counts, 60 s past does not. The last three rows sit exactly on the time, so the switches alone
// decide them.
TEST(AppStateAlertsTest, PrayerTimeBoundariesAndSwitches)
{
    const struct
    {
        const char *name;
        double secondsToTime;
        bool ownFlag;
        // Empty means no stored switch, and the prayer's own flag applies. A stored value
        // overrides that flag in both directions.
        std::optional<bool> storedSwitch;
        bool raised;
    } cases[] = {
        {"59 s past", -59, true, std::nullopt, true},
        {"60 s past", -60, true, std::nullopt, false},
        {"a day past", -86400, true, std::nullopt, false},
        {"1 s ahead", 1, true, std::nullopt, true},
        {"2 s ahead", 2, true, std::nullopt, false},
        {"own flag off, nothing stored", 0, false, std::nullopt, false},
        {"own flag off, stored on", 0, false, true, true},
        {"own flag on, stored off", 0, true, false, false},
    };
    for (const auto &c : cases) {
        Alerts alerts;
        // Nothing is stored when the case has no switch; storing a default would hide the own-flag
        // row.
        if (c.storedSwitch)
            alerts.state.setPrayerNotificationStates({{QStringLiteral("asr"), *c.storedSwitch}});
        const PrayerTime asr = prayer(PrayerName::asr, alerts.in(c.secondsToTime), c.ownFlag);
        alerts.state.setPrayerDay(day({asr}));
        alerts.check();
        EXPECT_EQ(alerts.state.activePrayerAlert().has_value(), c.raised) << c.name;
        ASSERT_EQ(alerts.delivered().size(), c.raised ? 1 : 0) << c.name;
        if (!c.raised)
            continue;
        EXPECT_EQ(alerts.state.activePrayerAlert()->prayer, asr) << c.name;
        EXPECT_EQ(alerts.delivered()[0].title, u"Asr") << c.name;
        EXPECT_EQ(::plain(alerts.delivered()[0].body), u"It is time for Asr.") << c.name;
    }
}

TEST(AppStateAlertsTest, ADueSnoozeComesBeforeThePrayerTimes)
{
    Alerts alerts;
    // Dhuhr is 10 s past and due by itself. Asr is an hour past, so it can come up only through
    // its snooze. Isha has its own flag off.
    const PrayerTime dhuhr = prayer(PrayerName::dhuhr, alerts.in(-10));
    const PrayerTime asr = prayer(PrayerName::asr, alerts.in(-3600));
    const PrayerTime isha = prayer(PrayerName::isha, alerts.in(3600), false);
    alerts.state.setPrayerDay(day({dhuhr, asr, isha}));
    auto &snoozes = Access::snoozedPrayerDates(alerts.state);
    snoozes.insert(PrayerName::asr, alerts.now());
    // A snooze of a prayer that is switched off is kept until it is stale.
    snoozes.insert(PrayerName::isha, alerts.now());
    alerts.check();
    ASSERT_TRUE(alerts.state.activePrayerAlert());
    // The raised prayer carries the snooze date in place of its original time, an hour earlier.
    EXPECT_EQ(alerts.state.activePrayerAlert()->prayer, prayer(PrayerName::asr, alerts.now(), true));
    ASSERT_EQ(alerts.delivered().size(), 1);
    EXPECT_EQ(alerts.delivered()[0].title, u"Asr");
    EXPECT_EQ(alerts.delivered()[0].body, u"Prayer reminder.");
    // A snooze is used up when its alert is raised, while the one for the switched-off prayer
    // waits.
    EXPECT_FALSE(snoozes.contains(PrayerName::asr));
    EXPECT_TRUE(snoozes.contains(PrayerName::isha));

    alerts.state.setActivePrayerAlert(std::nullopt);
    alerts.nextCheck();
    ASSERT_TRUE(alerts.state.activePrayerAlert());
    // Dhuhr was held back by the snooze and not lost: at 26 s past its time it is still in the
    // window.
    EXPECT_EQ(alerts.state.activePrayerAlert()->prayer, dhuhr);

    alerts.state.setActivePrayerAlert(std::nullopt);
    // 136 s after the start, so the Isha snooze is past the 120 s it is kept for. Dhuhr is well
    // out of its window and adds no further notification.
    alerts.platform.clock.advance(120s);
    alerts.check();
    EXPECT_FALSE(snoozes.contains(PrayerName::isha)) << "pruned once more than 120 s old";
    EXPECT_EQ(alerts.delivered().size(), 2);
}

// Walks one reminder from its due alert through a snooze to the second alert, with four others in
// the list that must never be raised: day only, undated, completed and with an invalid date.
TEST(AppStateAlertsTest, ReminderAlertsAndTheirSnoozes)
{
    Alerts alerts;
    const ReminderItem noTime = reminder(QStringLiteral("day"), QStringLiteral("Day only"), alerts.now(), false);
    const ReminderItem undated = reminder(QStringLiteral("undated"), QStringLiteral("Undated"), std::nullopt);
    ReminderItem done = reminder(QStringLiteral("done"), QStringLiteral("Done"), alerts.now());
    done.isCompleted = true;
    // The optional is filled but the date in it is invalid, so testing for a due date alone would
    // let this one through.
    const ReminderItem invalid = reminder(QStringLiteral("bad"), QStringLiteral("Bad"), QDateTime());
    // 59 s past its time, the last whole second at which it is still raised.
    const ReminderItem call = reminder(QStringLiteral("call"), QStringLiteral("Call mum"), alerts.in(-59));
    alerts.state.setReminders({noTime, undated, done, invalid, call});
    auto &snoozes = Access::snoozedReminderDates(alerts.state);
    snoozes.insert(QStringLiteral("gone"), alerts.now());
    alerts.check();
    ASSERT_TRUE(alerts.state.activeReminderAlert());
    EXPECT_EQ(alerts.state.activeReminderAlert()->reminder, call);
    // For a first alert this is the due date; after a snooze it is the snooze date, as checked
    // further down.
    EXPECT_EQ(alerts.state.activeReminderAlert()->alertDate, *call.dueDate);
    ASSERT_EQ(alerts.delivered().size(), 1);
    EXPECT_EQ(alerts.delivered()[0].title, u"Reminder");
    EXPECT_EQ(alerts.delivered()[0].body, u"Call mum");
    EXPECT_FALSE(snoozes.contains(QStringLiteral("gone"))) << "a snooze of a reminder no longer listed is pruned";

    // Snoozed for one minute: raised again from one second before.
    alerts.state.snoozeReminder(1);
    // Snoozing also closes the alert, which frees the place for the next one.
    EXPECT_FALSE(alerts.state.activeReminderAlert());
    const QDateTime snoozeDate = alerts.in(60);
    EXPECT_EQ(snoozes.value(QStringLiteral("call")), snoozeDate);
    // The identifier holds the reminder ID and the snooze date. Its presence is asserted first
    // because the lookup below relies on it.
    ASSERT_EQ(alerts.platform.notificationCenter.pending.count(u"reminder-snooze-call-" + secs(snoozeDate)), 1u);
    const NotificationRequest &request =
        alerts.platform.notificationCenter.pending.at(u"reminder-snooze-call-" + secs(snoozeDate));
    EXPECT_EQ(::plain(request.title), u"Call mum reminder");
    EXPECT_EQ(::plain(request.body), u"Reminder in 1 minute.");
    // 17 s before the snooze date, so nothing is raised. The 43 s are longer than the gap between
    // checks, so this check does run.
    alerts.platform.clock.advance(43s);
    alerts.check();
    EXPECT_FALSE(alerts.state.activeReminderAlert());
    // 59 s after snoozing, exactly one second before the snooze date, where the window opens.
    alerts.platform.clock.advance(16s);
    alerts.check();
    ASSERT_TRUE(alerts.state.activeReminderAlert());
    EXPECT_EQ(alerts.state.activeReminderAlert()->alertDate, snoozeDate);
    // Raising the alert uses up the snooze, so it is not raised a second time from the same entry.
    EXPECT_FALSE(snoozes.contains(QStringLiteral("call")));
    EXPECT_EQ(alerts.delivered().last().body, u"Call mum");
}

TEST(AppStateAlertsTest, SnoozingAPrayerRaisesItAgainWithItsOwnKey)
{
    Alerts alerts;
    alerts.platform.notificationCenter.answersWithPendingAtQuery = true;
    // Due exactly now, so the first check raises it and there is an active prayer to snooze.
    const PrayerTime maghrib = prayer(PrayerName::maghrib, alerts.now());
    alerts.state.setPrayerDay(day({maghrib}));
    alerts.check();
    ASSERT_TRUE(alerts.state.activePrayerAlert());

    alerts.state.snoozePrayer(5);
    EXPECT_FALSE(alerts.state.activePrayerAlert());
    // The clock has not moved since the snooze, so five minutes from now is the exact date the
    // state computed.
    const QDateTime first = alerts.in(300);
    const QString firstID = u"prayer-snooze-maghrib-" + secs(first);
    ASSERT_EQ(alerts.platform.notificationCenter.pending.count(firstID), 1u);
    EXPECT_EQ(::plain(alerts.platform.notificationCenter.pending.at(firstID).title), u"Maghrib reminder");
    EXPECT_EQ(::plain(alerts.platform.notificationCenter.pending.at(firstID).body), u"Prayer reminder in 5 minutes.");
    alerts.platform.notificationCenter.answerAll();

    // From 18:04:59 on (one second before the snooze date).
    alerts.platform.clock.advance(283s);
    // 283 s after snoozing, 17 s too early. The next 16 s bring it to 299 s, one second before the
    // date.
    alerts.check();
    EXPECT_FALSE(alerts.state.activePrayerAlert());
    alerts.platform.clock.advance(16s);
    alerts.check();
    ASSERT_TRUE(alerts.state.activePrayerAlert());
    EXPECT_EQ(alerts.state.activePrayerAlert()->prayer.date, first);
    EXPECT_EQ(alerts.delivered().last().body, u"Prayer reminder.");
    EXPECT_TRUE(Access::firedPrayerAlertKeys(alerts.state).contains(u"maghrib-" + secs(maghrib.date)));
    // The snoozed alert is recorded under a key of its own, with "snooze" and the snooze date in
    // it, so the key of the original time cannot block it.
    EXPECT_TRUE(Access::firedPrayerAlertKeys(alerts.state).contains(u"maghrib-snooze-" + secs(first)));

    // A second snooze forgets this prayer's snooze keys only and replaces
    // the earlier request; the new one stays pending.
    alerts.state.snoozePrayer(10);
    // Ten minutes from the present time, which is 299 s after the first snooze, so the two
    // identifiers differ and the new request does not simply overwrite the old one.
    const QString secondID = u"prayer-snooze-maghrib-" + secs(alerts.in(600));
    alerts.platform.notificationCenter.answerAll();
    EXPECT_EQ(alerts.platform.notificationCenter.pendingIdentifiers(), QStringList({secondID}));
    // The key of the original time stays, so a new snooze does not make the first alert eligible
    // again.
    EXPECT_EQ(Access::firedPrayerAlertKeys(alerts.state), QSet<QString>({u"maghrib-" + secs(maghrib.date)}));
}

TEST(AppStateAlertsTest, ActionsDoNothingWithoutTheirPreconditions)
{
    {
        // With no alert active there is nothing to snooze or complete: no dates, no requests and
        // no pending IDs may appear.
        Alerts alerts;
        alerts.state.snoozePrayer(5);
        alerts.state.snoozeReminder(5);
        alerts.state.completeReminderAlert();
        EXPECT_TRUE(Access::snoozedPrayerDates(alerts.state).isEmpty());
        EXPECT_TRUE(Access::snoozedReminderDates(alerts.state).isEmpty());
        EXPECT_TRUE(alerts.platform.notificationCenter.added.isEmpty());
        EXPECT_TRUE(alerts.state.pendingReminderIDs().isEmpty());
    }
    {
        // Alerts switched off: the snoozes refuse, completing still works.
        Alerts alerts({{"prayerAlertsEnabled", false}, {"reminderAlertsEnabled", false}});
        const ReminderItem call = reminder(QStringLiteral("call"), QStringLiteral("Call"), alerts.now());
        // Set directly, because with both switches off a check would not raise them.
        alerts.state.setActivePrayerAlert(ActivePrayerAlert{prayer(PrayerName::fajr, alerts.now())});
        alerts.state.setActiveReminderAlert(ActiveReminderAlert{call, alerts.now()});
        alerts.state.snoozePrayer(5);
        alerts.state.snoozeReminder(5);
        EXPECT_TRUE(alerts.state.activePrayerAlert());
        EXPECT_TRUE(alerts.state.activeReminderAlert());
        // Planted by hand, since the refused snooze stored none; completing the reminder has to
        // remove it along with the alert.
        Access::snoozedReminderDates(alerts.state).insert(QStringLiteral("call"), alerts.in(60));
        alerts.state.completeReminderAlert();
        EXPECT_FALSE(alerts.state.activeReminderAlert());
        EXPECT_TRUE(Access::snoozedReminderDates(alerts.state).isEmpty());
        EXPECT_EQ(alerts.state.pendingReminderIDs(), QSet<QString>({QStringLiteral("call")}))
            << "the reminder is being completed";
    }
    {
        Alerts alerts;
        alerts.state.setPomodoroAlertVisible(true);
        // Zero minutes is raised to one, so the timer runs again with 60 s left instead of ending
        // at once.
        alerts.state.snoozePomodoro(0);
        EXPECT_FALSE(alerts.state.pomodoroAlertVisible());
        EXPECT_TRUE(alerts.state.pomodoro().isRunning);
        EXPECT_EQ(alerts.state.pomodoro().remaining, 60.0);
    }
}

TEST(AppStateAlertsTest, AlertSoundsFollowTheirSetting)
{
    Alerts alerts({{"calendarAlertSound", "off"}, {"prayerAlertSound", "birds"}});
    alerts.state.setCalendarEvents({event(QStringLiteral("e"), QStringLiteral("E"), alerts.in(60))});
    alerts.state.setPrayerDay(day({prayer(PrayerName::fajr, alerts.now())}));
    alerts.check();
    ASSERT_TRUE(alerts.state.activeCalendarAlert());
    ASSERT_TRUE(alerts.state.activePrayerAlert());
    // Both alerts are raised but one sound is played, the prayer's; "off" silences the calendar
    // alert without suppressing it.
    ASSERT_EQ(alerts.platform.alertSoundPlayer.played.size(), 1);
    EXPECT_TRUE(alerts.platform.alertSoundPlayer.played[0].path.endsWith(u"/Amvo-birds-alert.wav"));
    ASSERT_EQ(alerts.delivered().size(), 2);
    // The calendar notification is delivered before the prayer's within one check, which is why
    // index 0 is the silent one.
    EXPECT_FALSE(alerts.delivered()[0].playsSound);
    EXPECT_TRUE(alerts.delivered()[1].playsSound);
}

TEST(AppStateAlertsTest, NotificationTextsInArabic)
{
    Alerts alerts({{"appLanguage", "arabic"}});
    alerts.state.setCalendarEvents({event(QStringLiteral("e"), QStringLiteral("Standup"), alerts.in(60))});
    alerts.state.setPrayerDay(day({prayer(PrayerName::fajr, alerts.now())}));
    // Fajr is due by its time and by this snooze alike. The snooze comes first, so the short
    // reminder text is expected below and not the one naming the prayer time.
    Access::snoozedPrayerDates(alerts.state).insert(PrayerName::fajr, alerts.now());
    alerts.check();
    ASSERT_EQ(alerts.delivered().size(), 2);
    EXPECT_EQ(alerts.delivered()[0].title, u"حدث قادم");
    // The event is 60 s away, but the Arabic text also names the 10-minute lead, with the event's
    // title left as it is.
    EXPECT_EQ(::plain(alerts.delivered()[0].body), u"يبدأ Standup خلال 10 دقائق.");
    EXPECT_EQ(alerts.delivered()[1].title, u"الفجر");
    EXPECT_EQ(alerts.delivered()[1].body, u"تذكير بالصلاة.");
}

// Each item here is due now or inside its window, so only the settings keep it quiet: the calendar
// by its alert switch, prayers and reminders by their hidden modules.
TEST(AppStateAlertsTest, HiddenModulesAndSwitchesRaiseNothing)
{
    Alerts alerts({{"calendarAlertsEnabled", false}});
    alerts.state.setCalendarEvents({event(QStringLiteral("e"), QStringLiteral("E"), alerts.in(60))});
    alerts.state.setPrayerDay(day({prayer(PrayerName::fajr, alerts.now())}));
    // Prayers are hidden after their data arrives and reminders before, so both orders are
    // covered.
    alerts.state.setRailModule(RailModule::prayers, false);
    alerts.state.setRailModule(RailModule::reminders, false);
    alerts.state.setReminders({reminder(QStringLiteral("r"), QStringLiteral("R"), alerts.now())});
    alerts.check();
    EXPECT_FALSE(alerts.state.activeCalendarAlert());
    EXPECT_FALSE(alerts.state.activePrayerAlert());
    EXPECT_FALSE(alerts.state.activeReminderAlert());
    EXPECT_TRUE(alerts.delivered().isEmpty());
}

// MARK: Switches and planned notifications

struct Planned : Alerts
{
    // Brings a started state to a settled plan: a meeting in 30 minutes, two enabled prayers and
    // one disabled, and an overdue reminder. The notification centre is set up before start(), so
    // the first replan already uses that behaviour.
    Planned()
    {
        platform.notificationCenter.answersWithPendingAtQuery = true;
        state.start();
        settle();
        meeting = event(QStringLiteral("m1"), QStringLiteral("Review"), in(1800));
        state.setCalendarEvents({meeting});
        state.setPrayerDay(day({prayer(PrayerName::fajr, in(3600)), prayer(PrayerName::sunrise, in(5400), false),
                                prayer(PrayerName::dhuhr, in(7200))}));
        // Ten minutes overdue, so it gets no request of its own, but it is listed and can carry a
        // snooze.
        state.setReminders({reminder(QStringLiteral("r1"), QStringLiteral("Pay rent"), in(-600))});
        state.refreshAlertNotifications();
        settle();
    }
    // Answers the queries the notification centre is holding. A replan is compared with pending()
    // after this call, since it finishes once it has its answer.
    void settle() { platform.notificationCenter.answerAll(); }
    QStringList pending() const
    {
        QStringList identifiers = platform.notificationCenter.pendingIdentifiers();
        // Sorted so that the comparisons do not depend on the order of the requests; the expected
        // lists must be written in sorted order too.
        identifiers.sort();
        return identifiers;
    }
    CalendarEvent meeting;
};

TEST(AppStateAlertsTest, AReplanSchedulesMeetingsAndPrayers)
{
    Planned planned;
    // The meeting's identifier holds its ID and lead, a prayer's just its name. The disabled
    // sunrise and the overdue reminder are missing.
    EXPECT_EQ(planned.pending(), QStringList({"meeting-m1-10", "prayer-dhuhr", "prayer-fajr"}));
    const NotificationRequest &meeting = planned.platform.notificationCenter.pending.at(QStringLiteral("meeting-m1-10"));
    EXPECT_EQ(meeting.title, u"Upcoming meeting");
    EXPECT_EQ(::plain(meeting.body), u"Review starts in 10 minutes.");
    // Start minus lead: 1800 s less 600 s leaves 1200 s until the notification.
    EXPECT_EQ(meeting.delay, 1200.0);

    // A new lead replaces the request and is stored.
    planned.state.setCalendarAlertLeadMinutes(15, planned.meeting);
    planned.settle();
    // The lead is part of the identifier, so adding the new request does not replace the old one
    // by itself; the replan has to remove it.
    EXPECT_EQ(planned.pending(), QStringList({"meeting-m1-15", "prayer-dhuhr", "prayer-fajr"}));
    EXPECT_EQ(planned.platform.preferences.value(QStringLiteral("calendarAlertLeadMinutesByEventID")),
              QJsonObject({{"m1", 15}}));
    EXPECT_EQ(planned.state.calendarAlertLeadMinutes(planned.meeting), 15);
}

TEST(AppStateAlertsTest, SwitchingCalendarAlertsOffAndOn)
{
    Planned planned;
    planned.state.setActiveCalendarAlert(planned.meeting);
    // Reset so that the check below counts only layout requests made from the switch onwards.
    planned.layouts = 0;
    planned.state.setCalendarAlertsEnabled(false);
    EXPECT_EQ(planned.platform.preferences.value(QStringLiteral("calendarAlertsEnabled")), QJsonValue(false));
    // Switching off closes the alert already showing, without waiting for the next check.
    EXPECT_FALSE(planned.state.activeCalendarAlert());
    EXPECT_GE(planned.layouts, 1);
    planned.settle();
    EXPECT_EQ(planned.pending(), QStringList({"prayer-dhuhr", "prayer-fajr"}));

    planned.state.setCalendarAlertsEnabled(true);
    planned.settle();
    // The request returns with the default lead, planned anew from the events the state still
    // holds.
    EXPECT_EQ(planned.pending(), QStringList({"meeting-m1-10", "prayer-dhuhr", "prayer-fajr"}));
}

TEST(AppStateAlertsTest, SwitchingFocusOffHidesItsAlertAndStillReplans)
{
    Planned planned;
    planned.state.setPomodoroAlertVisible(true);
    // The system dropped what was planned; only a replan brings it back.
    planned.platform.notificationCenter.pending.clear();
    // Focus has no request in the plan, yet its switch must replan like the others, and the
    // cleared centre makes that visible.
    planned.state.setFocusAlertsEnabled(false);
    planned.settle();
    EXPECT_FALSE(planned.state.pomodoroAlertVisible());
    EXPECT_EQ(planned.platform.preferences.value(QStringLiteral("focusAlertsEnabled")), QJsonValue(false));
    EXPECT_EQ(planned.pending(), QStringList({"meeting-m1-10", "prayer-dhuhr", "prayer-fajr"}));
}

TEST(AppStateAlertsTest, AReplanReAddsFutureSnoozesWithPlainTexts)
{
    Planned planned;
    auto &reminderSnoozes = Access::snoozedReminderDates(planned.state);
    reminderSnoozes.insert(QStringLiteral("r1"), planned.in(300));
    // No reminder with this ID is listed, so the replan must not make a request for it.
    reminderSnoozes.insert(QStringLiteral("elsewhere"), planned.in(300));
    auto &prayerSnoozes = Access::snoozedPrayerDates(planned.state);
    prayerSnoozes.insert(PrayerName::fajr, planned.in(600));
    // Already over, so the replan leaves it out; the fajr snooze, 600 s ahead, is added.
    prayerSnoozes.insert(PrayerName::dhuhr, planned.in(-5));
    planned.state.refreshAlertNotifications();
    planned.settle();
    // The same identifier format as a direct snooze, so a replanned request and the original one
    // share one name.
    const QString reminderID = u"reminder-snooze-r1-" + secs(planned.in(300));
    const QString prayerID = u"prayer-snooze-fajr-" + secs(planned.in(600));
    EXPECT_EQ(planned.pending(), QStringList({"meeting-m1-10", "prayer-dhuhr", "prayer-fajr", prayerID, reminderID}));
    EXPECT_EQ(planned.platform.notificationCenter.pending.at(reminderID).title, u"Reminder");
    // The replanned text is the plain title, without the "in 1 minute" wording that a direct
    // snooze uses.
    EXPECT_EQ(planned.platform.notificationCenter.pending.at(reminderID).body, u"Pay rent");
    EXPECT_EQ(planned.platform.notificationCenter.pending.at(prayerID).title, u"Fajr");
    EXPECT_EQ(planned.platform.notificationCenter.pending.at(prayerID).body, u"Prayer reminder.");

    // One prayer switched off: the times are planned without it, the
    // snoozes stay.
    planned.state.setPrayerNotificationEnabled(false, prayer(PrayerName::dhuhr, QDateTime()));
    // The prayer was passed with an invalid date, so it is matched by its name and not by its
    // time.
    planned.settle();
    EXPECT_EQ(planned.pending(), QStringList({"meeting-m1-10", "prayer-fajr", prayerID, reminderID}));
    // Index 2 is dhuhr, after fajr and sunrise in the order given by Planned. The flag in the
    // stored day follows the switch.
    EXPECT_FALSE(planned.state.prayerDay()->times[2].notificationsEnabled);

    // Reminder alerts off: every reminder request goes.
    planned.state.setReminderAlertsEnabled(false);
    planned.settle();
    // The only reminder request was the snooze, and it goes; the prayer snooze is untouched.
    EXPECT_EQ(planned.pending(), QStringList({"meeting-m1-10", "prayer-fajr", prayerID}));
    // Prayers hidden: every prayer request goes, snoozes included.
    planned.state.setRailModule(RailModule::prayers, false);
    planned.settle();
    // Hiding the module reaches further than switching one prayer off, which had left the snooze
    // in place.
    EXPECT_EQ(planned.pending(), QStringList({"meeting-m1-10"}));
}

} // namespace
