// Calendar module: upcoming events.
#include "state/AppState.h"

#include "services/CalendarService.h"

#include <QPointer>

void AppState::refreshCalendarEvents()
{
    if (isHidden(RailModule::calendar))
        return;
    QPointer<AppState> self(this);
    m_calendarService->eventsForUpcomingDays(7, [self](QList<CalendarEvent> events, QString status) {
        if (!self || self->isHidden(RailModule::calendar))
            return;
        self->setCalendarStatusMessage(std::move(status));
        self->setCalendarEvents(std::move(events));
        // The meeting notifications follow every list that is kept.
        self->scheduleCalendarNotifications(self->m_calendarEvents);
    });
}
