#pragma once

#include "platform/SystemWakeMonitor.h"

#include <QDBusConnection>

// Reports a wake when logind announces PrepareForSleep(false) on the
// system bus. Without a system bus or logind it simply never reports.
class LogindWakeMonitor final : public SystemWakeMonitor
{
    Q_OBJECT
public:
    explicit LogindWakeMonitor(QDBusConnection bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

private Q_SLOTS:
    void onPrepareForSleep(bool goingToSleep);
};
