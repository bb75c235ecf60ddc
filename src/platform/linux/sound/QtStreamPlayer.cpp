#include "QtStreamPlayer.h"

QtStreamPlayer::QtStreamPlayer(const QUrl &address, double volume, QObject *parent) : StreamPlayer(parent)
{
    m_output.setVolume(float(volume));
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &QtStreamPlayer::update);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, &QtStreamPlayer::update);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, &QtStreamPlayer::update);
    m_player.setSource(address);
}

void QtStreamPlayer::play()
{
    m_player.play();
}

void QtStreamPlayer::pause()
{
    m_player.pause();
}

void QtStreamPlayer::setVolume(double volume)
{
    m_output.setVolume(float(volume));
}

void QtStreamPlayer::update()
{
    const QMediaPlayer::MediaStatus media = m_player.mediaStatus();
    ItemStatus item = ItemStatus::unknown;
    if (m_player.error() != QMediaPlayer::NoError || media == QMediaPlayer::InvalidMedia)
        item = ItemStatus::failed;
    else if (media != QMediaPlayer::NoMedia && media != QMediaPlayer::LoadingMedia)
        item = ItemStatus::readyToPlay;

    // Qt's "buffering" still plays from what it holds; only a stall or a
    // stream still opening means waiting.
    TimeControlStatus timeControl = TimeControlStatus::paused;
    if (m_player.playbackState() == QMediaPlayer::PlayingState && item != ItemStatus::failed) {
        const bool audible = media == QMediaPlayer::LoadedMedia || media == QMediaPlayer::BufferingMedia
            || media == QMediaPlayer::BufferedMedia;
        timeControl = audible ? TimeControlStatus::playing : TimeControlStatus::waitingToPlay;
    }

    if (item != m_item) {
        m_item = item;
        Q_EMIT itemStatusChanged(item);
    }
    if (timeControl != m_timeControl) {
        m_timeControl = timeControl;
        Q_EMIT timeControlStatusChanged(timeControl);
    }
}
