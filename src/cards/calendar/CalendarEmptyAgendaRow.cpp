#include "cards/calendar/CalendarEmptyAgendaRow.h"

#include "cards/CardSymbol.h"
#include "kit/KitText.h"
#include "core/L10n.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>

CalendarEmptyAgendaRow::CalendarEmptyAgendaRow(bool isToday, QWidget *parent)
    : KitBox(11, parent)
{
    setFill(KitPalette::role(&TovikStyle::surfaceRaised, 0.42));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(9);
    row->addWidget(new CardSymbol(QStringLiteral("checkmark.circle"), 15, KitPalette::module(RailModule::calendar),
                                  QSize(18, 18)));
    m_text = new KitText(RailPainting::font(12, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText));
    const QString english = isToday ? QStringLiteral("No events today.") : QStringLiteral("No events.");
    m_text->setText(L10n::text(english, english));
    row->addWidget(m_text, 1);
}

QString CalendarEmptyAgendaRow::text() const
{
    return m_text->text();
}
