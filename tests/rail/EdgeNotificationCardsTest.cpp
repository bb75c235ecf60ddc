// The four edge notification cards: their texts and what their buttons do
// to the state.
#include "PlainText.h"
#include "rail/CalendarEdgeNotification.h"
#include "rail/FocusEdgeNotification.h"
#include "rail/PrayerEdgeNotification.h"
#include "rail/RemindMenuButton.h"
#include "rail/ReminderEdgeNotification.h"

#include "RailTestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class EdgeNotificationCardsTest : public testing::Test
{
protected:
    EdgeNotificationCardsTest() { fixture.state.start(); }

    AppState &state() { return fixture.state; }

    static CalendarEvent event(const QString &title)
    {
        CalendarEvent event;
        event.id = QStringLiteral("event-1");
        event.title = title;
        event.startDate = QDateTime(QDate(2026, 3, 2), QTime(9, 30, 45), QTimeZone::utc());
        event.endDate = event.startDate.addSecs(1800);
        return event;
    }

    static ActivePrayerAlert prayer()
    {
        return ActivePrayerAlert{PrayerTime{PrayerName::asr, QDateTime(QDate(2026, 3, 2), QTime(15, 10), QTimeZone::utc()),
                                            true}};
    }

    static ActiveReminderAlert reminder(const QString &title)
    {
        ActiveReminderAlert alert;
        alert.reminder.id = QStringLiteral("reminder-1");
        alert.reminder.title = title;
        alert.alertDate = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
        return alert;
    }

    static void choose(RemindMenuButton *button, int minutes)
    {
        for (QAction *action : button->choices()->actions()) {
            if (plain(action->text()).startsWith(QString::number(minutes) + u' '))
                action->trigger();
        }
    }

    RailFixture fixture;
};

TEST_F(EdgeNotificationCardsTest, CardsTakeTheirFixedSizes)
{
    EXPECT_EQ(FocusEdgeNotification(state()).sizeHint(), QSize(318, 76));
    EXPECT_EQ(CalendarEdgeNotification(state()).sizeHint(), QSize(318, 76));
    EXPECT_EQ(PrayerEdgeNotification(state()).sizeHint(), QSize(332, 82));
    EXPECT_EQ(ReminderEdgeNotification(state()).sizeHint(), QSize(332, 82));
}

TEST_F(EdgeNotificationCardsTest, ButtonsOfACardMadeHiddenTakeTheTrailingEndWhenItShows)
{
    // A card that has not shown has measured nothing; its first show places
    // the buttons, last added against the trailing edge, in either direction.
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        FocusEdgeNotification card(state());
        card.setLayoutDirection(direction);
        card.show();
        const QRect stop = card.stopButton()->geometry();
        const QRect snooze = card.snoozeButton()->geometry();
        EXPECT_FALSE(snooze.isEmpty()) << direction;
        EXPECT_TRUE(card.rect().contains(stop) && card.rect().contains(snooze)) << direction;
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(snooze.right() + 1, card.width() - 10);
        else
            EXPECT_EQ(snooze.left(), 10);
        EXPECT_FALSE(stop.intersects(snooze)) << direction;
    }
}

TEST_F(EdgeNotificationCardsTest, FocusStopResetsTheTimerAndSavesIt)
{
    PomodoroState running = state().pomodoro();
    running.mode = PomodoroMode::breakTime;
    running.remaining = 12;
    running.isRunning = true;
    state().setPomodoro(running);
    state().setPomodoroAlertVisible(true);
    QFile::remove(fixture.records.filePath(QStringLiteral("pomodoro.json")));

    FocusEdgeNotification card(state());
    card.stopButton()->click();
    EXPECT_FALSE(state().pomodoroAlertVisible());
    EXPECT_FALSE(state().pomodoro().isRunning);
    EXPECT_EQ(state().pomodoro().mode, PomodoroMode::breakTime);
    EXPECT_EQ(state().pomodoro().remaining, state().pomodoro().breakDuration);
    state().store().waitForBackgroundSaves();
    EXPECT_TRUE(QFile::exists(fixture.records.filePath(QStringLiteral("pomodoro.json"))));
}

TEST_F(EdgeNotificationCardsTest, FocusSnoozeStartsFiveMinutesOfFocusAtOnce)
{
    state().setPomodoroAlertVisible(true);
    FocusEdgeNotification card(state());
    card.snoozeButton()->click();
    EXPECT_FALSE(state().pomodoroAlertVisible());
    EXPECT_TRUE(state().pomodoro().isRunning);
    EXPECT_EQ(state().pomodoro().mode, PomodoroMode::focus);
    EXPECT_EQ(state().pomodoro().remaining, 300);
    EXPECT_EQ(state().pomodoro().startedAt, fixture.platform.clock.now());
}

