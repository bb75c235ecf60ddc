#pragma once

#include "platform/SystemWakeMonitor.h"

#include <QDBusConnection>
#include <QString>

class QDBusMessage;

// Reports a wake when logind announces PrepareForSleep(false) on the
// system bus. Without a system bus or logind it simply never reports.
class LogindWakeMonitor final : public SystemWakeMonitor
{
    Q_OBJECT
public:
    explicit LogindWakeMonitor(QDBusConnection bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    // Whether logind's announcements are heard yet: its owner on the bus,
    // asked without waiting, has answered.
    bool hearsLogind() const { return !m_logindOwner.isEmpty(); }

private Q_SLOTS:
    void onPrepareForSleep(const QDBusMessage &message);

private:
    QString m_logindOwner;
    bool m_ownerChangeHeard = false;
};
