#include "theme/TovikColorScheme.h"
#include "theme/TovikStyle.h"

#include "FakeAppearance.h"
#include "MemoryPreferences.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Palette = TovikStyle::PaletteColor;

class TovikStyleTest : public testing::Test
{
protected:
    void SetUp() override { Preferences::setStandard(&preferences); }
    void TearDown() override { Preferences::setStandard(nullptr); }

    void setTheme(const QString &raw) { preferences.setValue(QStringLiteral("tovikTheme"), raw); }

    MemoryPreferences preferences;
};

void expectColor(const QColor &actual, double r, double g, double b, double a)
{
    EXPECT_NEAR(actual.redF(), r, 0.002);
    EXPECT_NEAR(actual.greenF(), g, 0.002);
    EXPECT_NEAR(actual.blueF(), b, 0.002);
    EXPECT_NEAR(actual.alphaF(), a, 0.002);
}

TEST_F(TovikStyleTest, PaletteFollowsThemeAndAppearance)
{
    const struct
    {
        TovikTheme theme;
        Palette color;
        TovikColorScheme scheme;
        double r, g, b, a;
    } cases[] = {
        {TovikTheme::default_, Palette::appChrome, TovikColorScheme::light, 0.965, 0.96, 0.945, 0.42},
        {TovikTheme::default_, Palette::glassBase, TovikColorScheme::dark, 0.115, 0.108, 0.096, 0.72},
        {TovikTheme::default_, Palette::innerShade, TovikColorScheme::dark, 0, 0, 0, 0.22},
        {TovikTheme::flatOlive, Palette::surface, TovikColorScheme::light, 0.9, 0.872, 0.798, 0.7},
        {TovikTheme::flatOlive, Palette::hairline, TovikColorScheme::dark, 0.94, 0.85, 0.62, 0.2},
        {TovikTheme::activeDark, Palette::text, TovikColorScheme::light, 0.98, 0.98, 0.97, 1},
        {TovikTheme::activeDark, Palette::line, TovikColorScheme::dark, 1, 1, 1, 0.185},
        {TovikTheme::heroLight, Palette::iconSecondary, TovikColorScheme::dark, 0.26, 0.28, 0.315, 0.62},
        {TovikTheme::heroLight, Palette::mutedText, TovikColorScheme::light, 0.585, 0.598, 0.63, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(rawValue(c.theme) + u' ' + QString::number(int(c.color))).toStdString());
        expectColor(TovikStyle::color(c.color, c.theme).resolved(c.scheme), c.r, c.g, c.b, c.a);
    }
}

TEST_F(TovikStyleTest, ActiveDarkAndHeroLightLookTheSameInBothAppearances)
{
    for (TovikTheme theme : {TovikTheme::activeDark, TovikTheme::heroLight}) {
        for (int index = 0; index <= int(Palette::innerShade); ++index) {
            const TovikAdaptiveColor color = TovikStyle::color(Palette(index), theme);
            EXPECT_EQ(color.light, color.dark) << rawValue(theme).toStdString() << " " << index;
        }
    }
}

TEST_F(TovikStyleTest, StoredThemeIsReadOnEveryCallAndUnknownNamesAreDefault)
{
    setTheme(QStringLiteral("flatOlive"));
    expectColor(TovikStyle::glassBase().light, 0.99, 0.974, 0.925, 0.98);
    setTheme(QStringLiteral("FlatOlive"));
    EXPECT_EQ(TovikThemes::current(), TovikTheme::default_);
    EXPECT_EQ(TovikStyle::glassBase(), TovikStyle::color(Palette::glassBase, TovikTheme::default_));
    setTheme(QStringLiteral("default"));
    EXPECT_EQ(TovikThemes::current(), TovikTheme::default_);
}

TEST_F(TovikStyleTest, ThemeAndModeDecideTheColorScheme)
{
    const struct
    {
        const char *theme;
        const char *mode;
        bool systemDark;
        TovikColorScheme expected;
    } cases[] = {
        {"activeDark", "light", false, TovikColorScheme::dark},
        {"heroLight", "dark", true, TovikColorScheme::light},
        {"default", "dark", false, TovikColorScheme::dark},
        {"flatOlive", "light", true, TovikColorScheme::light},
        {"default", "system", true, TovikColorScheme::dark},
        {"default", "system", false, TovikColorScheme::light},
        {"default", "sepia", true, TovikColorScheme::dark},
        {"neon", "sepia", false, TovikColorScheme::light},
    };
    FakeAppearance desktop;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.theme) + "/" + c.mode);
        setTheme(QString::fromLatin1(c.theme));
        preferences.setValue(QStringLiteral("tovikAppearanceMode"), QString::fromLatin1(c.mode));
        desktop.setPrefersDark(c.systemDark);
        EXPECT_EQ(TovikColorSchemes::effective(&desktop), c.expected);
    }
    EXPECT_EQ(TovikColorSchemes::system(nullptr), TovikColorScheme::light);
}

