#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;

// Decodes of picture files for what the views show, on Amvo's workers,
// with at most one decode of one file at a time: asking again for a file
// whose decode is queued or running joins that decode, and a file asked
// for at another size waits for the decode under way. An ask can be
// withdrawn (a view hidden or gone): a decode nobody waits for any more is
// dropped when it has not started, and its picture is thrown away when it
// has. Main thread.
class ImageDecodeQueue : public QObject
{
    Q_OBJECT
public:
    using Ticket = quint64;
    // Runs on a worker; a null image when there is no picture.
    using Decode = std::function<QImage()>;
    using Done = std::function<void(const QImage &)>;

    // The queue on Amvo's worker pool.
    static ImageDecodeQueue &shared();

    explicit ImageDecodeQueue(QThreadPool &pool, QObject *parent = nullptr);
    ~ImageDecodeQueue() override;

    // Asks for the picture of file that decode makes; variant tells apart
    // the pictures of one file (the size shown). done runs on the main
    // thread, once, unless the ask is withdrawn or receiver is gone first.
    Ticket request(const QString &file, const QString &variant, Decode decode, QObject *receiver, Done done);
    // Withdraws an ask; unknown or answered tickets are ignored.
    void withdraw(Ticket ticket);

    // Decodes someone still waits for, queued or running.
    qsizetype pendingCount() const;
    // Decodes that have really begun on a worker, since the queue was made.
    quint64 decodesStarted() const { return m_started->load(); }

private:
    enum State : int { queued, running, dropped };
    struct Waiter
    {
        Ticket ticket = 0;
        QPointer<QObject> receiver;
        Done done;
    };
    struct Job
    {
        quint64 id = 0;
        QString variant;
        Decode decode;
        QList<Waiter> waiters;
        // Set by the worker when it begins, or by the main thread when the
        // job is dropped before that: whichever comes first wins.
        std::shared_ptr<std::atomic<int>> state;
        bool submitted = false;
    };

    void submitFirst(const QString &file);
    void finished(const QString &file, quint64 jobID, const QImage &image);

    QThreadPool &m_pool;
    // Per file, the job on the pool first, then those waiting their turn.
    QHash<QString, QList<Job>> m_files;
    QHash<Ticket, QString> m_ticketFiles;
    Ticket m_lastTicket = 0;
    quint64 m_lastJob = 0;
    std::shared_ptr<std::atomic<quint64>> m_started = std::make_shared<std::atomic<quint64>>(0);
};
