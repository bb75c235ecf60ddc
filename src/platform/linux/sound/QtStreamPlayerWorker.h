#pragma once

#include "platform/StreamPlayer.h"

#include <QObject>

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QUrl;

// The media framework's side of a radio stream, living on the sound thread
// (SoundThread). Every call comes queued from QtStreamPlayer. The media
// player's own states are folded here into the two the radio needs.
class QtStreamPlayerWorker : public QObject
{
    Q_OBJECT
public:
    QtStreamPlayerWorker();
    ~QtStreamPlayerWorker() override;

    // On the worker's thread.
    void open(const QUrl &address, double volume);
    void play();
    void pause();
    void setVolume(double volume);

Q_SIGNALS:
    // Whether the stream opened and whether it is audible, sent when
    // either changes.
    void changed(StreamPlayer::ItemStatus item, StreamPlayer::TimeControlStatus timeControl);

private:
    void update();

    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    bool m_noSoundDevice = false;
    StreamPlayer::ItemStatus m_item = StreamPlayer::ItemStatus::unknown;
    StreamPlayer::TimeControlStatus m_timeControl = StreamPlayer::TimeControlStatus::paused;
};
