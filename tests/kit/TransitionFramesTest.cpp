// Every transition of the program as the user's screen shows it, frame by
// frame on a real X server: from the old picture towards the new one,
// never stepping back, and never a frame of the new picture before the
// motion has begun.
#include "FakeClock.h"
#include "FakePlatform.h"
#include "FrameRecorder.h"
#include "WaitFor.h"

#include "cards/ModuleCards.h"
#include "cards/calendar/CalendarAgendaList.h"
#include "cards/notes/NotesCard.h"
#include "cards/soundscapes/SoundscapeDisclosure.h"
#include "kit/KitSegmentedControl.h"
#include "kit/KitText.h"
#include "rail/ExpandedRail.h"
#include "rail/ModuleDetailPanel.h"
#include "services/TovikUpdateController.h"
#include "settings/OnboardingView.h"
#include "settings/SettingsNavigationButton.h"
#include "settings/SettingsView.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The finite animations under the window that still run; repeating
// decorations do not count.
QList<QAbstractAnimation *> running(QWidget &window)
{
    QList<QAbstractAnimation *> found;
    for (QAbstractAnimation *animation : window.findChildren<QAbstractAnimation *>())
        if (animation->state() != QAbstractAnimation::Stopped && animation->totalDuration() >= 0)
            found.append(animation);
    return found;
}

void showStill(QWidget &window)
{
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitFor([&] { return running(window).isEmpty(); }, 5000));
}

// The frames of one transition: the picture before, every frame the
// window sent while it ran, and the picture once it is over.
struct Motion
{
    QImage before;
    QList<QImage> frames;
    QImage after;

    QList<FrameMotion::Place> places(QRect area = {}) const
    {
        if (area.isEmpty())
            return FrameMotion::places(before, frames, after);
        QList<QImage> cut;
        for (const QImage &frame : frames)
            cut.append(frame.copy(area));
        return FrameMotion::places(before.copy(area), cut, after.copy(area));
    }
};

// Runs act and records the window through the transitions it starts. The
// motions are held and stepped along by hand, a few milliseconds at a
// time, so every stage is drawn however slow the machine; what the window
// draws before the first step, as the event loop first turns, is recorded
// too.
Motion record(QWidget &window, QRect area, const std::function<void()> &act)
{
    constexpr int stepMilliseconds = 16;
    FrameRecorder recorder(&window, area);
    Motion motion;
    // What has ended is gone, as the program's event loop deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    motion.before = recorder.now();
    recorder.start();
    act();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QList<QPointer<QAbstractAnimation>> held;
    for (QAbstractAnimation *animation : running(window)) {
        animation->pause();
        held.append(animation);
    }
    QApplication::processEvents();
    for (int time = stepMilliseconds; time < 5000; time += stepMilliseconds) {
        bool any = false;
        for (const QPointer<QAbstractAnimation> &animation : held) {
            if (animation && animation->state() != QAbstractAnimation::Stopped) {
                animation->setCurrentTime(std::min(time, animation->totalDuration()));
                any = true;
            }
        }
        if (!any)
            break;
        QApplication::processEvents();
    }
    EXPECT_TRUE(waitFor([&] { return running(window).isEmpty(); }, 5000));
    recorder.stop();
    motion.frames = recorder.frames();
    motion.after = recorder.now();
    return motion;
}

// Each frame stands at least as far from the old picture as the one
// before. A blend also passes through pictures between the old and the new
// rather than snapping.
enum class Blend { required, notRequired };

void expectSteadyMotion(const QList<FrameMotion::Place> &places, Blend blend = Blend::required)
{
    ASSERT_FALSE(places.isEmpty()) << "the picture did not change";
    EXPECT_EQ(FrameMotion::stepsBack(places), QString());
    const QList<double> positions = FrameMotion::positions(places);
    if (blend == Blend::notRequired)
        return;
    const auto between = std::count_if(positions.begin(), positions.end(), [](double p) { return p > 0.1 && p < 0.9; });
    EXPECT_GE(between, 2) << "no blend between the pictures: " << FrameMotion::describe(positions).toStdString();
}

// Under reduced motion: the first frame drawn is already the new picture.
void expectOneStep(const QList<FrameMotion::Place> &places)
{
    ASSERT_FALSE(places.isEmpty()) << "the picture did not change";
    const QList<double> positions = FrameMotion::positions(places);
    EXPECT_GE(*std::min_element(positions.begin(), positions.end()), 0.98)
        << FrameMotion::describe(positions).toStdString();
}

