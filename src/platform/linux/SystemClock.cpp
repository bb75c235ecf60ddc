#include "SystemClock.h"

#include <QPointer>
#include <QTimer>

namespace {

class TimerWork final : public ScheduledWork::Impl
{
public:
    TimerWork(std::chrono::milliseconds interval, bool repeating, std::function<void()> work)
        : m_timer(new QTimer)
    {
        m_timer->setSingleShot(!repeating);
        m_timer->setInterval(interval);
        // Sub-second delays need their precision, and so does a single
        // wake planned for a moment (a coarse one may come 5 % of the wait
        // late, minutes for a long sleep); repeating timers of a second and
        // more may be coalesced by the system.
        m_timer->setTimerType(repeating && interval >= std::chrono::seconds(1) ? Qt::CoarseTimer : Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [timer = m_timer, repeating, work = std::move(work)] {
            if (!repeating)
                timer->deleteLater();
            work();
        });
        m_timer->start();
    }
    ~TimerWork() override { cancel(); }

    void cancel() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
        }
        m_timer.clear();
    }
    bool isPending() const override { return m_timer && m_timer->isActive(); }

private:
    QPointer<QTimer> m_timer;
};

} // namespace

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

ScheduledWork SystemClock::after(std::chrono::milliseconds delay, std::function<void()> work)
{
    return ScheduledWork(std::make_unique<TimerWork>(delay, false, std::move(work)));
}

ScheduledWork SystemClock::every(std::chrono::milliseconds interval, std::function<void()> work)
{
    return ScheduledWork(std::make_unique<TimerWork>(interval, true, std::move(work)));
}
