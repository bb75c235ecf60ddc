/*
 * Turns a link into brand artwork in three steps: the address gives a host, the host gives a brand
 * name, and the name gives an SVG resource that is rendered to a square image. Parsed drawings and
 * finished images sit in two static tables shared by all callers; neither has a lock, so calls
 * belong on one thread. A link that fails at any step yields an empty result, which callers take
 * as the sign to draw something else.
 */
#include "cards/links/BrandIconLibrary.h"

#include "core/SavedLink.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>

#include <memory>

namespace BrandIconLibrary {

namespace {

// Host -> brand; a brand known by two hosts is listed under both.
const QHash<QString, QString> &aliases()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("youtube.com"), QStringLiteral("youtube")},
        {QStringLiteral("youtu.be"), QStringLiteral("youtube")},
        {QStringLiteral("pinterest.com"), QStringLiteral("pinterest")},
        {QStringLiteral("behance.net"), QStringLiteral("behance")},
        {QStringLiteral("github.com"), QStringLiteral("github")},
        {QStringLiteral("google.com"), QStringLiteral("google")},
        {QStringLiteral("apple.com"), QStringLiteral("apple")},
        {QStringLiteral("reddit.com"), QStringLiteral("reddit")},
        {QStringLiteral("x.com"), QStringLiteral("x")},
        {QStringLiteral("twitter.com"), QStringLiteral("x")},
        {QStringLiteral("instagram.com"), QStringLiteral("instagram")},
        {QStringLiteral("facebook.com"), QStringLiteral("facebook")},
        {QStringLiteral("figma.com"), QStringLiteral("figma")},
        {QStringLiteral("notion.so"), QStringLiteral("notion")},
        {QStringLiteral("spotify.com"), QStringLiteral("spotify")},
        {QStringLiteral("netflix.com"), QStringLiteral("netflix")},
        {QStringLiteral("discord.com"), QStringLiteral("discord")},
        {QStringLiteral("dropbox.com"), QStringLiteral("dropbox")},
        {QStringLiteral("medium.com"), QStringLiteral("medium")},
        {QStringLiteral("dribbble.com"), QStringLiteral("dribbble")},
        {QStringLiteral("stackoverflow.com"), QStringLiteral("stackoverflow")},
        {QStringLiteral("stackexchange.com"), QStringLiteral("stackoverflow")},
        {QStringLiteral("tiktok.com"), QStringLiteral("tiktok")},
        {QStringLiteral("whatsapp.com"), QStringLiteral("whatsapp")},
        {QStringLiteral("telegram.org"), QStringLiteral("telegram")},
        {QStringLiteral("t.me"), QStringLiteral("telegram")},
        {QStringLiteral("zoom.us"), QStringLiteral("zoom")},
    };
    return table;
}

// Drawings by brand, kept for the life of the process once read.
QHash<QString, std::shared_ptr<QSvgRenderer>> &drawings()
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    return cache;
}

QHash<QString, QImage> &images()
{
    // Keyed by brand, pixel size and background, as in "github@64d" for a dark one. Entries are
    // not removed, so each new size adds to the table.
    static QHash<QString, QImage> cache;
    return cache;
}

std::shared_ptr<QSvgRenderer> drawing(const QString &slug)
{
    // Null covers both a brand without a resource and a drawing that does not parse. The shared
    // pointer lets the table and the caller hold the same renderer.
    if (const auto found = drawings().constFind(slug); found != drawings().constEnd())
        return *found;
    const std::optional<QString> path = iconPath(slug);
    if (!path)
        return nullptr;
    auto renderer = std::make_shared<QSvgRenderer>(*path);
    // An unreadable drawing is not kept: the next look tries again.
    if (!renderer->isValid())
        return nullptr;
    drawings().insert(slug, renderer);
    return renderer;
}

// Whether the drawn pixels are all but black (brands whose colour is
// black or nearly so).
bool isNearBlack(const QImage &image)
{
    // Expects 32-bit premultiplied pixels. There the grey value is already scaled by alpha, so the
    // sum of greys over the sum of alphas is the average lightness from 0 to 1, with faint edge
    // pixels counting for little. An opaque grey of 30 gives 30 / 255 = 0.118 and passes as near
    // black; 31 gives 0.122 and does not. Every second pixel of every second row is enough for an
    // average, and a fully transparent image is not near black.
    double weight = 0;
    double light = 0;
    for (int y = 0; y < image.height(); y += 2) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            const int alpha = qAlpha(row[x]);
            if (alpha == 0)
                continue;
            weight += alpha;
            light += qGray(row[x]);
        }
    }
    return weight > 0 && light / weight < 0.12;
}

} // namespace

std::optional<QString> slug(const SavedLink &link)
{
    // An address stored without a scheme, such as "github.com", parses as a path and has no host,
    // so it gets no brand.
    const QUrl url(link.url);
    QString host = url.isValid() ? url.host() : QString();
    host = host.toLower().remove(QStringLiteral("www.")).trimmed();
    if (host.isEmpty())
        return std::nullopt;
    if (const auto found = aliases().constFind(host); found != aliases().constEnd())
        return *found;
    // The leading dot keeps the match on whole labels: "gist.github.com" ends in ".github.com",
    // while "netflix.com" ends in "x.com" but not in ".x.com". The hash has no fixed order, which
    // is harmless as long as no listed host is a subdomain of another.
    for (auto each = aliases().constBegin(); each != aliases().constEnd(); ++each) {
        if (host.endsWith(u'.' + each.key()))
            return each.value();
    }
    return std::nullopt;
}

std::optional<QString> iconPath(const QString &slug)
{
    const QString path = QStringLiteral(":/BrandIcons/%1.svg").arg(slug);
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

bool hasImage(const SavedLink &link)
{
    const std::optional<QString> brand = slug(link);
    return brand && drawing(*brand);
}

QImage image(const SavedLink &link, double side, qreal devicePixelRatio, bool darkBackground)
{
    const std::optional<QString> brand = slug(link);
    if (!brand)
        return {};
    const std::shared_ptr<QSvgRenderer> renderer = drawing(*brand);
    if (!renderer)
        return {};
    // At least one pixel, so that a tiny side still gives a valid image. A side of 32 at a ratio
    // of 1.5 gives 48.
    const int pixels = std::max(1, int(std::lround(side * devicePixelRatio)));
    const QString key = *brand + u'@' + QString::number(pixels) + (darkBackground ? u'd' : u'l');
    if (const auto found = images().constFind(key); found != images().constEnd())
        return *found;
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF size = renderer->defaultSize();
    size.scale(pixels, pixels, Qt::KeepAspectRatio);
    renderer->render(&painter, QRectF(QPointF((pixels - size.width()) / 2, (pixels - size.height()) / 2), size));
    // The test reads the pixels just rendered, so it must come after render(). SourceIn then
    // replaces the colour with white and keeps each pixel's alpha, which preserves the shape and
    // its smooth edges.
    if (darkBackground && isNearBlack(result)) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(result.rect(), Qt::white);
    }
    painter.end();
    // Set after painting: with the ratio already on the image, the painter would scale its
    // coordinates and the drawing would no longer fit the pixel square used above.
    result.setDevicePixelRatio(devicePixelRatio);
    images().insert(key, result);
    return result;
}

QStringList hosts()
{
    return aliases().keys();
}

} // namespace BrandIconLibrary
