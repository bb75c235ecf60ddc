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
// blurs what the surface covers inside its own window (what was painted
// before it on the same picture) and lays its translucent fill over that;
// the rest is drawn as the profile says. A surface painted into a picture
// of its own (a kept drawing) has nothing beneath it to blur there.
class LiquidGlassSurface
{
public:
    LiquidGlassSurface(QPainterPath shape, TovikGlassProfile profile, TovikColorScheme scheme,
                       Qt::LayoutDirection direction = Qt::LeftToRight);

    const QPainterPath &shape() const { return m_shape; }
    const TovikGlassProfile &profile() const { return m_profile; }
    TovikColorScheme colorScheme() const { return m_scheme; }

    // Whether the material blurs what lies beneath as it paints, or leaves
    // that to blurBackdrop(): a view that keeps its glass as a drawing of
    // its own blurs live what lies beneath and lays the kept glass over it.
    enum class Backdrop { blur, left };
    void paint(QPainter &painter, Backdrop backdrop = Backdrop::blur) const;
    // Replaces what the painter's picture holds under the shape by its blur.
    void blurBackdrop(QPainter &painter) const;

    // Room the shadow needs around the shape; a widget that draws a shadowed
    // surface keeps at least this much free around it.
    static QMarginsF shadowMargins(const TovikGlassShadow &shadow);

    // The translucent fill that stands in for a material.
    static QColor materialColor(TovikGlassMaterial material, TovikColorScheme scheme);

    // Saturation, contrast and brightness applied to one colour, the way
    // they would act on the finished surface.
    static QColor adjusted(const QColor &color, double saturation, double contrast, double brightness);

    // How far the material spreads what lies beneath it: the deviation of
    // its blur, in points. Enough to turn a line of text beneath into a
    // soft smudge, so it never reads through behind the surface's own.
    static constexpr double backdropDeviation = 10;

    // A soft shadow of the shape in a colour, blurred by radius and moved
    // by offset: the glass's own shadow layer and every other shadow drawn.
    static void drawShadow(QPainter &painter, const QPainterPath &shape, const QColor &color, double radius,
                           QPointF offset);
    // Each shadow drawShadow is about to draw, told to a watcher with its
    // shape and offset in the device's coordinates, so a walk over the views
    // can measure every shadow on its own. None by default.
    using ShadowWatcher = std::function<void(const QPainterPath &deviceShape, QPointF deviceOffset, double radius,
                                             const QColor &color)>;
    static void watchShadows(ShadowWatcher watcher);

    // The shape's blurred silhouette in a colour, cached per shape, radius,
    // colour and pixel ratio. offset receives where the image's top left
    // goes, in the shape's own coordinates: the shape's bounds widened by
    // the blur's reach, so the image drawn there lies centred on the shape.
    static QImage shadowImage(const QPainterPath &shape, double radius, const QColor &color, qreal devicePixelRatio,
                              QPointF *offset);
    // Where that image lies, in the shape's coordinates, without making it:
    // a widget placed to hold a shadow needs the place long before (and
    // often without ever) drawing it.
    static QRectF shadowImageArea(const QPainterPath &shape, double radius, qreal devicePixelRatio);
    // The most the cached silhouettes hold together: a dozen panels' worth.
    static constexpr int shadowCacheKiB = 16 * 1024;

private:
    void paintStack(QPainter &painter, const TovikGlassProfile &r, Backdrop backdrop) const;
    // One part of the region being painted: target from what fresh holds,
    // both in the picture's pixels.
    void blurPart(QPainter &painter, const QImage &picture, const QTransform &toDevice, const QRect &target,
                  const QRect &fresh) const;

    QPainterPath m_shape;
    TovikGlassProfile m_profile;
    TovikColorScheme m_scheme;
    Qt::LayoutDirection m_direction;
};
