#include "KeepAwakeManager.h"

#include "core/L10n.h"
#include "base/Clock.h"
#include "platform/IdleSleepInhibitor.h"
#include "platform/PowerSources.h"
#include "base/Preferences.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

QString localized(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

constexpr double checkInterval = 30;
constexpr double shortestCheck = 0.1;

double storedDuration(const Preferences &preferences)
{
    const double stored = preferences.number(KeepAwakeManager::durationKey).value_or(0);
    if (stored >= KeepAwakeManager::minimumDuration && stored <= KeepAwakeManager::maximumDuration)
        return stored;
    return KeepAwakeManager::defaultDuration;
}

} // namespace

KeepAwakeManager::KeepAwakeManager(Preferences &preferences, Clock &clock, IdleSleepInhibitor *inhibitor,
                                   PowerSources *powerSources, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_clock(clock)
    , m_inhibitor(inhibitor)
    , m_powerSources(powerSources)
    , m_configuredDuration(storedDuration(preferences))
{
    refreshPower();
}

KeepAwakeManager::~KeepAwakeManager()
{
    // The assertion never outlives its owner; one still on its way is given
    // back when it arrives (see start).
    if (m_assertionID != 0 && m_inhibitor)
        m_inhibitor->release(m_assertionID);
}

void KeepAwakeManager::start(double duration)
{
    if (!std::isfinite(duration) || duration < minimumDuration || duration > maximumDuration) {
        m_statusIsError = true;
        m_statusMessage = localized("Enter a duration between 1 minute and 7 days.");
        Q_EMIT changed();
        return;
    }

    stop(true);
    refreshPower();
    m_startPowerRequest = m_powerRequest;

    if (!m_inhibitor) {
        finishStart(0, duration);
        return;
    }
    const quint64 request = ++m_startRequest;
    QPointer<KeepAwakeManager> self(this);
    IdleSleepInhibitor *inhibitor = m_inhibitor;
    inhibitor->acquire(assertionName, [self, inhibitor, request, duration](quint32 assertion) {
        // Granted to a start that was stopped, renewed or whose manager is
        // gone: nobody holds it, so it goes straight back.
        if (!self || request != self->m_startRequest) {
            if (assertion != 0)
                inhibitor->release(assertion);
            return;
        }
        self->finishStart(assertion, duration);
    });
}

void KeepAwakeManager::finishStart(quint32 assertion, double duration)
{
    // Answered: a second answer to the same request is not this start's.
    ++m_startRequest;
    if (assertion == 0) {
        m_statusIsError = true;
        m_statusMessage = localized("Amvo could not start Keep Awake.");
        Q_EMIT changed();
        return;
    }

    m_assertionID = assertion;
    m_configuredDuration = duration;
    m_preferences.setValue(durationKey, duration);

    const QDateTime now = m_clock.now();
    m_statusIsError = false;
    m_statusMessage = runningMessage();
    setSession(KeepAwakeSession{now, now.addMSecs(qint64(std::llround(duration * 1000.0)))});
    scheduleTimer();
}

QString KeepAwakeManager::runningMessage() const
{
    return isConnectedToPower() ? localized("Keep Awake is running.")
                                : localized("Running on battery. Keep an eye on charge.");
}

void KeepAwakeManager::stop(bool clearMessage)
{
    ++m_startRequest;
    if (m_assertionID != 0) {
        if (m_inhibitor)
            m_inhibitor->release(m_assertionID);
        m_assertionID = 0;
    }
    m_timer.cancel();
    m_statusMessage = clearMessage ? QString() : localized("Keep Awake stopped.");
    m_statusIsError = false;
    setSession(std::nullopt);
}

void KeepAwakeManager::refreshPower()
{
    const quint64 request = ++m_powerRequest;
    if (!m_powerSources) {
        applyPower(request, PowerSourcesReading());
        return;
    }
    QPointer<KeepAwakeManager> self(this);
    m_powerSources->read([self, request](std::optional<PowerSourcesReading> reading) {
        if (self)
            self->applyPower(request, reading);
    });
}

void KeepAwakeManager::applyPower(quint64 request, const std::optional<PowerSourcesReading> &reading)
{
    // No answer leaves the last known reading; an answer older than the
    // one shown is stale.
    if (!reading || request <= m_powerShown)
        return;
    m_powerShown = request;
    m_power = KeepAwakePowerSnapshot::fromReading(*reading);
    // The reading a start asked for decides the running message, also when
    // it arrives after the assertion.
    // (While that session runs without an error, its message is the
    // running one: only stop and a refused duration change it.)
    if (request == m_startPowerRequest && isActive() && !m_statusIsError)
        m_statusMessage = runningMessage();
    Q_EMIT changed();
}

void KeepAwakeManager::setSession(std::optional<KeepAwakeSession> session)
{
    m_session = std::move(session);
    Q_EMIT sessionChanged();
    Q_EMIT changed();
}

void KeepAwakeManager::scheduleTimer()
{
    m_timer.cancel();
    double interval = checkInterval;
    if (m_session) {
        const double left = std::max(0.0, secondsBetween(m_clock.now(), m_session->endsAt));
        interval = std::clamp(left, shortestCheck, checkInterval);
    }
    m_timer = m_clock.after(std::chrono::milliseconds(qint64(std::ceil(interval * 1000.0))), [this] { tick(); });
}

void KeepAwakeManager::tick()
{
    refreshPower();
    if (!m_session)
        return;
    // Wall time decides, so a session whose end passed during sleep ends
    // at the first check after waking.
    if (m_clock.now() >= m_session->endsAt)
        stop(false);
    else
        scheduleTimer();
}
