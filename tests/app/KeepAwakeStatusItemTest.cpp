/*
 * Checks the status item's text, symbol and menu against a fixed noon, so no result depends on the
 * real time. The first two tests feed sessions built around that noon to the formatting functions
 * and compare the strings. The last one builds a live item on a fake clock and drives it by
 * emitting the menu's own signals, with no menu opened on screen. Tests that need preferences
 * install a local store as the process-wide standard and remove it at the end.
 */
#include "PlainText.h"
#include "app/KeepAwakeStatusItem.h"
#include "services/KeepAwakeManager.h"

#include "FakeClock.h"
#include "MemoryPreferences.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QDateTime noon(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());

// The session began a minute before noon and ends the given seconds after it; a negative value
// gives one already over. Fractions survive to the millisecond, so 3599.2 ends 3,599,200 ms after
// noon.
KeepAwakeSession endingIn(double seconds)
{
    return {noon.addSecs(-60), noon.addMSecs(qint64(seconds * 1000))};
}

TEST(KeepAwakeStatusItemTest, CountdownShowsWholeSecondsRoundedUpWithDaysInFront)
{
    // Any started second counts in full: 3599.2 shows as 3600 s, or 01:00:00, and 0.001 as one
    // second. Past ends stay at zero. The day part appears from 86400 s on: 86400 + 7384 leaves 2
    // h, 3 min and 4 s after one day.
    const struct
    {
        double left;
        const char *text;
    } cases[] = {
        {3599, "00:59:59"},       {3599.2, "01:00:00"},   {0.001, "00:00:01"}, {0, "00:00:00"},
        {-30, "00:00:00"},        {59, "00:00:59"},       {86399, "23:59:59"}, {86400, "1d 00:00:00"},
        {86400 + 7384, "1d 02:03:04"}, {604800, "7d 00:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plain(endingIn(c.left).countdownText(noon)), QString::fromLatin1(c.text)) << c.left;
}

TEST(KeepAwakeStatusItemTest, SymbolToolTipAndTimeLineFollowTheSession)
{
    MemoryPreferences preferences;
    Preferences::setStandard(&preferences);
    EXPECT_EQ(KeepAwakeStatusItem::symbolFor(true), QStringLiteral("eye.fill"));
    EXPECT_EQ(KeepAwakeStatusItem::symbolFor(false), QStringLiteral("eye"));
    EXPECT_EQ(KeepAwakeStatusItem::toolTipFor(std::nullopt, noon), QStringLiteral("Awake"));
    EXPECT_EQ(KeepAwakeStatusItem::toolTipFor(endingIn(3599), noon), QStringLiteral("Awake \u00B7 00:59:59 remaining"));
    EXPECT_EQ(KeepAwakeStatusItem::timeLineFor(std::nullopt, noon), QStringLiteral("Ready"));
    EXPECT_EQ(plain(KeepAwakeStatusItem::timeLineFor(endingIn(90), noon)), QStringLiteral("00:01:30 remaining"));

    // The tool tip stays English; the menu follows the interface language.
    preferences.setValue(QStringLiteral("appLanguage"), QStringLiteral("arabic"));
    EXPECT_EQ(KeepAwakeStatusItem::toolTipFor(endingIn(90), noon), QStringLiteral("Awake \u00B7 00:01:30 remaining"));
    EXPECT_EQ(KeepAwakeStatusItem::timeLineFor(std::nullopt, noon), QStringLiteral("جاهز"));
    EXPECT_EQ(plain(KeepAwakeStatusItem::timeLineFor(endingIn(90), noon)), QStringLiteral("متبقٍ 00:01:30"));
    // The store is a local of this test, so the global pointer must be cleared before it goes out
    // of scope.
    Preferences::setStandard(nullptr);
}

TEST(KeepAwakeStatusItemTest, MenuCountsDownOnlyWhileOpenAndRoutesItsChoices)
{
    MemoryPreferences preferences;
    Preferences::setStandard(&preferences);
    FakeClock clock(noon);
    KeepAwakeManager manager(preferences, clock, nullptr, nullptr);
    QList<StatusMenuAction> chosen;
    // Choices are recorded in the order they arrive, and the predicate allows all but stopping,
    // which the enabled states below must reflect.
    KeepAwakeStatusItem item(
        manager, clock, [&](StatusMenuAction action) { chosen.append(action); },
        [](StatusMenuAction action) { return action != StatusMenuAction::stopAwake; });

    QStringList titles;
    for (QAction *entry : item.menu()->actions()) {
        if (!entry->isSeparator())
            titles.append(entry->text());
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Awake"), QStringLiteral("Ready"), QStringLiteral("Stop"),
                                   QStringLiteral("Renew"), QStringLiteral("Open Awake...")}));
    EXPECT_FALSE(item.header()->isEnabled());
    EXPECT_FALSE(item.timeLine()->isEnabled());
    EXPECT_EQ(item.symbolName(), QStringLiteral("eye"));
    EXPECT_EQ(item.trayIcon()->toolTip(), QStringLiteral("Awake"));

    EXPECT_FALSE(item.isMenuTimerRunning());
    Q_EMIT item.menu()->aboutToShow();
    EXPECT_TRUE(item.isMenuTimerRunning());
    EXPECT_FALSE(item.action(StatusMenuAction::stopAwake)->isEnabled());
    EXPECT_TRUE(item.action(StatusMenuAction::renewAwake)->isEnabled());
    // With no session there is nothing to count down, so the line must keep its text while the
    // timer runs.
    clock.advance(3s);
    EXPECT_EQ(item.timeLine()->text(), QStringLiteral("Ready"));
    Q_EMIT item.menu()->aboutToHide();
    EXPECT_FALSE(item.isMenuTimerRunning());
    // Closing the menu must also leave nothing scheduled on the clock.
    EXPECT_EQ(clock.pendingCount(), 0);

    item.action(StatusMenuAction::renewAwake)->trigger();
    item.action(StatusMenuAction::openAwake)->trigger();
    EXPECT_EQ(chosen, (QList<StatusMenuAction>{StatusMenuAction::renewAwake, StatusMenuAction::openAwake}));

    // After termination session changes no longer reach the item.
    Q_EMIT item.menu()->aboutToShow();
    // Detached while the menu is open, the item must stop the timer itself, without waiting for
    // the menu to hide.
    item.detach();
    EXPECT_FALSE(item.isMenuTimerRunning());
    Preferences::setStandard(nullptr);
}

} // namespace
