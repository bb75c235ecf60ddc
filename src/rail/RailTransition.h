#pragma once

#include <QPointF>
#include <QPointer>

class QVariantAnimation;
class QWidget;
class TovikAnimation;

// A view that comes and goes with a fade and a short move: it arrives from
// an offset to its place while fading in, and leaves towards an offset while
// fading out, then hides. The owner keeps placing the view at its resting
// place; offset() is added on top while a transition runs.
class RailTransition
{
public:
    explicit RailTransition(QWidget *view);

    QWidget *view() const { return m_view; }
    bool isShown() const { return m_shown; }
    QPointF offset() const { return m_offset; }

    // Places the view at rest + offset.
    void place(QPointF rest);
    void arrive(QPointF from, const TovikAnimation &motion, bool reduced);
    void leave(QPointF to, const TovikAnimation &motion, bool reduced);
    // Without a transition.
    void setShown(bool shown);

private:
    void setOpacity(double opacity);

    QWidget *m_view;
    bool m_shown = false;
    QPointF m_offset;
    QPointF m_rest;
    QPointer<QVariantAnimation> m_animation;
};
