#include "KitTransition.h"

#include "theme/TovikAnimation.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <QWidget>

#include <cmath>

namespace {

// Draws its widget faded and shifted; the widget's geometry, and so where
// it takes clicks, stays where the layout put it.
class FadeShiftEffect final : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void set(double opacity, QPointF shift)
    {
        m_opacity = opacity;
        if (shift != m_shift) {
            m_shift = shift;
            // The drawing leaves the area it was shown in: what lies under
            // that area is drawn again, or a copy of it stays on the screen.
            updateBoundingRect();
        }
        update();
    }

protected:
    QRectF boundingRectFor(const QRectF &rect) const override
    {
        return rect.united(rect.translated(m_shift));
    }

    void draw(QPainter *painter) override
    {
        QPoint origin;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(painter->opacity() * m_opacity);
        painter->drawPixmap(QPointF(origin) + m_shift, picture);
        painter->restore();
    }

private:
    double m_opacity = 1;
    QPointF m_shift;
};

// A picture of a widget that has already gone, fading where it was.
class LeavingPicture final : public QWidget
{
public:
    LeavingPicture(QWidget *parent, const QPixmap &picture) : QWidget(parent), m_picture(picture)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void set(double opacity, QPointF shift)
    {
        m_opacity = opacity;
        m_shift = shift;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(m_shift, m_picture);
    }

private:
    QPixmap m_picture;
    double m_opacity = 1;
    QPointF m_shift;
};

QPointF along(QPoint offset, double fraction)
{
    return QPointF(offset) * fraction;
}

} // namespace

namespace KitTransition {

void enter(QWidget *widget, QPoint offset, const TovikAnimation &motion, bool reduced)
{
    if (!widget || reduced || motion.durationMilliseconds() <= 0)
        return;
    // A newer entrance of the same widget replaces the older one's effect.
    auto *effect = new FadeShiftEffect(widget);
    widget->setGraphicsEffect(effect);
    effect->set(0, offset);
    const QPointer<FadeShiftEffect> guard(effect);
    motion.run(effect, false,
        [guard, offset](double t) {
            // A spring may overshoot: the drawing may pass its place, the
            // fade never passes opaque.
            if (guard)
                guard->set(std::clamp(t, 0.0, 1.0), along(offset, 1 - t));
        },
        [guard, widget = QPointer<QWidget>(widget)] {
            // Once arrived the widget paints directly again.
            if (guard && widget && widget->graphicsEffect() == guard)
                widget->setGraphicsEffect(nullptr);
        });
}

void leave(QWidget *widget, QPoint offset, const TovikAnimation &motion, bool reduced)
{
    if (!widget || !widget->parentWidget() || !widget->isVisible() || reduced || motion.durationMilliseconds() <= 0)
        return;
    QWidget *parent = widget->parentWidget();
    auto *picture = new LeavingPicture(parent, widget->grab());
    // Room for the move, so the picture is not cut where it travels.
    const QRect from = widget->geometry();
    picture->setGeometry(from.united(from.translated(offset)));
    picture->set(1, QPointF(from.topLeft() - picture->geometry().topLeft()));
    picture->show();
    picture->raise();
    const QPointF start = QPointF(from.topLeft() - picture->geometry().topLeft());
    motion.run(picture, false,
        [picture, start, offset](double t) { picture->set(std::clamp(1 - t, 0.0, 1.0), start + along(offset, t)); },
        [picture] { picture->deleteLater(); });
}

void crossFade(QWidget *widget, const TovikAnimation &motion, bool reduced)
{
    if (!widget || !widget->isVisible() || reduced || motion.durationMilliseconds() <= 0)
        return;
    auto *picture = new LeavingPicture(widget, widget->grab());
    picture->setGeometry(widget->rect());
    picture->show();
    picture->raise();
    motion.run(picture, false, [picture](double t) { picture->set(std::clamp(1 - t, 0.0, 1.0), QPointF()); },
               [picture] { picture->deleteLater(); });
}

} // namespace KitTransition
