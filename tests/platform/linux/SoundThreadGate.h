#pragma once

#include "Slowdown.h"
#include "platform/linux/sound/SoundThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <memory>

// Keeps the sound thread busy until released, as the media framework's
// start does on a fresh home: whatever a player does there waits
// meanwhile, and whatever it does on the caller's thread does not.
class SoundThreadGate
{
public:
    SoundThreadGate()
    {
        auto *context = new QObject;
        context->moveToThread(SoundThread::instance());
        auto held = std::make_shared<QSemaphore>();
        QMetaObject::invokeMethod(context, [context, held, gate = m_gate] {
            held->release();
            gate->acquire();
            context->deleteLater();
        });
        held->acquire();
    }
    ~SoundThreadGate() { release(); }
    SoundThreadGate(const SoundThreadGate &) = delete;
    SoundThreadGate &operator=(const SoundThreadGate &) = delete;

    void release()
    {
        if (!m_released)
            m_gate->release();
        m_released = true;
    }

    // Waits until what was queued on the sound thread so far has run, then
    // takes in what it sent back to this thread.
    static bool drain(int limitMs = 30000)
    {
        auto *context = new QObject;
        context->moveToThread(SoundThread::instance());
        auto done = std::make_shared<QSemaphore>();
        QMetaObject::invokeMethod(context, [context, done] {
            context->deleteLater();
            done->release();
        });
        if (!done->tryAcquire(1, scaledMs(limitMs)))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_released = false;
};
