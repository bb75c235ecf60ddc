/*
 * Draws one favourite as a rounded panel with its name, and leaves the icon to a child widget. The
 * link is held here and handed to the icon; the button's text holds the derived name, which both
 * painting and accessibility use. Clicks and menu choices become signals that carry the link, so
 * the tile itself opens, copies and deletes nothing.
 */
#include "cards/links/FavoriteLinkTile.h"

#include "cards/links/LargeLinkIcon.h"
#include "core/L10n.h"
#include "kit/KitText.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace {

constexpr double horizontalPadding = 8;
constexpr double verticalPadding = 10;
constexpr double spacing = 8;
constexpr double cornerRadius = 14;

QFont nameFont()
{
    return RailPainting::font(11, QFont::Bold);
}

} // namespace

FavoriteLinkTile::FavoriteLinkTile(const SavedLink &link, QWidget *parent)
    : QAbstractButton(parent)
    , m_link(link)
    , m_icon(new LargeLinkIcon(link, this))
    , m_menu(new QMenu(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Without this the icon would take the mouse presses that fall on it, and clicking there would
    // not count as a click on the tile.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // This and the menu actions read m_link when they fire, so after setLink() they carry the new
    // link without being connected again.
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT openRequested(m_link); });
    m_menu->addAction(L10n::text(QStringLiteral("Copy URL"), QStringLiteral("Copy URL")), this,
                      [this] { Q_EMIT copyRequested(m_link); });
    m_menu->addAction(L10n::text(QStringLiteral("Delete"), QStringLiteral("Delete")), this,
                      [this] { Q_EMIT deleteRequested(m_link); });
    setText(name(link));
    setAccessibleName(text());
}

void FavoriteLinkTile::setLink(const SavedLink &link)
{
    // The link, the icon and the text are three copies of the same choice and have to change
    // together, or the tile would show one site and open another.
    m_link = link;
    m_icon->setLink(link);
    setText(name(link));
    setAccessibleName(text());
}

QString FavoriteLinkTile::name(const SavedLink &link)
{
    const QString title = link.title.trimmed();
    if (!title.isEmpty())
        return title;
    const QUrl url(link.url);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("Link");
    return url.host().remove(QStringLiteral("www."));
}

QSize FavoriteLinkTile::sizeHint() const
{
    // Rounded up so that a fractional font height is not cut: a text height of 13.3 gives 20 + 52
    // + 8 + 13.3 = 93.3, hence 94.
    const double height =
        verticalPadding * 2 + LargeLinkIcon::side + spacing + QFontMetricsF(nameFont()).height();
    return QSize(78, int(std::ceil(height)));
}

void FavoriteLinkTile::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    m_icon->move((width() - LargeLinkIcon::side) / 2, int(verticalPadding));
}

void FavoriteLinkTile::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once, unlike exec(), so no nested event loop runs inside this handler.
    m_menu->popup(event->globalPos());
}

void FavoriteLinkTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QPainterPath shape = RailPainting::roundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), cornerRadius);
    painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.44));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.22), 0.8));

    // The name shrinks to 72 % before it is cut.
    const double room = width() - horizontalPadding * 2;
    const QFont font = KitText::fitted(text(), nameFont(), room, minimumTextScale);
    painter.setFont(font);
    painter.setPen(TovikStyle::text().resolved(scheme));
    const double top = verticalPadding + LargeLinkIcon::side + spacing;
    // The box takes its height from the unshrunk font, so a shrunken name stays centred on the
    // same line as its neighbours' names.
    RailPainting::drawLine(painter, QRectF(horizontalPadding, top, room, QFontMetricsF(nameFont()).height()),
                           QFontMetricsF(font).elidedText(text(), Qt::ElideRight, room), Qt::AlignCenter);
}
