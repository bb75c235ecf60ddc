#include "CalendarService.h"

#include "platform/EventStore.h"

CalendarService::CalendarService(EventStore *store, QObject *parent) : QObject(parent), m_store(store) {}

QList<CalendarEvent> CalendarService::upcomingEvents(const QDateTime &now, int days) const
{
    if (!m_store)
        return {};
    return m_store->events(now, now.addDays(days));
}

void CalendarService::resetStore()
{
    if (m_store)
        m_store->reload();
}
