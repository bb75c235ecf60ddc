// Calendar module: upcoming events.
#include "state/AppState.h"

#include "services/CalendarService.h"

#include <QPointer>

void AppState::refreshCalendarEvents()
{
    if (isHidden(RailModule::calendar))
        return;
    QPointer<AppState> self(this);
    m_calendarService->eventsForUpcomingDays(7, [self](QList<CalendarEvent> events, QString status, bool partial) {
        if (!self || self->isHidden(RailModule::calendar))
            return;
        self->setCalendarStatusMessage(std::move(status));
        self->setCalendarEvents(std::move(events));
        // The meeting notifications follow every whole list that is kept:
        // one without the large file still being read would take back the
        // alerts of its events.
        if (!partial)
            self->scheduleCalendarNotifications(self->m_calendarEvents);
    });
}
