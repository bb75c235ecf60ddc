#pragma once

#include "CardColor.h"

#include <QWidget>

// A container of a card that draws a rounded rectangle (or a capsule)
// behind what its layout holds: a fill and an outline, each optional.
class CardBox : public QWidget
{
    Q_OBJECT
public:
    // A cornerRadius below 0 draws a capsule.
    explicit CardBox(double cornerRadius, QWidget *parent = nullptr);

    static constexpr double capsule = -1;

    void setFill(CardColor fill);
    void setStroke(CardColor stroke, double width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_cornerRadius;
    CardColor m_fill;
    CardColor m_stroke;
    double m_strokeWidth = 0;
};
