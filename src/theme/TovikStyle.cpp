#include "TovikStyle.h"

#include "base/Preferences.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace TovikStyle {

namespace {

struct Rgba
{
    double r, g, b, a;
    QColor toColor() const { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }
};

// One row per palette colour: default light, default dark, flatOlive light,
// flatOlive dark, activeDark (both), heroLight (both).
struct PaletteRow
{
    Rgba defaultLight, defaultDark, oliveLight, oliveDark, activeDark, heroLight;
};

constexpr std::array<PaletteRow, 12> palette{{
    // appChrome
    {{0.965, 0.96, 0.945, 0.42}, {0.135, 0.128, 0.114, 0.24}, {0.955, 0.93, 0.865, 0.96},
     {0.23, 0.212, 0.172, 0.88}, {0.035, 0.035, 0.034, 0.99}, {0.942, 0.948, 0.958, 0.98}},
    // glassBase
    {{1, 1, 1, 0.82}, {0.115, 0.108, 0.096, 0.72}, {0.99, 0.974, 0.925, 0.98},
     {0.31, 0.288, 0.224, 0.88}, {0.075, 0.076, 0.074, 0.98}, {0.995, 0.995, 0.99, 0.96}},
    // surface
    {{1, 1, 1, 0.28}, {1, 1, 1, 0.065}, {0.9, 0.872, 0.798, 0.7},
     {0.39, 0.358, 0.27, 0.46}, {1, 1, 1, 0.135}, {1, 1, 1, 0.68}},
    // surfaceRaised
    {{1, 1, 1, 0.46}, {1, 1, 1, 0.105}, {0.998, 0.985, 0.948, 0.96},
     {0.46, 0.42, 0.32, 0.54}, {1, 1, 1, 0.22}, {1, 1, 1, 0.92}},
    // line
    {{0, 0, 0, 0.115}, {1, 1, 1, 0.105}, {0.23, 0.2, 0.13, 0.145},
     {0.93, 0.86, 0.66, 0.14}, {1, 1, 1, 0.185}, {0.08, 0.09, 0.11, 0.105}},
    // text
    {{0.105, 0.102, 0.096, 1}, {0.94, 0.932, 0.915, 1}, {0.035, 0.033, 0.03, 1},
     {0.975, 0.95, 0.885, 1}, {0.98, 0.98, 0.97, 1}, {0.105, 0.112, 0.128, 1}},
    // secondaryText
    {{0.38, 0.365, 0.345, 1}, {0.68, 0.662, 0.64, 1}, {0.355, 0.335, 0.292, 1},
     {0.815, 0.765, 0.66, 1}, {0.705, 0.705, 0.69, 1}, {0.405, 0.42, 0.455, 1}},
    // mutedText
    {{0.56, 0.54, 0.51, 1}, {0.5, 0.486, 0.468, 1}, {0.515, 0.485, 0.415, 1},
     {0.67, 0.62, 0.52, 1}, {0.54, 0.54, 0.525, 1}, {0.585, 0.598, 0.63, 1}},
    // iconPrimary
    {{0.09, 0.088, 0.084, 0.86}, {1, 1, 1, 0.94}, {0.05, 0.046, 0.038, 0.94},
     {0.97, 0.94, 0.865, 0.96}, {0.98, 0.98, 0.97, 0.96}, {0.155, 0.165, 0.188, 0.86}},
    // iconSecondary
    {{0.09, 0.088, 0.084, 0.54}, {1, 1, 1, 0.62}, {0.245, 0.225, 0.165, 0.66},
     {0.9, 0.83, 0.68, 0.7}, {1, 1, 1, 0.66}, {0.26, 0.28, 0.315, 0.62}},
    // hairline
    {{0, 0, 0, 0.16}, {1, 1, 1, 0.18}, {0.24, 0.21, 0.125, 0.22},
     {0.94, 0.85, 0.62, 0.2}, {1, 1, 1, 0.18}, {0.09, 0.1, 0.125, 0.135}},
    // innerShade
    {{1, 1, 1, 0.5}, {0, 0, 0, 0.22}, {0.875, 0.845, 0.75, 0.42},
     {0, 0, 0, 0.2}, {0, 0, 0, 0.24}, {0.94, 0.948, 0.958, 0.72}},
}};

TovikAdaptiveColor current(PaletteColor which)
{
    return color(which, TovikThemes::current());
}

const QColor fallbackHero = QColor::fromRgbF(0.052f, 0.424f, 0.91f);

bool isHexDigits(QStringView digits)
{
    if (digits.isEmpty())
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()) != 0; });
}

} // namespace

