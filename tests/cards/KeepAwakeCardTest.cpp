#include "PlainText.h"
#include "CardStateFixture.h"

#include "kit/KitText.h"
#include "cards/keepawake/KeepAwakeCard.h"
#include "cards/keepawake/KeepAwakeHero.h"
#include "cards/keepawake/KeepAwakePowerRow.h"
#include "kit/KitButton.h"
#include "services/KeepAwakeManager.h"
#include "theme/NamedColor.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace std::chrono_literals;

class KeepAwakeCardTest : public CardStateFixture
{
protected:
    void SetUp() override
    {
        CardStateFixture::SetUp();
        card = std::make_unique<KeepAwakeCard>(*state);
        card->resize(282, 700);
        card->show();
    }
    void TearDown() override
    {
        card.reset();
        CardStateFixture::TearDown();
    }
    void fields(const QString &days, const QString &hours, const QString &minutes)
    {
        card->daysField()->setText(days);
        card->hoursField()->setText(hours);
        card->minutesField()->setText(minutes);
    }
    KeepAwakeManager &manager() { return state->keepAwakeManager(); }

    std::unique_ptr<KeepAwakeCard> card;
};

TEST_F(KeepAwakeCardTest, AppearingSeedsTheFieldsFromTheConfiguredLength)
{
    const struct
    {
        double seconds;
        const char *days, *hours, *minutes;
    } cases[] = {{3600, "0", "1", "0"}, {604800, "7", "0", "0"}, {5400, "0", "1", "30"}};
    for (const auto &each : cases) {
        manager().start(each.seconds);
        manager().stop(true);
        fields(QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"));
        card->appear();
        EXPECT_EQ(card->daysField()->text(), QLatin1String(each.days));
        EXPECT_EQ(card->hoursField()->text(), QLatin1String(each.hours));
        EXPECT_EQ(card->minutesField()->text(), QLatin1String(each.minutes));
    }
}

TEST_F(KeepAwakeCardTest, TheTypedLengthDecidesStartAndTheRedCaption)
{
    const struct
    {
        QString days, hours, minutes;
        bool valid;
    } cases[] = {
        {"0", "0", "0", false}, {"", "", "", false}, {"0", "0", "1", true}, {"0", "168", "0", true},
        {"7", "0", "1", false}, {"8", "0", "0", false}, {"0", "169", "0", false}, {" 2 ", "", "", true},
        {"1.5", "0", "0", false}, {"-1", "0", "0", false},
        {QString::fromUtf16(u"\u0661"), QString::fromUtf16(u"\u0662"), "", true},
    };
    for (const auto &each : cases) {
        fields(each.days, each.hours, each.minutes);
        EXPECT_EQ(card->startButton()->isEnabled(), each.valid) << each.days.toStdString() << "/" << each.hours.toStdString();
        EXPECT_EQ(card->invalidCaption()->isVisibleTo(card.get()), !each.valid);
    }
    fields(QString::fromUtf16(u"\u0661"), QString::fromUtf16(u"\u0662"), "");
    EXPECT_EQ(card->typedDuration(), 86400 + 7200);
}

TEST_F(KeepAwakeCardTest, StartStopAndRenewThroughTheLogindStandIn)
{
    fields(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0"));
    QTest::mouseClick(card->startButton(), Qt::LeftButton);
    ASSERT_TRUE(manager().isActive());
    EXPECT_EQ(platform.idleSleepInhibitor.held.size(), 1);
    EXPECT_FALSE(card->durationBox()->isEnabled());
    EXPECT_FALSE(card->startButton()->isVisibleTo(card.get()));
    EXPECT_TRUE(card->stopButton()->isVisibleTo(card.get()));

    // Return in a field while a session runs does nothing.
    fields(QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0"));
    QTest::keyClick(card->hoursField(), Qt::Key_Return);
    EXPECT_EQ(manager().session()->endsAt, manager().session()->startedAt.addSecs(7200));

    // Renew takes the configured length, not the fields.
    platform.clock.advance(600s);
    QTest::mouseClick(card->renewButton(), Qt::LeftButton);
    EXPECT_EQ(manager().session()->endsAt, platform.clock.now().addSecs(7200));

    QTest::mouseClick(card->stopButton(), Qt::LeftButton);
    EXPECT_FALSE(manager().isActive());
    EXPECT_TRUE(platform.idleSleepInhibitor.held.isEmpty());
    EXPECT_EQ(card->footerText(), QStringLiteral("Keep Awake stopped."));
    EXPECT_FALSE(card->footerIsError());
    EXPECT_TRUE(card->durationBox()->isEnabled());

    // Return in a field starts what it says.
    fields(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("45"));
    QTest::keyClick(card->minutesField(), Qt::Key_Return);
    EXPECT_EQ(manager().configuredDuration(), 2700);
}

TEST_F(KeepAwakeCardTest, TheCountdownFollowsTheClock)
{
    fields(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"));
    card->startButton()->click();
    EXPECT_EQ(plain(card->hero()->timeText()), QStringLiteral("1d 01:00:00"));
    EXPECT_DOUBLE_EQ(card->hero()->progress(), 1);
    platform.clock.advance(90000s - 900s);
    EXPECT_EQ(card->hero()->timeText(), QStringLiteral("00:15:00"));
    EXPECT_DOUBLE_EQ(card->hero()->progress(), 900.0 / 90000);
    EXPECT_EQ(card->hero()->subtitle(), QStringLiteral("System sleep is paused."));
    platform.clock.advance(901s);
    EXPECT_FALSE(manager().session().has_value());
    EXPECT_EQ(card->hero()->timeText(), QStringLiteral("Ready"));
    EXPECT_TRUE(card->startButton()->isVisibleTo(card.get()));
}

TEST(KeepAwakeHero, ProgressIsTheShareStillToRun)
{
    const QDateTime start(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc());
    const KeepAwakeSession hour{start, start.addSecs(3600)};
    EXPECT_DOUBLE_EQ(KeepAwakeHero::progress(std::nullopt, start), 1);
    EXPECT_DOUBLE_EQ(KeepAwakeHero::progress(hour, start), 1);
    EXPECT_DOUBLE_EQ(KeepAwakeHero::progress(hour, start.addSecs(2700)), 0.25);
    EXPECT_DOUBLE_EQ(KeepAwakeHero::progress(hour, start.addSecs(4000)), 0);
    EXPECT_DOUBLE_EQ(KeepAwakeHero::progress(KeepAwakeSession{start, start}, start), 0);
}

TEST_F(KeepAwakeCardTest, PowerRowAndFooterFollowThePowerSource)
{
    platform.powerSources.setBattery(true, 57);
    card->appear();
    EXPECT_EQ(card->powerRow()->levelText(), QStringLiteral("57%"));
    EXPECT_EQ(card->powerRow()->sourceText(), QStringLiteral("On battery"));
    EXPECT_EQ(card->footerText(), QStringLiteral("Plug in for long runs. Battery estimates can change with workload."));
    EXPECT_EQ(card->footer()->color(TovikColorScheme::light), NamedColor::orange().light);
    EXPECT_EQ(card->powerRow()->lineCount(), 2);

    platform.powerSources.reading = {};
    card->appear();
    EXPECT_EQ(card->powerRow()->levelText(), QStringLiteral("Battery unavailable"));
    EXPECT_EQ(card->footerText(), QStringLiteral("Best for long agent runs. The display can still turn off."));

    // A refused inhibitor: the manager's error, in red.
    platform.idleSleepInhibitor.refuse = true;
    card->startButton()->click();
    EXPECT_TRUE(card->footerIsError());
    EXPECT_EQ(card->footer()->color(TovikColorScheme::light), NamedColor::red().light);
    EXPECT_TRUE(card->startButton()->isVisibleTo(card.get()));
}

TEST_F(KeepAwakeCardTest, SilentPowerAndLogindServicesLeaveTheCardUsable)
{
    platform.powerSources.setBattery(true, 57);
    card->appear();
    ASSERT_TRUE(card->powerRow()->isVisibleTo(card.get()));

    // Shown again while the power service does not answer: the last known
    // reading stays, also once the call has run out of time.
    platform.powerSources.holding = true;
    card->appear();
    platform.powerSources.runOut(0);
    EXPECT_EQ(card->powerRow()->levelText(), QStringLiteral("57%"));
    EXPECT_TRUE(card->powerRow()->isVisibleTo(card.get()));

    // Start while logind does not answer: nothing hangs, Start can be
    // pressed again, and only the last press counts.
    platform.idleSleepInhibitor.holding = true;
    fields(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0"));
    QTest::mouseClick(card->startButton(), Qt::LeftButton);
    EXPECT_FALSE(manager().isActive());
    ASSERT_TRUE(card->startButton()->isEnabled());
    fields(QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0"));
    QTest::mouseClick(card->startButton(), Qt::LeftButton);
    platform.idleSleepInhibitor.answer(0);
    EXPECT_FALSE(manager().isActive());
    platform.idleSleepInhibitor.answer(0);
    ASSERT_TRUE(manager().isActive());
    EXPECT_EQ(manager().configuredDuration(), 3 * 3600);
    EXPECT_EQ(platform.idleSleepInhibitor.held.size(), 1);
    EXPECT_TRUE(card->stopButton()->isVisibleTo(card.get()));
}

// A start that fails in a panel too short for the whole card brings its
// message into sight, rather than leaving the click to seem to do nothing.
TEST_F(KeepAwakeCardTest, AFailedStartShowsItsMessageInSight)
{
    QScrollArea panel;
    panel.setWidgetResizable(true);
    panel.resize(300, 260);
    auto *shown = new KeepAwakeCard(*state);
    panel.setWidget(shown);
    panel.show();
    shown->appear();
    QApplication::processEvents();
    ASSERT_EQ(panel.verticalScrollBar()->value(), 0);

    platform.idleSleepInhibitor.refuse = true;
    shown->startButton()->click();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(shown->footerIsError());
    const QRect footer(shown->footer()->mapTo(panel.viewport(), QPoint()), shown->footer()->size());
    EXPECT_TRUE(panel.viewport()->rect().contains(footer))
        << footer.y() << "+" << footer.height() << " in " << panel.viewport()->height();
}
