// Every card and settings page, in both looks and both languages, walked
// for what its pixels show: shadows that sit on their shapes and texts
// drawn by their widgets that read against their ground.
#include "kit/RailPainting.h"
#include "PaintChecks.h"
#include "ViewWalk.h"

#include "DayCardSamples.h"
#include "FakePlatform.h"

#include "cards/ModuleCards.h"
#include "cards/soundscapes/NowPlayingArtwork.h"
#include "cards/soundscapes/NowPlayingHero.h"
#include "core/RailLayout.h"
#include "kit/KitLook.h"
#include "rail/CalendarEdgeNotification.h"
#include "rail/FocusEdgeNotification.h"
#include "rail/ModuleDetailPanel.h"
#include "rail/RailView.h"
#include "rail/ToolStripButton.h"
#include "services/TovikUpdateController.h"
#include "settings/SettingsView.h"
#include "state/AppState.h"

#include <QApplication>
#include <QJsonArray>
#include <QLayout>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Look
{
    bool dark;
    bool arabic;

    QString name() const
    {
        return QStringLiteral("%1, %2").arg(dark ? u"dark" : u"light", arabic ? u"Arabic" : u"English");
    }

    // The look in a test's name.
    std::string key() const { return std::string(dark ? "dark" : "light") + (arabic ? "_arabic" : "_english"); }
};

std::vector<Look> looks()
{
    return {{false, false}, {false, true}, {true, false}, {true, true}};
}

std::string lookName(const testing::TestParamInfo<Look> &info)
{
    return info.param.key();
}

// One card, or one edge of the rail, in one look: a test of its own, so
// the walk spreads over the processors and no one test runs long.
template <typename Part>
struct InLook
{
    Part part;
    Look look;
};

template <typename Part>
std::vector<InLook<Part>> everyIn(const std::vector<Look> &chosen)
{
    std::vector<InLook<Part>> result;
    for (const Look &look : chosen) {
        for (const Part part : allCases<Part>())
            result.push_back({part, look});
    }
    return result;
}

template <typename Part>
std::string partName(const testing::TestParamInfo<InLook<Part>> &info)
{
    return rawValue(info.param.part).toStdString() + "_" + info.param.look.key();
}

const QList<ViewWalk::Check> checks{PaintChecks::shadowsOnTheirShapes(), PaintChecks::paintedTextContrast(),
                                    PaintChecks::controlShapeContrast(), PaintChecks::layersHideWhatLiesBeneath()};

QJsonObject settings(const Look &look)
{
    QJsonObject result{
        {QStringLiteral("tovikAppearanceMode"), look.dark ? QStringLiteral("dark") : QStringLiteral("light")}};
    if (look.arabic) {
        result.insert(QStringLiteral("appLanguage"), QStringLiteral("arabic"));
        result.insert(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("ar")});
    }
    return result;
}

class PaintWalkScene : public testing::Test
{
protected:
    void TearDown() override { QApplication::setLayoutDirection(Qt::LeftToRight); }

    void enter(const Look &look)
    {
        QApplication::setLayoutDirection(look.arabic ? Qt::RightToLeft : Qt::LeftToRight);
        KitLook::apply(look.dark ? TovikColorScheme::dark : TovikColorScheme::light);
    }

    static QColor backdrop(const Look &look)
    {
        return look.dark ? QColor(0x23, 0x27, 0x2e) : QColor(0xe9, 0xec, 0xf1);
    }

    QStringList walkCard(RailModule module, const Look &look, bool seeded)
    {
        FakePlatform platform(settings(look));
        platform.clock.setNow(QDateTime(QDate(2026, 5, 12), QTime(10, 20)));
        QTemporaryDir records;
        AppState state(platform.ports(), records.path());
        if (seeded)
            DayCardSamples::fill(state, platform.clock.now());
        const std::unique_ptr<QWidget> card = ViewWalk::laidOutCard(module, state);
        if (!card)
            return {};
        ViewWalk walk(*card, backdrop(look));
        return walk.run(checks);
    }
};

class PaintWalkCardTest : public PaintWalkScene, public testing::WithParamInterface<InLook<RailModule>>
{
};