TovikAdaptiveColor color(PaletteColor which, TovikTheme theme)
{
    const PaletteRow &row = palette[std::size_t(which)];
    switch (theme) {
    case TovikTheme::default_: return {row.defaultLight.toColor(), row.defaultDark.toColor()};
    case TovikTheme::flatOlive: return {row.oliveLight.toColor(), row.oliveDark.toColor()};
    case TovikTheme::activeDark: return row.activeDark.toColor();
    case TovikTheme::heroLight: return row.heroLight.toColor();
    }
    return {};
}

TovikAdaptiveColor appChrome() { return current(PaletteColor::appChrome); }
TovikAdaptiveColor glassBase() { return current(PaletteColor::glassBase); }
TovikAdaptiveColor surface() { return current(PaletteColor::surface); }
TovikAdaptiveColor surfaceRaised() { return current(PaletteColor::surfaceRaised); }
TovikAdaptiveColor line() { return current(PaletteColor::line); }
TovikAdaptiveColor text() { return current(PaletteColor::text); }
TovikAdaptiveColor secondaryText() { return current(PaletteColor::secondaryText); }
TovikAdaptiveColor mutedText() { return current(PaletteColor::mutedText); }
TovikAdaptiveColor iconPrimary() { return current(PaletteColor::iconPrimary); }
TovikAdaptiveColor iconSecondary() { return current(PaletteColor::iconSecondary); }
TovikAdaptiveColor hairline() { return current(PaletteColor::hairline); }
TovikAdaptiveColor innerShade() { return current(PaletteColor::innerShade); }

QColor statusTint(StatusTint tint, TovikColorScheme scheme)
{
    const bool dark = scheme == TovikColorScheme::dark;
    switch (tint) {
    case StatusTint::secondary: return secondaryText().resolved(scheme);
    case StatusTint::success: return dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
    case StatusTint::failure: return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
    }
    return {};
}

QColor colorFromHex(const QString &text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if (digits.size() != 6)
        return fallbackHero;
    // One sign may lead, as the platform's integer scanner allows; no "0x".
    const bool negative = digits.front() == u'-';
    const QStringView magnitude = (negative || digits.front() == u'+') ? digits.mid(1) : digits;
    if (!isHexDigits(magnitude))
        return fallbackHero;
    bool ok = false;
    const qint64 parsed = magnitude.toLongLong(&ok, 16);
    if (!ok)
        return fallbackHero;
    const quint32 bits = quint32(negative ? -parsed : parsed);
    return QColor::fromRgb(int((bits >> 16) & 0xFF), int((bits >> 8) & 0xFF), int(bits & 0xFF));
}

QColor heroColor()
{
    const Preferences *preferences = Preferences::standard();
    const std::optional<QString> stored = preferences ? preferences->string(heroColorKey) : std::nullopt;
    return colorFromHex(stored.value_or(defaultHeroColorHex));
}

double heroColorLuminance()
{
    const QColor hero = heroColor().toRgb();
    return 0.2126 * hero.redF() + 0.7152 * hero.greenF() + 0.0722 * hero.blueF();
}

std::optional<QString> hexString(const QColor &color)
{
    if (!color.isValid())
        return std::nullopt;
    // Extended RGB keeps components beyond 0...1, which a plain conversion
    // would already have cut; clamp them explicitly so the text stays six
    // digits and reads back as the nearest colour.
    const QColor rgb = color.toExtendedRgb();
    auto component = [](float value) {
        return std::clamp(int(std::lround(double(value) * 255.0)), 0, 255);
    };
    return QString::asprintf("#%02X%02X%02X", component(rgb.redF()), component(rgb.greenF()), component(rgb.blueF()));
}

const TovikAnimation &smooth()
{
    static const TovikAnimation animation = TovikAnimation::spring(0.42, 0.88, 0.1);
    return animation;
}

const TovikAnimation &railMotion()
{
    static const TovikAnimation animation = TovikAnimation::spring(0.34, 0.86, 0.05);
    return animation;
}

const TovikAnimation &contentSwap()
{
    static const TovikAnimation animation = TovikAnimation::easeInOut(0.18);
    return animation;
}

} // namespace TovikStyle
