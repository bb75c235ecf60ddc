#pragma once

#include "base/ScheduledWork.h"

#include <QDateTime>

#include <functional>
#include <optional>

class Clock;

// Dismisses an edge alert ten minutes after it was (last) shown, whichever
// comes first of its own timer and the next check after the deadline.
class EdgeAlertLifetime
{
public:
    static constexpr int lifetimeSeconds = 600;

    EdgeAlertLifetime(Clock &clock, std::function<void()> dismiss);

    void setActive(bool active, const QDateTime &now);
    // Without a date, the clock's current time.
    void expireIfNeeded(std::optional<QDateTime> now = std::nullopt);

    std::optional<QDateTime> deadline() const { return m_deadline; }

private:
    Clock &m_clock;
    std::optional<QDateTime> m_deadline;
    ScheduledWork m_timer;
    const std::function<void()> m_dismiss;
};
