#include "KeepAwakeManager.h"

#include "core/L10n.h"
#include "platform/Clock.h"
#include "platform/IdleSleepInhibitor.h"
#include "platform/PowerSources.h"
#include "platform/Preferences.h"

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
    m_power = readPowerSnapshot();
}

KeepAwakeManager::~KeepAwakeManager()
{
    // The assertion never outlives its owner.
    if (m_assertionID != 0 && m_inhibitor)
        m_inhibitor->release(m_assertionID);
}

void KeepAwakeManager::start(double duration)
{
    if (!std::isfinite(duration) || duration < minimumDuration || duration > maximumDuration) {
        m_statusIsError = true;
        m_statusMessage = QStringLiteral("Enter a duration between 1 minute and 7 days.");
        Q_EMIT changed();
        return;
    }

    stop(true);
    m_power = readPowerSnapshot();

    const quint32 assertion = m_inhibitor ? m_inhibitor->acquire(assertionName) : 0;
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
    m_statusMessage = m_power.isConnectedToPower ? localized("Keep Awake is running.")
                                                 : localized("Running on battery. Keep an eye on charge.");
    setSession(KeepAwakeSession{now, now.addMSecs(qint64(std::llround(duration * 1000.0)))});
    scheduleTimer();
}

void KeepAwakeManager::stop(bool clearMessage)
{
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

KeepAwakePowerSnapshot KeepAwakeManager::readPowerSnapshot() const
{
    return KeepAwakePowerSnapshot::fromReading(m_powerSources ? m_powerSources->read() : PowerSourcesReading{});
}

void KeepAwakeManager::setPower(const KeepAwakePowerSnapshot &power)
{
    m_power = power;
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
    setPower(readPowerSnapshot());
    if (!m_session)
        return;
    // Wall time decides, so a session whose end passed during sleep ends
    // at the first check after waking.
    if (m_clock.now() >= m_session->endsAt)
        stop(false);
    else
        scheduleTimer();
}
