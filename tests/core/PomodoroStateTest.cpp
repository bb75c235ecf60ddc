#include "core/PomodoroState.h"

#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QDateTime t0(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

PomodoroState running(double remaining, const QDateTime &since)
{
    PomodoroState state;
    state.remaining = remaining;
    state.isRunning = true;
    state.startedAt = since;
    return state;
}

TEST(PomodoroStateTest, FocusMinutesAreClamped)
{
    const struct
    {
        int minutes;
        double seconds;
    } cases[] = {{0, 60}, {-5, 60}, {500, 10800}, {40, 2400}};
    for (const auto &c : cases) {
        PomodoroState state;
        state.setFocusMinutes(c.minutes);
        EXPECT_EQ(state.focusDuration, c.seconds) << c.minutes;
        EXPECT_EQ(state.remaining, c.seconds) << c.minutes;
    }

    PomodoroState paused;
    paused.remaining = 100;
    paused.setFocusMinutes(40);
    EXPECT_EQ(paused.remaining, 2400);

    PomodoroState counting = running(100, t0);
    counting.setFocusMinutes(40);
    EXPECT_EQ(counting.remaining, 100);

    PomodoroState onBreak;
    onBreak.skip();
    onBreak.setFocusMinutes(40);
    EXPECT_EQ(onBreak.remaining, 300);
}

TEST(PomodoroStateTest, Transitions)
{
    PomodoroState stopped;
    stopped.startedAt = t0;
    stopped.pause(t0.addSecs(10));
    EXPECT_FALSE(stopped.startedAt);
    EXPECT_EQ(stopped.remaining, 1500);

    PomodoroState overdue = running(30, t0);
    overdue.pause(t0.addSecs(45));
    EXPECT_EQ(overdue.remaining, 0);
    EXPECT_FALSE(overdue.isRunning);
    EXPECT_TRUE(overdue.finishedPendingNotification);

    PomodoroState ran = running(30, t0);
    ran.reconcileAfterLaunch(t0.addSecs(40));
    EXPECT_EQ(ran.remaining, 0);
    EXPECT_FALSE(ran.isRunning);
    EXPECT_TRUE(ran.finishedPendingNotification);
    EXPECT_EQ(ran.startedAt, t0.addSecs(40));

    // A clock moved back gives a negative elapsed time.
    PomodoroState backwards = running(100, t0);
    backwards.reconcileAfterLaunch(t0.addSecs(-20));
    EXPECT_EQ(backwards.remaining, 120);

    PomodoroState noStart;
    noStart.isRunning = true;
    const PomodoroState before = noStart;
    noStart.reconcileAfterLaunch(t0.addSecs(100));
    EXPECT_EQ(noStart, before);

    PomodoroState skipped = running(10, t0);
    skipped.finishedPendingNotification = true;
    skipped.skip();
    EXPECT_EQ(skipped.mode, PomodoroMode::breakTime);
    EXPECT_EQ(skipped.remaining, 300);
    EXPECT_FALSE(skipped.isRunning || skipped.finishedPendingNotification || skipped.startedAt);
    skipped.reset();
    EXPECT_EQ(skipped.remaining, 300);
}

TEST(PomodoroStateTest, DisplayTime)
{
    const struct
    {
        double remaining;
        const char *text;
    } cases[] = {{59.2, "01:00"}, {0, "00:00"}, {-3, "00:00"}, {10800, "180:00"}, {1500, "25:00"}};
    for (const auto &c : cases) {
        PomodoroState state;
        state.remaining = c.remaining;
        EXPECT_EQ(state.displayTime(), QString::fromLatin1(c.text)) << c.remaining;
    }
}

TEST(PomodoroStateTest, DefaultFocusMigration)
{
    const struct
    {
        double focusDuration;
        PomodoroMode mode;
        bool isRunning;
        bool migrates;
    } cases[] = {
        {960, PomodoroMode::focus, false, true},
        {950, PomodoroMode::focus, false, true},
        {15.4 * 60, PomodoroMode::focus, false, false},
        {960, PomodoroMode::breakTime, false, false},
        {960, PomodoroMode::focus, true, false},
    };
    for (const auto &c : cases) {
        PomodoroState state;
        state.focusDuration = c.focusDuration;
        state.remaining = 100;
        state.mode = c.mode;
        state.isRunning = c.isRunning;
        state.migrateDefaultFocusDurationIfNeeded();
        EXPECT_EQ(state.focusDuration, c.migrates ? 1500 : c.focusDuration) << c.focusDuration;
        EXPECT_EQ(state.remaining, c.migrates ? 1500 : 100) << c.focusDuration;
    }
}

TEST(PomodoroStateTest, JsonLeavesOutAMissingStartAndDropsFractions)
{
    PomodoroState state = running(99.5, t0.addMSecs(640));
    const QJsonObject json = state.toJson().toObject();
    EXPECT_EQ(json.value(QStringLiteral("startedAt")).toString(), u"2026-03-02T09:00:00Z");
    const auto decoded = PomodoroState::fromJson(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->startedAt, t0);
    EXPECT_EQ(decoded->remaining, 99.5);

    state.reset();
    EXPECT_FALSE(state.toJson().toObject().contains(QStringLiteral("startedAt")));
    EXPECT_EQ(PomodoroState::fromJson(state.toJson()), state);
}

} // namespace
