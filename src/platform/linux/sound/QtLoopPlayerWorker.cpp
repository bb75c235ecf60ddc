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
