#pragma once

#include "CardColor.h"

#include <QAbstractButton>

// An on/off switch: a capsule track, filled with the tint when on, and a
// round knob that sits on the trailing end when on.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(CardColor tint, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(38, 22); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CardColor m_tint;
};
