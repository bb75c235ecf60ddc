/*
 * Drives the settings window over a real AppState on fake platform ports and checks what it shows,
 * stores and refuses. Tests of the window go through the fixture: open() takes the preferences to
 * start from and returns the view, and click() and find() reach widgets by object name. The
 * remaining tests need no window and check the page list and the logo directly. State, platform
 * and view are shared within one test, so a change made through the view is read back from the
 * state or the stored preferences.
 */
#include "SettingsFixture.h"

#include "kit/RailPainting.h"
#include "settings/SettingsNavigationButton.h"
#include "settings/TovikSettingsLogo.h"
#include "settings/TovikSettingsPage.h"
#include "core/AppLanguage.h"

#include "rail/RailView.h"

#include <QFile>
#include <QJsonArray>
#include "kit/KitText.h"
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVariantAnimation>

#include "WaitFor.h"

namespace {

using Page = TovikSettingsPage;

// Adds nothing to the fixture; it gives these tests a suite name of their own, since TEST_F uses
// the class name as the suite name.
class SettingsViewTest : public SettingsFixture
{};

TEST(TovikSettingsPageTest, PagesParseExactlyAndTheNavigationListsAlertsBeforeSoundscapes)
{
    // Raw values match exactly: a different case or an empty string gives no page instead of
    // falling back to a default one.
    EXPECT_EQ(fromRawValue<Page>(u"tabs"), Page::tabs);
    EXPECT_EQ(fromRawValue<Page>(u"Tabs"), std::nullopt);
    EXPECT_EQ(fromRawValue<Page>(u""), std::nullopt);

    // The pages of all groups are joined into one list, so the comparison below covers the order
    // across groups as well as within them.
    QList<Page> listed;
    QStringList groups;
    for (const auto &group : TovikSettingsPages::navigationGroups()) {
        groups.append(group.title);
        listed.append(group.pages);
    }
    EXPECT_EQ(groups, (QStringList{"Personal", "Integrations", "Storage"}));
    EXPECT_EQ(listed, (QList<Page>{Page::general, Page::updates, Page::profile, Page::appearance, Page::tabs,
                                   Page::alerts, Page::soundscapes, Page::appleApps, Page::wallpapers,
                                   Page::localData}));
    // Tabs is the one page with a wider column; the loop holds the others to 560, so a newly added
    // page fails here until its width is decided.
    EXPECT_EQ(TovikSettingsPages::contentMaximumWidth(Page::tabs), 650);
    for (Page page : allCases<Page>()) {
        if (page != Page::tabs) {
            EXPECT_EQ(TovikSettingsPages::contentMaximumWidth(page), 560) << qPrintable(rawValue(page));
        }
    }
}

// Each page is reached by a click on its row, so the row's object name, the routing, the title and
// the highlight are checked together.
TEST_F(SettingsViewTest, NavigationSwitchesPageTitleAndHighlightAndEveryPageIsRouted)
{
    SettingsView &settings = open();
    EXPECT_EQ(settings.selectedPage(), Page::general);
    for (Page page : allCases<Page>()) {
        click(QStringLiteral("nav.") + rawValue(page));
        EXPECT_EQ(settings.selectedPage(), page);
        ASSERT_NE(settings.pageContent(), nullptr);
        EXPECT_EQ(settings.pageContent()->objectName(), QStringLiteral("page.") + rawValue(page));
        EXPECT_EQ(find<KitText>(QStringLiteral("settings.pageTitle"))->text(), TovikSettingsPages::title(page));
        // All buttons are checked after each click, not just the new one, so a highlight left
        // behind on the previous page is caught.
        for (Page other : allCases<Page>())
            EXPECT_EQ(settings.navigationButton(other)->isSelected(), other == page);
        EXPECT_LE(find(QStringLiteral("settings.column"))->width(), TovikSettingsPages::contentMaximumWidth(page));
    }
    // A new view opens on General whatever was shown before.
    view = std::make_unique<SettingsView>(*state, updates);
    // The new view is built on the same state, which shows that the last selected page is not
    // carried over through it.
    EXPECT_EQ(view->selectedPage(), Page::general);
}

// In the 640-point window every page's row shows, the last one included,
// in English and Arabic, without scrolling the list.
TEST_F(SettingsViewTest, EveryPagesRowShowsInTheWindow)
{
    for (const QString &language : {QStringLiteral("english"), QStringLiteral("arabic")}) {
        SettingsView &settings = open({{QStringLiteral("appLanguage"), language}});
        // Showing and laying out can post further events, so several rounds run before any
        // geometry is read.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        auto *list = find<QScrollArea>(QStringLiteral("settings.navigation"));
        ASSERT_NE(list, nullptr);
        const QRect shown = list->viewport()->rect();
        for (Page page : allCases<Page>()) {
            const QWidget *row = settings.navigationButton(page);
            // The row's corner is mapped into the viewport, whose own rectangle starts at 0,0. The
            // row must lie wholly inside it; a partly cut row fails.
            const QRect frame(row->mapTo(list->viewport(), QPoint()), row->size());
            EXPECT_TRUE(shown.contains(frame))
                << qPrintable(language) << " " << qPrintable(rawValue(page)) << " at " << frame.y() << "+"
                << frame.height() << " in " << shown.height();
        }
        // A maximum of 0 means the whole content fits. This also catches spare height below the
        // last row, which the row checks would miss.
        EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << qPrintable(language);
    }
}

TEST_F(SettingsViewTest, ColorSchemeFollowsThemeThenModeThenDesktop)
{
    struct Case
    {
        const char *theme;
        const char *mode;
        // Empty means that neither theme nor mode decides, and the desktop's choice is used.
        std::optional<TovikColorScheme> expected;
    };
    // A theme with a fixed look beats the mode: heroLight stays light under "dark". An unknown or
    // empty theme name leaves the choice to the mode. Mode names are case-sensitive, so "Dark"
    // decides nothing, just like "system".
    const Case cases[] = {
        {"heroLight", "dark", TovikColorScheme::light}, {"activeDark", "light", TovikColorScheme::dark},
        {"default", "dark", TovikColorScheme::dark},    {"flatOlive", "light", TovikColorScheme::light},
        {"default", "Dark", std::nullopt},              {"default", "system", std::nullopt},
        {"noSuchTheme", "dark", TovikColorScheme::dark}, {"", "light", TovikColorScheme::light},
    };
    SettingsView &settings = open();
    // The desktop prefers dark, so the rows without an expected scheme must resolve to dark
    // through value_or below.
    platform.appearance.setPrefersDark(true);
    for (const Case &c : cases) {
        settings.setThemeRaw(QString::fromUtf8(c.theme));
        settings.setAppearanceModeRaw(QString::fromUtf8(c.mode));
        EXPECT_EQ(settings.preferredColorScheme(), c.expected) << c.theme << " " << c.mode;
        EXPECT_EQ(settings.colorScheme(), c.expected.value_or(TovikColorScheme::dark));
        // The resolved scheme is also kept as an int property on the window, and the two must
        // agree after each change.
        EXPECT_EQ(settings.property(RailPainting::colorSchemeProperty).toInt(), int(settings.colorScheme()));
    }
}

// A new theme blends in over the whole window: the first frame after the
// choice still shows the old look, which then fades into the new one.
TEST_F(SettingsViewTest, ANewThemeCrossFadesFromTheOldLook)
{
    SettingsView &settings = open({{"tovikAppearanceMode", "light"}});
    settings.setSelectedPage(Page::appearance, false);
    // Finds the running fade: a direct child of the window that lets mouse events through, with
    // the animation beneath it. Null means that no such overlay exists, which is how the test
    // recognises the end of the fade.
    const auto fading = [&]() -> QVariantAnimation * {
        for (QWidget *child : settings.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->testAttribute(Qt::WA_TransparentForMouseEvents))
                return child->findChild<QVariantAnimation *>();
        return nullptr;
    };
    // Taken before the theme changes, as the exact picture the first frame of the fade has to
    // repeat.
    const QImage before = settings.grab().toImage();
    // A spot of bare window, below the page.
    const QPoint bare(settings.width() - 20, settings.height() - 20);

    settings.setThemeRaw(QStringLiteral("activeDark"));
    EXPECT_EQ(settings.colorScheme(), TovikColorScheme::dark);
    QVariantAnimation *fade = fading();
    ASSERT_NE(fade, nullptr);
    // The scheme is already dark here while the picture is still identical to the old one, so the
    // switch itself causes no visible jump.
    EXPECT_TRUE(settings.grab().toImage() == before);

    // Moves the animation to its middle by hand, so the halfway picture does not depend on how
    // fast the test runs.
    fade->setCurrentTime(fade->duration() / 2);
    const QColor halfway = settings.grab().toImage().pixelColor(bare);
    // The final picture is taken after the overlay has gone; earlier, the old look would still be
    // mixed into it.
    ASSERT_TRUE(waitFor([&] { return fading() == nullptr; }, 5000));
    const QImage after = settings.grab().toImage();
    const QColor from = before.pixelColor(bare);
    const QColor to = after.pixelColor(bare);
    EXPECT_GT(from.lightnessF(), 0.8);
    EXPECT_LT(to.lightnessF(), 0.2);
    // The halfway colour must be clearly apart from both ends. With 0.9 before and 0.1 after, it
    // has to lie between 0.3 and 0.7.
    EXPECT_LT(halfway.lightnessF(), from.lightnessF() - 0.2);
    EXPECT_GT(halfway.lightnessF(), to.lightnessF() + 0.2);

    // Choosing the theme already shown changes nothing, so nothing fades.
    settings.setThemeRaw(QStringLiteral("activeDark"));
    EXPECT_EQ(fading(), nullptr);
}

TEST_F(SettingsViewTest, ChoosingALanguageSavesItForTheNextStartEvenWhenUnchanged)
{
    SettingsView &settings = open({{"appLanguage", "en"}});
    // The stored "en" is not one of the known raw values, so it reads as the system language.
    EXPECT_EQ(settings.appLanguage(), AppLanguage::system);
    EXPECT_FALSE(settings.languageRestartRequired());

    settings.setAppLanguage(AppLanguage::system);
    // Choosing the value already shown still counts as a choice: it asks for a restart and
    // replaces the stored "en" with "system".
    EXPECT_TRUE(settings.languageRestartRequired());
    EXPECT_EQ(platform.preferences.value("appLanguage"), QJsonValue("system"));
    // The system choice leaves no preferred language list behind, while Arabic below stores one.
    EXPECT_FALSE(platform.preferences.contains(AppLanguages::preferredLanguagesKey));

    settings.setAppLanguage(AppLanguage::arabic);
    EXPECT_EQ(platform.preferences.value("appLanguage"), QJsonValue("arabic"));
    EXPECT_EQ(platform.preferences.stringList(AppLanguages::preferredLanguagesKey), QStringList{"ar"});
    // The window's own texts follow at once.
    EXPECT_EQ(settings.navigationButton(Page::general)->findChild<KitText *>()->text(),
              TovikSettingsPages::title(Page::general));
    // Without this, the comparison above would also pass if both texts had stayed English.
    EXPECT_NE(TovikSettingsPages::title(Page::general), QStringLiteral("General"));
}

TEST_F(SettingsViewTest, RefusedHideOfTheLastVisibleModuleLeavesItVisible)
{
    QJsonArray hidden;
    for (RailModule module : allCases<RailModule>()) {
        if (module != RailModule::focus)
            hidden.append(rawValue(module));
    }
    SettingsView &settings = open({{"hiddenRailModules", hidden}});
    // Confirms the starting point: focus is the last visible module, which is the case where
    // hiding has to be refused.
    ASSERT_EQ(state->visibleRailModules(), QList<RailModule>{RailModule::focus});
    settings.setModuleVisible(RailModule::focus, false);
    EXPECT_TRUE(settings.isModuleVisible(RailModule::focus));
    EXPECT_EQ(state->visibleRailModules(), QList<RailModule>{RailModule::focus});
}

TEST_F(SettingsViewTest, RefreshAllSkipsHiddenModulesAndAsksVisibleOnes)
{
    QJsonArray hidden;
    for (RailModule module : allCases<RailModule>()) {
        if (module != RailModule::focus)
            hidden.append(rawValue(module));
    }
    SettingsView &settings = open({{"hiddenRailModules", hidden}});
    // The fake counts calendar queries, so an unchanged count shows that the hidden module was not
    // asked.
    const int before = platform.eventStore.eventQueries;
    settings.refreshAllModuleData();
    QApplication::processEvents();
    EXPECT_EQ(platform.eventStore.eventQueries, before) << "the calendar is hidden: no work";

    state->setRailModule(RailModule::calendar, true);
    // Counted again after the module is shown, because showing it may already query; the increase
    // below then belongs to the refresh alone.
    const int shown = platform.eventStore.eventQueries;
    settings.refreshAllModuleData();
    EXPECT_GT(platform.eventStore.eventQueries, shown);
}

TEST(TovikSettingsLogoTest, IconComesFromTheFirstResourceThatDecodes)
{
    QTemporaryDir folder;
    const QString corrupt = folder.filePath("AmvoLogo.png");
    QFile file(corrupt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts like a PNG but holds no picture, so the file exists and opens and fails only when
    // decoded.
    file.write("\x89PNG\r\n\x1a\nnot really a picture");
    file.close();

    EXPECT_EQ(TovikSettingsLogo::loadAppIcon({folder.filePath("missing.png")}), std::nullopt);
    EXPECT_EQ(TovikSettingsLogo::loadAppIcon({corrupt}), std::nullopt);
    // The missing and the corrupt file are both passed over, and the third candidate supplies the
    // icon.
    const auto icon = TovikSettingsLogo::loadAppIcon({folder.filePath("missing.png"), corrupt, ":/AmvoIcon.svg"});
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->isNull());
    // The application's own artwork is in the resources.
    ASSERT_TRUE(TovikSettingsLogo::appIcon());

    // Without any icon the tile draws the monogram on the glass.
    TovikSettingsLogo logo;
    logo.setIcon(std::nullopt);
    logo.resize(logo.sizeHint());
    const QImage drawn = logo.grab().toImage();
    const QMargins room = TovikSettingsLogo::overhang();
    // The tile starts inside the widget by the overhang on the left and top, so the count below
    // leaves that margin out.
    const QRect tile(room.left(), room.top(), 62, 62);
    int white = 0;
    for (int y = tile.top(); y < tile.bottom(); ++y) {
        for (int x = tile.left(); x < tile.right(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // Adds 1 for a nearly white, nearly opaque pixel and 0 otherwise.
            white += pixel.red() > 240 && pixel.green() > 240 && pixel.blue() > 240 && pixel.alpha() > 240;
        }
    }
    // A count above 40 asks for a drawn shape rather than a few bright spots.
    EXPECT_GT(white, 40) << "the white letter";
}

} // namespace
