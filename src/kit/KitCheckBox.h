#pragma once

#include <QAbstractButton>

// A check box in the look it lies in: a rounded box whose outline shows on
// either ground, filled with the accent and marked when checked. For the
// toggles that keep the platform's plain check box rather than a switch.
// A text given to it stands after the box, on one line, in the text colour.
class KitCheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    explicit KitCheckBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
