#pragma once

#include "kit/KitPalette.h"
#include "kit/RailPainting.h"
#include "core/CalendarEvent.h"

#include <QWidget>

#include <functional>
#include <optional>

class AttendeeInitialsStack;
class Clock;
class MeetingLinkButton;
class KitSegmentedControl;
class KitText;
class TimelineMarker;
class UrlOpener;

// How an agenda row reads and writes its event's alert lead minutes.
struct LeadMinutesBinding
{
    std::function<int(const CalendarEvent &)> get;
    std::function<void(int, const CalendarEvent &)> set;
};

// One event of the Calendar card's agenda: a timeline marker and a card
// with the attendees, the start time, the title, the time range, the
// place, the alert lead and the meeting link. While the event runs, the
// card, the pill and the times take the calendar tint.
class CalendarEventAgendaRow : public QWidget
{
    Q_OBJECT
public:
    CalendarEventAgendaRow(const CalendarEvent &event, LeadMinutesBinding notifyMinutes, bool isFirst, bool isLast,
                           Clock &clock, UrlOpener *opener, QWidget *parent = nullptr);

    const CalendarEvent &event() const { return m_event; }
    // Both ends included.
    static bool isInProgress(const CalendarEvent &event, const QDateTime &now);
    static QString timeRange(const CalendarEvent &event);
    static std::optional<QString> cleanedLocation(const CalendarEvent &event);

    // Reads the lead minutes again.
    void refresh();
    // The size the start time keeps whole at a width of the row, in the
    // room the guests' circles leave its pill; and the size it is given:
    // the agenda gives every row the least of them, so the pills read
    // alike.
    int startTimeFit(int width) const;
    void setStartTimeSize(int pixelSize);

    KitSegmentedControl *leadControl() const { return m_lead; }
    MeetingLinkButton *meetingButton() const { return m_meetingButton; }
    AttendeeInitialsStack *attendees() const { return m_attendees; }
    TimelineMarker *marker() const { return m_marker; }
    bool showsLocation() const { return m_showsLocation; }

private:
    // A colour by whether the event runs at paint time.
    KitColor whileRunning(KitColor running, KitColor otherwise) const;

    CalendarEvent m_event;
    LeadMinutesBinding m_notifyMinutes;
    Clock &m_clock;
    KitSegmentedControl *m_lead;
    MeetingLinkButton *m_meetingButton = nullptr;
    AttendeeInitialsStack *m_attendees;
    TimelineMarker *m_marker;
    KitText *m_start = nullptr;
    const QFont m_startFont = RailPainting::font(11, QFont::Bold);
    bool m_showsLocation = false;
};
