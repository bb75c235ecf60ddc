#pragma once

#include "kit/KitPalette.h"

#include <QWidget>

#include <optional>

// A symbol of a card centred in a fixed frame, optionally on a rounded
// backing square.
class CardSymbol : public QWidget
{
    Q_OBJECT
public:
    CardSymbol(const QString &symbol, double pointSize, KitColor color, QSize frame, QWidget *parent = nullptr);

    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    void setColor(KitColor color);
    void setBacking(double cornerRadius, KitColor fill);

    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_pointSize;
    KitColor m_color;
    QSize m_frame;
    double m_backingRadius = 0;
    KitColor m_backing;
};
