/*
 * Paints a file's tile: a thumbnail for picture files once the cache has one, otherwise the icon
 * of the file's type. paintEvent() asks the shared ThumbnailCache and draws the type icon for as
 * long as the entry is not ready. The cache's ready signal then repaints the tile, which asks
 * again and finds the picture.
 */
#include "FileTrayIcon.h"

#include "ThumbnailCache.h"
#include "rail/RailPainting.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>

#include <cmath>

FileTrayIcon::FileTrayIcon(const QUrl &url, QWidget *parent) : QWidget(parent), m_url(url)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(side, side);
    // The path is compared with the URL held when the signal arrives, so after setUrl() a late
    // thumbnail of the former file causes no repaint. Passing this as context ends the connection
    // with the widget.
    connect(&ThumbnailCache::shared(), &ThumbnailCache::ready, this, [this](const QString &path) {
        if (path == m_url.toLocalFile())
            update();
    });
}

void FileTrayIcon::setUrl(const QUrl &url)
{
    m_url = url;
    update();
}

bool FileTrayIcon::hasImageExtension(const QUrl &url)
{
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("heic"), QStringLiteral("gif"), QStringLiteral("tiff"),
                                        QStringLiteral("webp")};
    // Only the part after the last dot counts: "photo.JPG" is a picture, "photo.png.zip" is not.
    // The file itself is not opened.
    return extensions.contains(QFileInfo(url.path()).suffix().toLower());
}

QImage FileTrayIcon::fileIcon(const QUrl &url, int side, qreal devicePixelRatio)
{
    const QString path = url.toLocalFile();
    const QMimeType type = QFileInfo::exists(path) ? QMimeDatabase().mimeTypeForFile(path)
                                                   : QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream"));
    // The lookup goes from the exact type's icon to its generic one, then to the drawn symbol
    // below, so a missing theme icon does not leave the tile bare.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    const QSize pixels(int(std::lround(side * devicePixelRatio)), int(std::lround(side * devicePixelRatio)));
    QImage image;
    if (!icon.isNull())
        image = icon.pixmap(pixels).toImage();
    if (image.isNull()) {
        // No icon theme: the document symbol stands in.
        image = SymbolImage::image(QStringLiteral("doc"), QSizeF(side, side) * 0.7, QColor(120, 126, 136), devicePixelRatio);
    }
    // The image is made in device pixels. With the ratio set, 92 pixels at a ratio of 2 count as
    // 46 points, which is how paintEvent() works out its frame.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

bool FileTrayIcon::showsPicture() const
{
    if (!hasImageExtension(m_url))
        return false;
    // The size has to be worked out as in paintEvent(), so that both ask the cache for the same
    // thumbnail.
    const int pixels = int(std::lround(side * devicePixelRatioF()));
    return ThumbnailCache::shared().request(m_url.toLocalFile(), pixels).state == ThumbnailCache::State::ready;
}

void FileTrayIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QRectF bounds(rect());
    const QPainterPath shape = RailPainting::roundedRect(bounds, 11);
    painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.7));
    painter.save();
    painter.setClipPath(shape);
    const int pixels = int(std::lround(side * devicePixelRatioF()));
    const bool picture = hasImageExtension(m_url);
    // Other files never reach the cache; their empty entry is not looked at, because picture is
    // tested first.
    const ThumbnailCache::Entry thumbnail =
        picture ? ThumbnailCache::shared().request(m_url.toLocalFile(), pixels) : ThumbnailCache::Entry{};
    if (picture && thumbnail.state == ThumbnailCache::State::ready) {
        painter.drawImage(bounds, thumbnail.image);
    } else {
        // The type icon, fitted; a picture file that cannot be decoded
        // keeps the picture's content mode and fills.
        const QImage icon = fileIcon(m_url, picture ? side : 34, devicePixelRatioF());
        QRectF frame(QPointF(), QSizeF(icon.size()) / icon.devicePixelRatio());
        frame.moveCenter(bounds.center());
        painter.drawImage(frame, icon);
    }
    // The clip is dropped before the outline, which would otherwise have its soft edge trimmed by
    // it.
    painter.restore();
    painter.strokePath(RailPainting::roundedRect(bounds.adjusted(0.4, 0.4, -0.4, -0.4), 11),
                       QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.22), 0.8));
}
