/*
 * Shows a week of calendar events: a header with the chosen day and its count, a status line, a
 * strip of days and the agenda. Everything displayed goes through refresh(), which runs once at
 * construction, on AppState::changed and when another day is selected. It groups the events by
 * day, finds the chosen day by its ID and hands the results to the strip and the agenda. The
 * grouping is kept between runs, because the state can change for reasons that leave the events
 * alone.
 */
#include "cards/calendar/CalendarCard.h"

#include "cards/calendar/CalendarAgendaList.h"
#include "cards/calendar/CalendarWeekStrip.h"
#include "kit/KitBox.h"
#include "kit/KitText.h"
#include "core/LocaleDates.h"
#include "core/L10n.h"
#include "base/Clock.h"
#include "rail/RailMotion.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int stripDays = 7;
// Room for every sentence of what a read left out.
constexpr int statusLines = 4;

} // namespace

// The state is held by reference and must outlive the card. The selection starts at today by the
// state's clock, not the system's.
CalendarCard::CalendarCard(AppState &state, QWidget *parent)
    : ModuleCard(QStringLiteral("Calendar"), QStringLiteral("calendar"), nullptr, parent)
    , m_state(state)
    , m_selectedDayID(CalendarDayGroup::dayID(LocaleDates::localDay(state.ports().clock->now())))
{
    // An empty alignment clears any set earlier, so the layout fills the room it is given.
    contentLayout()->setAlignment(Qt::Alignment());

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *week = new KitText(RailPainting::font(11, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    week->setText(L10n::text(QStringLiteral("This week"), QStringLiteral("This week")));
    m_headerDate = new KitText(RailPainting::font(15, QFont::Bold), KitPalette::role(&TovikStyle::text));
    titles->addWidget(week);
    titles->addWidget(m_headerDate);
    header->addLayout(titles, 1);
    auto *pill = new KitBox(KitBox::capsule);
    pill->setFill(KitPalette::module(RailModule::calendar, 0.12));
    pill->setStroke(KitPalette::module(RailModule::calendar, 0.24), 0.8);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(9, 5, 9, 5);
    m_summary = new KitText(RailPainting::font(11, QFont::Bold), KitPalette::module(RailModule::calendar));
    pillRow->addWidget(m_summary);
    header->addWidget(pill, 0, Qt::AlignBottom);
    contentLayout()->addLayout(header);

    // Its sentences wrap: a count cut short says a wrong number.
    m_status = new KitText(RailPainting::font(11, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText),
                           statusLines);
    m_status->setObjectName(QStringLiteral("calendar.status"));
    m_status->setVisible(false);
    contentLayout()->addWidget(m_status);

    m_strip = new CalendarWeekStrip;
    connect(m_strip, &CalendarWeekStrip::daySelected, this, &CalendarCard::selectDay);
    contentLayout()->addWidget(m_strip);

    // Lead times live in the state: the agenda's rows read and write them through these two
    // functions and need not know AppState.
    LeadMinutesBinding binding{
        [this](const CalendarEvent &event) { return m_state.calendarAlertLeadMinutes(event); },
        [this](int minutes, const CalendarEvent &event) { m_state.setCalendarAlertLeadMinutes(minutes, event); }};
    m_agenda = new CalendarAgendaList(binding, *state.ports().clock, state.ports().urlOpener);
    contentLayout()->addWidget(m_agenda);

    connect(&m_state, &AppState::changed, this, &CalendarCard::refresh);
    // Must come last, since it writes to the labels, the strip and the agenda created above.
    refresh();
}

void CalendarCard::selectDay(const QString &dayID)
{
    if (dayID == m_selectedDayID)
        return;
    m_selectedDayID = dayID;
    refresh();
}

void CalendarCard::refresh()
{
    // Read once, so that the grouping, the fallback day and the test for today agree even when
    // midnight passes during the refresh.
    const QDateTime now = m_state.ports().clock->now();
    const QDate today = LocaleDates::localDay(now);
    const QDateTime todayStart = LocaleDates::startOfDay(today);
    const QList<CalendarEvent> &events = m_state.calendarEvents();
    // The start of today is compared as well as the events: it changes at midnight, and also with
    // a time zone change that leaves the date the same, when events may fall on other days.
    if (events != m_groupedEvents || todayStart != m_groupedToday || m_days.isEmpty()) {
        m_days = upcomingDays(events, now);
        m_groupedEvents = events;
        m_groupedToday = todayStart;
    }
    const CalendarDayGroup chosen = selectedDay(m_days, m_selectedDayID, now);
    m_headerDate->setText(LocaleDates::weekdayMonthDay(chosen.day));
    m_summary->setText(summary(chosen));
    const QString status = m_state.calendarStatusMessage();
    if (status != m_status->text())
        m_status->setText(status);
    // Hidden when empty, so the line takes no room in the layout.
    m_status->setVisible(!status.isEmpty());
    m_strip->setDays(m_days, m_selectedDayID, today);
    m_agenda->setDay(chosen, chosen.day == today, RailMotion::reduceMotion(m_state));
}

QString CalendarCard::headerDate() const
{
    return m_headerDate->text();
}

QString CalendarCard::summaryText() const
{
    return m_summary->text();
}

QString CalendarCard::statusText() const
{
    // isHidden() tells whether the line itself was hidden; isVisible() would also be false
    // whenever the card is off screen, and the message would be lost.
    return m_status->isHidden() ? QString() : m_status->text();
}

QList<CalendarDayGroup> CalendarCard::upcomingDays(const QList<CalendarEvent> &events, const QDateTime &now)
{
    const QDate today = LocaleDates::localDay(now);
    QList<CalendarDayGroup> days;
    for (int offset = 0; offset < stripDays; ++offset) {
        const QDate day = today.addDays(offset);
        // Adding days to an invalid date, or past the range of QDate, gives an invalid one, which
        // is left out; the list can therefore be shorter than stripDays or empty.
        if (day.isValid())
            days.append(CalendarDayGroup{day, {}});
    }
    // One pass: each event goes to the day it starts on.
    for (const CalendarEvent &event : events) {
        // The distance from today is the index. If today is the 10th, an event starting on the
        // 12th goes to index 2, while the 17th gives 7 and is dropped. One that began on the 9th
        // gives -1 and is dropped too, even if it is still running. Within a day the events keep
        // their incoming order.
        const qint64 offset = today.daysTo(LocaleDates::localDay(event.startDate));
        // The bounds are tested first, so the date comparison never indexes outside the list.
        if (offset >= 0 && offset < days.size() && days[offset].day == today.addDays(offset))
            days[offset].events.append(event);
    }
    return days;
}

CalendarDayGroup CalendarCard::selectedDay(const QList<CalendarDayGroup> &days, const QString &selectedDayID,
                                           const QDateTime &now)
{
    // An ID that matches no day, such as yesterday's once midnight has passed, falls back to the
    // first day of the list. With an empty list the result is today without events, so callers get
    // a day to show either way.
    for (const CalendarDayGroup &day : days) {
        if (day.id() == selectedDayID)
            return day;
    }
    if (!days.isEmpty())
        return days.first();
    return {LocaleDates::localDay(now), {}};
}

QString CalendarCard::summary(const CalendarDayGroup &day)
{
    if (day.events.isEmpty())
        return L10n::text(QStringLiteral("calendar.noEventsShort"), QStringLiteral("Clear"));
    // Counts the whole day, though the agenda may so far have made only its first rows.
    return L10n::format(QStringLiteral("calendar.eventCount"), QStringLiteral("%d events"),
                        {(long long)day.events.size()});
}
