#pragma once

#include "KitPalette.h"

#include <QWidget>

class QPainter;

// The one container of the cards and the settings that draws a rounded
// rectangle (or a capsule) behind what its layout holds: a fill and an
// outline, each optional, in the colours of the current look.
class KitBox : public QWidget
{
    Q_OBJECT
public:
    // A cornerRadius below 0 draws a capsule.
    explicit KitBox(double cornerRadius, QWidget *parent = nullptr);

    static constexpr double capsule = -1;

    // The quiet raised box inside a card (durations, power): a rounded
    // fill with a thin outline, its content inset raisedPadding.
    static KitBox *raised(QWidget *parent = nullptr);
    static constexpr int raisedPadding = 12;
    static constexpr double raisedCornerRadius = 14;
    static void paintRaised(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme);

    void setFill(KitColor fill);
    void setStroke(KitColor stroke, double width);
    // The fill in a look; invalid when the box has none.
    QColor fillColor(TovikColorScheme scheme) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_cornerRadius;
    KitColor m_fill;
    KitColor m_stroke;
    double m_strokeWidth = 0;
};
