#pragma once

#include "KeepAwakePowerSnapshot.h"
#include "KeepAwakeSession.h"
#include "platform/PowerSourcesReading.h"
#include "base/ScheduledWork.h"

#include <QObject>

#include <optional>

class Clock;
class IdleSleepInhibitor;
class PowerSources;
class Preferences;

// Holds off idle system sleep for a time the user chooses, and keeps an eye
// on the battery meanwhile. Main thread only; it never waits on the system:
// the assertion and the power readings are asked for and arrive later, and
// an answer to a request that a later one has replaced is dropped.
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
    // The last power reading that arrived; none before the first one (or
    // while the power service has never answered).
    const std::optional<KeepAwakePowerSnapshot> &power() const { return m_power; }
    // On mains unless the last reading says otherwise.
    bool isConnectedToPower() const { return !m_power || m_power->isConnectedToPower; }
    QString statusMessage() const { return m_statusMessage; }
    bool statusIsError() const { return m_statusIsError; }

    // Refuses durations outside one minute to seven days (a running session
    // keeps running); otherwise ends any running session and asks for a new
    // assertion; the session starts when it is granted.
    void start(double duration);
    // Harmless when nothing runs; a start still waiting for its assertion
    // is abandoned.
    void stop(bool clearMessage);

    // Asks for a fresh power reading; the card does so each time it is
    // shown. The last known reading stands until it arrives, and when none
    // comes.
    void refreshPower();

Q_SIGNALS:
    // The session began, ended or was renewed.
    void sessionChanged();
    // Any published value changed.
    void changed();

private:
    void scheduleTimer();
    void tick();
    void setSession(std::optional<KeepAwakeSession> session);
    void finishStart(quint32 assertion, double duration);
    void applyPower(quint64 request, const std::optional<PowerSourcesReading> &reading);
    QString runningMessage() const;

    Preferences &m_preferences;
    Clock &m_clock;
    IdleSleepInhibitor *m_inhibitor;
    PowerSources *m_powerSources;

    std::optional<KeepAwakeSession> m_session;
    std::optional<KeepAwakePowerSnapshot> m_power;
    QString m_statusMessage;
    bool m_statusIsError = false;
    double m_configuredDuration = defaultDuration;
    quint32 m_assertionID = 0;
    ScheduledWork m_timer;
    // Numbers of the latest requests: an answer carries the number it was
    // asked with and counts only while that number is still current (for
    // readings: newer than the one shown).
    quint64 m_startRequest = 0;
    quint64 m_powerRequest = 0;
    quint64 m_powerShown = 0;
    quint64 m_startPowerRequest = 0;
};
