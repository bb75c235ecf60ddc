#include "LogindWakeMonitor.h"

LogindWakeMonitor::LogindWakeMonitor(QDBusConnection bus, QObject *parent) : SystemWakeMonitor(parent)
{
    if (!bus.isConnected())
        return;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                SLOT(onPrepareForSleep(bool)));
}

void LogindWakeMonitor::onPrepareForSleep(bool goingToSleep)
{
    if (!goingToSleep)
        Q_EMIT didWake();
}
