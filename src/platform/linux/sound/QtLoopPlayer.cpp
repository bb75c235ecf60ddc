#include "QtLoopPlayer.h"

#include "QtLoopPlayerWorker.h"
#include "SoundThread.h"

QtLoopPlayer::QtLoopPlayer(const QString &filePath) : m_worker(new QtLoopPlayerWorker)
{
    // Queued, so the owner may drop this player from inside the handler.
    QObject::connect(
        m_worker, &QtLoopPlayerWorker::failed, &m_receiver,
        [this] {
            m_wanted = false;
            m_isPlaying = false;
            // Run from a copy: the owner may drop this player, and the
            // handler with it, while the handler runs.
            if (const std::function<void()> handler = m_onFailure)
                handler();
        },
        Qt::QueuedConnection);
    QObject::connect(
        m_worker, &QtLoopPlayerWorker::heard, &m_receiver,
        [this] {
            if (!m_wanted || m_isPlaying)
                return;
            m_isPlaying = true;
            if (const std::function<void()> handler = m_onPlaying)
                handler();
        },
        Qt::QueuedConnection);
    m_worker->moveToThread(SoundThread::instance());
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, filePath] { worker->open(filePath); });
}

QtLoopPlayer::~QtLoopPlayer()
{
    // Stopped and freed on its own thread, after the calls queued before.
    m_worker->deleteLater();
}

void QtLoopPlayer::post(void (QtLoopPlayerWorker::*call)())
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, call] { (worker->*call)(); });
}

void QtLoopPlayer::play()
{
    post(&QtLoopPlayerWorker::play);
    m_wanted = true;
}

void QtLoopPlayer::pause()
{
    post(&QtLoopPlayerWorker::pause);
    m_wanted = false;
    m_isPlaying = false;
}

void QtLoopPlayer::stop()
{
    post(&QtLoopPlayerWorker::stop);
    m_wanted = false;
    m_isPlaying = false;
}

void QtLoopPlayer::setVolume(double volume)
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, volume] { worker->setVolume(volume); });
}

void QtLoopPlayer::setPlayingHandler(std::function<void()> handler)
{
    m_onPlaying = std::move(handler);
}

void QtLoopPlayer::setFailureHandler(std::function<void()> handler)
{
    m_onFailure = std::move(handler);
}
