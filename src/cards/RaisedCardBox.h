#pragma once

#include "theme/TovikColorScheme.h"

#include <QWidget>

class QPainter;

// A quiet raised box inside a card (the Keep Awake duration and power
// boxes): a rounded fill with a thin outline, its content inset 12.
class RaisedCardBox : public QWidget
{
    Q_OBJECT
public:
    explicit RaisedCardBox(QWidget *parent = nullptr);

    static constexpr int padding = 12;
    static constexpr double cornerRadius = 14;
    static void paintBox(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
};
