// Calendar module: upcoming events.
#include "core/AppState.h"

#include "platform/Clock.h"
#include "services/CalendarService.h"

void AppState::refreshCalendarEvents()
{
    if (isHidden(RailModule::calendar))
        return;
    setCalendarEvents(m_calendarService->upcomingEvents(m_clock.now(), 7));
}
