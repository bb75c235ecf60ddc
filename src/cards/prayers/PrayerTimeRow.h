#pragma once

#include "kit/KitBox.h"
#include "core/PrayerTime.h"

#include <functional>

class CardSymbol;
class KitText;
class KitSwitch;

// One prayer time of the Prayers card with its alert switch; the next
// prayer's row is tinted. The sunrise switch shows its value but cannot be
// changed.
class PrayerTimeRow : public KitBox
{
    Q_OBJECT
public:
    using SwitchChanged = std::function<void(bool, const PrayerTime &)>;

    PrayerTimeRow(const PrayerTime &prayer, SwitchChanged changed, QWidget *parent = nullptr);

    const PrayerTime &prayer() const { return m_prayer; }
    // The same prayer with a newer alert flag.
    void setPrayer(const PrayerTime &prayer) { m_prayer = prayer; }
    bool isNext() const { return m_isNext; }
    void setNext(bool isNext);
    void setSwitchOn(bool on);
    KitSwitch *alertSwitch() const { return m_switch; }
    QString timeText() const;

private:
    PrayerTime m_prayer;
    bool m_isNext = false;
    CardSymbol *m_symbol;
    KitText *m_time;
    KitSwitch *m_switch;
};
