#include "QtStreamPlayerWorker.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

QtStreamPlayerWorker::QtStreamPlayerWorker() = default;

// The media player takes its pipeline down as it goes. Stopping it first
// would rewind the stream, and rewinding a stream over HTTP asks the
// server for it anew: a request the pipeline then drops half-made as it
// ends, which the framework's HTTP source does not always survive (it can
// crash on its own thread, the more so when the server has gone).
QtStreamPlayerWorker::~QtStreamPlayerWorker() = default;

void QtStreamPlayerWorker::open(const QUrl &address, double volume)
{
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_output->setVolume(float(volume));
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, &QtStreamPlayerWorker::update);
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, &QtStreamPlayerWorker::update);
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this, &QtStreamPlayerWorker::update);
    m_player->setSource(address);
}

void QtStreamPlayerWorker::play()
{
    m_player->play();
}

void QtStreamPlayerWorker::pause()
{
    m_player->pause();
}

void QtStreamPlayerWorker::setVolume(double volume)
{
    m_output->setVolume(float(volume));
}

void QtStreamPlayerWorker::update()
{
    using ItemStatus = StreamPlayer::ItemStatus;
    using TimeControlStatus = StreamPlayer::TimeControlStatus;
    const QMediaPlayer::MediaStatus media = m_player->mediaStatus();
    ItemStatus item = ItemStatus::unknown;
    if (m_player->error() != QMediaPlayer::NoError || media == QMediaPlayer::InvalidMedia)
        item = ItemStatus::failed;
    else if (media != QMediaPlayer::NoMedia && media != QMediaPlayer::LoadingMedia)
        item = ItemStatus::readyToPlay;

    // Qt's "buffering" still plays from what it holds; only a stall or a
    // stream still opening means waiting.
    TimeControlStatus timeControl = TimeControlStatus::paused;
    if (m_player->playbackState() == QMediaPlayer::PlayingState && item != ItemStatus::failed) {
        const bool audible = media == QMediaPlayer::LoadedMedia || media == QMediaPlayer::BufferingMedia
            || media == QMediaPlayer::BufferedMedia;
        timeControl = audible ? TimeControlStatus::playing : TimeControlStatus::waitingToPlay;
    }

    if (item == m_item && timeControl == m_timeControl)
        return;
    m_item = item;
    m_timeControl = timeControl;
    Q_EMIT changed(item, timeControl);
}
