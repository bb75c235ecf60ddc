#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include "MemoryPreferences.h"

#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class TovikGlassProfileTest : public testing::Test
{
protected:
    void SetUp() override { Preferences::setStandard(&preferences); }
    void TearDown() override { Preferences::setStandard(nullptr); }

    MemoryPreferences preferences;
};

// The card's material with nothing drawn over the blur of what lies beneath:
// no frosting, tint, highlight or rim.
TovikGlassProfile blurOnly()
{
    TovikGlassProfile profile = TovikGlassProfile::card();
    profile.glassDensity = 0;
    profile.tintStrength = 0;
    profile.specularStrength = 0;
    profile.edgeWidth = 0;
    return profile;
}

struct Expected
{
    double density, tintStrength, edgeHighlight, specular, shadowOpacity;
};

void expectValues(const TovikGlassProfile &r, const Expected &e)
{
    EXPECT_DOUBLE_EQ(r.glassDensity, e.density);
    EXPECT_DOUBLE_EQ(r.tintStrength, e.tintStrength);
    EXPECT_DOUBLE_EQ(r.edgeHighlight, e.edgeHighlight);
    EXPECT_DOUBLE_EQ(r.specularStrength, e.specular);
    EXPECT_DOUBLE_EQ(r.shadow.opacity, e.shadowOpacity);
}

TovikGlassProfile controlProfile()
{
    TovikGlassProfile control;
    control.role = TovikGlassRole::control;
    control.tint = QColor(Qt::red);
    control.tintStrength = 0.04;
    control.shadow = {0.1, 6, 0, 2};
    control.edgeWidth = 0.6;
    return control;
}