struct StateFixture
{
    explicit StateFixture(QJsonObject settings = {}) : platform(std::move(settings)) {}

    QTemporaryDir records;
    FakePlatform platform;
    AppState state{platform.ports(), records.path()};
};

TEST(TransitionFramesTest, ACardSwitchMovesFromTheOldCardToTheNew)
{
    ModuleCards::install();
    StateFixture fixture;
    AppState &state = fixture.state;
    state.openModule(RailModule::today);
    ExpandedRail rail(state);
    // As tall as on a 1080-line screen, where the card glides to follow
    // the selected button as its content swaps.
    rail.resize(441, 716);
    showStill(rail);

    const RailModule path[] = {RailModule::calendar, RailModule::notes, RailModule::focus,
                               RailModule::links,    RailModule::today, RailModule::reminders};
    bool moved = false;
    for (RailModule module : path) {
        SCOPED_TRACE(rawValue(module).toStdString());
        const QRect card = rail.detailPanel()->geometry();
        const Motion motion = record(rail, {}, [&] {
            state.openModule(module);
            // The card glides to the new button from where it was.
            EXPECT_EQ(rail.detailPanel()->geometry(), card);
        });
        expectSteadyMotion(motion.places());
        moved = moved || rail.detailPanel()->geometry() != card;
    }
    EXPECT_TRUE(moved) << "no switch moved the card";
}

TEST(TransitionFramesTest, UnderReducedMotionACardSwitchIsOneStep)
{
    ModuleCards::install();
    StateFixture fixture;
    fixture.platform.appearance.setPrefersReducedMotion(true);
    AppState &state = fixture.state;
    state.openModule(RailModule::today);
    ExpandedRail rail(state);
    rail.resize(441, 900);
    showStill(rail);
    expectOneStep(record(rail, {}, [&] { state.openModule(RailModule::notes); }).places());
}

