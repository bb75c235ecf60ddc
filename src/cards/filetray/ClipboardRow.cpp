/*
 * Lays out one clipboard entry as a rounded strip: icon, text area, copy and delete, mirrored for
 * right-to-left. The children are built once from the item, and the row keeps its own copy to hand
 * to AppState when a button or the text is clicked. No layout object is involved: resizeEvent()
 * places everything by hand, the text taking the width the fixed parts leave, and sizeHint() gives
 * the height to match.
 */
#include "cards/filetray/ClipboardRow.h"

#include "cards/filetray/ClipboardEntryText.h"
#include "cards/filetray/ClipboardItemIcon.h"
#include "rail/RailIconButton.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int inset = 8;
constexpr int spacing = 9;

} // namespace

ClipboardRow::ClipboardRow(AppState &state, const ClipboardItem &item, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_item(item)
    , m_icon(new ClipboardItemIcon(item, largeImagePreviewLimitBytes, this))
    , m_open(new ClipboardEntryText(item.title, item.displayDetail(), this))
    , m_copy(new RailIconButton(QStringLiteral("doc.on.doc"), QStringLiteral("Copy"),
                                [this] { m_state.copyClipboardItem(m_item); }, this))
    , m_delete(new RailIconButton(QStringLiteral("trash"), QStringLiteral("Delete"),
                                  [this] { m_state.deleteClipboardItem(m_item); }, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The icon's widget is wider than its slot, so presses on it are left to whatever lies
    // beneath.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_open, &QAbstractButton::clicked, this, [this] { m_state.openClipboardItem(m_item); });
}

// A text 30 high gives 34 + 16 = 50, the slot being taller; a text 40 high gives 56.
QSize ClipboardRow::sizeHint() const
{
    // Taller than the picture when the entry's lines need it (an Arabic
    // text reaches further above and below than a Latin one).
    return QSize(260, std::max(ClipboardItemIcon::slot, m_open->sizeHint().height()) + 2 * inset);
}

void ClipboardRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int slotLeft = rtl ? width() - inset - ClipboardItemIcon::slot : inset;
    // The picture sticks out (52 - 34) / 2 = 9 on each side of the slot, just the gap before the
    // text.
    const int overhang = (ClipboardItemIcon::pictureSide - ClipboardItemIcon::slot) / 2;
    m_icon->move(slotLeft - overhang, (height() - ClipboardItemIcon::pictureSide) / 2);
    const int buttons = 2 * RailIconButton::side + spacing;
    // Two gaps, one on each side of the text; the gap between the buttons is already in their
    // width. A row 260 wide leaves 192 less the buttons.
    const int textWidth = width() - 2 * inset - ClipboardItemIcon::slot - 2 * spacing - buttons;
    const int textLeft = rtl ? inset + buttons + spacing : inset + ClipboardItemIcon::slot + spacing;
    m_open->setGeometry(textLeft, inset, textWidth, height() - 2 * inset);
    const int buttonTop = (height() - RailIconButton::side) / 2;
    // Copy comes before delete in reading order, so delete sits at the outer edge in both
    // directions.
    const int copyLeft = rtl ? inset + RailIconButton::side + spacing : width() - inset - buttons;
    const int deleteLeft = rtl ? inset : width() - inset - RailIconButton::side;
    m_copy->move(copyLeft, buttonTop);
    m_delete->move(deleteLeft, buttonTop);
}

void ClipboardRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    // Inset by half the 0.8 pen, so the border is not cut at the widget's edge.
    const QPainterPath shape = RailPainting::roundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 13);
    painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surface().resolved(scheme), 0.5));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.2), 0.8));
}