TEST_F(TovikGlassProfileTest, ResolutionFollowsThemeThenScheme)
{
    const TovikGlassProfile control = controlProfile();
    const struct
    {
        const char *name;
        const TovikGlassProfile &profile;
        TovikTheme theme;
        TovikColorScheme scheme;
        Expected expected;
    } cases[] = {
        {"rail activeDark", TovikGlassProfile::rail(), TovikTheme::activeDark, TovikColorScheme::light,
         {0.90, 0.16, 0.18, 0.05, 0.24}},
        {"handle activeDark", TovikGlassProfile::edgeHandle(), TovikTheme::activeDark, TovikColorScheme::dark,
         {0.88, 0.14, 0.18, 0.05, 0.18}},
        {"panel activeDark", TovikGlassProfile::panel(), TovikTheme::activeDark, TovikColorScheme::dark,
         {0.92, 0.18, 0.16, 0.04, 0.14}},
        {"card activeDark", TovikGlassProfile::card(), TovikTheme::activeDark, TovikColorScheme::light,
         {0.86, 0.16, 0.16, 0.04, 0}},
        {"control activeDark", control, TovikTheme::activeDark, TovikColorScheme::light, {0.54, 0.20, 0.22, 0.07, 0.1}},
        {"rail light", TovikGlassProfile::rail(), TovikTheme::default_, TovikColorScheme::light,
         {0.18, 0.28, 0.34, 0.10, 0.10}},
        {"handle light", TovikGlassProfile::edgeHandle(), TovikTheme::flatOlive, TovikColorScheme::light,
         {0.16, 0.24, 0.36, 0.10, 0.08}},
        {"panel light", TovikGlassProfile::panel(), TovikTheme::heroLight, TovikColorScheme::light,
         {0.20, 0.30, 0.34, 0.09, 0.10}},
        {"card light", TovikGlassProfile::card(), TovikTheme::default_, TovikColorScheme::light,
         {0.20, 0.18, 0.20, 0.05, 0}},
        {"control light", control, TovikTheme::default_, TovikColorScheme::light, {0.16, 0.10, 0.28, 0.08, 0.05}},
        {"rail dark", TovikGlassProfile::rail(), TovikTheme::default_, TovikColorScheme::dark,
         {0.24, 0.10, 0.24, 0.12, 0.10}},
        {"control dark", control, TovikTheme::flatOlive, TovikColorScheme::dark, {0, 0.04, 0, 0, 0.1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TovikGlassProfile r = c.profile.resolved(c.scheme, c.theme);
        expectValues(r, c.expected);
        // What no rule ever touches.
        EXPECT_EQ(r.role, c.profile.role);
        EXPECT_EQ(r.blendingMode, c.profile.blendingMode);
        EXPECT_EQ(r.systemGlassStyle, c.profile.systemGlassStyle);
        EXPECT_EQ(r.isInteractive, c.profile.isInteractive);
        EXPECT_EQ(r.glassOpacity, c.profile.glassOpacity);
        EXPECT_EQ(r.edgeWidth, c.profile.edgeWidth);
        EXPECT_EQ(r.noiseAmount, c.profile.noiseAmount);
        EXPECT_EQ(r.baseColor, TovikStyle::color(TovikStyle::PaletteColor::glassBase, c.theme));
    }
}

TEST_F(TovikGlassProfileTest, MaterialsTintsAndShadowGeometryPerRule)
{
    const TovikGlassProfile &card = TovikGlassProfile::card();
    const TovikGlassProfile &panel = TovikGlassProfile::panel();

    const TovikGlassProfile darkCard = card.resolved(TovikColorScheme::dark, TovikTheme::activeDark);
    EXPECT_EQ(darkCard.nativeMaterial, TovikGlassMaterial::hudWindow);
    EXPECT_FALSE(darkCard.prefersSystemGlass);
    EXPECT_EQ(darkCard.tint, TovikStyle::color(TovikStyle::PaletteColor::surfaceRaised, TovikTheme::activeDark));
    EXPECT_DOUBLE_EQ(darkCard.contrast, 1.08);
    EXPECT_DOUBLE_EQ(darkCard.luminosity, -0.006);
    EXPECT_EQ(TovikGlassProfile::rail().resolved(TovikColorScheme::light, TovikTheme::activeDark).shadow,
              (TovikGlassShadow{0.24, 24, 0, 10}));

    EXPECT_EQ(card.resolved(TovikColorScheme::light, TovikTheme::default_).nativeMaterial,
              TovikGlassMaterial::contentBackground);
    const TovikGlassProfile lightPanel = panel.resolved(TovikColorScheme::light, TovikTheme::default_);
    EXPECT_EQ(lightPanel.nativeMaterial, TovikGlassMaterial::popover);
    EXPECT_TRUE(lightPanel.prefersSystemGlass);
    EXPECT_EQ(lightPanel.shadow, (TovikGlassShadow{0.10, 18, 0, 10}));
    EXPECT_DOUBLE_EQ(lightPanel.contrast, 1.0);
    EXPECT_DOUBLE_EQ(lightPanel.saturation, 1.03);

    const TovikGlassProfile control = controlProfile();
    EXPECT_EQ(control.resolved(TovikColorScheme::light, TovikTheme::default_).tint, TovikAdaptiveColor(Qt::red));
    EXPECT_EQ(control.resolved(TovikColorScheme::dark, TovikTheme::default_).tint, TovikAdaptiveColor(Qt::red));
    TovikGlassProfile interactive = control;
    interactive.isInteractive = true;
    interactive.shadow.opacity = 0.3;
    const TovikGlassProfile r = interactive.resolved(TovikColorScheme::dark, TovikTheme::activeDark);
    EXPECT_DOUBLE_EQ(r.glassDensity, 0.62);
    EXPECT_DOUBLE_EQ(r.shadow.opacity, 0.14);
}

TEST_F(TovikGlassProfileTest, PredefinedProfilesFollowALaterThemeChange)
{
    const TovikGlassProfile &rail = TovikGlassProfile::rail(); // built under the default theme
    preferences.setValue(QStringLiteral("tovikTheme"), QStringLiteral("flatOlive"));
    const TovikGlassProfile r = rail.resolved(TovikColorScheme::dark);
    const TovikAdaptiveColor olive = TovikStyle::color(TovikStyle::PaletteColor::glassBase, TovikTheme::flatOlive);
    EXPECT_EQ(r.baseColor, olive);
    EXPECT_EQ(r.tint, olive);
}

QImage render(const TovikGlassProfile &profile, const QPainterPath &shape, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    LiquidGlassSurface(shape, profile, TovikColorScheme::dark).paint(painter);
    return image;
}

TEST_F(TovikGlassProfileTest, SurfaceWithoutShadowLeavesEverythingOutsideItsShapeTransparent)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(20, 20, 60, 40), 12, 12);
    TovikGlassProfile profile = TovikGlassProfile::card();
    for (const TovikGlassShadow shadow : {TovikGlassShadow{0, 18, 0, 8}, TovikGlassShadow{0.3, 0, 0, 8}}) {
        profile.shadow = shadow;
        const QImage image = render(profile, shape, QSize(100, 80));
        int inside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QPointF centre(x + 0.5, y + 0.5);
                // The rim is stroked on the outline, half of it outside.
                const bool nearShape = shape.intersects(QRectF(centre - QPointF(2, 2), QSizeF(4, 4)));
                if (!nearShape) {
                    EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
                }
                if (shape.contains(centre) && qAlpha(image.pixel(x, y)) > 0)
                    ++inside;
            }
        }
        EXPECT_GT(inside, 60 * 40 / 2);
    }
}

TEST_F(TovikGlassProfileTest, ShadowFallsBelowTheShapeAndFadesOut)
{
    QPainterPath shape;
    shape.addRect(QRectF(40, 20, 40, 40));
    TovikGlassProfile profile = TovikGlassProfile::card();
    profile.shadow = {0.5, 10, 0, 8};
    const QImage image = render(profile, shape, QSize(120, 120));
    EXPECT_GT(qAlpha(image.pixel(60, 66)), 0);  // just below: shadow moved down
    EXPECT_EQ(qAlpha(image.pixel(60, 110)), 0); // far below: faded out
    EXPECT_EQ(qAlpha(image.pixel(5, 40)), 0);   // far to the side
    // Drawn again: the cached silhouette gives the same picture.
    EXPECT_EQ(render(profile, shape, QSize(120, 120)), image);
}

