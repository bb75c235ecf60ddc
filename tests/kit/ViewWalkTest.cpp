// Every card, settings page and tour page, in both looks, both languages
// and both rail sizes, walked widget by widget: texts must read against
// what is painted behind them, and no widget may reach outside its parent
// or cover a sibling.
#include "ViewWalk.h"

#include "DayCardSamples.h"
#include "FakePlatform.h"

#include "cards/ModuleCards.h"
#include "cards/soundscapes/SoundscapeDisclosure.h"
#include "rail/ModuleDetailPanel.h"
#include "core/RailLayout.h"
#include "kit/KitLook.h"
#include "kit/RailPainting.h"
#include "kit/KitPalette.h"
#include "kit/KitText.h"
#include "services/TovikUpdateController.h"
#include "settings/OnboardingView.h"
#include "settings/SettingsView.h"
#include "state/AppState.h"
#include "theme/TovikInterfaceFont.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

struct Look
{
    bool dark;
    bool arabic;
    double railScale;

    QString name() const
    {
        return QStringLiteral("%1, %2, %3").arg(dark ? u"dark" : u"light", arabic ? u"Arabic" : u"English",
                                                 railScale > 1 ? u"larger rail" : u"standard rail");
    }

    // The look in a test's name.
    std::string key() const
    {
        return std::string(dark ? "dark" : "light") + (arabic ? "_arabic" : "_english")
            + (railScale > 1 ? "_larger" : "_standard");
    }
};

QList<Look> looks()
{
    QList<Look> result;
    for (const bool dark : {false, true}) {
        for (const bool arabic : {false, true}) {
            for (const double scale : {1.0, 1.25})
                result.append({dark, arabic, scale});
        }
    }
    return result;
}

// The settings window does not scale with the rail.
QList<Look> standardLooks()
{
    QList<Look> result;
    for (const Look &look : looks()) {
        if (look.railScale == 1)
            result.append(look);
    }
    return result;
}

// One card in one look: a test of its own, so the walk spreads over the
// processors and no one test runs long.
struct CardInLook
{
    RailModule module;
    Look look;
};

std::vector<CardInLook> cardsIn(const QList<Look> &chosen)
{
    std::vector<CardInLook> result;
    for (const Look &look : chosen) {
        for (const RailModule module : allCases<RailModule>())
            result.push_back({module, look});
    }
    return result;
}

std::string cardName(const testing::TestParamInfo<CardInLook> &info)
{
    return rawValue(info.param.module).toStdString() + "_" + info.param.look.key();
}

std::string lookName(const testing::TestParamInfo<Look> &info)
{
    return info.param.key();
}

const QList<ViewWalk::Check> checks{ViewChecks::textContrast(), ViewChecks::insideParent(),
                                    ViewChecks::apartFromSiblings()};

// The settings of a fresh home in a look and a language.
QJsonObject settings(const Look &look)
{
    QJsonObject result{{QStringLiteral("tovikAppearanceMode"), look.dark ? QStringLiteral("dark") : QStringLiteral("light")},
                       {QStringLiteral("railSize"), look.railScale > 1 ? QStringLiteral("large") : QStringLiteral("standard")}};
    if (look.arabic) {
        result.insert(QStringLiteral("appLanguage"), QStringLiteral("arabic"));
        result.insert(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("ar")});
    }
    return result;
}

class ViewWalkScene : public testing::Test
{
protected:
    void TearDown() override
    {
        QApplication::setLayoutDirection(Qt::LeftToRight);
        QApplication::setFont(TovikInterfaceFont::font(QStringLiteral("en")));
        RailLayout::setScaleFactor(1.0);
    }

