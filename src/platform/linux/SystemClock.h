#pragma once

#include "base/Clock.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <unordered_map>

// The real clock: wall time from the system, deferred work on timers of the
// main thread's event loop.
class SystemClock final : public Clock
{
public:
    SystemClock();
    ~SystemClock() override;

    QDateTime now() const override;
    ScheduledWork after(std::chrono::milliseconds delay, std::function<void()> work) override;
    ScheduledWork every(std::chrono::milliseconds interval, std::function<void()> work) override;

    // One object owns every timer: scheduling work costs a timer id, not
    // an object of its own, since the pointer's looks schedule many a second.
    class Timers : public QObject
    {
    public:
        // Work is known by a number of its own: the toolkit reuses a timer's
        // id as soon as it is stopped, so an old handle could otherwise
        // cancel the work that followed it.
        quint64 start(std::chrono::milliseconds interval, bool repeating, std::function<void()> work);
        void cancel(quint64 key);
        bool isPending(quint64 key) const { return m_work.count(key) != 0; }

    protected:
        void timerEvent(QTimerEvent *event) override;

    private:
        struct Entry
        {
            std::shared_ptr<std::function<void()>> work;
            int timerId = 0;
            bool repeating = false;
        };
        std::unordered_map<quint64, Entry> m_work;
        std::unordered_map<int, quint64> m_keys; // by timer id
        quint64 m_nextKey = 1;
    };

private:
    std::unique_ptr<Timers> m_timers;
};