// Whatever lies beneath a surface in its picture (a text on the card below
// it) is blurred inside the shape, at any pixel ratio and where the painter
// stands elsewhere, and left as it was outside.
TEST_F(TovikGlassProfileTest, SurfaceBlursWhatLiesBeneathItInsideItsShapeOnly)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage image((QSizeF(200, 120) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Thin black strokes across the whole picture: the ink of a line of
        // text.
        for (int x = 10; x < 190; x += 6)
            painter.fillRect(QRectF(x, 10, 2, 100), Qt::black);
        painter.translate(30, 20);
        QPainterPath shape;
        shape.addRect(QRectF(20, 10, 100, 60));
        const TovikGlassProfile profile = blurOnly();
        LiquidGlassSurface(shape, profile, TovikColorScheme::dark).paint(painter);
        painter.end();

        // Across a row inside, the strokes show only as a faint ripple; outside
        // they stand as drawn.
        const auto spread = [&](double top, double left, double right) {
            int least = 255, most = 0;
            for (double x = left; x < right; x += 0.5) {
                const int grey = qGray(image.pixel(int(x * ratio), int(top * ratio)));
                least = std::min(least, grey);
                most = std::max(most, grey);
            }
            return most - least;
        };
        EXPECT_LT(spread(60, 70, 130), 12);
        EXPECT_EQ(spread(15, 70, 130), 255);
        EXPECT_EQ(spread(60, 10, 40), 255);
    }
}

// The blur lies where what it blurs lies: one dark stroke beneath shows as
// a smudge centred on the stroke, at any pixel ratio.
TEST_F(TovikGlassProfileTest, TheBlurOfWhatLiesBeneathStaysInPlace)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage image((QSizeF(300, 120) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(QRectF(178, 10, 4, 100), Qt::black);
        painter.translate(30, 20);
        QPainterPath shape;
        shape.addRect(QRectF(20, 10, 240, 60));
        const TovikGlassProfile profile = blurOnly();
        LiquidGlassSurface(shape, profile, TovikColorScheme::dark).paint(painter);
        painter.end();
        int darkest = 0, least = 256;
        for (int x = 60; x < 280; ++x) {
            const int grey = qGray(image.pixel(int(x * ratio), int(60 * ratio)));
            if (grey < least)
                least = grey, darkest = x;
        }
        EXPECT_NEAR(darkest, 180, 4);
    }
}

// A window repaints a region: outside it, its picture still holds the last
// frame (here a black block standing for the surface's own dark look),
// which the glass must not blur into the region again.
TEST_F(TovikGlassProfileTest, ARepaintBlursOnlyWhatTheRegionHoldsNow)
{
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter stale(&image);
        stale.fillRect(QRect(0, 0, 200, 40), Qt::black);
    }
    image.paintEngine()->setSystemClip(QRegion(0, 40, 200, 80));
    QPainter painter(&image);
    QPainterPath shape;
    shape.addRect(QRectF(20, 20, 160, 80));
    const TovikGlassProfile profile = blurOnly();
    // A stroke beneath, inside the region, so there is something to blur.
    painter.fillRect(QRectF(100, 40, 3, 80), Qt::black);
    LiquidGlassSurface(shape, profile, TovikColorScheme::dark).paint(painter);
    painter.end();
    image.paintEngine()->setSystemClip(QRegion());
    // Just inside the region, far from the stroke, the ground stays as
    // light as the material leaves white: no dark smear from above.
    const QColor material = LiquidGlassSurface::materialColor(TovikGlassProfile::card().nativeMaterial,
                                                              TovikColorScheme::dark);
    const int expected = qGray(QColor::fromRgbF(float(material.redF() * material.alphaF() + (1 - material.alphaF())),
                                                float(material.greenF() * material.alphaF() + (1 - material.alphaF())),
                                                float(material.blueF() * material.alphaF() + (1 - material.alphaF())))
                                   .rgb());
    EXPECT_NEAR(qGray(image.pixel(40, 42)), expected, 12);
}

TEST_F(TovikGlassProfileTest, APanelsShadowIsBlurredOnceForEveryRepaint)
{
    // A detail panel, at the desktop's usual ratios: each repaint would
    // otherwise blur megabytes again.
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(0, 0, 320, 720), 24, 24);
        QPointF firstOrigin;
        QPointF secondOrigin;
        const QColor color(0, 0, 0, 90);
        const QImage first = LiquidGlassSurface::shadowImage(panel, 30, color, ratio, &firstOrigin);
        const QImage second = LiquidGlassSurface::shadowImage(panel, 30, color, ratio, &secondOrigin);
        EXPECT_EQ(second.cacheKey(), first.cacheKey());
        EXPECT_EQ(secondOrigin, firstOrigin);
    }
}

} // namespace
