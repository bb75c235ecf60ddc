#include "LiquidGlassSurface.h"

#include <QCache>
#include <QCryptographicHash>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

// The blur spreads about three standard deviations past the edge; a shadow
// radius reads as twice the deviation.
double blurExtent(double radius)
{
    return std::ceil(radius * 1.5) + 2.0;
}

// One pass of a box blur over rows (or columns) of an 8-bit alpha plane.
void boxBlur(std::vector<float> &plane, int width, int height, int boxRadius, bool horizontal)
{
    if (boxRadius <= 0)
        return;
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<float> line(std::size_t(length), 0.0f);
    const float scale = 1.0f / float(2 * boxRadius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float & {
            return horizontal ? plane[std::size_t(l) * std::size_t(width) + std::size_t(i)]
                              : plane[std::size_t(i) * std::size_t(width) + std::size_t(l)];
        };
        float sum = 0;
        for (int i = -boxRadius; i <= boxRadius; ++i)
            sum += (i >= 0 && i < length) ? at(i) : 0.0f;
        for (int i = 0; i < length; ++i) {
            line[std::size_t(i)] = sum * scale;
            const int add = i + boxRadius + 1, drop = i - boxRadius;
            if (add < length)
                sum += at(add);
            if (drop >= 0)
                sum -= at(drop);
        }
        for (int i = 0; i < length; ++i)
            at(i) = line[std::size_t(i)];
    }
}

QByteArray shapeKey(const QPainterPath &shape, double radius, qreal ratio)
{
    QByteArray bytes;
    bytes.reserve(shape.elementCount() * 20 + 16);
    for (int index = 0; index < shape.elementCount(); ++index) {
        const QPainterPath::Element element = shape.elementAt(index);
        bytes.append(reinterpret_cast<const char *>(&element.x), sizeof(element.x));
        bytes.append(reinterpret_cast<const char *>(&element.y), sizeof(element.y));
        bytes.append(char(element.type));
    }
    bytes.append(reinterpret_cast<const char *>(&radius), sizeof(radius));
    bytes.append(reinterpret_cast<const char *>(&ratio), sizeof(ratio));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

struct CachedShadow
{
    QImage image;
    QPointF offset;
};

} // namespace

LiquidGlassSurface::LiquidGlassSurface(QPainterPath shape, TovikGlassProfile profile, TovikColorScheme scheme,
                                       Qt::LayoutDirection direction)
    : m_shape(std::move(shape)), m_profile(std::move(profile)), m_scheme(scheme), m_direction(direction)
{
}

QMarginsF LiquidGlassSurface::shadowMargins(const TovikGlassShadow &shadow)
{
    if (!shadow.isVisible())
        return {};
    const double extent = blurExtent(shadow.radius);
    return QMarginsF(std::max(0.0, extent - shadow.x), std::max(0.0, extent - shadow.y),
                     std::max(0.0, extent + shadow.x), std::max(0.0, extent + shadow.y));
}

QColor LiquidGlassSurface::materialColor(TovikGlassMaterial material, TovikColorScheme scheme)
{
    const bool dark = scheme == TovikColorScheme::dark;
    switch (material) {
    case TovikGlassMaterial::hudWindow:
        return dark ? QColor::fromRgbF(0.16f, 0.16f, 0.17f, 0.72f) : QColor::fromRgbF(0.93f, 0.93f, 0.93f, 0.70f);
    case TovikGlassMaterial::popover:
        return dark ? QColor::fromRgbF(0.20f, 0.20f, 0.21f, 0.78f) : QColor::fromRgbF(0.97f, 0.97f, 0.97f, 0.78f);
    case TovikGlassMaterial::contentBackground:
        return dark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f, 0.90f) : QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.90f);
    }
    return {};
}

QColor LiquidGlassSurface::adjusted(const QColor &color, double saturation, double contrast, double brightness)
{
    const QColor rgb = color.toRgb();
    double channels[3] = {rgb.redF(), rgb.greenF(), rgb.blueF()};
    const double luminance = 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2];
    for (double &channel : channels) {
        channel = luminance + (channel - luminance) * saturation;
        channel = (channel - 0.5) * contrast + 0.5;
        channel = std::clamp(channel + brightness, 0.0, 1.0);
    }
    return QColor::fromRgbF(float(channels[0]), float(channels[1]), float(channels[2]), rgb.alphaF());
}