TEST_F(TovikStyleTest, HeroColorTextParsesOrFallsBack)
{
    const QColor fallback = QColor::fromRgbF(0.052f, 0.424f, 0.91f);
    const struct
    {
        QString text;
        QColor expected;
    } cases[] = {
        {QStringLiteral("#0D6CE8"), QColor(0x0D, 0x6C, 0xE8)},
        {QStringLiteral("  #0d6ce8 \n"), QColor(0x0D, 0x6C, 0xE8)},
        {QStringLiteral("0D6CE8"), QColor(0x0D, 0x6C, 0xE8)},
        {QStringLiteral("##0D6CE8"), fallback},
        {QStringLiteral("#0D6CE"), fallback},
        {QStringLiteral("#0x6CE8"), fallback},
        {QStringLiteral("#GGGGGG"), fallback},
        {QStringLiteral("+00FF0"), QColor(0x00, 0x0F, 0xF0)},
        {QStringLiteral("-00001"), QColor(0xFF, 0xFF, 0xFF)},
        {QString(), fallback},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TovikStyle::colorFromHex(c.text).rgba(), c.expected.rgba());
    }

    EXPECT_EQ(TovikStyle::heroColor(), QColor(0x0D, 0x6C, 0xE8));
    preferences.setValue(TovikStyle::heroColorKey, QStringLiteral("#FFFFFF"));
    EXPECT_NEAR(TovikStyle::heroColorLuminance(), 1.0, 1e-6);
    preferences.setValue(TovikStyle::heroColorKey, QStringLiteral("#000000"));
    EXPECT_NEAR(TovikStyle::heroColorLuminance(), 0.0, 1e-6);
}

TEST_F(TovikStyleTest, HexStringRoundsAndClampsToSixDigits)
{
    const struct
    {
        QColor color;
        QString expected;
    } cases[] = {
        {QColor(Qt::white), QStringLiteral("#FFFFFF")},
        {QColor::fromRgbF(0.5f, 0.0f, 0.0f), QStringLiteral("#800000")},
        {QColor(0x0D, 0x6C, 0xE8), QStringLiteral("#0D6CE8")},
        // Out of the displayable range: clamped, never seven or more digits.
        {QColor::fromRgbF(1.5f, -0.25f, 0.5f), QStringLiteral("#FF0080")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const std::optional<QString> text = TovikStyle::hexString(c.color);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.expected);
        EXPECT_EQ(TovikStyle::colorFromHex(*text).name(QColor::HexRgb).toUpper(), c.expected);
    }
    EXPECT_FALSE(TovikStyle::hexString(QColor()).has_value());
}

TEST_F(TovikStyleTest, StatusTintsMapToColours)
{
    EXPECT_EQ(TovikStyle::statusTint(StatusTint::secondary, TovikColorScheme::dark),
              TovikStyle::secondaryText().dark);
    EXPECT_GT(TovikStyle::statusTint(StatusTint::success, TovikColorScheme::light).greenF(), 0.7);
    const QColor failure = TovikStyle::statusTint(StatusTint::failure, TovikColorScheme::light);
    EXPECT_GT(failure.redF(), 0.9);
    EXPECT_LT(failure.blueF(), 0.1);
}

TEST_F(TovikStyleTest, SpringsSettleAtTheirTargetAndOvershootOnlyWhenUnderdamped)
{
    for (const TovikAnimation *spring : {&TovikStyle::smooth(), &TovikStyle::railMotion()}) {
        ASSERT_TRUE(spring->isSpring());
        EXPECT_EQ(spring->valueForProgress(0.0), 0.0);
        EXPECT_EQ(spring->valueForProgress(1.0), 1.0);
        EXPECT_GT(spring->valueForProgress(0.5), 0.9);
        // Settled within a thousandth: a fraction of a second, not more.
        EXPECT_GT(spring->duration(), 0.3);
        EXPECT_LT(spring->duration(), 0.7);
        const QEasingCurve curve = spring->easingCurve();
        for (double progress : {0.1, 0.25, 0.5, 0.75, 0.9})
            EXPECT_NEAR(curve.valueForProgress(progress), spring->valueForProgress(progress), 0.01) << progress;
    }
    EXPECT_NEAR(TovikStyle::railMotion().response(), 0.34, 1e-9);
    EXPECT_NEAR(TovikStyle::smooth().dampingFraction(), 0.88, 1e-9);

    double peak = 0;
    for (int step = 0; step <= 100; ++step)
        peak = std::max(peak, TovikStyle::railMotion().valueForProgress(step / 100.0));
    EXPECT_GT(peak, 1.0);
    const TovikAnimation critical = TovikAnimation::spring(0.3, 1.0, 0);
    for (int step = 0; step <= 100; ++step)
        EXPECT_LE(critical.valueForProgress(step / 100.0), 1.0 + 1e-9);

    const TovikAnimation &swap = TovikStyle::contentSwap();
    EXPECT_FALSE(swap.isSpring());
    EXPECT_EQ(swap.durationMilliseconds(), 180);
    EXPECT_NEAR(swap.valueForProgress(0.5), 0.5, 1e-9);
}

} // namespace
