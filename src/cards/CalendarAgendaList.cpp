/*
 * Shows one day's events as a card with a fixed header above a column of rows that is replaced as
 * a whole. setDay() is the way in: it compares the day with the one kept from the last call, then
 * either refreshes the rows in place or deletes and rebuilds them. Only a move from one day to
 * another goes on to arrive(), which fades the card in while the rows rise.
 */
#include "CalendarAgendaList.h"

#include "CalendarEmptyAgendaRow.h"
#include "CardLabel.h"
#include "core/LocaleDates.h"
#include "core/L10n.h"
#include "rail/RailMotion.h"
#include "rail/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr double arrivalRise = 6;

} // namespace

// The clock is kept by reference and handed on to each event row, so it must outlive the list.
CalendarAgendaList::CalendarAgendaList(LeadMinutesBinding notifyMinutes, Clock &clock, UrlOpener *opener,
                                       QWidget *parent)
    : CardBox(14, parent)
    , m_notifyMinutes(std::move(notifyMinutes))
    , m_clock(clock)
    , m_opener(opener)
{
    setFill(CardColors::role(&TovikStyle::surface, 0.36));
    setStroke(CardColors::role(&TovikStyle::hairline, 0.26), 0.8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(9);
    auto *header = new QHBoxLayout;
    auto *events = new CardLabel(RailPainting::font(12, QFont::Bold), CardColors::role(&TovikStyle::text));
    events->setText(L10n::text(QStringLiteral("Events"), QStringLiteral("Events")));
    header->addWidget(events);
    header->addStretch(1);
    m_date = new CardLabel(RailPainting::font(11, QFont::Bold), CardColors::role(&TovikStyle::secondaryText));
    header->addWidget(m_date);
    column->addLayout(header);
    // The rows have a container of their own, so that arrive() can shift them by its margins while
    // the header stays in place.
    m_rows = new QWidget(this);
    m_rows->setAttribute(Qt::WA_TranslucentBackground);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    column->addWidget(m_rows);
}

QList<CalendarEventAgendaRow *> CalendarAgendaList::rows() const
{
    // Looks only at direct children, which is why setDay() gives the rows m_rows as their parent.
    return m_rows->findChildren<CalendarEventAgendaRow *>(Qt::FindDirectChildrenOnly);
}

void CalendarAgendaList::setDay(const CalendarDayGroup &day, bool isToday, bool reduceMotion)
{
    m_date->setText(LocaleDates::monthDay(day.day));
    if (m_hasDay && day.id() == m_dayID && day.events == m_events && isToday == m_isToday) {
        // The lead time and the in-progress colours can change while the day's data stays equal,
        // so kept rows still read them again.
        for (CalendarEventAgendaRow *row : rows())
            row->refresh();
        return;
    }
    // Must be worked out before the fields below are overwritten. It is false for the first day
    // ever set and for changed events on the same day, so neither of these animates.
    const bool newDay = m_hasDay && day.id() != m_dayID;
    m_hasDay = true;
    m_dayID = day.id();
    m_events = day.events;
    m_isToday = isToday;

    // A layout item doesn't own its widget, so both are deleted. Deleting at once also keeps old
    // rows out of rows().
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (day.events.isEmpty()) {
        m_rowLayout->addWidget(new CalendarEmptyAgendaRow(isToday, m_rows));
    } else {
        // The flags mark the ends of the timeline: with three events row 0 is first and row 2 is
        // last, and a single event is both.
        for (qsizetype i = 0; i < day.events.size(); ++i)
            m_rowLayout->addWidget(new CalendarEventAgendaRow(day.events[i], m_notifyMinutes, i == 0,
                                                              i == day.events.size() - 1, m_clock, m_opener, m_rows));
    }
    if (newDay)
        arrive(reduceMotion);
}

void CalendarAgendaList::arrive(bool reduceMotion)
{
    // The earlier run's step callback holds a bare pointer to its effect, which
    // setGraphicsEffect() deletes when the new one is installed. It has to stop before that.
    if (m_arrival)
        m_arrival->stop();
    auto *effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    const QMargins base(0, 0, 0, 0);
    m_arrival = RailMotion::run(
        this, TovikStyle::smooth(), reduceMotion,
        [this, effect](double t) {
            effect->setOpacity(t);
            // The top margin shrinks from 6 at t = 0 through 3 at t = 0.5 to 0 at t = 1.
            m_rows->setContentsMargins(0, int(std::lround(arrivalRise * (1 - t))), 0, 0);
        },
        [this] {
            // Removing the effect also deletes it, and the card is painted directly again.
            setGraphicsEffect(nullptr);
            m_rows->setContentsMargins(0, 0, 0, 0);
        });
}
