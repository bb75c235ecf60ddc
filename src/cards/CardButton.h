#pragma once

#include "theme/TovikColorScheme.h"

#include <QAbstractButton>

#include <functional>

// A button of a card whose whole look is drawn by its owner: chips, symbol
// buttons, tiles. The symbol it shows is kept as its "symbol" property, so
// what a button shows can be read without pixels.
class CardButton : public QAbstractButton
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QRectF &bounds, const CardButton &button,
                                       TovikColorScheme scheme)>;

    CardButton(QSize size, Painter painter, QWidget *parent = nullptr);

    QString symbol() const { return property("symbol").toString(); }
    void setSymbol(const QString &symbol);
    // A fixed size, or only a fixed height when the width is 0 (the button
    // then takes the width it is given).
    void setPreferredSize(QSize size);
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_size;
    Painter m_painter;
};
