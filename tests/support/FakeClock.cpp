#include "FakeClock.h"

#include <QTimeZone>

struct FakeClock::Entry
{
    std::function<void()> work;
    std::chrono::milliseconds interval{0};
    bool cancelled = false;
    bool pending = true;
};

class FakeClock::Work final : public ScheduledWork::Impl
{
public:
    explicit Work(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    void cancel() override
    {
        m_entry->cancelled = true;
        m_entry->pending = false;
    }
    bool isPending() const override { return m_entry->pending && !m_entry->cancelled; }

private:
    std::shared_ptr<Entry> m_entry;
};

FakeClock::FakeClock(QDateTime start) : m_now(std::move(start)) {}

ScheduledWork FakeClock::after(std::chrono::milliseconds delay, std::function<void()> work)
{
    return schedule(delay, std::chrono::milliseconds(0), std::move(work));
}

ScheduledWork FakeClock::every(std::chrono::milliseconds interval, std::function<void()> work)
{
    return schedule(interval, interval, std::move(work));
}

ScheduledWork FakeClock::schedule(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                                  std::function<void()> work)
{
    auto entry = std::make_shared<Entry>();
    entry->work = std::move(work);
    entry->interval = interval;
    m_queue.emplace(std::make_pair(m_now.toMSecsSinceEpoch() + delay.count(), m_sequence++), entry);
    return ScheduledWork(std::make_unique<Work>(entry));
}

void FakeClock::advance(std::chrono::milliseconds by)
{
    const qint64 end = m_now.toMSecsSinceEpoch() + by.count();
    while (!m_queue.empty() && m_queue.begin()->first.first <= end) {
        auto next = m_queue.begin();
        const qint64 due = next->first.first;
        std::shared_ptr<Entry> entry = next->second;
        m_queue.erase(next);
        if (entry->cancelled)
            continue;
        m_now = QDateTime::fromMSecsSinceEpoch(due, QTimeZone::utc());
        if (entry->interval.count() > 0)
            m_queue.emplace(std::make_pair(due + entry->interval.count(), m_sequence++), entry);
        else
            entry->pending = false;
        // Copy: the work may cancel its own entry.
        const std::function<void()> work = entry->work;
        ++m_runs;
        work();
    }
    m_now = QDateTime::fromMSecsSinceEpoch(end, QTimeZone::utc());
}

int FakeClock::pendingCount() const
{
    int count = 0;
    for (const auto &[key, entry] : m_queue) {
        if (!entry->cancelled)
            ++count;
    }
    return count;
}
