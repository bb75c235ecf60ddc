/*
 * Builds one row from a prayer and reports clicks on its switch through the callback given at
 * construction. The row never decides the alert state itself: the owner pushes it in with
 * setSwitchOn() and keeps the held prayer current with setPrayer(). The name and time labels are
 * filled once here, so a prayer with another name or time needs a new row.
 */
#include "cards/prayers/PrayerTimeRow.h"

#include "cards/CardSymbol.h"
#include "kit/KitText.h"
#include "core/LocaleDates.h"
#include "kit/KitSwitch.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PrayerTimeRow::PrayerTimeRow(const PrayerTime &prayer, SwitchChanged changed, QWidget *parent)
    : KitBox(12, parent)
    , m_prayer(prayer)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    m_symbol = new CardSymbol(QStringLiteral("moon.stars"), 14, KitPalette::role(&TovikStyle::secondaryText), QSize(24, 24));
    row->addWidget(m_symbol);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto *name = new KitText(RailPainting::font(13, QFont::Bold), KitPalette::role(&TovikStyle::text));
    name->setText(PrayerNames::title(prayer.name));
    m_time = new KitText(RailPainting::font(11, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText));
    m_time->setText(LocaleDates::shortTime(prayer.date));
    texts->addWidget(name);
    texts->addWidget(m_time);
    row->addLayout(texts, 1);
    m_switch = new KitSwitch(KitPalette::module(RailModule::prayers));
    m_switch->setAccessibleName(name->text());
    // A disabled button emits no clicked(), so the callback never runs for sunrise, though
    // setSwitchOn() still moves its switch.
    m_switch->setEnabled(prayer.name != PrayerName::sunrise);
    // Uses clicked() rather than toggled(): setChecked() emits only the latter, so setSwitchOn()
    // cannot loop back into the callback. m_prayer is read at the time of the click, so the
    // callback gets whatever setPrayer() stored last.
    connect(m_switch, &QAbstractButton::clicked, this, [this, changed](bool on) {
        if (changed)
            changed(on, m_prayer);
    });
    row->addWidget(m_switch);
    m_isNext = true; // so that setNext draws the plain look
    setNext(false);
}

void PrayerTimeRow::setNext(bool isNext)
{
    // The owner may call this on every refresh; the styling below runs only when the value flips.
    if (isNext == m_isNext)
        return;
    m_isNext = isNext;
    m_symbol->setSymbol(isNext ? QStringLiteral("moon.stars.fill") : QStringLiteral("moon.stars"));
    m_symbol->setColor(isNext ? KitPalette::module(RailModule::prayers) : KitPalette::role(&TovikStyle::secondaryText));
    m_symbol->setBacking(7, KitPalette::module(RailModule::prayers, isNext ? 0.18 : 0.08));
    m_time->setColor(isNext ? KitPalette::module(RailModule::prayers) : KitPalette::role(&TovikStyle::secondaryText));
    setFill(isNext ? KitPalette::module(RailModule::prayers, 0.12) : KitPalette::role(&TovikStyle::surface, 0.36));
    setStroke(isNext ? KitPalette::module(RailModule::prayers, 0.28) : KitPalette::role(&TovikStyle::hairline, 0.24),
              0.8);
}

void PrayerTimeRow::setSwitchOn(bool on)
{
    m_switch->setChecked(on);
}

QString PrayerTimeRow::timeText() const
{
    return m_time->text();
}
