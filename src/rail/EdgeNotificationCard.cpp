#include "EdgeNotificationCard.h"

#include "EdgeAlertGlass.h"
#include "theme/RailModulePresentation.h"
#include "kit/CastShadow.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"
#include "core/L10n.h"
#include "theme/ColorContrast.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include <QDataStream>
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
    // The glass's shadow falls past the card's frame, which the hosts fix.
    m_shadow = new CastShadow(this, [this] {
        const TovikGlassShadow cast =
            EdgeAlertGlass::profile(RailModulePresentation::tint(m_look.module), EdgeAlertGlass::notificationCardShadow)
                .resolved(RailPainting::colorScheme(this))
                .shadow;
        return CastShadow::Look{cardShape(), QColor::fromRgbF(0, 0, 0, float(std::clamp(cast.opacity, 0.0, 1.0))),
                                cast.radius, QPointF(cast.x, cast.y)};
    });
    // The state changes far more often than the card's lines do.
    connect(&m_state, &AppState::changed, this, &EdgeNotificationCard::refreshLines);
}

EdgeNotificationCard::~EdgeNotificationCard()
{
    // Before the card's own parts go: the shadow asks the card for its look.
    delete m_shadow.data();
}

void EdgeNotificationCard::refreshLines()
{
    // Before the first paint there is nothing to compare with.
    if (!m_lines)
        return;
    QByteArray now = linesKey();
    if (now == *m_lines)
        return;
    m_lines = std::move(now);
    update();
}

QByteArray EdgeNotificationCard::linesKey() const
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // Where the column stands follows the buttons' sizes.
    out << textRect();
    for (const Line &line : lines())
        out << line.text << line.pointSize << int(line.weight) << line.secondary << line.opacity << line.maxLines;
    return key;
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

QPainterPath EdgeNotificationCard::cardShape() const
{
    return RailPainting::roundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), cornerRadius);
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
    refreshLines();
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
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_drawing.clear();
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange || event->type() == QEvent::LanguageChange)
        refreshLines();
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
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(m_look.module);
    // Laying the lines out and formatting the time is the dearest part of
    // the card's look: done when the state changes, not with every repaint.
    if (!m_lines)
        m_lines = linesKey();
    const QPainterPath card = cardShape();
    // Its shadow is cast under the card.
    TovikGlassShadow withoutShadow = EdgeAlertGlass::notificationCardShadow;
    withoutShadow.radius = 0;
    const LiquidGlassSurface glass(card, EdgeAlertGlass::profile(tint, withoutShadow), scheme, layoutDirection());
    // Tint under the glass, and the glass's blur of whatever it covers (the
    // detail card beneath), painted where the card lies: a kept drawing
    // would not see what lies beneath.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(card, RailPainting::withOpacity(tint, 0.1));
    glass.blurBackdrop(painter);
    // The rings of a side alert overlap the card and repaint that part of
    // it with every frame; the rest of its drawing is kept until its look
    // changes.
    m_drawing.paint(painter, *this, RailPainting::lookKey(scheme, tint, layoutDirection()) + *m_lines,
                    [&](QPainter &kept) {
        kept.setRenderHint(QPainter::Antialiasing);
        glass.paint(kept, LiquidGlassSurface::Backdrop::left);

        const QRectF tile = mirrored(tileRect());
        const QPainterPath tileShape = RailPainting::roundedRect(tile, 16);
        RailPainting::drawShadow(kept, tileShape, RailPainting::withOpacity(tint, m_look.tileShadowOpacity), 10,
                                 QPointF(0, 5));
        kept.fillPath(tileShape, tint);
        RailPainting::drawSymbol(kept, m_look.symbol, tile, m_look.symbolSize, Qt::white);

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
        // The glass takes on the tint; a faint line is kept readable over it
        // (the tint is counted at a little more than it shows, to be safe).
        const QColor textGround =
            ColorContrast::over(RailPainting::withOpacity(tint, 0.25), ColorContrast::cardGround(scheme));
        for (qsizetype i = 0; i < column.size(); ++i) {
            const Line &line = column[i];
            const QColor color = ColorContrast::readable(
                RailPainting::withOpacity(
                    (line.secondary ? TovikStyle::secondaryText() : TovikStyle::text()).resolved(scheme), line.opacity),
                textGround);
            RailPainting::drawText(kept, QRectF(text.left(), y, text.width(), heights[i]), line.text, lineFont(line),
                                   color, line.maxLines, leading);
            y += heights[i] + lineSpacing;
        }
        kept.strokePath(card, QPen(RailPainting::withOpacity(tint, 0.28), 0.8));
    });
}
