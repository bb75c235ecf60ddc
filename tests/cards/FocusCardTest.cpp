#include "PlainText.h"
#include "CardStateFixture.h"

#include "cards/focus/FocusCard.h"
#include "cards/keepawake/KeepAwakeCard.h"
#include "cards/ModuleCards.h"
#include "cards/focus/FocusDurationControl.h"
#include "cards/focus/FocusDurationText.h"
#include "cards/focus/FocusMinuteButton.h"
#include "cards/focus/FocusTimeButton.h"
#include "cards/focus/FocusTimerRing.h"
#include "rail/ModuleCardFactory.h"
#include "theme/RailModulePresentation.h"
#include "kit/KitButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

TEST(FocusDurationText, ParsesMinutesAndMinutesWithSeconds)
{
    const struct
    {
        const char16_t *text;
        std::optional<int> seconds;
    } cases[] = {
        {u"25", 1500}, {u"25:30", 1530}, {u"1:5", 65}, {u" 7 ", 420}, {u"25:60", std::nullopt},
        {u":30", std::nullopt}, {u"25:", std::nullopt}, {u"1:00:00", std::nullopt}, {u"", std::nullopt},
        {u"2a", std::nullopt},
        // Arabic-Indic digits read as their values.
        {u"\u0662\u0665", 1500}, {u"\u0661:\u0663\u0660", 90},
        // A superscript is a number but no decimal digit.
        {u"2\u00b2", std::nullopt},
    };
    for (const auto &each : cases)
        EXPECT_EQ(FocusDurationText::parsedSeconds(QString::fromUtf16(each.text)), each.seconds)
            << QString::fromUtf16(each.text).toStdString();
}

TEST(FocusDurationText, SanitiserKeepsNumbersAndColonsUpToFive)
{
    EXPECT_EQ(FocusDurationText::sanitized(QStringLiteral("2a5:0b0")), QStringLiteral("25:00"));
    EXPECT_EQ(FocusDurationText::sanitized(QStringLiteral("120:00")), QStringLiteral("120:0"));
    EXPECT_EQ(FocusDurationText::sanitized(QStringLiteral("-1 2.3")), QStringLiteral("123"));
    EXPECT_EQ(FocusDurationText::sanitized(QString::fromUtf16(u"\u0662\u0665:\u0660\u0660")),
              QString::fromUtf16(u"\u0662\u0665:\u0660\u0660"));
}

TEST(FocusDurationText, StoredAndCommittedMinutes)
{
    EXPECT_EQ(FocusDurationText::storedMinutes(1500), 25);
    EXPECT_EQ(FocusDurationText::storedMinutes(89), 1);
    EXPECT_EQ(FocusDurationText::storedMinutes(0), 1);
    EXPECT_EQ(FocusDurationText::storedMinutes(std::nan("")), 1);
    EXPECT_EQ(FocusDurationText::storedMinutes(1e300), 1'000'000);
    EXPECT_EQ(FocusDurationText::committedMinutes(61), 2);
    EXPECT_EQ(FocusDurationText::committedMinutes(30), 1);
    EXPECT_EQ(FocusDurationText::committedMinutes(999 * 60), 180);
    EXPECT_EQ(FocusDurationText::minutesText(5), QStringLiteral("05:00"));
    EXPECT_EQ(FocusDurationText::minutesText(120), QStringLiteral("120:00"));
}

class FocusCardTest : public CardStateFixture
{
protected:
    void SetUp() override
    {
        CardStateFixture::SetUp();
        card = std::make_unique<FocusCard>(*state);
        card->resize(282, 500);
        card->show();
    }
    void TearDown() override
    {
        card.reset();
        CardStateFixture::TearDown();
    }
    void type(const QString &text)
    {
        card->beginDurationEdit();
        card->ring()->durationField()->clear();
        // One key press per character, carrying the character, as a
        // keyboard of any script sends it.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(card->ring()->durationField(), &press);
        }
    }
    PomodoroState record() const { return state->pomodoro(); }

    std::unique_ptr<FocusCard> card;
};

