#pragma once

#include "KitPalette.h"

#include <QAbstractButton>

// An on/off switch: a capsule track, filled with its tint when on, and a
// round knob that sits on the trailing end when on. Only a click changes it
// and emits clicked(); setChecked() from the model emits nothing a view
// listens to.
class KitSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    // No tint takes the theme's accent.
    explicit KitSwitch(KitColor tint = {}, QWidget *parent = nullptr);

    void setTint(const QColor &tint);
    QSize sizeHint() const override { return QSize(40, 22); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KitColor m_tint;
};
