#include "RailTransition.h"

#include "RailMotion.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

RailTransition::RailTransition(QWidget *view) : m_view(view)
{
    m_view->hide();
}

void RailTransition::place(QPointF rest)
{
    m_rest = rest;
    const QPointF at = rest + m_offset;
    m_view->move(int(std::lround(at.x())), int(std::lround(at.y())));
}

void RailTransition::setOpacity(double opacity)
{
    if (opacity >= 1) {
        m_view->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_view);
        m_view->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void RailTransition::setShown(bool shown)
{
    if (m_animation)
        m_animation->stop();
    m_shown = shown;
    m_offset = QPointF();
    setOpacity(1);
    place(m_rest);
    m_view->setVisible(shown);
}

void RailTransition::arrive(QPointF from, const TovikAnimation &motion, bool reduced)
{
    if (m_shown)
        return;
    if (m_animation)
        m_animation->stop();
    m_shown = true;
    m_view->show();
    m_view->raise();
    m_animation = RailMotion::run(m_view, motion, reduced, [this, from](double t) {
        m_offset = from * (1 - t);
        setOpacity(t);
        place(m_rest);
    });
}

void RailTransition::leave(QPointF to, const TovikAnimation &motion, bool reduced)
{
    if (!m_shown)
        return;
    if (m_animation)
        m_animation->stop();
    m_shown = false;
    const QPointF start = m_offset;
    m_animation = RailMotion::run(
        m_view, motion, reduced,
        [this, start, to](double t) {
            m_offset = start + (to - start) * t;
            setOpacity(1 - t);
            place(m_rest);
        },
        [this] {
            if (m_shown)
                return;
            m_view->hide();
            m_offset = QPointF();
            setOpacity(1);
        });
}
