#include "EdgeAlertLifetime.h"

#include "base/Clock.h"

EdgeAlertLifetime::EdgeAlertLifetime(Clock &clock, std::function<void()> dismiss)
    : m_clock(clock), m_dismiss(std::move(dismiss))
{
}

void EdgeAlertLifetime::setActive(bool active, const QDateTime &now)
{
    m_timer.cancel();
    if (!active) {
        m_deadline.reset();
        return;
    }
    m_deadline = now.addSecs(lifetimeSeconds);
    // The timer is measured from the call, the deadline from the given
    // instant; the check below reconciles the two.
    m_timer = m_clock.after(std::chrono::seconds(lifetimeSeconds), [this] { expireIfNeeded(); });
}

void EdgeAlertLifetime::expireIfNeeded(std::optional<QDateTime> now)
{
    if (!m_deadline)
        return;
    const QDateTime moment = now.value_or(m_clock.now());
    if (moment < *m_deadline)
        return;
    m_timer.cancel();
    m_deadline.reset();
    m_dismiss();
}
