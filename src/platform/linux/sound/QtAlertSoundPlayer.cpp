#include "QtAlertSoundPlayer.h"

#include "QtAlertSoundWorker.h"
#include "SoundThread.h"

#include <QApplication>

#include <optional>
#include <utility>

namespace {

// The caller's handle: holds the effect on the sound thread and hears when
// it has started.
class EffectSound final : public AlertSoundPlayer::Sound
{
public:
    EffectSound(const QString &path, double volume) : m_worker(new QtAlertSoundWorker)
    {
        // Queued to a receiver that goes with the handle, so a report still
        // on its way when the handle is dropped reaches nobody.
        QObject::connect(
            m_worker, &QtAlertSoundWorker::started, &m_receiver,
            [this](double duration) {
                m_duration = duration;
                if (m_onStarted)
                    std::exchange(m_onStarted, nullptr)(duration);
            },
            Qt::QueuedConnection);
        m_worker->moveToThread(SoundThread::instance());
        QMetaObject::invokeMethod(m_worker, [worker = m_worker, path, volume] { worker->start(path, volume); });
    }

    ~EffectSound() override
    {
        // Freed on its own thread, which stops the sound.
        m_worker->deleteLater();
    }

    void whenStarted(std::function<void(double duration)> handler) override
    {
        if (m_duration)
            handler(*m_duration);
        else
            m_onStarted = std::move(handler);
    }

private:
    QObject m_receiver;
    QtAlertSoundWorker *m_worker;
    std::optional<double> m_duration;
    std::function<void(double)> m_onStarted;
};

} // namespace

std::shared_ptr<AlertSoundPlayer::Sound> QtAlertSoundPlayer::play(const QString &path, double volume)
{
    return std::make_shared<EffectSound>(path, volume);
}

void QtAlertSoundPlayer::beep()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}
