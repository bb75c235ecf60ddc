/*
 * Works the controls of the General, Alerts, Appearance and Tabs pages and compares the app state,
 * the stored preferences and what the widgets then show. Tests on the view seed preferences
 * through open(), go to a page and act; since open() empties the list of writes, what is recorded
 * afterwards comes from later steps. Rules that need no widgets, such as the summary line, hex
 * colors and the symbol for an hour, are checked by calling static functions with chosen input.
 */
#include "PlainText.h"
#include "SettingsFixture.h"

#include "core/AppRequests.h"
#include "core/TodayVisuals.h"
#include "settings/SettingsNavigationButton.h"
#include "kit/KitSegmentedControl.h"
#include "settings/SettingLine.h"
#include "settings/SettingsAlertsPage.h"
#include "settings/SettingsAppearanceSection.h"
#include "settings/SettingsFeaturesSection.h"
#include "settings/SettingsGeneralPage.h"
#include "kit/KitText.h"
#include "kit/KitSwitch.h"
#include "kit/RailPainting.h"
#include "settings/SettingsThemeCard.h"
#include "settings/SettingsToggleRow.h"
#include "theme/TovikStyle.h"

#include <QColorDialog>
#include <QComboBox>
#include <QJsonArray>
#include <QSignalSpy>
#include <QFontMetricsF>
#include <QSlider>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace {

using Page = TovikSettingsPage;