    // Sets the scene of a look; the application's palette stays as it is,
    // as it would at a fresh start, unless the look's keeper sets it.
    void enter(const Look &look)
    {
        QApplication::setLayoutDirection(look.arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The face the program takes for the language at launch.
        QApplication::setFont(TovikInterfaceFont::font(look.arabic ? QStringLiteral("ar") : QStringLiteral("en")));
        RailLayout::setScaleFactor(look.railScale);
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

class ViewWalkTest : public ViewWalkScene
{
};

class ViewWalkCardTest : public ViewWalkScene, public testing::WithParamInterface<CardInLook>
{
};

TEST_P(ViewWalkCardTest, ReadsAndKeepsItsPartsApart)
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

INSTANTIATE_TEST_SUITE_P(EveryCard, ViewWalkCardTest, testing::ValuesIn(cardsIn(looks())), cardName);

class ViewWalkSettingsTest : public ViewWalkScene, public testing::WithParamInterface<Look>
{
};

// Each settings page, laid out once, walked for every rule of the pages:
// texts read, parts keep apart, and the row titles show whole.
TEST_P(ViewWalkSettingsTest, EveryPageAndTourPageReadsAndKeepsItsPartsApart)
{
    const QList<ViewWalk::Check> pageChecks = checks
        + QList<ViewWalk::Check>{ViewChecks::wholeTexts({{QStringLiteral("tabs.title.")}}),
                                 ViewChecks::textsInsideTheirClip(), ViewChecks::inkClearOfSiblings()};
    const Look look = GetParam();
    QStringList faults;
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
        for (const QString &fault : walk.run(pageChecks))
            faults.append(QStringLiteral("settings %1 (%2): %3").arg(rawValue(page), look.name(), fault));
    }
    OnboardingView tour([] {});
    // Each page where it comes to rest.
    tour.setReducesMotion([] { return true; });
    tour.show();
    for (int index = 0; index < tour.pages().size(); ++index) {
        if (index > 0)
            tour.goForward();
        ViewWalk::settle();
        ViewWalk walk(tour, backdrop(look));
        for (const QString &fault : walk.run(checks))
            faults.append(QStringLiteral("tour page %1 (%2): %3").arg(index + 1).arg(look.name(), fault));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryLook, ViewWalkSettingsTest, testing::ValuesIn(standardLooks()), lookName);

// The settings window in the dark look reads even where the application's
// palette was left light, as it is before anything switches it.
TEST_F(ViewWalkTest, TheDarkSettingsWindowReadsOnALightApplicationPalette)
{
    const Look look{true, false, 1.0};
    QApplication::setLayoutDirection(Qt::LeftToRight);
    KitLook::apply(TovikColorScheme::light);
    FakePlatform platform(settings(look));
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    TovikUpdateController updates;
    SettingsView view(state, updates);
    view.setFixedSize(860, 640);
    view.show();
    view.setSelectedPage(TovikSettingsPage::general);
    ViewWalk::settle();
    ViewWalk walk(view, backdrop(look));
    const QStringList faults = walk.run({ViewChecks::textContrast()});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The texts each card gives room for at the standard size, with the
// seeded data: the buttons' labels, the dates and times beside a title,
// the fields, the held files' names and the ambient sounds.
const QList<ViewChecks::WholeText> wholeCardTexts{
    {QStringLiteral("AppleNoteCard"), 9},
    {QStringLiteral("reminders.row"), 11},
    {QStringLiteral("prayers.country")},
    {QStringLiteral("prayers.city")},
    {QStringLiteral("FileTrayRow"), 12},
    {QStringLiteral("FileTrayDropZone"), 11},
    {QStringLiteral("AmbientSoundTile")},
    {QStringLiteral("soundscapes.mix.")},
    {QStringLiteral("soundscapes.clear")},
    {QStringLiteral("KeepAwakePowerRow")},
    {QStringLiteral("calendar.status")},
    {QStringLiteral("calendar.startTime")},
};

// The Notes folder button has room for its English label; the Arabic one
// is longer than its share of the row and shrinks, then is cut.
const QList<ViewChecks::WholeText> wholeEnglishCardTexts{{QStringLiteral("notes.folder")}};

QList<ViewWalk::Check> panelChecks(bool arabic)
{
    return {ViewChecks::wholeTexts(arabic ? wholeCardTexts : wholeCardTexts + wholeEnglishCardTexts),
            ViewChecks::textsInsideTheirClip(), ViewChecks::inkClearOfSiblings(), ViewChecks::withinUnscrolledWidth(),
            ViewChecks::wholeLinesInside()};
}

// Files of the names users keep, in a folder that lasts the walk.
QList<FileTrayItem> heldFileItems(const QString &folder, const QDateTime &now)
{
    QList<FileTrayItem> result;
    for (const QString &name : {QStringLiteral("Holiday photo.png"), QStringLiteral("Meeting notes.txt"),
                                QStringLiteral("تقرير المشروع.txt")}) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write("seeded");
        result.append({QUuid::createUuid(), QUrl::fromLocalFile(file.fileName()), now});
    }
    return result;
}

// Each card in the rail's own panel, at the panel's size on the side and
// top rails (both 318 wide and at most 500 high at the standard size), and
// in a panel tall enough to show what a user scrolls to, as a user sees it
// with a lived-in home: every text it has room for whole, no mark cut or
// hidden, nothing past the card's sides.
class ViewWalkPanelTest : public ViewWalkScene, public testing::WithParamInterface<CardInLook>
{
};

TEST_P(ViewWalkPanelTest, ShowsItsTextsWholeAndWithinItsCard)
{
    ModuleCards::install();
    const auto [module, look] = GetParam();
    enter(look);
    QStringList faults;
    for (const int height : {500, 2400}) {
        FakePlatform platform(settings(look));
        platform.clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 20)));
        platform.powerSources.setBattery(false, 100);
        QTemporaryDir records;
        AppState state(platform.ports(), records.path());
        DayCardSamples::fill(state, platform.clock.now());
        state.setFileTrayItems(heldFileItems(records.path(), platform.clock.now()));
        ModuleDetailPanel panel(state, module);
        panel.resize(QSize(int(RailLayout::cardWidth()), height).grownBy(ModuleDetailPanel::glassMargins()));
        panel.show();
        ViewWalk::settle();
        // The sounds show as a user opens them, here in one step.
        platform.appearance.setPrefersReducedMotion(true);
        for (auto *section : panel.findChildren<SoundscapeDisclosure *>())
            section->setExpanded(true);
        ViewWalk::settle();
        ViewWalk walk(panel, backdrop(look));
        for (const QString &fault : walk.run(panelChecks(look.arabic)))
            faults.append(QStringLiteral("%1 (%2, %3 high): %4").arg(rawValue(module), look.name()).arg(height).arg(fault));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryCard, ViewWalkPanelTest, testing::ValuesIn(cardsIn(standardLooks())), cardName);

// A line drawn by hand into a box narrower and lower than the line, the
// way a card's painter cuts a text without an ellipsis.
class ClippedLine : public QWidget
{
public:
    explicit ClippedLine(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawText(QRectF(0, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                         QStringLiteral("Plugged in, charging"));
    }
};

// Each check fails on the fault it is there for, in a small view that
// holds only that fault, and passes once the view has room.
TEST_F(ViewWalkTest, EachCheckCatchesItsFault)
{
    const struct
    {
        const char *fault;
        ViewWalk::Check check;
        std::function<void(QWidget &root, bool roomy)> build;
    } cases[] = {
        {"a text cut although it has room", ViewChecks::wholeTexts({{QStringLiteral("title")}}),
         [](QWidget &root, bool roomy) {
             auto *text = new KitText(RailPainting::font(13, QFont::Bold), KitPalette::fixed(Qt::black));
             text->setParent(&root);
             text->setObjectName(QStringLiteral("title"));
             text->setText(QStringLiteral("Favorites List"));
             text->setGeometry(0, 0, roomy ? 200 : 60, 20);
         }},
        {"a text cut by its clip without an ellipsis", ViewChecks::textsInsideTheirClip(),
         [](QWidget &root, bool roomy) { (new ClippedLine(&root))->setGeometry(0, 0, roomy ? 300 : 60, 24); }},
        {"a line whose marks reach under the widget below", ViewChecks::inkClearOfSiblings(),
         [](QWidget &root, bool roomy) {
             auto *title = new KitText(RailPainting::font(13, QFont::Black), KitPalette::fixed(Qt::black));
             title->setParent(&root);
             title->setText(QStringLiteral("Fajr"));
             const int height = roomy ? 20 : 9;
             title->setGeometry(0, 0, 120, height);
             auto *detail = new KitText(RailPainting::font(10, QFont::DemiBold), KitPalette::fixed(Qt::black));
             detail->setParent(&root);
             detail->setText(QStringLiteral("in 12m"));
             detail->setGeometry(0, height, 120, 14);
         }},
        {"a widget past the sides of a card that does not scroll sideways", ViewChecks::withinUnscrolledWidth(),
         [](QWidget &root, bool roomy) {
             auto *scroll = new QScrollArea(&root);
             scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             scroll->setWidgetResizable(true);
             auto *card = new QWidget;
             card->setMinimumWidth(roomy ? 100 : 260);
             scroll->setWidget(card);
             scroll->setGeometry(0, 0, 200, 100);
         }},
    };
    for (const auto &each : cases) {
        for (const bool roomy : {false, true}) {
            QWidget root;
            root.resize(320, 120);
            each.build(root, roomy);
            root.show();
            ViewWalk::settle();
            ViewWalk walk(root, Qt::white);
            EXPECT_EQ(walk.run({each.check}).isEmpty(), roomy) << each.fault << (roomy ? ", with room" : "");
        }
    }
}

} // namespace
