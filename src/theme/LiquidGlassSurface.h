#pragma once

#include "TovikGlassProfile.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPainterPath>

#include <functional>

class QPainter;

// Draws the glass look as the background of any shape: a soft shadow, a
// translucent material, the base and tint fills, a sheen and a rim. The
// profile is resolved for the current theme and the given scheme each time
// the surface paints, so theme and appearance changes show at the next paint.
//
// The desktop offers no blur of what lies behind a window, so the material
// is a translucent fill of its own; the rest is drawn as the profile says.
class LiquidGlassSurface
{
public:
    LiquidGlassSurface(QPainterPath shape, TovikGlassProfile profile, TovikColorScheme scheme,
                       Qt::LayoutDirection direction = Qt::LeftToRight);

    const QPainterPath &shape() const { return m_shape; }
    const TovikGlassProfile &profile() const { return m_profile; }
    TovikColorScheme colorScheme() const { return m_scheme; }

    void paint(QPainter &painter) const;

    // Room the shadow needs around the shape; a widget that draws a shadowed
    // surface keeps at least this much free around it.
    static QMarginsF shadowMargins(const TovikGlassShadow &shadow);

    // The translucent fill that stands in for a material.
    static QColor materialColor(TovikGlassMaterial material, TovikColorScheme scheme);

    // Saturation, contrast and brightness applied to one colour, the way
    // they would act on the finished surface.
    static QColor adjusted(const QColor &color, double saturation, double contrast, double brightness);

    // The shape's blurred silhouette in black, cached per shape, radius and
    // pixel ratio. offset receives where the image's top left goes, in the
    // shape's own coordinates: the shape's bounds widened by the blur's
    // reach, so the image drawn there lies centred on the shape.
    static QImage shadowImage(const QPainterPath &shape, double radius, qreal devicePixelRatio, QPointF *offset);
    // The most the cached silhouettes hold together: a dozen panels' worth.
    static constexpr int shadowCacheKiB = 16 * 1024;

    // Each shadow a surface is about to draw, told to a watcher with its
    // shape and offset in the device's coordinates and its colour, so the
    // walk over the views measures the glass's shadows as it does the
    // painted ones. None by default.
    using ShadowWatcher = std::function<void(const QPainterPath &deviceShape, QPointF deviceOffset, double radius,
                                             const QColor &color)>;
    static void watchShadows(ShadowWatcher watcher);

private:
    void paintStack(QPainter &painter, const TovikGlassProfile &r) const;

    QPainterPath m_shape;
    TovikGlassProfile m_profile;
    TovikColorScheme m_scheme;
    Qt::LayoutDirection m_direction;
};
