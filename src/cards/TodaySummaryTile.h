#pragma once

#include "CardBox.h"

class CardSymbol;
class CardLabel;
class QHBoxLayout;

// One tile of the Today card: a tinted symbol, a small caption, a value and
// a detail line, and an optional accessory at the trailing end.
class TodaySummaryTile : public CardBox
{
    Q_OBJECT
public:
    // title is a localisation key and English text.
    TodaySummaryTile(const QString &symbol, CardColor tint, const QString &title, QWidget *parent = nullptr);

    void setTexts(const QString &value, const QString &detail);
    QString value() const;
    QString detail() const;
    // The tile takes the accessory; nullptr removes the one it has.
    void setAccessory(QWidget *accessory);
    QWidget *accessory() const { return m_accessory; }

private:
    CardLabel *m_value;
    CardLabel *m_detail;
    QHBoxLayout *m_row;
    QWidget *m_accessory = nullptr;
};