QImage LiquidGlassSurface::shadowImage(const QPainterPath &shape, double radius, qreal ratio, QPointF *offset)
{
    // Costs in kibibytes: a panel's shadow alone is over a mebibyte, and a
    // shadow dearer than the whole budget would never be kept, so each
    // repaint of a large surface would blur its silhouette again.
    static QCache<QByteArray, CachedShadow> cache(shadowCacheKiB);
    const QByteArray key = shapeKey(shape, radius, ratio);
    if (const CachedShadow *cached = cache.object(key)) {
        *offset = cached->offset;
        return cached->image;
    }

    const double extent = blurExtent(radius);
    const QRectF bounds = shape.boundingRect().adjusted(-extent, -extent, extent, extent);
    const int width = std::max(1, int(std::ceil(bounds.width() * ratio)));
    const int height = std::max(1, int(std::ceil(bounds.height() * ratio)));

    QImage silhouette(width, height, QImage::Format_Alpha8);
    silhouette.fill(0);
    {
        QPainter painter(&silhouette);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.translate(-bounds.topLeft());
        painter.fillPath(shape, Qt::black);
    }

    std::vector<float> plane(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *row = silhouette.constScanLine(y);
        for (int x = 0; x < width; ++x)
            plane[std::size_t(y) * std::size_t(width) + std::size_t(x)] = float(row[x]);
    }
    // Three box passes come close to a Gaussian of the same deviation.
    const double sigma = radius / 2.0 * ratio;
    const int boxRadius = std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(plane, width, height, boxRadius, true);
        boxBlur(plane, width, height, boxRadius, false);
    }

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = std::clamp(int(plane[std::size_t(y) * std::size_t(width) + std::size_t(x)] + 0.5f), 0, 255);
            row[x] = qRgba(0, 0, 0, alpha);
        }
    }
    image.setDevicePixelRatio(ratio);
    *offset = bounds.topLeft();
    cache.insert(key, new CachedShadow{image, bounds.topLeft()}, std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

namespace {

LiquidGlassSurface::ShadowWatcher &shadowWatcher()
{
    static LiquidGlassSurface::ShadowWatcher watcher;
    return watcher;
}

} // namespace

void LiquidGlassSurface::watchShadows(ShadowWatcher watcher)
{
    shadowWatcher() = std::move(watcher);
}

void LiquidGlassSurface::paint(QPainter &painter) const
{
    const TovikGlassProfile r = m_profile.resolved(m_scheme);
    // Told here, where the painter still maps to the device; the stack may
    // be drawn on a layer of its own.
    if (const ShadowWatcher &watcher = shadowWatcher(); watcher && r.shadow.isVisible()) {
        const QTransform toDevice = painter.deviceTransform();
        const double opacity = r.shadow.opacity * std::clamp(r.glassOpacity, 0.0, 1.0);
        watcher(toDevice.map(m_shape), toDevice.map(QPointF(r.shadow.x, r.shadow.y)) - toDevice.map(QPointF()),
                r.shadow.radius, QColor::fromRgbF(0, 0, 0, float(std::clamp(opacity, 0.0, 1.0))));
    }
    if (r.glassOpacity >= 1.0) {
        paintStack(painter, r);
        return;
    }
    // Opacity of the whole surface, not of each layer on its own.
    const QRectF bounds = m_shape.boundingRect() + shadowMargins(r.shadow) + QMarginsF(2, 2, 2, 2);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer((bounds.size() * ratio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter.renderHints());
        layerPainter.translate(-bounds.topLeft());
        paintStack(layerPainter, r);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * std::max(0.0, r.glassOpacity));
    painter.drawImage(bounds.topLeft(), layer);
    painter.restore();
}

void LiquidGlassSurface::paintStack(QPainter &painter, const TovikGlassProfile &r) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto adjust = [&r](const QColor &color) {
        return adjusted(color, r.saturation, r.contrast, r.luminosity);
    };

    if (r.shadow.isVisible()) {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        QPointF origin;
        const QImage shadow = shadowImage(m_shape, r.shadow.radius, ratio, &origin);
        painter.save();
        painter.setOpacity(painter.opacity() * r.shadow.opacity);
        painter.drawImage(origin + QPointF(r.shadow.x, r.shadow.y), shadow);
        painter.restore();
    }

    painter.fillPath(m_shape, adjust(materialColor(r.nativeMaterial, m_scheme)));
    painter.fillPath(m_shape, adjust(withOpacity(r.baseColor.resolved(m_scheme), r.glassDensity)));
    painter.fillPath(m_shape, adjust(withOpacity(r.tint.resolved(m_scheme), r.tintStrength)));

    // Top-leading to bottom-trailing: leading is the right side when the
    // interface runs right to left.
    const QRectF bounds = m_shape.boundingRect();
    const bool rightToLeft = m_direction == Qt::RightToLeft;
    const QPointF start = rightToLeft ? bounds.topRight() : bounds.topLeft();
    const QPointF end = rightToLeft ? bounds.bottomLeft() : bounds.bottomRight();

    QLinearGradient sheen(start, end);
    sheen.setColorAt(0.0, adjust(QColor::fromRgbF(1, 1, 1, float(r.specularStrength * 0.05 / 0.12))));
    sheen.setColorAt(0.5, adjust(QColor::fromRgbF(1, 1, 1, 0.006f)));
    sheen.setColorAt(1.0, adjust(QColor::fromRgbF(0, 0, 0, 0.135f)));
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    painter.fillPath(m_shape, sheen);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    if (r.edgeWidth > 0) {
        QLinearGradient rim(start, end);
        rim.setColorAt(0.0, adjust(QColor::fromRgbF(1, 1, 1, float(std::clamp(r.edgeHighlight, 0.0, 1.0)))));
        rim.setColorAt(0.5, adjust(QColor::fromRgbF(1, 1, 1, float(std::clamp(r.edgeHighlight * 0.28, 0.0, 1.0)))));
        rim.setColorAt(1.0, adjust(QColor::fromRgbF(0, 0, 0, 0.16f)));
        painter.setPen(QPen(QBrush(rim), r.edgeWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(m_shape);
    }
    painter.restore();
}
