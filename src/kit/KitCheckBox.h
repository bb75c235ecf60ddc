#pragma once

#include <QAbstractButton>

// A check box in the look it lies in: a rounded box whose outline shows on
// either ground, filled with the accent and marked when checked. For the
// toggles that keep the platform's plain check box rather than a switch.
class KitCheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    explicit KitCheckBox(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
