#include "SystemClock.h"

#include <QTimerEvent>

#include <algorithm>

namespace {

class TimerWork final : public ScheduledWork::Impl
{
public:
    TimerWork(SystemClock::Timers &timers, quint64 key) : m_timers(&timers), m_key(key) {}
    ~TimerWork() override { cancel(); }

    void cancel() override
    {
        if (m_timers)
            m_timers->cancel(m_key);
        m_timers.clear();
    }
    bool isPending() const override { return m_timers && m_timers->isPending(m_key); }

private:
    QPointer<SystemClock::Timers> m_timers;
    quint64 m_key;
};

} // namespace

quint64 SystemClock::Timers::start(std::chrono::milliseconds interval, bool repeating, std::function<void()> work)
{
    // Sub-second delays need their precision, and so does a single wake
    // planned for a moment (a coarse one may come 5 % of the wait late,
    // minutes for a long sleep); repeating timers of a second and more may
    // be coalesced by the system.
    const Qt::TimerType type =
        repeating && interval >= std::chrono::seconds(1) ? Qt::CoarseTimer : Qt::PreciseTimer;
    const int id = startTimer(std::max(interval, std::chrono::milliseconds(0)), type);
    if (id == 0)
        return 0;
    const quint64 key = m_nextKey++;
    m_work.emplace(key, Entry{std::make_shared<std::function<void()>>(std::move(work)), id, repeating});
    m_keys.emplace(id, key);
    return key;
}

void SystemClock::Timers::cancel(quint64 key)
{
    const auto found = m_work.find(key);
    if (found == m_work.end())
        return;
    killTimer(found->second.timerId);
    m_keys.erase(found->second.timerId);
    m_work.erase(found);
}

void SystemClock::Timers::timerEvent(QTimerEvent *event)
{
    const auto key = m_keys.find(event->timerId());
    if (key == m_keys.end()) {
        killTimer(event->timerId());
        return;
    }
    const Entry &entry = m_work.at(key->second);
    // The work may cancel or replace its own handle while it runs: it
    // keeps itself alive for the call.
    const std::shared_ptr<std::function<void()>> work = entry.work;
    if (!entry.repeating)
        cancel(key->second);
    (*work)();
}

SystemClock::SystemClock() : m_timers(std::make_unique<Timers>()) {}

SystemClock::~SystemClock() = default;

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

ScheduledWork SystemClock::after(std::chrono::milliseconds delay, std::function<void()> work)
{
    return ScheduledWork(std::make_unique<TimerWork>(*m_timers, m_timers->start(delay, false, std::move(work))));
}

ScheduledWork SystemClock::every(std::chrono::milliseconds interval, std::function<void()> work)
{
    return ScheduledWork(std::make_unique<TimerWork>(*m_timers, m_timers->start(interval, true, std::move(work))));
}
