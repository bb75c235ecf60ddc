#include "cards/filetray/FileTrayRow.h"

#include "cards/filetray/FileTrayDragSource.h"
#include "cards/filetray/FileTrayIcon.h"
#include "rail/RailIconButton.h"
#include "theme/RailModulePresentation.h"
#include "kit/KitText.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int leadingInset = 9;
constexpr int verticalInset = 8;
constexpr int markWidth = 18;
constexpr int spacing = 9;
constexpr double nameMinimumScale = 0.8;

} // namespace

FileTrayRow::FileTrayRow(AppState &state, const FileTrayItem &item, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_item(item)
    , m_icon(new FileTrayIcon(item.url, this))
    , m_drag(new FileTrayDragSource(this))
    , m_remove(new RailIconButton(QStringLiteral("xmark"), QStringLiteral("Remove"),
                                  [this] { m_state.removeFileTrayItem(m_item); }, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_drag->onClick = [this] { m_state.toggleFileTraySelection(m_item); };
    m_drag->onDragInProgress = [&state](bool inProgress) { state.setIsDraggingFromRail(inProgress); };
    m_drag->setToolTip(QFileInfo(item.url.path()).fileName());
    refresh();
}

bool FileTrayRow::isSelected() const
{
    return m_state.selectedFileTrayIDs().contains(m_item.id);
}

void FileTrayRow::refresh()
{
    m_drag->setUrls(m_state.fileTrayDragURLs(m_item));
    update();
}

QSize FileTrayRow::sizeHint() const
{
    return QSize(260, FileTrayIcon::side + 2 * verticalInset);
}

double FileTrayRow::nameWidth() const
{
    return contentRect().width() - leadingInset - markWidth - spacing * 2 - FileTrayIcon::side - 8;
}

int FileTrayRow::nameSize() const
{
    // Asked by every row of the list each time one paints: measured once
    // per width and face.
    const QFont base = RailPainting::font(12, QFont::Bold);
    const double room = nameWidth();
    if (m_measured && m_measured->room == room && m_measured->face == base)
        return m_measured->size;
    // A name a little too long for the row shrinks before it is cut: the
    // faces of the two languages give the same name widths a point apart.
    const QString fileName = QFileInfo(m_item.url.path()).fileName();
    QFont nameFont = KitText::fitted(fileName, base, room, nameMinimumScale);
    // A name of two scripts is measured a little narrower as a whole than
    // in the runs it is cut in: one size less before it is cut.
    const int least = int(std::ceil(base.pixelSize() * nameMinimumScale - 1e-6));
    if (QFontMetricsF(nameFont).elidedText(fileName, Qt::ElideMiddle, room) != fileName && nameFont.pixelSize() > least)
        nameFont.setPixelSize(nameFont.pixelSize() - 1);
    m_measured = Measured{room, base, nameFont.pixelSize()};
    return m_measured->size;
}

QRectF FileTrayRow::contentRect() const
{
    // The rounded part; the remove button sits outside it.
    const double removeWidth = RailIconButton::side + 8;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRectF(rtl ? removeWidth : 0, 0, width() - removeWidth, height());
}

void FileTrayRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRectF content = contentRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int iconLeft = rtl ? int(content.right()) - leadingInset - markWidth - spacing - FileTrayIcon::side
                             : int(content.left()) + leadingInset + markWidth + spacing;
    m_icon->move(iconLeft, verticalInset);
    m_drag->setGeometry(content.toRect());
    m_remove->move(rtl ? 0 : width() - RailIconButton::side, (height() - RailIconButton::side) / 2);
}

void FileTrayRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(RailModule::fileTray);
    const bool s = isSelected();
    const QRectF content = contentRect();
    const QPainterPath shape = RailPainting::roundedRect(content.adjusted(0.4, 0.4, -0.4, -0.4), 14);
    painter.fillPath(shape, s ? RailPainting::withOpacity(tint, 0.14)
                              : RailPainting::withOpacity(TovikStyle::surface().resolved(scheme), 0.64));
    painter.strokePath(shape, QPen(s ? RailPainting::withOpacity(tint, 0.34)
                                     : RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.28),
                                   0.8));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF mark(rtl ? content.right() - leadingInset - markWidth : content.left() + leadingInset,
                      (height() - markWidth) / 2.0, markWidth, markWidth);
    RailPainting::drawSymbol(painter, s ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), mark, 13,
                             s ? tint : TovikStyle::iconSecondary().resolved(scheme));

    const QFont typeFont = RailPainting::font(10, QFont::DemiBold);
    const double textLeft = rtl ? content.left() + 8 : content.left() + leadingInset + markWidth + spacing
                                                          + FileTrayIcon::side + spacing;
    const double textWidth = nameWidth();
    // One size for every name of the list: the one the longest name takes
    // (a name longer still is cut at the least size).
    const QString fileName = QFileInfo(m_item.url.path()).fileName();
    int size = nameSize();
    if (parentWidget()) {
        for (const FileTrayRow *row : parentWidget()->findChildren<FileTrayRow *>(Qt::FindDirectChildrenOnly))
            size = std::min(size, row->nameSize());
    }
    QFont nameFont = RailPainting::font(12, QFont::Bold);
    nameFont.setPixelSize(size);
    const QString name = QFontMetricsF(nameFont).elidedText(fileName, Qt::ElideMiddle, textWidth);
    // A name in another script than the font's first face (an Arabic name
    // in the English interface) reaches as high and low as its own face.
    const double nameHeight = std::max(QFontMetricsF(nameFont).height(), RailPainting::lineHeight(name, nameFont));
    const double typeHeight = QFontMetricsF(typeFont).height();
    const double top = (height() - nameHeight - 2 - typeHeight) / 2;
    painter.setFont(nameFont);
    painter.setPen(TovikStyle::text().resolved(scheme));
    RailPainting::drawLine(painter, QRectF(textLeft, top, textWidth, nameHeight), name,
                           Qt::AlignVCenter | Qt::AlignLeading);
    painter.setFont(typeFont);
    painter.setPen(TovikStyle::secondaryText().resolved(scheme));
    RailPainting::drawLine(painter, QRectF(textLeft, top + nameHeight + 2, textWidth, typeHeight),
                           QFontMetricsF(typeFont).elidedText(m_item.displayType(), Qt::ElideRight, textWidth),
                           Qt::AlignVCenter | Qt::AlignLeading);
}
