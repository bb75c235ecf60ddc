#include "StatusPill.h"

#include "theme/ColorContrast.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont pillFont()
{
    return RailPainting::font(11, QFont::Bold);
}

constexpr double horizontalInset = 7;
constexpr double verticalInset = 4;

} // namespace

StatusPill::StatusPill(const QString &text, const QColor &tint, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_tint(tint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusPill::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void StatusPill::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

QSize StatusPill::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * horizontalInset)),
                 int(std::ceil(metrics.height() + 2 * verticalInset)));
}

void StatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QPainterPath shape = RailPainting::roundedRect(QRectF(rect()).adjusted(0.35, 0.35, -0.35, -0.35), 8);
    const QColor fill = TovikStyle::surfaceRaised().resolved(scheme);
    painter.fillPath(shape, fill);
    painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.35), 0.7));
    painter.setFont(pillFont());
    // A pale tint (the wallpapers' green) on the light raised fill would not
    // read: it is deepened just enough, keeping its hue.
    painter.setPen(ColorContrast::readable(m_tint, ColorContrast::over(fill, ColorContrast::cardGround(scheme))));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}
