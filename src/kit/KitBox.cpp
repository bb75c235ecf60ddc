#include "KitBox.h"

#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QPainter>

namespace {

constexpr double raisedFillOpacity = 0.42;
constexpr double raisedStrokeOpacity = 0.26;
constexpr double raisedStrokeWidth = 0.8;

} // namespace

KitBox::KitBox(double cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

KitBox *KitBox::raised(QWidget *parent)
{
    auto *box = new KitBox(raisedCornerRadius, parent);
    box->setFill(KitPalette::role(TovikStyle::surfaceRaised, raisedFillOpacity));
    box->setStroke(KitPalette::role(TovikStyle::hairline, raisedStrokeOpacity), raisedStrokeWidth);
    return box;
}

void KitBox::paintRaised(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = raisedStrokeWidth / 2;
    const QPainterPath shape =
        RailPainting::roundedRect(bounds.adjusted(inset, inset, -inset, -inset), raisedCornerRadius);
    painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), raisedFillOpacity));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), raisedStrokeOpacity),
                                   raisedStrokeWidth));
    painter.restore();
}

void KitBox::setFill(KitColor fill)
{
    m_fill = std::move(fill);
    update();
}

QColor KitBox::fillColor(TovikColorScheme scheme) const
{
    return m_fill ? m_fill(scheme) : QColor();
}

void KitBox::setStroke(KitColor stroke, double width)
{
    m_stroke = std::move(stroke);
    m_strokeWidth = width;
    update();
}

void KitBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = KitPalette::scheme(this);
    // The outline lies inside the bounds, as a stroked overlay does.
    const double inset = m_stroke ? m_strokeWidth / 2 : 0;
    const QRectF bounds = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const QPainterPath shape = m_cornerRadius < 0 ? RailPainting::capsule(bounds)
                                                  : RailPainting::roundedRect(bounds, m_cornerRadius);
    if (m_fill)
        painter.fillPath(shape, m_fill(scheme));
    if (m_stroke && m_strokeWidth > 0)
        painter.strokePath(shape, QPen(m_stroke(scheme), m_strokeWidth));
}
