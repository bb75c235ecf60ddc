/*
 * Samples the gap between timer ticks and stores how far each gap exceeds intervalMs. m_lastNs
 * links the methods: it holds the previous tick's time, and -1 after stop means there is none to
 * measure from. figures works on a sorted copy, so the samples keep their order of arrival.
 */
#include "EventLoopWatchdog.h"

#include <algorithm>
#include <limits>

EventLoopWatchdog::EventLoopWatchdog(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &EventLoopWatchdog::tick);
}

void EventLoopWatchdog::start()
{
    if (m_timer.isActive())
        return;
    m_clock.start();
    m_lastNs = 0;
    m_timer.start();
}

void EventLoopWatchdog::stop()
{
    m_timer.stop();
    m_lastNs = -1;
}

void EventLoopWatchdog::reset()
{
    m_latenessUs.clear();
    // Measures the next gap from now, so time before the reset is not counted in it.
    if (m_timer.isActive())
        m_lastNs = m_clock.nsecsElapsed();
}

void EventLoopWatchdog::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    if (m_lastNs >= 0) {
        // A gap of 13.5 ms gives 13500 - 10000 = 3500 microseconds. An early tick comes out
        // negative and is stored as 0.
        const qint64 lateUs = (now - m_lastNs) / 1000 - qint64(intervalMs) * 1000;
        m_latenessUs.push_back(qint32(std::clamp<qint64>(lateUs, 0, std::numeric_limits<qint32>::max())));
    }
    m_lastNs = now;
}

EventLoopWatchdog::Figures EventLoopWatchdog::figures() const
{
    Figures figures;
    figures.ticks = qint64(m_latenessUs.size());
    if (m_latenessUs.empty())
        return figures;
    std::vector<qint32> sorted = m_latenessUs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&sorted](double fraction) {
        // With ten samples, 0.50 picks index 5 and 0.99 picks index 9, the largest.
        const auto index = std::min(sorted.size() - 1, std::size_t(fraction * double(sorted.size())));
        return sorted[index] / 1000.0;
    };
    figures.p50Ms = at(0.50);
    figures.p99Ms = at(0.99);
    figures.maxMs = sorted.back() / 1000.0;
    const auto stallUs = qint32(stallMs * 1000);
    // Counts what lies strictly above the limit: 100000 microseconds is not a stall, 100001 is.
    figures.overStall = qint64(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), stallUs));
    return figures;
}