TEST_P(PaintWalkCardTest, ShadowsAndDrawnTextsHoldUp)
{
    ModuleCards::install();
    const auto [module, look] = GetParam();
    enter(look);
    QStringList faults;
    for (const bool seeded : {true, false}) {
        for (const QString &fault : walkCard(module, look, seeded))
            faults.append(QStringLiteral("%1 (%2, %3): %4")
                              .arg(rawValue(module), look.name(), seeded ? u"seeded" : u"empty", fault));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryCard, PaintWalkCardTest, testing::ValuesIn(everyIn<RailModule>(looks())),
                         partName<RailModule>);

class PaintWalkLookTest : public PaintWalkScene, public testing::WithParamInterface<Look>
{
};

INSTANTIATE_TEST_SUITE_P(EveryLook, PaintWalkLookTest, testing::ValuesIn(looks()), lookName);

TEST_P(PaintWalkLookTest, EverySettingsPagesShadowsAndDrawnTextsHoldUp)
{
    QStringList faults;
    const Look look = GetParam();
    enter(look);
    FakePlatform platform(settings(look));
    platform.clock.setNow(QDateTime(QDate(2026, 5, 12), QTime(9, 41)));
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    TovikUpdateController updates;
    for (const TovikSettingsPage page : allCases<TovikSettingsPage>()) {
        SettingsView view(state, updates);
        view.setFixedSize(860, 640);
        view.show();
        view.setSelectedPage(page);
        ViewWalk::settle();
        ViewWalk walk(view, backdrop(look));
        for (const QString &fault : walk.run(checks))
            faults.append(QStringLiteral("settings %1 (%2): %3").arg(rawValue(page), look.name(), fault));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// The rail's own shadowed parts, and the now-playing hero's: the selected
// tool-strip button's glow, an edge notification's icon tile and the media
// controls' shadows, in both looks and directions.
TEST_P(PaintWalkLookTest, TheRailsGlowsAndTilesHoldUp)
{
    QStringList faults;
    const Look look = GetParam();
    enter(look);
    FakePlatform platform(settings(look));
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    state.setSelectedModule(RailModule::calendar);
    const int scheme = int(look.dark ? TovikColorScheme::dark : TovikColorScheme::light);

    QWidget strip;
    strip.setProperty(RailPainting::colorSchemeProperty, scheme);
    strip.resize(80, 120);
    auto *vertical = new ToolStripButton(state, RailModule::calendar, Qt::Vertical, 38.0, 12.0, &strip);
    vertical->move(13, 10);
    auto *horizontal = new ToolStripButton(state, RailModule::calendar, Qt::Horizontal, std::nullopt,
                                           std::nullopt, &strip);
    horizontal->move(13, 64);
    // The walk looks at the widgets inside the view it is given.
    QWidget alert;
    alert.setProperty(RailPainting::colorSchemeProperty, scheme);
    auto *card = new FocusEdgeNotification(state, &alert);
    card->move(20, 20);
    alert.resize(card->sizeHint() + QSize(40, 40));
    // The now-playing hero with its controls, something playing.
    QWidget media;
    media.setProperty(RailPainting::colorSchemeProperty, scheme);
    NowPlayingArtwork artwork{nullptr};
    auto *hero = new NowPlayingHero(state, artwork, &media);
    NowPlayingItem playing;
    playing.title = QStringLiteral("Evening Rain");
    playing.source = QStringLiteral("Ambient");
    playing.isPlaying = true;
    hero->setItem(playing);
    hero->setGeometry(20, 20, 300, hero->height());
    media.resize(340, hero->height() + 40);
    for (QWidget *view : {&strip, &alert, &media}) {
        view->show();
        ViewWalk::settle();
        ViewWalk walk(*view, backdrop(look));
        for (const QString &fault : walk.run(checks))
            faults.append(QStringLiteral("%1: %2").arg(look.name(), fault));
    }
    // Each button takes its rings, siblings in the strip, with it.
    delete vertical;
    delete horizontal;
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// The detail panel's glass lies wholly inside the rail: a card taller than
// the panel leaves it would be cut square at the window's edge.
void glassInsideTheRail(ViewWalk &walk, QWidget *widget, QStringList &faults)
{
    const auto *panel = qobject_cast<ModuleDetailPanel *>(widget);
    if (!panel)
        return;
    const QRect glass = panel->glassRect().translated(walk.frame(panel).topLeft());
    if (!walk.root().rect().contains(glass))
        faults.append(QStringLiteral("the detail panel's glass at %1,%2 %3x%4 reaches outside the %5x%6 rail")
                          .arg(glass.x())
                          .arg(glass.y())
                          .arg(glass.width())
                          .arg(glass.height())
                          .arg(walk.root().width())
                          .arg(walk.root().height()));
}

// The expanded rail as its panel holds it, at each edge and both rail
// sizes, on a full-HD screen and a small one: the detail panel's glass, the
// tool strip and the connector cast their shadows whole, the glass keeps
// inside the rail, and what the rail draws reads.
class PaintWalkRailTest : public PaintWalkScene, public testing::WithParamInterface<InLook<RailEdge>>
{
};

TEST_P(PaintWalkRailTest, TheExpandedRailAtEverySizeAndScreenHoldsUp)
{
    ModuleCards::install();
    QList<ViewWalk::Check> railChecks = checks;
    railChecks.append(glassInsideTheRail);
    QStringList faults;
    const auto [edge, look] = GetParam();
    enter(look);
    for (const char *size : {"standard", "large"}) {
        for (const QSize screen : {QSize(1920, 1080), QSize(1280, 720)}) {
            QJsonObject values = settings(look);
            values.insert(QStringLiteral("railEdge"), rawValue(edge));
            values.insert(QStringLiteral("railSize"), QLatin1StringView(size));
            FakePlatform platform(values);
            platform.clock.setNow(QDateTime(QDate(2026, 5, 12), QTime(10, 20)));
            // A still picture: every transition at its end.
            platform.appearance.setPrefersReducedMotion(true);
            QTemporaryDir records;
            AppState state(platform.ports(), records.path());
            DayCardSamples::fill(state, platform.clock.now());
            state.openModule(RailModule::today);
            const double s = RailLayout::scaleFactor();
            // The panel's size on the screen, as the shell gives it.
            const QSize panel =
                edge == RailEdge::top
                    ? QSizeF(std::min(RailLayout::topToolbarContentWidth(11, true) + 32 * s, screen.width() - 72.0),
                             std::min(610 * s, screen.height() - 36.0))
                          .toSize()
                    : QSizeF(RailLayout::expandedSideWidth(),
                             std::min(std::max(680 * s, RailLayout::expandedDockHeight(11, true) + 40),
                                      screen.height() - 72.0))
                          .toSize();
            RailView view(state, &platform.appearance);
            view.resize(panel);
            view.show();
            ViewWalk::settle();
            ViewWalk walk(view, backdrop(look));
            for (const QString &fault : walk.run(railChecks))
                faults.append(QStringLiteral("%1 edge, %2 size, %3x%4 screen (%5): %6")
                                  .arg(rawValue(edge), QLatin1StringView(size))
                                  .arg(screen.width())
                                  .arg(screen.height())
                                  .arg(look.name(), fault));
        }
    }
    RailLayout::setScaleFactor(1.0);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryEdge, PaintWalkRailTest, testing::ValuesIn(everyIn<RailEdge>(looks())),
                         partName<RailEdge>);

// The expanded side rail lays its focus and calendar cards over the detail
// card: whatever the card shows beneath them (the Today card's greeting and
// date) must not read through behind their own texts.
TEST_P(PaintWalkLookTest, AlertCardsOverTheDetailCardHideWhatLiesBeneath)
{
    ModuleCards::install();
    QStringList faults;
    const Look look = GetParam();
    enter(look);
    FakePlatform platform(settings(look));
    platform.clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(14, 20)));
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    CalendarEvent standUp;
    standUp.id = QStringLiteral("standup");
    standUp.title = QStringLiteral("Team stand-up");
    standUp.startDate = platform.clock.now().addSecs(300);
    standUp.endDate = standUp.startDate.addSecs(900);
    state.setActiveCalendarAlert(standUp);
    state.setPomodoroAlertVisible(true);

    QWidget rail;
    rail.setProperty(RailPainting::colorSchemeProperty, int(look.dark ? TovikColorScheme::dark : TovikColorScheme::light));
    rail.resize(360, 560);
    auto *panel = new ModuleDetailPanel(state, RailModule::today, &rail);
    panel->setGeometry(20, 20, 318, 500);
    // Over the greeting and the date beneath it, and further down.
    auto *calendar = new CalendarEdgeNotification(state, &rail);
    calendar->setGeometry(20, 100, 318, 76);
    auto *focus = new FocusEdgeNotification(state, &rail);
    focus->setGeometry(20, 250, 318, 76);
    rail.show();
    ViewWalk::settle();
    ViewWalk walk(rail, backdrop(look));
    for (const QString &fault : walk.run({PaintChecks::layersHideWhatLiesBeneath()}))
        faults.append(QStringLiteral("%1: %2").arg(look.name(), fault));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

} // namespace
