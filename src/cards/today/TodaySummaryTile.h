#pragma once

#include "kit/KitBox.h"

class CardSymbol;
class KitText;
class QHBoxLayout;

// One tile of the Today card: a tinted symbol, a small caption, a value and
// a detail line, and an optional accessory at the trailing end.
class TodaySummaryTile : public KitBox
{
    Q_OBJECT
public:
    // title is a localisation key and English text.
    TodaySummaryTile(const QString &symbol, KitColor tint, const QString &title, QWidget *parent = nullptr);

    void setTexts(const QString &value, const QString &detail);
    QString value() const;
    QString detail() const;
    // The tile takes the accessory; nullptr removes the one it has.
    void setAccessory(QWidget *accessory);
    QWidget *accessory() const { return m_accessory; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

private:
    static constexpr int leastHeight = 62;

    KitText *m_value;
    KitText *m_detail;
    QHBoxLayout *m_row;
    QWidget *m_accessory = nullptr;
};
