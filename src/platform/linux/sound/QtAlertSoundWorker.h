#pragma once

#include <QObject>

#include <memory>

class QByteArray;
class QSoundEffect;
class QString;

// One alert sound's effect, living on the sound thread (SoundThread): the
// file's header is read there and the first effect connects to the sound
// server, neither of which the interface thread may wait on. Freed there
// too, which stops the sound.
class QtAlertSoundWorker : public QObject
{
    Q_OBJECT
public:
    QtAlertSoundWorker();
    ~QtAlertSoundWorker() override;

    // On the worker's thread. Plays the file when it is a PCM WAVE file,
    // the only kind an effect can play.
    void start(const QString &path, double volume);

    // The length of a PCM WAVE file from its header; 0 when it is not one.
    static double waveDuration(const QByteArray &header);

Q_SIGNALS:
    // The sound's length in seconds once it has started; 0 when the file
    // cannot be played.
    void started(double duration);

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
