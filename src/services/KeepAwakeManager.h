#pragma once

#include "KeepAwakeSession.h"

#include <QObject>

#include <optional>

// Holds off idle sleep for a chosen time.
class KeepAwakeManager : public QObject
{
    Q_OBJECT
public:
    explicit KeepAwakeManager(QObject *parent = nullptr);

    const std::optional<KeepAwakeSession> &session() const { return m_session; }
    bool isActive() const { return m_session.has_value(); }
    double configuredDuration() const { return m_configuredDuration; }
    QString statusMessage() const { return m_statusMessage; }

    void start(double duration);
    void stop(bool clearMessage);

Q_SIGNALS:
    void sessionChanged();
    void changed();

private:
    std::optional<KeepAwakeSession> m_session;
    double m_configuredDuration = 3600;
    QString m_statusMessage;
};
