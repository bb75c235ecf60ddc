#include "QtStreamPlayerWorker.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

QtStreamPlayerWorker::QtStreamPlayerWorker() = default;

// The stream's source is stopped before the player goes: the player
// unhooks its output from a pipeline that is still running as it is freed,
// which the framework's HTTP source, still reading on its own thread, does
// not always survive. Taking the source away brings the whole pipeline
// down at once, its HTTP source's thread with it. Stopping the player
// instead would rewind the stream, and rewinding a stream over HTTP asks
// the server for it anew, a request the pipeline would then drop half-made.
QtStreamPlayerWorker::~QtStreamPlayerWorker()
{
    if (!m_player)
        return;
    // Nobody hears what it says as it goes.
    m_player->disconnect(this);
    m_player->setSource(QUrl());
}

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
    if (!m_noSoundDevice)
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
    // Qt's "buffering" still plays from what it holds; only a stall or a
    // stream still opening means waiting.
    const bool audible = media == QMediaPlayer::LoadedMedia || media == QMediaPlayer::BufferingMedia
        || media == QMediaPlayer::BufferedMedia;
    // With no device to sound on, the framework still "plays" a stream that
    // opened: it is read and the position runs, but nothing is heard and no
    // error comes. Said as such once the stream is open (a stream that is
    // not there is still the stream's failure), rather than as playing.
    if (!m_noSoundDevice && m_player->error() == QMediaPlayer::NoError && audible
        && m_player->playbackState() == QMediaPlayer::PlayingState && QMediaDevices::audioOutputs().isEmpty()) {
        m_noSoundDevice = true;
        m_player->pause();
    }
    ItemStatus item = ItemStatus::unknown;
    if (m_noSoundDevice)
        item = ItemStatus::noSoundDevice;
    else if (m_player->error() != QMediaPlayer::NoError || media == QMediaPlayer::InvalidMedia)
        item = ItemStatus::failed;
    else if (media != QMediaPlayer::NoMedia && media != QMediaPlayer::LoadingMedia)
        item = ItemStatus::readyToPlay;

    TimeControlStatus timeControl = TimeControlStatus::paused;
    if (m_player->playbackState() == QMediaPlayer::PlayingState && item != ItemStatus::failed && !m_noSoundDevice)
        timeControl = audible ? TimeControlStatus::playing : TimeControlStatus::waitingToPlay;

    if (item == m_item && timeControl == m_timeControl)
        return;
    m_item = item;
    m_timeControl = timeControl;
    Q_EMIT changed(item, timeControl);
}