class SettingsPagesTest : public SettingsFixture
{
protected:
    // Segments are found by their stored value and not by their caption, so the wording can change
    // freely.
    void choose(const QString &segmentedName, const QString &value)
    {
        find<KitSegmentedControl>(segmentedName)->segment(value)->click();
    }
    void pick(const QString &comboName, const QString &value)
    {
        // Changing the index from code does not emit activated(), which Qt keeps for choices made
        // by the user, so it is emitted by hand. findData() gives -1 for a missing value, and the
        // assertion then leaves this helper before anything is changed.
        auto *combo = find<QComboBox>(comboName);
        const int index = combo->findData(value);
        ASSERT_GE(index, 0) << qPrintable(value);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
};

// MARK: General

TEST(SettingsGeneralSummaryTest, SummaryTable)
{
    using D = RailDisplayMode;
    using E = RailEdge;
    using P = RailVerticalPosition;
    struct Case
    {
        int modules;
        D display;
        E edge;
        P position;
        RailSize size;
        double hold;
        const char *expected;
    };
    // One tab is written in the singular, and the top edge leaves the position out. A hold of 0.5
    // shows as 0s, so a half is not rounded up, and 12 is printed as it is. NaN and infinity have
    // no whole number and show a dash.
    const Case cases[] = {
        {7, D::primary, E::right, P::center, RailSize::standard, 4, "7 visible tabs • Primary • Right Middle • 100% • 4s menu hold"},
        {7, D::primary, E::top, P::center, RailSize::standard, 4, "7 visible tabs • Primary • Top • 100% • 4s menu hold"},
        {7, D::primary, E::left, P::top, RailSize::standard, 4, "7 visible tabs • Primary • Left Upper • 100% • 4s menu hold"},
        {1, D::allDisplays, E::left, P::bottom, RailSize::large, 10, "1 visible tab • All Displays • Left Lower • 125% • 10s menu hold"},
        {3, D::activeDisplay, E::right, P::top, RailSize::standard, 0.5, "3 visible tabs • Current • Right Upper • 100% • 0s menu hold"},
        {3, D::secondary, E::right, P::top, RailSize::standard, 12, "3 visible tabs • Secondary • Right Upper • 100% • 12s menu hold"},
        {3, D::primary, E::top, P::top, RailSize::standard, std::numeric_limits<double>::quiet_NaN(), "3 visible tabs • Primary • Top • 100% • –s menu hold"},
        {3, D::primary, E::top, P::top, RailSize::standard, std::numeric_limits<double>::infinity(), "3 visible tabs • Primary • Top • 100% • –s menu hold"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(::plain(SettingsGeneralPage::railSummary(c.modules, c.display, c.edge, c.position, c.size, c.hold)),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(SettingsPagesTest, GeneralControlsWriteThroughAppStateAndMirrorIt)
{
    open({{"statusMenuOpenHoldDuration", 0.5}});
    EXPECT_TRUE(platform.preferences.writes.isEmpty()) << "opening writes nothing back";
    // The stored 0.5 shows as 0, the same as in the summary line.
    EXPECT_EQ(::plain(find<KitText>("general.holdText")->text()), QStringLiteral("0 sec"));

    struct Case
    {
        const char *control;
        const char *value;
        const char *key;
    };
    const Case cases[] = {
        {"general.edge", "left", "railEdge"},
        {"general.position", "bottom", "railVerticalPosition"},
        {"general.size", "large", "railSize"},
    };
    for (const Case &c : cases) {
        // The counter starts again for each control, so the check below means one layout per
        // choice: none would leave the rail outdated, two would be wasted work.
        chromeLayouts = 0;
        choose(c.control, c.value);
        EXPECT_EQ(platform.preferences.value(c.key), QJsonValue(c.value)) << c.key;
        EXPECT_EQ(chromeLayouts, 1) << c.key;
    }
    EXPECT_EQ(state->railEdge(), RailEdge::left);
    EXPECT_EQ(state->railVerticalPosition(), RailVerticalPosition::bottom);
    EXPECT_EQ(state->railSize(), RailSize::large);
    // Large stands for 125%, and choosing it changes the shared scale factor, which the fixture
    // puts back after the test.
    EXPECT_DOUBLE_EQ(RailLayout::scaleFactor(), 1.25);

    int displayChanges = 0;
    // The hook is set just before the choice, so the count covers the display menu alone.
    state->onDisplayModeChange = [&] { ++displayChanges; };
    pick("general.display", "allDisplays");
    EXPECT_EQ(state->railDisplayMode(), RailDisplayMode::allDisplays);
    EXPECT_EQ(displayChanges, 1);

    // The slider moves in whole steps, while the preference is stored as a floating-point number
    // of seconds.
    find<QSlider>("general.hold")->setValue(7);
    EXPECT_EQ(platform.preferences.value("statusMenuOpenHoldDuration"), QJsonValue(7.0));
    // The value shows whole, at either end of the range, in the window's
    // own face (a monospaced one stood apart and widened its space).
    for (const int seconds : {1, 10}) {
        find<QSlider>("general.hold")->setValue(seconds);
        KitText *value = find<KitText>("general.holdText");
        EXPECT_GE(value->width(), QFontMetricsF(value->textFont()).horizontalAdvance(::plain(value->text())))
            << seconds;
        EXPECT_EQ(value->textFont().family(), RailPainting::font(12, QFont::Bold).family()) << seconds;
    }
    // The loop ended at 10. The summary checked below expects 7.
    find<QSlider>("general.hold")->setValue(7);

    find<SettingsToggleRow>("general.minimizeButton")->switchButton()->click();
    EXPECT_EQ(platform.preferences.value("showMinimizeAllAppsButton"), QJsonValue(false));
    find<SettingsToggleRow>("general.clipboardAnimation")->switchButton()->click();
    EXPECT_FALSE(state->clipboardAnimationEnabled());

    // One line gathers the choices made so far in this test: all displays, left, bottom, large and
    // 7 seconds. A change to a step above has to be matched here.
    EXPECT_EQ(::plain(find<SettingLine>("general.summary")->detailLabel()->text()),
              QStringLiteral("11 visible tabs • All Displays • Left Lower • 125% • 7s menu hold"));

    // The top edge drops the position row and its word.
    EXPECT_TRUE(find(QStringLiteral("general.position"))->isVisibleTo(view.get()));
    choose("general.edge", "top");
    EXPECT_FALSE(find(QStringLiteral("general.position"))->isVisibleTo(view.get()));
    EXPECT_EQ(::plain(find<SettingLine>("general.summary")->detailLabel()->text()),
              QStringLiteral("11 visible tabs • All Displays • Top • 125% • 7s menu hold"));
}

TEST_F(SettingsPagesTest, GeneralLanguageHintQuickActions)
{
    open();
    EXPECT_FALSE(find(QStringLiteral("general.restartHint"))->isVisibleTo(view.get()));
    // The hint stays hidden until a language is picked; choosing "system" is enough to ask for a
    // restart.
    pick("general.language", "system");
    EXPECT_TRUE(view->languageRestartRequired());
    EXPECT_TRUE(find(QStringLiteral("general.restartHint"))->isVisibleTo(view.get()));

    // The button sends its request through an object shared by the whole app. The spy has to
    // listen before the click, as a signal sent earlier is not recorded.
    QSignalSpy highlights(&AppRequests::instance(), &AppRequests::showTovikOnboarding);
    click("general.highlights");
    EXPECT_EQ(highlights.count(), 1);

    click("general.manageTabs");
    EXPECT_EQ(view->selectedPage(), Page::tabs);
    EXPECT_TRUE(view->navigationButton(Page::tabs)->isSelected());
}

// MARK: Alerts

TEST_F(SettingsPagesTest, AlertSoundsFollowTheCalendarUntilChosenAndWriteOnlyTheirOwnKey)
{
    // Two different cases are set up: a known sound for the calendar, which others without a key
    // fall back to, and an id for focus that matches no sound.
    open({{"calendarAlertSound", "ocean"}, {"focusAlertSound", "nonsense"}});
    // start() has not run, so the prayer and reminder keys are absent.
    platform.preferences.remove("prayerAlertSound");
    platform.preferences.remove("reminderAlertSound");
    // The page is opened once the keys are gone, so its menus have to work out what to show for a
    // missing key.
    click("nav.alerts");
    // The cast is unchecked and relies on the click above having made Alerts the current page.
    auto *page = static_cast<SettingsAlertsPage *>(view->pageContent());
    platform.preferences.writes.clear();

    EXPECT_EQ(page->soundMenu(AlertCategory::prayer)->currentData().toString(), QStringLiteral("ocean"));
    EXPECT_EQ(page->soundMenu(AlertCategory::reminder)->currentData().toString(), QStringLiteral("ocean"));
    // Unlike a missing key, an unknown id does not borrow the calendar's sound.
    EXPECT_EQ(page->soundMenu(AlertCategory::focus)->currentIndex(), -1) << "an unknown id selects nothing";
    QStringList focusLabels;
    for (int index = 0; index < page->soundMenu(AlertCategory::focus)->count(); ++index)
        focusLabels.append(page->soundMenu(AlertCategory::focus)->itemText(index));
    EXPECT_EQ(focusLabels, (QStringList{"Bell", "Chime", "Soft", "Digital", "None"}));

    pick("alerts.sound.prayer", "birds");
    // Exactly one key is written. If the reminder's borrowed "ocean" were stored as well, that
    // category would stop following the calendar.
    EXPECT_EQ(platform.preferences.writes, QStringList{"prayerAlertSound"});
    EXPECT_EQ(platform.preferences.value("prayerAlertSound"), QJsonValue("birds"));
    EXPECT_FALSE(platform.preferences.contains("reminderAlertSound"));

    // Preview plays the resolved sound: unknown ids play the bell.
    platform.alertSoundPlayer.played.clear();
    click("alerts.preview.reminder");
    click("alerts.preview.reminder");
    click("alerts.preview.focus");
    // The size is checked before indexing, and it shows that a repeated press plays again. The
    // reminder still borrows "ocean", while the unknown focus id ends at the bell, whose file path
    // contains "calendar".
    ASSERT_EQ(platform.alertSoundPlayer.played.size(), 3);
    EXPECT_TRUE(platform.alertSoundPlayer.played[0].path.contains("ocean"));
    EXPECT_TRUE(platform.alertSoundPlayer.played[2].path.contains("calendar"));

    // None disables the preview; another sound brings it back.
    pick("alerts.sound.calendar", "off");
    EXPECT_FALSE(page->previewButton(AlertCategory::calendar)->isEnabled());
    pick("alerts.sound.calendar", "birds");
    EXPECT_TRUE(page->previewButton(AlertCategory::calendar)->isEnabled());
}

TEST_F(SettingsPagesTest, AlertSwitchGoesThroughTheFlagAndDisablesTheSoundRow)
{
    // A sound is stored beforehand, so that switching the alert off and on again can show that the
    // choice is kept.
    open({{"reminderAlertSound", "birds"}});
    click("nav.alerts");
    auto *page = static_cast<SettingsAlertsPage *>(view->pageContent());
    page->enabledSwitch(AlertCategory::reminder)->switchButton()->click();
    EXPECT_FALSE(state->reminderAlertsEnabled());
    EXPECT_EQ(platform.preferences.value("reminderAlertsEnabled"), QJsonValue(false));
    EXPECT_FALSE(page->soundMenu(AlertCategory::reminder)->isEnabled());
    EXPECT_FALSE(page->previewButton(AlertCategory::reminder)->isEnabled());
    // Switching off greys out the row but leaves the stored sound alone, which is why the menu
    // returns to "birds" below.
    EXPECT_EQ(platform.preferences.value("reminderAlertSound"), QJsonValue("birds"));
    page->enabledSwitch(AlertCategory::reminder)->switchButton()->click();
    EXPECT_TRUE(page->soundMenu(AlertCategory::reminder)->isEnabled());
    EXPECT_EQ(page->soundMenu(AlertCategory::reminder)->currentData().toString(), QStringLiteral("birds"));
}

// MARK: Appearance

TEST(SettingsHexTest, HexRoundTrip)
{
    EXPECT_EQ(TovikStyle::colorFromHex("#0D6CE8"), QColor(0x0D, 0x6C, 0xE8));
    EXPECT_EQ(TovikStyle::colorFromHex(" 0d6ce8 \n"), QColor(0x0D, 0x6C, 0xE8));
    // Five digits are one too few. The other bad strings are compared with this result, so they
    // must all give the same color, whichever that is. "0x12AB" has six characters, but x is not a
    // hex digit.
    const QColor fallback = TovikStyle::colorFromHex("0D6CE");
    for (const char *bad : {"0x12AB", "", "#12345G", "##0D6CE8", "#0D6CE8FF"})
        EXPECT_EQ(TovikStyle::colorFromHex(bad), fallback) << bad;
    EXPECT_EQ(TovikStyle::hexString(QColor(0x0D, 0x6C, 0xE8)), QStringLiteral("#0D6CE8"));
    // Half of 255 is 127.5, which must round up to 128, hex 80; cutting it off would give 7F.
    EXPECT_EQ(TovikStyle::hexString(QColor::fromRgbF(0.5f, 0, 1)), QStringLiteral("#8000FF"));
    // An invalid color has no text at all, which keeps it apart from black.
    EXPECT_EQ(TovikStyle::hexString(QColor()), std::nullopt);
}

TEST_F(SettingsPagesTest, AppearanceWritesModeThemeHandleAndHeroColor)
{
    // Neither value is known: the theme does not exist, and the mode differs from a real one by
    // its capital letter. Nothing may look selected then, neither a segment nor a theme card.
    open({{"tovikTheme", "noSuchTheme"}, {"tovikAppearanceMode", "Dark"}});
    click("nav.appearance");
    auto *section = view->findChild<SettingsAppearanceSection *>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(find<KitSegmentedControl>("appearance.mode")->currentValue(), QString());
    for (TovikTheme theme : allCases<TovikTheme>())
        EXPECT_FALSE(find<SettingsThemeCard>(QStringLiteral("theme.") + rawValue(theme))->isSelected());
    EXPECT_FALSE(find(QStringLiteral("appearance.heroColor"))->isVisibleTo(view.get()));

    choose("appearance.mode", "light");
    EXPECT_EQ(platform.preferences.value("tovikAppearanceMode"), QJsonValue("light"));
    click("theme.heroLight");
    EXPECT_EQ(platform.preferences.value("tovikTheme"), QJsonValue("heroLight"));
    EXPECT_TRUE(find<SettingsThemeCard>("theme.heroLight")->isSelected());
    EXPECT_TRUE(find(QStringLiteral("appearance.heroColor"))->isVisibleTo(view.get()));

    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, in hex 33, 66 and 99.
    section->setHeroColor(QColor::fromRgbF(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(platform.preferences.value("tovikHeroColorHex"), QJsonValue("#336699"));
    // An invalid color is ignored and the last good one stays stored.
    section->setHeroColor(QColor());
    EXPECT_EQ(platform.preferences.value("tovikHeroColorHex"), QJsonValue("#336699"));
    // The color is saved as soon as it changes in the dialog, without waiting for the dialog to be
    // accepted.
    section->colorDialog()->setCurrentColor(QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(platform.preferences.value("tovikHeroColorHex"), QJsonValue("#112233"));

    // With black as the hero color the third swatch still has a red of about 0.58, so it is a
    // lightened shade and not the color itself. The tolerance allows for rounding in the channels.
    const QList<QColor> swatches = SettingsThemeCard::swatches(TovikTheme::heroLight, QColor(0, 0, 0));
    ASSERT_EQ(swatches.size(), 4);
    EXPECT_NEAR(swatches[2].redF(), 0.58, 0.01);

    chromeLayouts = 0;
    find<QAbstractButton>("appearance.edgeHandle")->click();
    EXPECT_FALSE(state->showEdgeHandle());
    EXPECT_EQ(platform.preferences.value("showEdgeHandle"), QJsonValue(false));
    EXPECT_EQ(chromeLayouts, 1);

    // Another theme has no use for the hero color, so its row goes away again.
    click("theme.flatOlive");
    EXPECT_FALSE(find(QStringLiteral("appearance.heroColor"))->isVisibleTo(view.get()));
}

// MARK: Tabs

TEST_F(SettingsPagesTest, TabsNeverSwitchOffTheLastVisibleModule)
{
    // Hides every module but one, which leaves the page with a last visible tab to protect.
    QJsonArray hidden;
    for (RailModule module : allCases<RailModule>()) {
        if (module != RailModule::notes)
            hidden.append(rawValue(module));
    }
    open({{"hiddenRailModules", hidden}});
    click("nav.tabs");
    auto *section = view->findChild<SettingsFeaturesSection *>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(::plain(find<KitText>("tabs.count")->text()), QStringLiteral("1 visible"));
    // The last visible module is shown as on but locked. The hidden ones stay free, since
    // switching one on is the way out.
    EXPECT_FALSE(section->moduleSwitch(RailModule::notes)->isEnabled());
    EXPECT_TRUE(section->moduleSwitch(RailModule::notes)->isChecked());
    EXPECT_TRUE(section->moduleSwitch(RailModule::focus)->isEnabled());

    section->moduleSwitch(RailModule::focus)->click();
    EXPECT_EQ(state->visibleRailModules(), (QList<RailModule>{RailModule::notes, RailModule::focus}));
    EXPECT_EQ(::plain(find<KitText>("tabs.count")->text()), QStringLiteral("2 visible"));
    // With two modules visible neither is the last, so the lock on the first is lifted. Once that
    // one is switched off, the lock moves to the other.
    EXPECT_TRUE(section->moduleSwitch(RailModule::notes)->isEnabled());
    section->moduleSwitch(RailModule::notes)->click();
    EXPECT_EQ(state->visibleRailModules(), QList<RailModule>{RailModule::focus});
    EXPECT_FALSE(section->moduleSwitch(RailModule::focus)->isEnabled());
}

TEST_F(SettingsPagesTest, TabsWithEverythingHiddenShowCalendarAloneAndEveryRowEnabled)
{
    QJsonArray hidden;
    for (RailModule module : allCases<RailModule>())
        hidden.append(rawValue(module));
    // The count and the switches part here. One tab is still shown although all are stored as
    // hidden, but no switch is on, so there is none to lock and each can be used to bring a tab
    // back.
    open({{"hiddenRailModules", hidden}});
    click("nav.tabs");
    auto *section = view->findChild<SettingsFeaturesSection *>();
    EXPECT_EQ(::plain(find<KitText>("tabs.count")->text()), QStringLiteral("1 visible"));
    for (RailModule module : allCases<RailModule>()) {
        EXPECT_TRUE(section->moduleSwitch(module)->isEnabled()) << qPrintable(rawValue(module));
        EXPECT_FALSE(section->moduleSwitch(module)->isChecked()) << qPrintable(rawValue(module));
    }
    // Sorted together, the two columns must equal the full list of modules, so one that is missing
    // or listed twice fails here. A new module has to be given a place in one of the columns.
    QList<RailModule> columns = SettingsFeaturesSection::leftColumn() + SettingsFeaturesSection::rightColumn();
    std::sort(columns.begin(), columns.end());
    const auto modules = allCases<RailModule>();
    EXPECT_EQ(columns, QList<RailModule>(modules.begin(), modules.end()));
}

TEST(TodayVisualsTest, SymbolFollowsTheHour)
{
    // Both edges of the day are tested from either side: 5 is still night and 6 is day, 17 is
    // still day and 18 is night.
    EXPECT_EQ(TodayVisuals::symbol(0), "moon.stars");
    EXPECT_EQ(TodayVisuals::symbol(5), "moon.stars");
    EXPECT_EQ(TodayVisuals::symbol(6), "sun.max");
    EXPECT_EQ(TodayVisuals::symbol(17), "sun.max");
    EXPECT_EQ(TodayVisuals::symbol(18), "moon.stars");
}

} // namespace
