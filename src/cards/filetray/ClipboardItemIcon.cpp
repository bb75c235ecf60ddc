/*
 * Draws the picture of one clipboard entry, choosing at each paint between the kind's symbol, a
 * thumbnail and a placeholder. For an image, construction and each later show ask the facts cache
 * for a fresh look at the file. look() then reads the size from that cache and, when the size
 * allows, asks the thumbnail cache for a picture. A signal from either cache for the same path
 * repaints the tile, and that paint chooses again. Hiding and destruction withdraw the tile from
 * the thumbnail cache.
 */
#include "cards/filetray/ClipboardItemIcon.h"

#include "cards/filetray/FileFactsCache.h"
#include "cards/filetray/ThumbnailCache.h"
#include "core/L10n.h"
#include "kit/RailPainting.h"
#include "theme/NamedColor.h"
#include "theme/TovikStyle.h"

#include <QPainter>

#include <cmath>

ClipboardItemIcon::ClipboardItemIcon(const ClipboardItem &item, quint64 largeImagePreviewLimitBytes, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_limit(largeImagePreviewLimitBytes)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The widget spans the picture, which overhangs the 34-point slot at
    // its centre; the row places it so.
    setFixedSize(pictureSide, pictureSide);
    // Links, texts and files stop here: their symbol depends on the kind alone, so they need no
    // cache signals.
    if (m_item.kind != ClipboardItemKind::image)
        return;
    // Both caches serve every tile and signal by path, so each tile picks out its own.
    const auto repaintFor = [this](const QString &path) {
        if (path == imagePath(m_item))
            update();
    };
    connect(&ThumbnailCache::shared(), &ThumbnailCache::updated, this, repaintFor);
    connect(&FileFactsCache::shared(), &FileFactsCache::changed, this, repaintFor);
    // A refresh, not a request: a path already in the cache would otherwise keep its remembered
    // size.
    FileFactsCache::shared().refresh(imagePath(m_item));
}

ClipboardItemIcon::~ClipboardItemIcon()
{
    // Requests hand over this widget as the asker, so it is withdrawn before its pointer goes
    // stale.
    ThumbnailCache::shared().withdraw(this);
}

void ClipboardItemIcon::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A picture not decoded yet is not wanted while nobody sees the tile;
    // showing it again asks anew.
    ThumbnailCache::shared().withdraw(this);
}

void ClipboardItemIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The file may have changed while the tile was hidden. A repaint follows only if the facts
    // turn out different.
    if (m_item.kind == ClipboardItemKind::image)
        FileFactsCache::shared().refresh(imagePath(m_item));
}

QString ClipboardItemIcon::symbol(ClipboardItemKind kind)
{
    switch (kind) {
    case ClipboardItemKind::link: return QStringLiteral("link");
    case ClipboardItemKind::text: return QStringLiteral("text.alignleft");
    case ClipboardItemKind::image: return QStringLiteral("photo");
    case ClipboardItemKind::file: return QStringLiteral("doc");
    }
    // Reached only by a value outside the enumeration. Without a default label, a compiler can
    // warn when a new kind is left out above.
    return QStringLiteral("doc");
}

TovikAdaptiveColor ClipboardItemIcon::tint(ClipboardItemKind kind)
{
    switch (kind) {
    case ClipboardItemKind::link: return NamedColor::cyan();
    case ClipboardItemKind::text: return NamedColor::mint();
    case ClipboardItemKind::image: return NamedColor::yellow();
    case ClipboardItemKind::file: return NamedColor::blue();
    }
    return NamedColor::blue();
}

QString ClipboardItemIcon::imagePath(const ClipboardItem &item)
{
    // The cache requests and the signal filter both take the path from here; if they differed, a
    // finished look would never repaint the tile.
    return item.filePath.value_or(item.value);
}

ClipboardItemIcon::Look ClipboardItemIcon::look() const
{
    if (m_item.kind != ClipboardItemKind::image)
        return Look::symbol;
    const QString path = imagePath(m_item);
    // Larger than the limit by the file's size: never decoded. A file not
    // looked at yet, or gone, counts as not large.
    const std::optional<FileFacts> facts = FileFactsCache::shared().request(path);
    // The request has started a first look by now; its changed() signal brings another paint,
    // which gets past this point.
    if (!facts)
        return Look::symbol;
    // Strictly larger: a file of exactly the limit still gets a thumbnail.
    if (facts->kind == FileFacts::Kind::regularFile && quint64(facts->size) > m_limit)
        return Look::largeImagePlaceholder;
    // Device pixels, so the picture stays sharp on a scaled screen: 52 at a ratio of 1.5 gives 78.
    // paintEvent() must ask for the same number.
    const int pixels = int(std::lround(pictureSide * devicePixelRatioF()));
    return ThumbnailCache::shared().request(path, pixels, this).state == ThumbnailCache::State::ready ? Look::thumbnail
                                                                                                 : Look::symbol;
}

void ClipboardItemIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor color = tint(m_item.kind).resolved(scheme);
    const QRectF picture(rect());
    QRectF slotRect(QPointF(), QSizeF(slot, slot));
    // Centred in the 52-point picture, the 34-point slot runs from 9 to 43 on both axes.
    slotRect.moveCenter(picture.center());
    switch (look()) {
    case Look::symbol:
        RailPainting::drawSymbol(painter, symbol(m_item.kind), slotRect, 13, color);
        break;
    case Look::thumbnail: {
        const int pixels = int(std::lround(pictureSide * devicePixelRatioF()));
        const QImage image = ThumbnailCache::shared().request(imagePath(m_item), pixels, this).image;
        const QPainterPath shape = RailPainting::roundedRect(picture, 11);
        RailPainting::drawShadow(painter, shape, QColor::fromRgbF(0, 0, 0, 0.12f), 5, QPointF(0, 2));
        // The clip rounds the image's corners only; it is undone before the border, whose outer
        // half would otherwise be cut off.
        painter.save();
        painter.setClipPath(shape);
        painter.drawImage(picture, image);
        painter.restore();
        painter.strokePath(shape, QPen(RailPainting::withOpacity(Qt::white, 0.18), 0.7));
        break;
    }
    case Look::largeImagePlaceholder: {
        const QPainterPath shape = RailPainting::roundedRect(picture, 11);
        painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.38));
        RailPainting::drawSymbol(painter, QStringLiteral("photo"), QRectF(picture.left(), picture.top() + 6, pictureSide, 22),
                                 18, RailPainting::withOpacity(color, 0.34));
        const QString caption = L10n::text(QStringLiteral("Large\nImage"), QStringLiteral("Large\nImage"));
        painter.setFont(RailPainting::font(8.5, QFont::Light));
        painter.setPen(RailPainting::withOpacity(TovikStyle::secondaryText().resolved(scheme), 0.82));
        painter.drawText(picture.adjusted(0, 22, 0, 0), Qt::AlignHCenter | Qt::AlignTop, caption);
        painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.22), 0.7));
        break;
    }
    }
}
