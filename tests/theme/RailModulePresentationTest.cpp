#include "theme/RailModulePresentation.h"

#include "MemoryPreferences.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"

#include <gtest/gtest.h>

namespace {

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

TEST(RailModulePresentationTest, TintFollowsTheTheme)
{
    const QColor hero = rgb(0.2, 0.3, 0.4);
    const struct
    {
        RailModule module;
        TovikTheme theme;
        QColor tint;
    } cases[] = {
        {RailModule::calendar, TovikTheme::default_, rgb(0.38, 0.65, 1.0)},
        {RailModule::calendar, TovikTheme::activeDark, rgb(1.0, 0.315, 0.095)},
        {RailModule::today, TovikTheme::flatOlive, rgb(0.56, 0.665, 0.315)},
        {RailModule::fileTray, TovikTheme::default_, rgb(0.64, 0.72, 1.0)},
        {RailModule::fileTray, TovikTheme::activeDark, rgb(0.32, 0.86, 0.36)},
        {RailModule::nowPlaying, TovikTheme::default_, rgb(1.0, 0.82, 0.12)},
        {RailModule::links, TovikTheme::flatOlive, rgb(0.93, 0.56, 0.745)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RailModulePresentation::tint(c.module, c.theme, hero), c.tint) << rawValue(c.module).toStdString();
    for (RailModule module : allCases<RailModule>())
        EXPECT_EQ(RailModulePresentation::tint(module, TovikTheme::heroLight, hero), hero);
}

TEST(RailModulePresentationTest, TintReadsTheStoredThemeAndHeroColour)
{
    MemoryPreferences preferences;
    Preferences::setStandard(&preferences);
    preferences.setValue(QStringLiteral("tovikTheme"), QStringLiteral("activeDark"));
    EXPECT_EQ(RailModulePresentation::tint(RailModule::calendar), rgb(1.0, 0.315, 0.095));
    preferences.setValue(QStringLiteral("tovikTheme"), QStringLiteral("heroLight"));
    preferences.setValue(QStringLiteral("tovikHeroColorHex"), QStringLiteral("#336699"));
    EXPECT_EQ(RailModulePresentation::tint(RailModule::notes), QColor(0x33, 0x66, 0x99));
    Preferences::setStandard(nullptr);
}

TEST(RailModulePresentationTest, TextsAndSymbols)
{
    EXPECT_EQ(RailModulePresentation::title(RailModule::keepAwake), QStringLiteral("Awake"));
    EXPECT_EQ(RailModulePresentation::subtitle(RailModule::keepAwake), QStringLiteral("Keep long runs alive."));
    EXPECT_EQ(RailModulePresentation::title(RailModule::nowPlaying), QStringLiteral("Soundscapes"));
    EXPECT_EQ(RailModulePresentation::title(RailModule::links), QStringLiteral("Favorites Links"));
    EXPECT_EQ(RailModulePresentation::title(RailModule::fileTray), QStringLiteral("Tray"));
    // Every module's symbol is drawn from the symbol table.
    for (RailModule module : allCases<RailModule>()) {
        EXPECT_FALSE(SymbolImage::resourcePath(RailModulePresentation::symbol(module)).isEmpty())
            << rawValue(module).toStdString();
    }
}

TEST(RailModulePresentationTest, ArabicTitlesComeFromTheStringTable)
{
    MemoryPreferences preferences;
    preferences.setValue(QStringLiteral("appLanguage"), QStringLiteral("arabic"));
    Preferences::setStandard(&preferences);
    for (RailModule module : allCases<RailModule>()) {
        EXPECT_NE(RailModulePresentation::title(module), RailModulePresentation::title(module).toLatin1())
            << rawValue(module).toStdString();
        EXPECT_NE(RailModulePresentation::subtitle(module), RailModulePresentation::subtitle(module).toLatin1());
    }
    Preferences::setStandard(nullptr);
}

} // namespace