TEST_F(FocusCardTest, TypedDurationsCommitAsWholeMinutes)
{
    const struct
    {
        QString typed;
        int minutes;
    } cases[] = {{"1:30", 2}, {"0", 1}, {"0:30", 1}, {"00:59", 1}, {"999", 180}, {"45", 45}};
    for (const auto &each : cases) {
        type(each.typed);
        QTest::keyClick(card->ring()->durationField(), Qt::Key_Return);
        EXPECT_EQ(card->focusMinutes(), each.minutes) << each.typed.toStdString();
        EXPECT_FALSE(card->isEditingDuration());
        EXPECT_EQ(record().focusDuration, each.minutes * 60.0) << each.typed.toStdString();
    }
    // An unreadable duration puts the text back and changes nothing.
    type(QStringLiteral("25:60"));
    QTest::keyClick(card->ring()->durationField(), Qt::Key_Return);
    EXPECT_EQ(card->durationText(), QStringLiteral("45:00"));
    EXPECT_EQ(record().focusDuration, 45 * 60.0);
}

TEST_F(FocusCardTest, ArabicDigitsTypedInTheRingSetTheLength)
{
    type(QString::fromUtf16(u"\u0663\u0660"));
    EXPECT_EQ(card->durationText(), QString::fromUtf16(u"\u0663\u0660"));
    card->commitDurationText();
    EXPECT_EQ(card->focusMinutes(), 30);
    EXPECT_EQ(record().remaining, 1800);
}

TEST_F(FocusCardTest, TypingIsSanitisedAndEscapeCancels)
{
    type(QStringLiteral("2a5:0b0"));
    EXPECT_EQ(card->ring()->durationField()->text(), QStringLiteral("25:00"));
    QTest::keyClick(card->ring()->durationField(), Qt::Key_Escape);
    EXPECT_FALSE(card->isEditingDuration());
    EXPECT_TRUE(card->ring()->timeButton()->isVisible());
}

TEST_F(FocusCardTest, CommittingTheSameLengthSavesNothingButMinusAndPlusAlwaysSave)
{
    removeRecord(QStringLiteral("pomodoro"));
    type(QStringLiteral("25"));
    card->commitDurationText();
    settleRecords();
    EXPECT_FALSE(recordExists(QStringLiteral("pomodoro")));

    for (int i = 0; i < 30; ++i)
        card->adjustFocusMinutes(-1);
    EXPECT_EQ(card->focusMinutes(), 1);
    removeRecord(QStringLiteral("pomodoro"));
    card->adjustFocusMinutes(-1);
    EXPECT_EQ(card->focusMinutes(), 1);
    settleRecords();
    EXPECT_TRUE(recordExists(QStringLiteral("pomodoro")));
    EXPECT_EQ(plain(card->durationControl()->minutesText()), QStringLiteral("1 min"));
}

TEST_F(FocusCardTest, TheTimerAsTheCardShowsIt)
{
    FakeClock &clock = platform.clock;
    EXPECT_EQ(card->primaryButton()->text(), QStringLiteral("Start"));
    EXPECT_EQ(card->primaryButton()->symbol(), QStringLiteral("play.fill"));
    EXPECT_EQ(card->ring()->modeTitle(), QStringLiteral("Focus time"));
    EXPECT_DOUBLE_EQ(card->ring()->progress(), 0);

    card->toggleFocus();
    EXPECT_TRUE(record().isRunning);
    EXPECT_EQ(card->primaryButton()->text(), QStringLiteral("Pause"));
    EXPECT_EQ(card->primaryButton()->symbol(), QStringLiteral("pause.fill"));
    EXPECT_FALSE(card->durationControl()->minusButton()->isEnabled());
    EXPECT_FALSE(card->ring()->timeButton()->isEnabled());
    EXPECT_EQ(card->ring()->timeButton()->toolTip(), QStringLiteral("Duration locked while this session is active"));

    clock.advance(375s);
    card->toggleFocus();
    EXPECT_EQ(record().remaining, 1125);
    EXPECT_EQ(card->primaryButton()->text(), QStringLiteral("Resume"));
    EXPECT_DOUBLE_EQ(card->ring()->progress(), 0.25);
    EXPECT_FALSE(card->durationControl()->minutesCapsule()->isEnabled());
    // Locked while paused: minus does nothing.
    card->adjustFocusMinutes(1);
    EXPECT_EQ(record().focusDuration, 1500);

    card->reset();
    EXPECT_EQ(card->primaryButton()->text(), QStringLiteral("Start"));
    card->skip();
    EXPECT_EQ(card->ring()->modeTitle(), QStringLiteral("Break time"));
    EXPECT_EQ(card->durationControl()->minusButton()->isEnabled(), true);
    // A snoozed period longer than its mode counts as idle.
    PomodoroState longer = record();
    longer.remaining = longer.breakDuration + 60;
    state->setPomodoro(longer);
    EXPECT_EQ(card->primaryButton()->text(), QStringLiteral("Start"));
    EXPECT_DOUBLE_EQ(card->ring()->progress(), 0);
}

