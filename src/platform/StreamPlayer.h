#pragma once

#include <QObject>

// One live audio stream being played. Reports are sent only when a value
// changes, on the main thread.
class StreamPlayer : public QObject
{
    Q_OBJECT
public:
    // Whether the stream could be opened, and whether it can be heard: a
    // machine with no sound device to play on takes no stream at all.
    enum class ItemStatus { unknown, readyToPlay, failed, noSoundDevice };
    // What playback is doing: paused, waiting for data, or audible.
    enum class TimeControlStatus { paused, waitingToPlay, playing };

    using QObject::QObject;
    ~StreamPlayer() override = default;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void setVolume(double volume) = 0;
    virtual TimeControlStatus timeControlStatus() const = 0;

Q_SIGNALS:
    void itemStatusChanged(StreamPlayer::ItemStatus status);
    void timeControlStatusChanged(StreamPlayer::TimeControlStatus status);
};
