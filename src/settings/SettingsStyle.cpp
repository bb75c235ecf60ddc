/*
 * Holds the painting and text helpers that the settings widgets share. They keep no state, and
 * what they draw depends on their arguments and the theme.
 */
#include "SettingsStyle.h"

#include "core/L10n.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace SettingsStyle {

void paintRoundedShape(QPainter &painter, const QRectF &bounds, double radius, const QColor &fill,
                       const QColor &stroke, double strokeWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so half of it would fall outside the bounds. With a width
    // of 1, a 100 x 40 box gets a 99 x 39 path at 0.5, 0.5. An invalid colour means no stroke and
    // no inset.
    const double inset = stroke.isValid() ? strokeWidth / 2 : 0;
    QPainterPath path;
    path.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.fillPath(path, fill);
    if (stroke.isValid())
        painter.strokePath(path, QPen(stroke, strokeWidth));
    painter.restore();
}

void paintWindowBackground(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme)
{
    // The opaque base goes first, so the background covers what lies beneath however translucent
    // the two fills above it are.
    painter.fillRect(bounds, scheme == TovikColorScheme::dark ? QColor(0x1c, 0x1d, 0x20) : QColor(0xf2, 0xf3, 0xf5));
    painter.fillRect(bounds, LiquidGlassSurface::materialColor(scheme == TovikColorScheme::dark
                                                                   ? TovikGlassMaterial::hudWindow
                                                                   : TovikGlassMaterial::popover,
                                                               scheme));
    painter.fillRect(bounds, TovikStyle::appChrome().resolved(scheme));
}

QString literal(const char *key)
{
    // The key is decoded as UTF-8, so characters such as a long dash survive in it.
    return L10n::literal(QString::fromUtf8(key));
}

} // namespace SettingsStyle
