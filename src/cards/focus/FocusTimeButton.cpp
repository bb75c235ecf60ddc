#include "cards/focus/FocusTimeButton.h"
#include "kit/KitMetrics.h"

#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

FocusTimeButton::FocusTimeButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(width);
    setCursor(Qt::PointingHandCursor);
}

QFont FocusTimeButton::figureFont()
{
    return RailPainting::font(44, QFont::Medium);
}

QFont FocusTimeButton::fittedFont() const
{
    QFont font = figureFont();
    const double natural = QFontMetricsF(font).horizontalAdvance(text());
    if (natural > width) {
        const double scale = std::max(minimumScale, width / natural);
        font.setPixelSize(int(std::floor(font.pixelSize() * scale)));
    }
    return font;
}

QSize FocusTimeButton::sizeHint() const
{
    return QSize(width, int(std::ceil(KitMetrics::lineHeight(figureFont()))));
}

void FocusTimeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = fittedFont();
    painter.setFont(font);
    painter.setPen(TovikStyle::text().resolved(RailPainting::colorScheme(this)));
    const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, width);
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, shown);
}
