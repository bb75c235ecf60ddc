#pragma once

#include "cards/calendar/CalendarDayGroup.h"
#include "rail/ModuleCard.h"

class AppState;
class CalendarAgendaList;
class CalendarWeekStrip;
class KitText;

// The Calendar module's card: the coming seven days as a strip, today
// first, and the chosen day's agenda. The only thing it writes is each
// event's alert lead, through AppState.
class CalendarCard : public ModuleCard
{
    Q_OBJECT
public:
    explicit CalendarCard(AppState &state, QWidget *parent = nullptr);

    // Today and the six days after it, by calendar days, each with the
    // events that start on it.
    static QList<CalendarDayGroup> upcomingDays(const QList<CalendarEvent> &events, const QDateTime &now);
    // The group with the id, else the first, else an empty today.
    static CalendarDayGroup selectedDay(const QList<CalendarDayGroup> &days, const QString &selectedDayID,
                                        const QDateTime &now);
    static QString summary(const CalendarDayGroup &day);

    const QString &selectedDayID() const { return m_selectedDayID; }
    void selectDay(const QString &dayID);

    CalendarWeekStrip *weekStrip() const { return m_strip; }
    CalendarAgendaList *agenda() const { return m_agenda; }
    QString headerDate() const;
    QString summaryText() const;
    // What the last read of the calendars left out; empty when nothing.
    QString statusText() const;

private:
    void refresh();

    AppState &m_state;
    QString m_selectedDayID;
    KitText *m_headerDate;
    KitText *m_summary;
    KitText *m_status;
    CalendarWeekStrip *m_strip;
    CalendarAgendaList *m_agenda;
    // The days as last grouped, and what they were grouped from: the
    // state changes far more often than its events or the day do.
    QList<CalendarDayGroup> m_days;
    QList<CalendarEvent> m_groupedEvents;
    QDateTime m_groupedToday;
};