// Each widget of the kit's transitions where the program uses it, on a
// window of its own.
TEST(TransitionFramesTest, EveryKitTransitionMovesSteadily)
{
    StateFixture fixture;
    AppState &state = fixture.state;
    struct Case
    {
        const char *name;
        std::function<QWidget *()> make;
        std::function<void(QWidget *)> act;
    };
    const Case cases[] = {
        {"the notes composer opens",
         [&] { return new NotesCard(state, {}); },
         [](QWidget *card) { static_cast<NotesCard *>(card)->toggleComposer(); }},
        {"the notes composer closes",
         [&] {
             auto *card = new NotesCard(state, {});
             card->toggleComposer();
             return card;
         },
         [](QWidget *card) { static_cast<NotesCard *>(card)->toggleComposer(); }},
        {"a soundscape section opens",
         [] {
             auto *block = new KitText(QStringLiteral("Rain on a tin roof, far thunder, a kettle."), 15, QFont::Bold,
                                       TovikStyle::PaletteColor::text, 0);
             block->setMinimumHeight(120);
             return new SoundscapeDisclosure(QStringLiteral("Ambient sounds"), QStringLiteral("waveform"), block, {});
         },
         [](QWidget *section) { static_cast<SoundscapeDisclosure *>(section)->setExpanded(true); }},
        {"a soundscape section closes",
         [] {
             auto *block = new KitText(QStringLiteral("Rain on a tin roof, far thunder, a kettle."), 15, QFont::Bold,
                                       TovikStyle::PaletteColor::text, 0);
             block->setMinimumHeight(120);
             auto *section =
                 new SoundscapeDisclosure(QStringLiteral("Ambient sounds"), QStringLiteral("waveform"), block, {});
             section->setExpanded(true);
             return section;
         },
         [](QWidget *section) { static_cast<SoundscapeDisclosure *>(section)->setExpanded(false); }},
        {"the agenda turns to another day",
         [&] {
             auto *agenda = new CalendarAgendaList({[](const CalendarEvent &) { return 10; },
                                                    [](int, const CalendarEvent &) {}},
                                                   *state.ports().clock, nullptr);
             const QDateTime start(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());
             agenda->setDay({start.date(), {{QStringLiteral("standup"), QStringLiteral("Standup"), start,
                                             start.addSecs(1800), {}, {}, {}}}},
                            true, false);
             return agenda;
         },
         [](QWidget *agenda) {
             static_cast<CalendarAgendaList *>(agenda)->setDay({QDate(2026, 3, 3), {}}, false, false);
         }},
        {"the tour turns a page",
         [] { return new OnboardingView([] {}); },
         [](QWidget *tour) { static_cast<OnboardingView *>(tour)->goForward(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window(new QWidget);
        window->resize(520, 560);
        auto *layout = new QVBoxLayout(window.get());
        QWidget *subject = c.make();
        layout->addWidget(subject);
        layout->addStretch(1);
        showStill(*window);
        const Motion motion = record(*window, {}, [&] { c.act(subject); });
        // What closes lets the layout close up at once.
        expectSteadyMotion(motion.places(), Blend::notRequired);
    }
}

class SettingsFrames : public testing::Test
{
protected:
    SettingsFrames() { settings.resize(860, 640); }

    QRect area(const char *name) const
    {
        auto *widget = settings.findChild<QWidget *>(QLatin1String(name));
        return QRect(widget->mapTo(&settings, QPoint()), widget->size());
    }

    StateFixture fixture{{{"tovikAppearanceMode", "light"}}};
    TovikUpdateController updates;
    SettingsView settings{fixture.state, updates};
};

TEST_F(SettingsFrames, APageSwitchBlendsTheTitleTheBodyAndTheSelectionTogether)
{
    showStill(settings);
    const QRect navigation = area("settings.navigation");
    const QRect content = area("settings.content");
    const QRect titleBand = area("settings.pageTitle");
    const QRect title(content.left(), content.top(), content.width(), titleBand.bottom() - content.top());
    const QRect body(content.left(), title.bottom() + 1, content.width(), content.bottom() - title.bottom());
    for (TovikSettingsPage page : {TovikSettingsPage::updates, TovikSettingsPage::appearance, TovikSettingsPage::tabs,
                                   TovikSettingsPage::alerts, TovikSettingsPage::general}) {
        SCOPED_TRACE(rawValue(page).toStdString());
        const Motion motion = record(settings, {}, [&] { settings.navigationButton(page)->click(); });
        const QList<FrameMotion::Place> bodyPlaces = motion.places(body);
        expectSteadyMotion(bodyPlaces);
        const QList<double> bodyPositions = FrameMotion::positions(bodyPlaces);
        // Neither the title nor the selection is ahead of the page.
        for (const QRect &part : {title, navigation}) {
            const QList<double> partPositions = FrameMotion::positions(motion.places(part));
            ASSERT_EQ(partPositions.size(), bodyPositions.size());
            double apart = 0;
            for (qsizetype i = 0; i < partPositions.size(); ++i)
                apart = std::max(apart, std::abs(partPositions[i] - bodyPositions[i]));
            EXPECT_LT(apart, 0.2) << FrameMotion::describe(partPositions).toStdString() << " against the body's "
                                  << FrameMotion::describe(bodyPositions).toStdString();
        }
    }
}

TEST_F(SettingsFrames, ANewLookBlendsTheWholeWindow)
{
    settings.setSelectedPage(TovikSettingsPage::appearance);
    showStill(settings);
    auto *mode = settings.findChild<KitSegmentedControl *>(QStringLiteral("appearance.mode"));
    ASSERT_NE(mode, nullptr);
    {
        SCOPED_TRACE("light to dark");
        expectSteadyMotion(
            record(settings, {}, [&] { mode->segment(QStringLiteral("dark"))->click(); }).places());
    }
    {
        SCOPED_TRACE("a theme");
        expectSteadyMotion(
            record(settings, {}, [&] { settings.setThemeRaw(QStringLiteral("heroLight")); }).places());
    }
}

TEST_F(SettingsFrames, UnderReducedMotionAPageSwitchAndANewLookAreOneStep)
{
    fixture.platform.appearance.setPrefersReducedMotion(true);
    settings.setSelectedPage(TovikSettingsPage::appearance);
    showStill(settings);
    auto *mode = settings.findChild<KitSegmentedControl *>(QStringLiteral("appearance.mode"));
    {
        SCOPED_TRACE("light to dark");
        expectOneStep(record(settings, {}, [&] { mode->segment(QStringLiteral("dark"))->click(); }).places());
    }
    {
        SCOPED_TRACE("a page switch");
        expectOneStep(
            record(settings, {}, [&] { settings.navigationButton(TovikSettingsPage::tabs)->click(); }).places());
    }
}

} // namespace
