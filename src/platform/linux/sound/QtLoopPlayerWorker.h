#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// The media framework's side of a looping player, living on the sound
// thread (SoundThread). Every call comes queued from QtLoopPlayer.
class QtLoopPlayerWorker : public QObject
{
    Q_OBJECT
public:
    QtLoopPlayerWorker();
    ~QtLoopPlayerWorker() override;

    // On the worker's thread.
    void open(const QString &filePath);
    void play();
    void pause();
    void stop();
    void setVolume(double volume);

Q_SIGNALS:
    // Once for each play(): the file decodes and the device takes it.
    void heard();
    // The framework refused the file or the device, or there is no device.
    void failed();

private:
    void update();

    bool m_wanted = false;
    bool m_heard = false;
    // The player goes first: it plays into the output until it is gone.
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};