TEST_F(EdgeNotificationCardsTest, CalendarStopClearsTheAlertAndItsLifetime)
{
    state().setActiveCalendarAlert(event(QStringLiteral("Stand-up")));
    CalendarEdgeNotification card(state());
    card.stopButton()->click();
    EXPECT_EQ(state().activeCalendarAlert(), std::nullopt);
    // The ten-minute lifetime was stopped with it: nothing comes back.
    fixture.platform.clock.advanceSeconds(700);
    EXPECT_EQ(state().activeCalendarAlert(), std::nullopt);
}

TEST_F(EdgeNotificationCardsTest, PrayerStopAndRemindEndTheAlert)
{
    state().setActivePrayerAlert(prayer());
    PrayerEdgeNotification card(state());
    card.stopButton()->click();
    EXPECT_EQ(state().activePrayerAlert(), std::nullopt);

    state().setActivePrayerAlert(prayer());
    QStringList items;
    for (QAction *action : card.remindButton()->choices()->actions())
        items.append(plain(action->text()));
    EXPECT_EQ(items, (QStringList{QStringLiteral("5 minutes"), QStringLiteral("10 minutes"),
                                  QStringLiteral("20 minutes"), QStringLiteral("30 minutes")}));
    choose(card.remindButton(), 20);
    EXPECT_EQ(state().activePrayerAlert(), std::nullopt);
}

TEST_F(EdgeNotificationCardsTest, ReminderDoneAndRemindEndTheAlert)
{
    state().setActiveReminderAlert(reminder(QStringLiteral("Call back")));
    ReminderEdgeNotification card(state());
    card.doneButton()->click();
    EXPECT_EQ(state().activeReminderAlert(), std::nullopt);

    state().setActiveReminderAlert(reminder(QStringLiteral("Call back")));
    choose(card.remindButton(), 10);
    EXPECT_EQ(state().activeReminderAlert(), std::nullopt);
}

QStringList texts(const EdgeNotificationCard &card)
{
    QStringList texts;
    for (const EdgeNotificationCard::Line &line : card.lines())
        texts.append(line.text);
    return texts;
}

TEST_F(EdgeNotificationCardsTest, TextsFollowTheAlertWithFallbacksWithoutOne)
{
    CalendarEdgeNotification calendar(state());
    EXPECT_EQ(texts(calendar), (QStringList{QStringLiteral("Event soon"), QStringLiteral("Calendar event"), QString()}));
    PrayerEdgeNotification prayerCard(state());
    EXPECT_EQ(texts(prayerCard), (QStringList{QStringLiteral("Prayer"), QStringLiteral("Prayer time")}));
    ReminderEdgeNotification reminderCard(state());
    EXPECT_EQ(texts(reminderCard), (QStringList{QStringLiteral("Reminder"), QStringLiteral("Reminder due")}));
    FocusEdgeNotification focus(state());
    EXPECT_EQ(texts(focus),
              (QStringList{QStringLiteral("Time is up"), QStringLiteral("Stop now"), QStringLiteral("or snooze...")}));
    // The focus card's lines are never cut.
    for (const EdgeNotificationCard::Line &line : focus.lines())
        EXPECT_EQ(line.maxLines, 0);

    state().setActiveCalendarAlert(event(QStringLiteral("Planning")));
    const QStringList lines = texts(calendar);
    EXPECT_EQ(lines[1], u"Planning");
    EXPECT_EQ(lines[2], CalendarEdgeNotification::startTime(event(QString()).startDate));
    EXPECT_FALSE(lines[2].contains(QStringLiteral("45"))) << "no seconds: " << lines[2].toStdString();
    state().setActivePrayerAlert(prayer());
    EXPECT_EQ(texts(prayerCard).first(), PrayerNames::title(PrayerName::asr));
    state().setActiveReminderAlert(reminder(QStringLiteral("Call back")));
    EXPECT_EQ(texts(reminderCard)[1], u"Call back");
}

TEST_F(EdgeNotificationCardsTest, LongTitlesKeepToOneLine)
{
    const QString longTitle = QStringLiteral("Quarterly planning review with the whole extended product team");
    state().setActiveCalendarAlert(event(longTitle));
    state().setActiveReminderAlert(reminder(longTitle));
    CalendarEdgeNotification calendar(state());
    ReminderEdgeNotification reminderCard(state());
    for (const QString &line : {calendar.shownLines()[1], reminderCard.shownLines()[1]}) {
        EXPECT_FALSE(line.contains(u'\n'));
        EXPECT_TRUE(line.endsWith(QChar(0x2026))) << line.toStdString();
    }
}

} // namespace
