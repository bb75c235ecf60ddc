#pragma once

#include "CardColor.h"

#include <QWidget>

#include <optional>

// A symbol of a card centred in a fixed frame, optionally on a rounded
// backing square.
class CardSymbol : public QWidget
{
    Q_OBJECT
public:
    CardSymbol(const QString &symbol, double pointSize, CardColor color, QSize frame, QWidget *parent = nullptr);

    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    void setColor(CardColor color);
    void setBacking(double cornerRadius, CardColor fill);

    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_pointSize;
    CardColor m_color;
    QSize m_frame;
    double m_backingRadius = 0;
    CardColor m_backing;
};
