/*
 * Paints a rounded tile holding either a decoded thumbnail or a type icon, from whatever two
 * shared caches have at that moment. Painting itself asks for the thumbnail, naming the tile as
 * the asker, and a cache signal for the tile's path brings the next repaint once there is
 * something new. Hiding the tile, changing its URL or destroying it withdraws that request. The
 * type icons are kept in a table of their own, which callers outside the tile share.
 */
#include "cards/filetray/FileTrayIcon.h"

#include "cards/filetray/FileFactsCache.h"
#include "cards/filetray/ThumbnailCache.h"
#include "kit/RailPainting.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"

#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPainter>

#include <cmath>

FileTrayIcon::FileTrayIcon(const QUrl &url, QWidget *parent) : QWidget(parent), m_url(url)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(side, side);
    // The path is compared when the signal arrives, so after setUrl the news of the former file is
    // ignored. Both connections have the tile as their context and end with it.
    const auto repaintFor = [this](const QString &path) {
        if (path == this->path())
            update();
    };
    connect(&ThumbnailCache::shared(), &ThumbnailCache::updated, this, repaintFor);
    connect(&FileFactsCache::shared(), &FileFactsCache::changed, this, repaintFor);
    FileFactsCache::shared().refresh(path());
}

FileTrayIcon::~FileTrayIcon()
{
    // The thumbnail cache remembers who waits for a pending picture; a tile that left without this
    // would still count as waiting, and the decode would not be given up.
    ThumbnailCache::shared().withdraw(this);
}

void FileTrayIcon::setUrl(const QUrl &url)
{
    // Withdrawing goes by asker, not by path, so it ends the wait for the former file; the repaint
    // below asks for the new one.
    ThumbnailCache::shared().withdraw(this);
    m_url = url;
    FileFactsCache::shared().refresh(path());
    update();
}

void FileTrayIcon::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A picture not decoded yet is not wanted while nobody sees the tile;
    // showing it again asks anew.
    ThumbnailCache::shared().withdraw(this);
}

void FileTrayIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The file may have changed while the card was away.
    FileFactsCache::shared().refresh(path());
}

bool FileTrayIcon::hasImageExtension(const QUrl &url)
{
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("heic"), QStringLiteral("gif"), QStringLiteral("tiff"),
                                        QStringLiteral("webp")};
    // Goes by the name alone, and only by what follows the last dot: "photo.PNG" counts,
    // "photo.png.zip" does not.
    return extensions.contains(QFileInfo(url.path()).suffix().toLower());
}

QImage FileTrayIcon::typeIcon(const FileFacts *facts, int side, qreal devicePixelRatio)
{
    // The names of application/octet-stream, for a file not yet looked at
    // or gone.
    const QString iconName = facts ? facts->iconName : QStringLiteral("application-octet-stream");
    const QString genericName = facts ? facts->genericIconName : QStringLiteral("application-x-generic");
    // Physical pixels, rounded to the nearest: 34 points at a ratio of 1.25 are 42.5, so 43.
    const int pixels = int(std::lround(side * devicePixelRatio));
    const QString key = iconName + u'|' + genericName + u'|' + QString::number(pixels);
    // One image per type and size; a theme has a few hundred at most.
    static QHash<QString, QImage> rendered;
    if (const auto found = rendered.constFind(key); found != rendered.cend())
        return *found;
    QIcon icon = QIcon::fromTheme(iconName);
    if (icon.isNull())
        icon = QIcon::fromTheme(genericName);
    QImage image;
    if (!icon.isNull())
        image = icon.pixmap(QSize(pixels, pixels)).toImage();
    if (image.isNull()) {
        // No icon theme: the document symbol stands in.
        image = SymbolImage::image(QStringLiteral("doc"), QSizeF(side, side) * 0.7, QColor(120, 126, 136), devicePixelRatio);
    }
    // Without the ratio the image would be taken as one point per pixel and come out too large on
    // a dense screen.
    image.setDevicePixelRatio(devicePixelRatio);
    // The whole table is emptied rather than its oldest entry, and before the insert, so the new
    // image stays. Images already handed out remain valid, since QImage shares its data by
    // reference count.
    if (rendered.size() >= 512)
        rendered.clear();
    rendered.insert(key, image);
    return image;
}

// Not a passive query: when the cache has no entry for the file's present version, asking can
// start a decode with this tile as the asker.
bool FileTrayIcon::showsPicture() const
{
    if (!hasImageExtension(m_url))
        return false;
    // Must be the same size as in paintEvent, because the pixel count is part of the thumbnail's
    // key and another value would ask for a second decode.
    const int pixels = int(std::lround(side * devicePixelRatioF()));
    return ThumbnailCache::shared().request(path(), pixels, this).state == ThumbnailCache::State::ready;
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
    const ThumbnailCache::Entry thumbnail =
        picture ? ThumbnailCache::shared().request(path(), pixels, this) : ThumbnailCache::Entry{};
    if (picture && thumbnail.state == ThumbnailCache::State::ready) {
        painter.drawImage(bounds, thumbnail.image);
    } else {
        // The type icon, fitted; a picture file that cannot be decoded
        // keeps the picture's content mode and fills.
        const std::optional<FileFacts> facts = FileFactsCache::shared().request(path());
        // An ordinary file's icon is asked for at 34 points, which leaves 6 on each side of the
        // 46-point tile.
        const QImage icon = typeIcon(facts ? &*facts : nullptr, picture ? side : 34, devicePixelRatioF());
        // The frame comes from the image's own size, as a theme may supply a smaller icon than
        // asked for; it is then centred, not stretched.
        QRectF frame(QPointF(), QSizeF(icon.size()) / icon.devicePixelRatio());
        frame.moveCenter(bounds.center());
        painter.drawImage(frame, icon);
    }
    // Lifts the clip before the outline is drawn, so its smoothed edge is not cut.
    painter.restore();
    painter.strokePath(RailPainting::roundedRect(bounds.adjusted(0.4, 0.4, -0.4, -0.4), 11),
                       QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.22), 0.8));
}
