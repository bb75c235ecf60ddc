#pragma once

#include "base/Clock.h"

#include <QTimeZone>

#include <map>
#include <memory>

// Virtual time: nothing runs until the test advances the clock, and then
// everything that fell due runs in order, each at its own instant.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));

    QDateTime now() const override { return m_now; }
    ScheduledWork after(std::chrono::milliseconds delay, std::function<void()> work) override;
    ScheduledWork every(std::chrono::milliseconds interval, std::function<void()> work) override;

    // Moves time forward, running due work at its due time.
    void advance(std::chrono::milliseconds by);
    void advanceSeconds(double seconds) { advance(std::chrono::milliseconds(qint64(seconds * 1000))); }
    // Sets the wall clock without running anything (a clock change).
    void setNow(const QDateTime &now) { m_now = now; }

    int pendingCount() const;
    // Pieces of work run so far: each is one wake of a real process.
    int runCount() const { return m_runs; }

private:
    struct Entry;
    class Work;
    ScheduledWork schedule(std::chrono::milliseconds delay, std::chrono::milliseconds interval, std::function<void()> work);

    QDateTime m_now;
    quint64 m_sequence = 0;
    int m_runs = 0;
    std::multimap<std::pair<qint64, quint64>, std::shared_ptr<Entry>> m_queue;
};
