#pragma once

#include "platform/IdleSleepInhibitor.h"

#include <QDBusConnection>
#include <QObject>

#include <map>

// Takes logind's "idle:sleep" block inhibitor. logind hands back a file
// descriptor that is the assertion itself: it holds while the descriptor is
// open and ends when it is closed, also when the process dies. The request
// is asynchronous; a logind that never answers counts as a refusal once
// the call's time is up.
class LogindIdleSleepInhibitor final : public QObject, public IdleSleepInhibitor
{
    Q_OBJECT
public:
    // The answer comes from a local system service; a user waiting on the
    // Start button should not wait longer than this for a refusal.
    static constexpr int defaultCallTimeoutMs = 5000;

    explicit LogindIdleSleepInhibitor(QDBusConnection bus = QDBusConnection::systemBus(),
                                      QString service = QStringLiteral("org.freedesktop.login1"),
                                      int callTimeoutMs = defaultCallTimeoutMs, QObject *parent = nullptr);
    ~LogindIdleSleepInhibitor() override;
    LogindIdleSleepInhibitor(const LogindIdleSleepInhibitor &) = delete;
    LogindIdleSleepInhibitor &operator=(const LogindIdleSleepInhibitor &) = delete;

    void acquire(const QString &reason, std::function<void(quint32)> done) override;
    void release(quint32 assertion) override;

private:
    QDBusConnection m_bus;
    QString m_service;
    int m_callTimeoutMs;
    std::map<quint32, int> m_descriptors;
    quint32 m_nextID = 1;
};
