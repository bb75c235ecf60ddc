#include "QtLoopPlayerWorker.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

QtLoopPlayerWorker::QtLoopPlayerWorker() = default;

// The media player takes its pipeline down as it goes; stopping it first
// would only rewind the file for nothing.
QtLoopPlayerWorker::~QtLoopPlayerWorker() = default;

void QtLoopPlayerWorker::open(const QString &filePath)
{
    m_player = std::make_unique<QMediaPlayer>();
    m_output = std::make_unique<QAudioOutput>();
    m_player->setAudioOutput(m_output.get());
    m_player->setLoops(QMediaPlayer::Infinite);
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            Q_EMIT failed();
    });
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, &QtLoopPlayerWorker::update);
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, &QtLoopPlayerWorker::update);
    m_player->setSource(QUrl::fromLocalFile(filePath));
}

void QtLoopPlayerWorker::play()
{
    // With no device to sound on, the framework still "plays": the file
    // decodes and the position runs, but nothing is heard and no error
    // comes. That is a sound that cannot play, and is said as one.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        Q_EMIT failed();
        return;
    }
    m_wanted = true;
    m_heard = false;
    m_player->play();
    update();
}

void QtLoopPlayerWorker::pause()
{
    m_wanted = false;
    m_player->pause();
}

void QtLoopPlayerWorker::stop()
{
    m_wanted = false;
    m_player->stop();
}

void QtLoopPlayerWorker::update()
{
    // "Playing" comes at once from play(), before a byte is decoded; the
    // loop is heard once its file is read and the player still plays.
    const QMediaPlayer::MediaStatus media = m_player->mediaStatus();
    const bool decoded = media == QMediaPlayer::LoadedMedia || media == QMediaPlayer::BufferingMedia
        || media == QMediaPlayer::BufferedMedia;
    if (!m_wanted || m_heard || !decoded || m_player->error() != QMediaPlayer::NoError
        || m_player->playbackState() != QMediaPlayer::PlayingState)
        return;
    m_heard = true;
    Q_EMIT heard();
}

void QtLoopPlayerWorker::setVolume(double volume)
{
    m_output->setVolume(float(volume));
}
