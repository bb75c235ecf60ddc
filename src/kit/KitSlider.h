#pragma once

#include "KitPalette.h"

#include <QSlider>

// A horizontal slider in the look it lies in: a thin capsule track, filled
// with its tint up to the value, and a round white knob whose outline shows
// on either ground. A press anywhere on it takes the knob there.
class KitSlider : public QSlider
{
    Q_OBJECT
public:
    // No tint takes the theme's accent.
    explicit KitSlider(KitColor tint = {}, QWidget *parent = nullptr);

    void setTint(const QColor &tint);
    QSize sizeHint() const override { return QSize(160, 22); }
    QSize minimumSizeHint() const override { return QSize(3 * int(knobSide), 22); }

    static constexpr double knobSide = 18;
    static constexpr double trackHeight = 4;

    // The knob's centre along the slider, for the value shown.
    double knobCentre() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool runsBackwards() const;
    int valueAt(double x) const;

    KitColor m_tint;
};
