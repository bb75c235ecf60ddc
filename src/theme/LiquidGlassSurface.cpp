#include "LiquidGlassSurface.h"

#include <QCache>
#include <QCryptographicHash>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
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

// The pixels of a shadow image covering these bounds.
QSize imagePixels(const QRectF &bounds, qreal ratio)
{
    return QSize(std::max(1, int(std::ceil(bounds.width() * ratio))), std::max(1, int(std::ceil(bounds.height() * ratio))));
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

QByteArray shapeKey(const QPainterPath &shape, double radius, qreal ratio, QRgb color)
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
    bytes.append(reinterpret_cast<const char *>(&color), sizeof(color));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Three passes of a box blur over an image's rows and columns, every
// channel of every pixel, the edge pixels standing for what lies past them.
void blurImage(QImage &image, double deviation)
{
    const int boxRadius = std::max(1, int(std::lround((std::sqrt(4.0 * deviation * deviation + 1.0) - 1.0) / 2.0)));
    const int width = image.width(), height = image.height();
    if (width <= 0 || height <= 0)
        return;
    auto *pixels = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    std::vector<QRgb> line(std::size_t(std::max(width, height)));
    const int span = 2 * boxRadius + 1;
    const auto pass = [&](int lines, int length, qsizetype lineStep, qsizetype pixelStep) {
        for (int l = 0; l < lines; ++l) {
            QRgb *first = pixels + l * lineStep;
            const auto at = [&](int i) { return first[std::clamp(i, 0, length - 1) * pixelStep]; };
            int a = 0, r = 0, g = 0, b = 0;
            for (int i = -boxRadius; i <= boxRadius; ++i) {
                const QRgb p = at(i);
                a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
            }
            for (int i = 0; i < length; ++i) {
                line[std::size_t(i)] = qRgba(r / span, g / span, b / span, a / span);
                const QRgb add = at(i + boxRadius + 1), drop = at(i - boxRadius);
                a += qAlpha(add) - qAlpha(drop), r += qRed(add) - qRed(drop);
                g += qGreen(add) - qGreen(drop), b += qBlue(add) - qBlue(drop);
            }
            for (int i = 0; i < length; ++i)
                first[i * pixelStep] = line[std::size_t(i)];
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(height, width, stride, 1);
        pass(width, height, 1, stride);
    }
}

// Two pictures of one size differ nowhere by more than a step or two of a
// channel.
bool nearlyEqual(const QImage &one, const QImage &other)
{
    for (int y = 0; y < one.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(one.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(other.constScanLine(y));
        for (int x = 0; x < one.width(); ++x) {
            if (std::abs(qAlpha(a[x]) - qAlpha(b[x])) > 2 || std::abs(qRed(a[x]) - qRed(b[x])) > 2 ||
                std::abs(qGreen(a[x]) - qGreen(b[x])) > 2 || std::abs(qBlue(a[x]) - qBlue(b[x])) > 2)
                return false;
        }
    }
    return true;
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

QRectF LiquidGlassSurface::shadowImageArea(const QPainterPath &shape, double radius, qreal ratio)
{
    const double extent = blurExtent(radius);
    const QRectF bounds = shape.boundingRect().adjusted(-extent, -extent, extent, extent);
    return QRectF(bounds.topLeft(), QSizeF(imagePixels(bounds, ratio)) / ratio);
}

QImage LiquidGlassSurface::shadowImage(const QPainterPath &shape, double radius, const QColor &color, qreal ratio,
                                       QPointF *offset)
{
    // Costs in kibibytes: a panel's shadow alone is over a mebibyte, and a
    // shadow dearer than the whole budget would never be kept, so each
    // repaint of a large surface would blur its silhouette again.
    static QCache<QByteArray, CachedShadow> cache(shadowCacheKiB);
    const QByteArray key = shapeKey(shape, radius, ratio, color.rgba());
    if (const CachedShadow *cached = cache.object(key)) {
        *offset = cached->offset;
        return cached->image;
    }

    const double extent = blurExtent(radius);
    const QRectF bounds = shape.boundingRect().adjusted(-extent, -extent, extent, extent);
    const QSize pixels = imagePixels(bounds, ratio);
    const int width = pixels.width();
    const int height = pixels.height();

    // Premultiplied, though only the alpha is read: the raster engine fills
    // that format with a solid colour in place, while a fill this large of an
    // alpha-only image is split across its thread pool, whose threads it
    // first has to start.
    QImage silhouette(width, height, QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    {
        QPainter painter(&silhouette);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.translate(-bounds.topLeft());
        painter.fillPath(shape, Qt::black);
    }

    std::vector<float> plane(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(silhouette.constScanLine(y));
        for (int x = 0; x < width; ++x)
            plane[std::size_t(y) * std::size_t(width) + std::size_t(x)] = float(qAlpha(row[x]));
    }
    // Three box passes come close to a Gaussian of the same deviation.
    const double sigma = radius / 2.0 * ratio;
    const int boxRadius = std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(plane, width, height, boxRadius, true);
        boxBlur(plane, width, height, boxRadius, false);
    }

    // Coloured as it is written: tinting a finished image would copy it
    // and fill it again at every paint.
    std::array<QRgb, 256> tinted;
    for (int coverage = 0; coverage < 256; ++coverage)
        tinted[std::size_t(coverage)] = qPremultiply(
            qRgba(color.red(), color.green(), color.blue(), (color.alpha() * coverage + 127) / 255));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = std::clamp(int(plane[std::size_t(y) * std::size_t(width) + std::size_t(x)] + 0.5f), 0, 255);
            row[x] = tinted[std::size_t(alpha)];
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

void LiquidGlassSurface::drawShadow(QPainter &painter, const QPainterPath &shape, const QColor &color, double radius,
                                    QPointF offset)
{
    if (radius <= 0 || color.alpha() == 0)
        return;
    if (const ShadowWatcher &watcher = shadowWatcher()) {
        const QTransform toDevice = painter.deviceTransform();
        watcher(toDevice.map(shape), toDevice.map(offset) - toDevice.map(QPointF()), radius, color);
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPointF origin;
    const QImage image = shadowImage(shape, radius, color, ratio, &origin);
    if (image.isNull())
        return;
    // The image's top left already stands where it lies around the shape;
    // the shadow's own offset is the only move left.
    painter.drawImage(QRectF(origin + offset, QSizeF(image.size()) / ratio), image);
}

void LiquidGlassSurface::paint(QPainter &painter, Backdrop backdrop) const
{
    const TovikGlassProfile r = m_profile.resolved(m_scheme);
    if (r.glassOpacity >= 1.0) {
        paintStack(painter, r, backdrop);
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
        paintStack(layerPainter, r, backdrop);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * std::max(0.0, r.glassOpacity));
    painter.drawImage(bounds.topLeft(), layer);
    painter.restore();
}

void LiquidGlassSurface::blurBackdrop(QPainter &painter) const
{
    // Only a picture of pixels holds what lies beneath: the window's
    // backing store, a rendered image. A device that records the drawing
    // (the walk's text recorder, a printer) has none.
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return;
    const QImage &picture = *static_cast<const QImage *>(engine->paintDevice());
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || !toDevice.isInvertible())
        return;
    // Only the part being painted now, and only from it: outside the
    // region a window repaints, its picture still holds the last frame,
    // this surface and all above it included, which must not be blurred
    // into it again.
    const QRect bounds = toDevice.mapRect(m_shape.boundingRect()).toAlignedRect() & picture.rect();
    QRect clip = bounds;
    if (painter.hasClipping())
        clip &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
    const QRegion system = engine->systemClip();
    const QRegion fresh = system.isEmpty() ? QRegion(picture.rect()) : system;
    for (const QRect &part : fresh) {
        const QRect target = clip & part;
        if (!target.isEmpty())
            blurPart(painter, picture, toDevice, target, part & picture.rect());
    }
}

void LiquidGlassSurface::blurPart(QPainter &painter, const QImage &picture, const QTransform &toDevice,
                                  const QRect &target, const QRect &fresh) const
{
    // Blurred on a picture whose pixels are a good part of the deviation
    // wide and drawn back smoothly: the blur takes the fine detail out
    // anyway, and the small picture costs a sliver of the large one.
    const double deviation = backdropDeviation * std::sqrt(std::abs(toDevice.m11() * toDevice.m22()));
    const int reach = int(std::ceil(deviation * 3));
    const QRect read = target.adjusted(-reach, -reach, reach, reach) & fresh;
    const int step = std::max(1, int(deviation / 2.5));
    const QSize small((read.width() + step - 1) / step, (read.height() + step - 1) / step);
    QImage blurred = picture.copy(read)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage sharp = blurred;
    blurImage(blurred, deviation / step);
    // Over a plain ground (the window's own, a panel's glass) the blur
    // changes nothing that shows: what lies beneath stays as it is.
    if (nearlyEqual(sharp, blurred))
        return;
    blurred = blurred.scaled(read.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Device pixels, placed by the brush's own transform below.
    blurred.setDevicePixelRatio(1);

    // What lies beneath gives way to its blur inside the shape, the shape's
    // antialiased rim blending the two.
    const QTransform toLogical = toDevice.inverted();
    const QRectF logical = toLogical.mapRect(QRectF(read));
    QBrush brush(blurred);
    brush.setTransform(QTransform::fromTranslate(logical.left(), logical.top())
                           .scale(logical.width() / blurred.width(), logical.height() / blurred.height()));
    painter.save();
    painter.setClipRect(toLogical.mapRect(QRectF(target)), Qt::IntersectClip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillPath(m_shape, brush);
    painter.restore();
}

void LiquidGlassSurface::paintStack(QPainter &painter, const TovikGlassProfile &r, Backdrop backdrop) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto adjust = [&r](const QColor &color) {
        return adjusted(color, r.saturation, r.contrast, r.luminosity);
    };

    if (r.shadow.isVisible())
        drawShadow(painter, m_shape, QColor::fromRgbF(0, 0, 0, float(std::clamp(r.shadow.opacity, 0.0, 1.0))),
                   r.shadow.radius, QPointF(r.shadow.x, r.shadow.y));

    if (backdrop == Backdrop::blur)
        blurBackdrop(painter);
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
