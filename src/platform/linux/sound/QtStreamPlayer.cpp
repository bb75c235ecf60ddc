#include "QtStreamPlayer.h"

#include "QtStreamPlayerWorker.h"
#include "SoundThread.h"

#include <QUrl>

QtStreamPlayer::QtStreamPlayer(const QUrl &address, double volume, QObject *parent)
    : StreamPlayer(parent), m_worker(new QtStreamPlayerWorker)
{
    // Queued to this object, so a report still on its way when the player
    // is dropped reaches nobody, and the owner may drop it from a handler.
    connect(m_worker, &QtStreamPlayerWorker::changed, this, &QtStreamPlayer::take, Qt::QueuedConnection);
    m_worker->moveToThread(SoundThread::instance());
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, address, volume] { worker->open(address, volume); });
}

QtStreamPlayer::~QtStreamPlayer()
{
    // Stopped and freed on its own thread, after the calls queued before.
    m_worker->deleteLater();
}

void QtStreamPlayer::post(void (QtStreamPlayerWorker::*call)())
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, call] { (worker->*call)(); });
}

void QtStreamPlayer::play()
{
    post(&QtStreamPlayerWorker::play);
}

void QtStreamPlayer::pause()
{
    post(&QtStreamPlayerWorker::pause);
}

void QtStreamPlayer::setVolume(double volume)
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, volume] { worker->setVolume(volume); });
}

void QtStreamPlayer::take(ItemStatus item, TimeControlStatus timeControl)
{
    // Both are stored before either is told, so a handler that asks sees
    // the whole report.
    const bool itemChanged = item != m_item;
    const bool timeControlChanged = timeControl != m_timeControl;
    m_item = item;
    m_timeControl = timeControl;
    if (itemChanged)
        Q_EMIT itemStatusChanged(item);
    if (timeControlChanged)
        Q_EMIT timeControlStatusChanged(timeControl);
}
