#pragma once

#include "CalendarDayGroup.h"
#include "CalendarEventAgendaRow.h"
#include "kit/KitBox.h"

#include <QPointer>

class KitText;
class Clock;
class QVBoxLayout;
class QVariantAnimation;
class UrlOpener;

// The chosen day's agenda: a header with the date, then one row per event
// or a row saying the day is free. A new day's list fades in rising from
// 6 points below.
class CalendarAgendaList : public KitBox
{
    Q_OBJECT
public:
    CalendarAgendaList(LeadMinutesBinding notifyMinutes, Clock &clock, UrlOpener *opener, QWidget *parent = nullptr);

    // Rows are built again only when the day or its events change, so a
    // row being used keeps its widgets.
    void setDay(const CalendarDayGroup &day, bool isToday, bool reduceMotion);

    QList<CalendarEventAgendaRow *> rows() const;
    const QString &dayID() const { return m_dayID; }

private:
    void arrive(bool reduceMotion);

    LeadMinutesBinding m_notifyMinutes;
    Clock &m_clock;
    UrlOpener *m_opener;
    KitText *m_date;
    QWidget *m_rows;
    QVBoxLayout *m_rowLayout;
    QString m_dayID;
    bool m_isToday = false;
    bool m_hasDay = false;
    QList<CalendarEvent> m_events;
    QPointer<QVariantAnimation> m_arrival;
};