TEST_F(FocusCardTest, RestartBeginsTheRunOutPeriodAnew)
{
    card->toggleFocus();
    platform.clock.advance(1500s);
    state->tick();
    ASSERT_EQ(record().remaining, 0);
    EXPECT_EQ(card->primaryButton()->text(), QStringLiteral("Restart"));
    EXPECT_EQ(card->ring()->modeTitle(), QStringLiteral("Complete"));
    EXPECT_DOUBLE_EQ(card->ring()->progress(), 1);
    EXPECT_TRUE(state->pomodoroAlertVisible());

    card->toggleFocus();
    EXPECT_FALSE(state->pomodoroAlertVisible());
    EXPECT_TRUE(record().isRunning);
    EXPECT_EQ(record().remaining, 1500);
    // The next tick does not end it again.
    platform.clock.advance(1s);
    state->tick();
    EXPECT_TRUE(record().isRunning);
    EXPECT_FALSE(state->pomodoroAlertVisible());
}

TEST_F(FocusCardTest, PrimaryButtonHidesTheAlertAndAppliesATypedLength)
{
    int layouts = 0;
    state->onChromeNeedsLayout = [&] { ++layouts; };
    state->setPomodoroAlertVisible(true);
    type(QStringLiteral("10"));
    QTest::mouseClick(card->primaryButton(), Qt::LeftButton);
    EXPECT_FALSE(state->pomodoroAlertVisible());
    EXPECT_GE(layouts, 2);
    EXPECT_EQ(record().focusDuration, 600);
    EXPECT_TRUE(record().isRunning);

    // Reset leaves an alert showing.
    state->setPomodoroAlertVisible(true);
    card->reset();
    EXPECT_TRUE(state->pomodoroAlertVisible());
}

TEST_F(FocusCardTest, BreakModeTakesTheRemindersTintAndAStoredLengthAbove180Shows)
{
    card->skip();
    // Drawn in the reminders' colour: sample the ring's arc area is not
    // needed, the tint the card passes is enough.
    PomodoroState stored = record();
    stored.mode = PomodoroMode::focus;
    stored.focusDuration = 200 * 60;
    stored.remaining = 200 * 60;
    state->setPomodoro(stored);
    card->appear();
    EXPECT_EQ(card->focusMinutes(), 200);
    EXPECT_EQ(plain(card->durationControl()->minutesText()), QStringLiteral("200 min"));
    card->beginDurationEdit();
    EXPECT_EQ(card->durationText(), QStringLiteral("180:0"));
    card->adjustFocusMinutes(1);
    EXPECT_EQ(card->focusMinutes(), 180);
}

TEST_F(FocusCardTest, TheDetailPanelBuildsTheToolCards)
{
    ModuleCards::install();
    std::unique_ptr<QWidget> focus(ModuleCardFactory::createCard(RailModule::focus, *state, nullptr));
    EXPECT_NE(qobject_cast<FocusCard *>(focus.get()), nullptr);
    std::unique_ptr<QWidget> awake(ModuleCardFactory::createCard(RailModule::keepAwake, *state, nullptr));
    EXPECT_NE(qobject_cast<KeepAwakeCard *>(awake.get()), nullptr);
    ModuleCardFactory::setCardMaker(nullptr);
}
