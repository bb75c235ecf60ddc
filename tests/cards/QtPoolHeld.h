#pragma once

#include <QSemaphore>
#include <QThreadPool>

// Holds every thread of Qt's own pool while it lives, as long work queued
// there would: the toolkit splits large fills, scalings and conversions
// across that pool and waits for them, so the program's own work must
// never queue behind it (or in front of it). Nothing may paint meanwhile:
// a large fill would wait for the pool too.
class QtPoolHeld
{
public:
    QtPoolHeld()
    {
        for (int i = 0; i < m_held; ++i)
            QThreadPool::globalInstance()->start([this] { m_release.acquire(); });
    }
    ~QtPoolHeld()
    {
        m_release.release(m_held);
        QThreadPool::globalInstance()->waitForDone();
    }
    QtPoolHeld(const QtPoolHeld &) = delete;
    QtPoolHeld &operator=(const QtPoolHeld &) = delete;

private:
    const int m_held = QThreadPool::globalInstance()->maxThreadCount();
    QSemaphore m_release;
};
