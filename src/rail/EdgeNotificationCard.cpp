#include "EdgeNotificationCard.h"

#include "EdgeAlertGlass.h"
#include "RailModulePresentation.h"
#include "RailPainting.h"
#include "state/AppState.h"
#include "core/L10n.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double leadingInset = 12;
constexpr double trailingInset = 10;
constexpr double lineSpacing = 2;

QFont lineFont(const EdgeNotificationCard::Line &line)
{
    return RailPainting::font(line.pointSize, line.weight);
}

} // namespace

QSize EdgeNotificationCard::cardSize(RailModule module)
{
    if (module == RailModule::prayers || module == RailModule::reminders)
        return QSize(332, 82);
    return QSize(318, 76);
}

EdgeNotificationCard::EdgeNotificationCard(AppState &state, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_look(look)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(cardSize(look.module));
    connect(&m_state, &AppState::changed, this, qOverload<>(&QWidget::update));
}

QString EdgeNotificationCard::label(const QString &key)
{
    return L10n::text(key, key);
}

void EdgeNotificationCard::addControl(QWidget *control)
{
    control->setParent(this);
    m_controls.append(control);
    placeControls();
}

QRectF EdgeNotificationCard::mirrored(const QRectF &rect) const
{
    if (layoutDirection() != Qt::RightToLeft)
        return rect;
    return QRectF(width() - rect.right(), rect.top(), rect.width(), rect.height());
}

QRectF EdgeNotificationCard::tileRect() const
{
    return QRectF(leadingInset, (height() - m_look.tileSide) / 2, m_look.tileSide, m_look.tileSide);
}

QRectF EdgeNotificationCard::textRect() const
{
    const QRectF tile = tileRect();
    const double left = tile.right() + m_look.rowSpacing;
    // The column has its set width; the desktop's font may run wider than
    // the one it was measured for, so it may take the flexible room before
    // the buttons rather than wrap a short label.
    double controlsLeft = width() - trailingInset;
    for (const QWidget *control : m_controls)
        controlsLeft -= control->sizeHint().width() + m_look.rowSpacing;
    const double width = std::max(m_look.textWidth, controlsLeft - left);
    return QRectF(left, 10, width, height() - 20);
}

void EdgeNotificationCard::placeControls()
{
    // Measuring a label loads the fonts, the dearest step of a start; a card
    // that does not show has nothing to place yet.
    if (!isVisible())
        return;
    double x = width() - trailingInset;
    for (qsizetype i = m_controls.size() - 1; i >= 0; --i) {
        QWidget *control = m_controls[i];
        const QSize size = control->sizeHint();
        x -= size.width();
        const QRectF frame(x, (height() - size.height()) / 2.0, size.width(), size.height());
        control->setGeometry(mirrored(frame).toRect());
        control->show();
        x -= m_look.rowSpacing;
    }
}

void EdgeNotificationCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void EdgeNotificationCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeControls();
}

void EdgeNotificationCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeControls();
}

QStringList EdgeNotificationCard::shownLines() const
{
    QStringList shown;
    for (const Line &line : lines())
        shown.append(RailPainting::textLines(textRect().width(), line.text, lineFont(line), line.maxLines).join(u'\n'));
    return shown;
}

void EdgeNotificationCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(m_look.module);
    const QPainterPath card = RailPainting::roundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), cornerRadius);

    // Tint under the glass, the glass, then the tinted outline over all.
    painter.fillPath(card, RailPainting::withOpacity(tint, 0.1));
    LiquidGlassSurface(card, EdgeAlertGlass::profile(tint, EdgeAlertGlass::notificationCardShadow), scheme,
                       layoutDirection())
        .paint(painter);

    const QRectF tile = mirrored(tileRect());
    const QPainterPath tileShape = RailPainting::roundedRect(tile, 16);
    RailPainting::drawShadow(painter, tileShape, RailPainting::withOpacity(tint, m_look.tileShadowOpacity), 10,
                             QPointF(0, 5));
    painter.fillPath(tileShape, tint);
    RailPainting::drawSymbol(painter, m_look.symbol, tile, m_look.symbolSize, Qt::white);

    // The text column, centred on the row.
    const QList<Line> column = lines();
    const QRectF text = mirrored(textRect());
    QList<double> heights;
    double total = 0;
    for (const Line &line : column) {
        heights.append(RailPainting::textHeight(text.width(), line.text, lineFont(line), line.maxLines));
        total += heights.last();
    }
    total += lineSpacing * double(std::max<qsizetype>(column.size() - 1, 0));
    double y = text.center().y() - total / 2;
    // Absolute: the text rectangle is already placed for the layout's
    // direction, and a right-to-left painter would mirror it once more.
    const Qt::Alignment leading = Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    for (qsizetype i = 0; i < column.size(); ++i) {
        const Line &line = column[i];
        const QColor color = RailPainting::withOpacity(
            (line.secondary ? TovikStyle::secondaryText() : TovikStyle::text()).resolved(scheme), line.opacity);
        RailPainting::drawText(painter, QRectF(text.left(), y, text.width(), heights[i]), line.text, lineFont(line),
                               color, line.maxLines, leading);
        y += heights[i] + lineSpacing;
    }
    painter.strokePath(card, QPen(RailPainting::withOpacity(tint, 0.28), 0.8));
}
