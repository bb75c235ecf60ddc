#include "QtLoopPlayerWorker.h"

#include <QAudioOutput>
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
    m_player->setSource(QUrl::fromLocalFile(filePath));
}

void QtLoopPlayerWorker::play()
{
    m_player->play();
}

void QtLoopPlayerWorker::pause()
{
    m_player->pause();
}

void QtLoopPlayerWorker::stop()
{
    m_player->stop();
}

void QtLoopPlayerWorker::setVolume(double volume)
{
    m_output->setVolume(float(volume));
}
