#pragma once

#include <QObject>

class EventStore;

// Reads, adds and completes the user's reminders.
class RemindersService : public QObject
{
    Q_OBJECT
public:
    explicit RemindersService(EventStore *store, QObject *parent = nullptr);

    // Replaces the service's view of the store, on the service's own queue;
    // returns at once.
    void resetStore();

private:
    EventStore *m_store;
};
