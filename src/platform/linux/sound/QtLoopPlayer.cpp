#include "QtLoopPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

QtLoopPlayer::QtLoopPlayer(const QString &filePath)
    : m_player(std::make_unique<QMediaPlayer>()), m_output(std::make_unique<QAudioOutput>())
{
    m_player->setAudioOutput(m_output.get());
    m_player->setLoops(QMediaPlayer::Infinite);
    m_player->setSource(QUrl::fromLocalFile(filePath));
    // Queued, so the owner may drop this player from inside the handler.
    QObject::connect(
        m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
        [this](QMediaPlayer::Error error) {
            if (error == QMediaPlayer::NoError)
                return;
            m_isPlaying = false;
            if (m_onFailure)
                m_onFailure();
        },
        Qt::QueuedConnection);
}

QtLoopPlayer::~QtLoopPlayer()
{
    m_player->stop();
}

void QtLoopPlayer::play()
{
    m_player->play();
    m_isPlaying = true;
}

void QtLoopPlayer::pause()
{
    m_player->pause();
    m_isPlaying = false;
}

void QtLoopPlayer::stop()
{
    m_player->stop();
    m_isPlaying = false;
}

void QtLoopPlayer::setVolume(double volume)
{
    m_output->setVolume(float(volume));
}

void QtLoopPlayer::setFailureHandler(std::function<void()> handler)
{
    m_onFailure = std::move(handler);
}
