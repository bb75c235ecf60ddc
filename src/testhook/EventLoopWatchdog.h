#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

// Measures how responsive the thread's event loop is: a 10 ms timer notes
// how late each of its ticks fires. A loop that is never blocked shows
// lateness near zero; a loop that waits on a file, a bus or a decode shows
// it as a tick as late as the wait. Lives on the thread it measures.
class EventLoopWatchdog : public QObject
{
    Q_OBJECT
public:
    static constexpr int intervalMs = 10;
    // A tick this late is a stall the user can see.
    static constexpr double stallMs = 100.0;

    struct Figures
    {
        qint64 ticks = 0;     // ticks measured since start or reset
        double p50Ms = 0;     // lateness, in milliseconds
        double p99Ms = 0;
        double maxMs = 0;
        qint64 overStall = 0; // ticks later than stallMs
    };

    explicit EventLoopWatchdog(QObject *parent = nullptr);

    void start();
    void stop();
    // Forgets the ticks measured so far; keeps running if it was.
    void reset();
    bool isRunning() const { return m_timer.isActive(); }

    Figures figures() const;
    // The lateness of every tick since start or reset, in microseconds, so
    // that figures can be drawn over several stretches together.
    const std::vector<qint32> &latenessUs() const { return m_latenessUs; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = -1;
    // Lateness of every tick, in microseconds; a few hundred kilobytes an
    // hour.
    std::vector<qint32> m_latenessUs;
};
