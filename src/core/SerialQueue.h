#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <utility>

// One background thread that runs work items one at a time, in the order
// they were submitted, and hands each result back to the thread of a
// context object. The context must own the queue (or outlive it): the
// queue waits for its running item when it is destroyed, so a result is
// never delivered to an object that is gone.
class SerialQueue
{
public:
    explicit SerialQueue(const QString &label)
    {
        m_pool.setObjectName(label);
        m_pool.setMaxThreadCount(1);
    }
    ~SerialQueue() { m_pool.waitForDone(); }
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    // Runs work() on the queue, then done(result) on the context's thread.
    template <typename Work, typename Done>
    void run(QObject *context, Work work, Done done)
    {
        m_pool.start([context, work = std::move(work), done = std::move(done)]() mutable {
            auto result = work();
            QMetaObject::invokeMethod(
                context, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
                Qt::QueuedConnection);
        });
    }

    // Runs work on the queue; nothing comes back.
    template <typename Work>
    void post(Work work)
    {
        m_pool.start(std::move(work));
    }

    // For tests and shutdown: waits until every submitted item has run, at
    // most msecs when given; true when they all have.
    bool waitForIdle(int msecs = -1) { return m_pool.waitForDone(msecs); }

private:
    QThreadPool m_pool;
};
