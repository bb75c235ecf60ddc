#pragma once

#include "platform/IdleSleepInhibitor.h"

#include <QDBusConnection>

#include <map>

// Takes logind's "idle:sleep" block inhibitor. logind hands back a file
// descriptor that is the assertion itself: it holds while the descriptor is
// open and ends when it is closed, also when the process dies.
class LogindIdleSleepInhibitor final : public IdleSleepInhibitor
{
public:
    explicit LogindIdleSleepInhibitor(QDBusConnection bus = QDBusConnection::systemBus(),
                                      QString service = QStringLiteral("org.freedesktop.login1"));
    ~LogindIdleSleepInhibitor() override;
    LogindIdleSleepInhibitor(const LogindIdleSleepInhibitor &) = delete;
    LogindIdleSleepInhibitor &operator=(const LogindIdleSleepInhibitor &) = delete;

    quint32 acquire(const QString &reason) override;
    void release(quint32 assertion) override;

private:
    QDBusConnection m_bus;
    QString m_service;
    std::map<quint32, int> m_descriptors;
    quint32 m_nextID = 1;
};
