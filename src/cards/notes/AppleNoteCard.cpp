#include "cards/notes/AppleNoteCard.h"

#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace {

constexpr double padding = 10;
constexpr double radius = 14;
constexpr double icon = 22;
constexpr int titleLines = 4;

QFont titleFont()
{
    return RailPainting::font(15, QFont::Black);
}

QFont dateFont()
{
    return RailPainting::font(9, QFont::Bold);
}

} // namespace

AppleNoteCard::AppleNoteCard(const AppleNoteItem &note, std::function<void(const AppleNoteItem &)> open,
                             QWidget *parent)
    : QWidget(parent)
    , m_note(note)
    , m_open(std::move(open))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(tileHeight);
    setMinimumWidth(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(note.title);
    setToolTip(L10n::text(QStringLiteral("Open in your editor"), QStringLiteral("Open in your editor")));
}

int AppleNoteCard::backgroundIndex(qint64 hash)
{
    return int(std::llabs(hash % 4));
}

int AppleNoteCard::backgroundIndex(const QString &id)
{
    return backgroundIndex(qint64(qHash(id)));
}

QColor AppleNoteCard::background() const
{
    switch (backgroundIndex(m_note.id)) {
    case 1: return QColor::fromRgbF(0.56f, 0.68f, 1.0f, 0.14f);
    case 2: return QColor::fromRgbF(1.0f, 0.78f, 0.38f, 0.13f);
    case 3: return QColor::fromRgbF(0.92f, 0.54f, 0.72f, 0.12f);
    default: break;
    }
    return RailPainting::withOpacity(RailModulePresentation::tint(RailModule::notes), 0.16);
}

void AppleNoteCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void AppleNoteCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && m_open)
        m_open(m_note);
}

void AppleNoteCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(RailModule::notes);
    const QRectF bounds = QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4);
    const QPainterPath shape = RailPainting::roundedRect(bounds, radius);
    painter.fillPath(shape, background());
    painter.strokePath(shape, QPen(RailPainting::withOpacity(tint, 0.16), 0.8));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF content = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    // The painter mirrors the alignment in a right-to-left widget.
    const Qt::Alignment leading = Qt::AlignLeft;

    // Top row: the note icon on the leading side, the arrow on the trailing.
    const QRectF iconFrame(rtl ? content.right() - icon : content.left(), content.top(), icon, icon);
    painter.fillPath(RailPainting::roundedRect(iconFrame, 7), RailPainting::withOpacity(tint, 0.16));
    RailPainting::drawSymbol(painter, QStringLiteral("note.text"), iconFrame, 12, tint);
    const double arrow = 10 * 1.15;
    const QRectF arrowFrame(rtl ? content.left() : content.right() - arrow, content.top(), arrow, arrow);
    RailPainting::drawSymbol(painter, QStringLiteral("arrow.up.right"), arrowFrame, 10,
                             RailPainting::withOpacity(TovikStyle::secondaryText().resolved(scheme), 0.7),
                             rtl ? -90 : 0);

    const double titleTop = content.top() + icon + 8;
    const double dateHeight = QFontMetricsF(dateFont()).height();
    // As many of the title's lines as stand above the date row: in a face
    // with taller lines the fourth would run into it.
    const double titleRoom = content.bottom() - dateHeight - 8 - titleTop;
    int lines = titleLines;
    while (lines > 1 && RailPainting::textHeight(content.width(), m_note.title, titleFont(), lines) > titleRoom + 0.5)
        --lines;
    const double titleHeight =
        std::min(RailPainting::textHeight(content.width(), m_note.title, titleFont(), lines), titleRoom);
    RailPainting::drawText(painter, QRectF(content.left(), titleTop, content.width(), titleHeight), m_note.title,
                           titleFont(), TovikStyle::text().resolved(scheme), lines, leading | Qt::AlignTop);

    // Date row at the bottom.
    const double clock = 9 * 1.15;
    const double y = content.bottom() - dateHeight;
    const QRectF clockFrame(rtl ? content.right() - clock : content.left(), y + (dateHeight - clock) / 2, clock, clock);
    RailPainting::drawSymbol(painter, QStringLiteral("clock"), clockFrame, 9, TovikStyle::secondaryText().resolved(scheme));
    const QRectF dateArea(rtl ? content.left() : content.left() + clock + 5, y, content.width() - clock - 5, dateHeight);
    RailPainting::drawText(painter, dateArea, m_note.modifiedText, dateFont(), TovikStyle::text().resolved(scheme), 1,
                           leading | Qt::AlignVCenter);
}
