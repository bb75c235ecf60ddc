#pragma once

#include "KeepAwakePowerSnapshot.h"
#include "KeepAwakeSession.h"
#include "platform/ScheduledWork.h"

#include <QObject>

#include <optional>

class Clock;
class IdleSleepInhibitor;
class PowerSources;
class Preferences;

// Holds off idle system sleep for a time the user chooses, and keeps an eye
// on the battery meanwhile. Main thread only.
class KeepAwakeManager : public QObject
{
    Q_OBJECT
public:
    static constexpr double minimumDuration = 60;
    static constexpr double maximumDuration = 604800;
    static constexpr double defaultDuration = 3600;
    static inline const QString durationKey = QStringLiteral("keepAwakeDuration");
    static inline const QString assertionName = QStringLiteral("Amvo Keep Awake");

    // Without an inhibitor every start fails; without power sources the
    // machine counts as on mains.
    KeepAwakeManager(Preferences &preferences, Clock &clock, IdleSleepInhibitor *inhibitor, PowerSources *powerSources,
                     QObject *parent = nullptr);
    ~KeepAwakeManager() override;

    const std::optional<KeepAwakeSession> &session() const { return m_session; }
    // A session runs and its assertion is held.
    bool isActive() const { return m_session.has_value() && m_assertionID != 0; }
    double configuredDuration() const { return m_configuredDuration; }
    const KeepAwakePowerSnapshot &power() const { return m_power; }
    QString statusMessage() const { return m_statusMessage; }
    bool statusIsError() const { return m_statusIsError; }

    // Refuses durations outside one minute to seven days (a running session
    // keeps running); otherwise ends any running session and starts anew.
    void start(double duration);
    // Harmless when nothing runs.
    void stop(bool clearMessage);

    // The card refreshes the power line each time it is shown.
    KeepAwakePowerSnapshot readPowerSnapshot() const;
    void setPower(const KeepAwakePowerSnapshot &power);

Q_SIGNALS:
    // The session began, ended or was renewed.
    void sessionChanged();
    // Any published value changed.
    void changed();

private:
    void scheduleTimer();
    void tick();
    void setSession(std::optional<KeepAwakeSession> session);

    Preferences &m_preferences;
    Clock &m_clock;
    IdleSleepInhibitor *m_inhibitor;
    PowerSources *m_powerSources;

    std::optional<KeepAwakeSession> m_session;
    KeepAwakePowerSnapshot m_power;
    QString m_statusMessage;
    bool m_statusIsError = false;
    double m_configuredDuration = defaultDuration;
    quint32 m_assertionID = 0;
    ScheduledWork m_timer;
};
