#pragma once

#include "platform/StreamPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

// A live stream played by Qt Multimedia. The media player's own states are
// folded into the two reports the radio needs: whether the stream opened,
// and whether it is audible, waiting for data or paused.
class QtStreamPlayer final : public StreamPlayer
{
    Q_OBJECT
public:
    QtStreamPlayer(const QUrl &address, double volume, QObject *parent = nullptr);

    void play() override;
    void pause() override;
    void setVolume(double volume) override;
    TimeControlStatus timeControlStatus() const override { return m_timeControl; }

private:
    void update();

    QAudioOutput m_output;
    QMediaPlayer m_player;
    ItemStatus m_item = ItemStatus::unknown;
    TimeControlStatus m_timeControl = TimeControlStatus::paused;
};
