#include "ImageDecodeQueue.h"

#include "core/WorkerPool.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

ImageDecodeQueue &ImageDecodeQueue::shared()
{
    static ImageDecodeQueue *queue = new ImageDecodeQueue(WorkerPool::shared());
    return *queue;
}

ImageDecodeQueue::ImageDecodeQueue(QThreadPool &pool, QObject *parent)
    : QObject(parent)
    , m_pool(pool)
{
}

ImageDecodeQueue::~ImageDecodeQueue()
{
    // What has not begun never will: its decode may use what goes with
    // this queue.
    for (const QList<Job> &jobs : std::as_const(m_files)) {
        for (const Job &job : jobs) {
            int expected = queued;
            job.state->compare_exchange_strong(expected, dropped);
        }
    }
}

ImageDecodeQueue::Ticket ImageDecodeQueue::request(const QString &file, const QString &variant, Decode decode,
                                                   QObject *receiver, Done done)
{
    const Ticket ticket = ++m_lastTicket;
    m_ticketFiles.insert(ticket, file);
    Waiter waiter{ticket, receiver, std::move(done)};
    QList<Job> &jobs = m_files[file];
    for (Job &job : jobs) {
        // The same picture queued or under way (even one nobody waited for
        // any more): its answer serves this ask too.
        if (job.variant == variant) {
            job.waiters.append(std::move(waiter));
            return ticket;
        }
    }
    Job job;
    job.id = ++m_lastJob;
    job.variant = variant;
    job.decode = std::move(decode);
    job.waiters.append(std::move(waiter));
    job.state = std::make_shared<std::atomic<int>>(queued);
    jobs.append(std::move(job));
    if (jobs.size() == 1)
        submitFirst(file);
    return ticket;
}

void ImageDecodeQueue::withdraw(Ticket ticket)
{
    const auto found = m_ticketFiles.find(ticket);
    if (found == m_ticketFiles.end())
        return;
    const QString file = found.value();
    m_ticketFiles.erase(found);
    const auto filesEntry = m_files.find(file);
    if (filesEntry == m_files.end())
        return;
    QList<Job> &jobs = filesEntry.value();
    for (qsizetype index = 0; index < jobs.size(); ++index) {
        Job &job = jobs[index];
        if (!job.waiters.removeIf([ticket](const Waiter &waiter) { return waiter.ticket == ticket; }))
            continue;
        if (!job.waiters.isEmpty())
            return;
        if (!job.submitted) {
            jobs.removeAt(index);
        } else {
            int expected = queued;
            // Already begun: it runs to its end (a decoder cannot be
            // stopped halfway) and its picture is thrown away; the file's
            // next decode waits for it.
            if (!job.state->compare_exchange_strong(expected, dropped))
                return;
            jobs.removeAt(index);
            if (!jobs.isEmpty())
                submitFirst(file);
        }
        if (jobs.isEmpty())
            m_files.erase(filesEntry);
        return;
    }
}

qsizetype ImageDecodeQueue::pendingCount() const
{
    qsizetype count = 0;
    for (const QList<Job> &jobs : m_files) {
        for (const Job &job : jobs)
            count += job.waiters.isEmpty() ? 0 : 1;
    }
    return count;
}

void ImageDecodeQueue::submitFirst(const QString &file)
{
    Job &job = m_files[file].first();
    job.submitted = true;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, file, id = job.id] {
        watcher->deleteLater();
        finished(file, id, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, [state = job.state, decode = job.decode, started = m_started] {
        int expected = queued;
        if (!state->compare_exchange_strong(expected, running))
            return QImage();
        ++*started;
        return decode();
    }));
}

void ImageDecodeQueue::finished(const QString &file, quint64 jobID, const QImage &image)
{
    const auto filesEntry = m_files.find(file);
    // A job dropped before it began has left the list already.
    if (filesEntry == m_files.end() || filesEntry->isEmpty() || filesEntry->first().id != jobID)
        return;
    const Job job = filesEntry->takeFirst();
    if (filesEntry->isEmpty())
        m_files.erase(filesEntry);
    else
        submitFirst(file);
    for (const Waiter &waiter : job.waiters)
        m_ticketFiles.remove(waiter.ticket);
    // Answered last: an answer may ask again.
    for (const Waiter &waiter : job.waiters) {
        if (waiter.receiver)
            waiter.done(image);
    }
}
