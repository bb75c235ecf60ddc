#include "RemindersService.h"

#include "platform/EventStore.h"

RemindersService::RemindersService(EventStore *store, QObject *parent) : QObject(parent), m_store(store) {}

void RemindersService::resetStore()
{
    if (m_store)
        m_store->reload();
}
