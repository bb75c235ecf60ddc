#include "KitSlider.h"

#include "KitWheel.h"
#include "RailPainting.h"

#include "theme/ColorContrast.h"
#include "theme/TovikStyle.h"
#include "theme/TovikTheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

KitSlider::KitSlider(KitColor tint, QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
    , m_tint(std::move(tint))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // Chosen by a click or Tab; the wheel alone passes it by (KitWheel).
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KitSlider::setTint(const QColor &tint)
{
    m_tint = tint.isValid() ? KitPalette::fixed(tint) : KitColor();
    update();
}

bool KitSlider::runsBackwards() const
{
    // As the stock slider: the values run the way the interface reads.
    return invertedAppearance() != (layoutDirection() == Qt::RightToLeft);
}

double KitSlider::knobCentre() const
{
    const int span = std::max(0, width() - int(knobSide));
    return knobSide / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), value(), span, runsBackwards());
}

int KitSlider::valueAt(double x) const
{
    const int span = std::max(0, width() - int(knobSide));
    return QStyle::sliderValueFromPosition(minimum(), maximum(), int(std::lround(x - knobSide / 2)), span,
                                           runsBackwards());
}

void KitSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void KitSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void KitSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderPosition(valueAt(event->position().x()));
    setSliderDown(false);
    event->accept();
}

void KitSlider::wheelEvent(QWheelEvent *event)
{
    if (!KitWheel::leaveToPage(this, event))
        QSlider::wheelEvent(event);
}

void KitSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = KitPalette::scheme(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    const QColor ground = KitPalette::ground(this);
    const QColor tint = m_tint ? m_tint(scheme) : TovikThemes::accent();
    const double middle = height() / 2.0;
    const QRectF track(knobSide / 2 - trackHeight / 2, middle - trackHeight / 2, width() - knobSide + trackHeight,
                       trackHeight);
    // The empty part in the muted text colour, deepened to stand out from
    // the ground; the filled part in the tint, from the start to the knob.
    painter.fillPath(RailPainting::capsule(track),
                     ColorContrast::outline(TovikStyle::mutedText().resolved(scheme), ground));
    const double knob = knobCentre();
    QRectF filled = track;
    if (runsBackwards())
        filled.setLeft(knob);
    else
        filled.setRight(knob);
    painter.fillPath(RailPainting::capsule(filled), ColorContrast::outline(tint, ground));
    // The knob's rim covers whole pixels round its curve (a thinner one
    // blends with the ground and falls under 3:1).
    const QRectF disc(knob - knobSide / 2 + 0.75, middle - knobSide / 2 + 0.75, knobSide - 1.5, knobSide - 1.5);
    painter.setPen(QPen(ColorContrast::outline(TovikStyle::mutedText().resolved(scheme), ground), 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(disc);
}
