#include "RemindMenuButton.h"

#include "kit/KitMetrics.h"
#include "kit/RailPainting.h"
#include "kit/TovikPrimaryButtonStyle.h"
#include "core/L10n.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

constexpr double symbolSize = 12;
constexpr double symbolGap = 4;

} // namespace

RemindMenuButton::RemindMenuButton(QWidget *parent)
    : QPushButton(L10n::text(QStringLiteral("Remind"), QStringLiteral("Remind")), parent)
    , m_menu(new QMenu(this))
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(TovikPrimaryButtonStyle::font());
    for (int minutes : minuteChoices()) {
        QAction *action = m_menu->addAction(
            L10n::plural(QStringLiteral("%lld minutes"), minutes, QStringLiteral("%lld minute"), QStringLiteral("%lld minutes")));
        connect(action, &QAction::triggered, this, [this, minutes] { Q_EMIT minutesChosen(minutes); });
    }
    setMenu(m_menu);
}

const QList<int> &RemindMenuButton::minuteChoices()
{
    static const QList<int> choices{5, 10, 20, 30};
    return choices;
}

QSize RemindMenuButton::sizeHint() const
{
    const QMarginsF padding = TovikPrimaryButtonStyle::padding();
    const QFontMetricsF metrics(font());
    const double width = symbolSize + symbolGap + metrics.horizontalAdvance(text()) + padding.left() + padding.right();
    return QSize(int(std::ceil(width)), int(std::ceil(KitMetrics::lineHeight(font()) + padding.top() + padding.bottom())));
}

void RemindMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const double pressed = isDown() ? 1 : 0;
    // The style's fill; the label with its bell is drawn here.
    TovikPrimaryButtonStyle::paint(painter, bounds, QString(), pressed);
    const QColor label =
        TovikPrimaryButtonStyle::labelColor(TovikThemes::current(), TovikStyle::heroColorLuminance());
    const QFontMetricsF metrics(font());
    const double contentWidth = symbolSize + symbolGap + metrics.horizontalAdvance(text());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double start = bounds.center().x() - contentWidth / 2;
    const QRectF bell(rtl ? start + contentWidth - symbolSize : start, bounds.center().y() - symbolSize / 2, symbolSize,
                      symbolSize);
    RailPainting::drawSymbol(painter, QStringLiteral("bell"), bell, symbolSize, label);
    const QRectF textFrame(rtl ? start : start + symbolSize + symbolGap, bounds.top(),
                           metrics.horizontalAdvance(text()) + 1, bounds.height());
    painter.setFont(font());
    painter.setPen(label);
    painter.drawText(textFrame, Qt::AlignCenter, text());
}
