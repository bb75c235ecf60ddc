#pragma once

#include "cards/calendar/CalendarDayGroup.h"
#include "cards/calendar/CalendarEventAgendaRow.h"
#include "kit/KitBox.h"

#include <QPointer>

class KitText;
class Clock;
class QScrollArea;
class QVBoxLayout;
class UrlOpener;

// The chosen day's agenda: a header with the date, then one row per event
// or a row saying the day is free. A new day's list fades in rising from
// 6 points below while the old one fades out sinking 6 points. Rows are made a batch at a time, as the end of the list
// comes into view in the scroll area around it, so a day of hundreds of
// events costs only the rows that are seen.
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
    qsizetype eventCount() const { return m_events.size(); }

    // Rows made at once, and each time the end of the list nears the view.
    static constexpr qsizetype rowBatch = 12;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeRows(qsizetype count);
    // Makes more rows while the last one made is within a view's height
    // of the view's bottom.
    void growIfSeen();
    // Every row's start time at the size all of them keep whole.
    void evenStartTimes();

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
    QPointer<QScrollArea> m_scrollArea;
};
