#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

// The soft shadow a widget casts on what lies beneath it, drawn by a widget
// of its own laid just under the caster and reaching past its edges. The
// caster keeps its own frame (its shadow would be cut flat where its frame
// ends, and a frame grown to hold it would take the pointer from what lies
// around), and the shadow fades out whole. The shadow follows its caster:
// its parent, place, size, visibility, stacking and the opacity a fade
// gives it. It takes no pointer events.
class CastShadow : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        QPainterPath shape; // in the caster's coordinates
        QColor color;
        double radius = 0;
        QPointF offset;
    };
    // The caster tells its shadow's look as it is now (scheme and theme
    // included); it is asked again whenever the caster repaints, never once
    // the caster is gone (the shadow goes with it).
    CastShadow(QWidget *caster, std::function<Look()> look);

    QWidget *caster() const { return m_caster; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    double casterOpacity() const;
    QByteArray lookKey(const Look &look) const;

    QPointer<QWidget> m_caster;
    std::function<Look()> m_look;
    // What was last drawn, so a repaint of the caster that changes nothing
    // of the shadow (the attention rings beside it) costs nothing here.
    QByteArray m_drawn;
};
