#include "SoundscapeAudioManager.h"

#include "SoundscapeLoopLibrary.h"
#include "core/L10n.h"
#include "core/WorkerPool.h"
#include "platform/LoopPlayerFactory.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {

QString localized(const QString &text)
{
    return L10n::text(text, text);
}

QList<SoundscapeTrack> defaultTracks()
{
    return {
        {QStringLiteral("ocean"), localized(QStringLiteral("Ocean Waves")), QStringLiteral("water.waves"),
         SoundscapeLoopLibrary::oceanFile},
        {QStringLiteral("forest"), localized(QStringLiteral("Forest Birds")), QStringLiteral("leaf"),
         SoundscapeLoopLibrary::forestFile},
        {QStringLiteral("rain"), localized(QStringLiteral("Soft Rain")), QStringLiteral("cloud.rain"),
         SoundscapeLoopLibrary::rainFile},
        {QStringLiteral("stream"), localized(QStringLiteral("Hemlock Stream")), QStringLiteral("drop"),
         SoundscapeLoopLibrary::streamFile},
    };
}

QList<SoundscapeMix> defaultMixes()
{
    return {
        {QStringLiteral("focus"), localized(QStringLiteral("Focus")), QStringLiteral("scope"),
         {{QStringLiteral("rain"), 0.52}, {QStringLiteral("stream"), 0.44}}},
        {QStringLiteral("calm"), localized(QStringLiteral("Calm")), QStringLiteral("moon"),
         {{QStringLiteral("ocean"), 0.58}, {QStringLiteral("forest"), 0.38}}},
        {QStringLiteral("nature"), localized(QStringLiteral("Nature")), QStringLiteral("tree"),
         {{QStringLiteral("forest"), 0.64}, {QStringLiteral("stream"), 0.46}}},
    };
}

QHash<QString, double> defaultVolumes()
{
    return {{QStringLiteral("ocean"), 0.72},
            {QStringLiteral("forest"), 0.66},
            {QStringLiteral("rain"), 0.58},
            {QStringLiteral("stream"), 0.62}};
}

} // namespace

SoundscapeAudioManager::SoundscapeAudioManager(LoopPlayerFactory *players, FileLocator locateFile, QObject *parent)
    : QObject(parent)
    , m_playerFactory(players)
    , m_locateFile(locateFile ? std::move(locateFile) : FileLocator([](const QString &filename) {
        // The first look makes the loop, seconds of synthesis and a write.
        return QtConcurrent::run(&WorkerPool::shared(), &SoundscapeLoopLibrary::locate, filename);
    }))
    , m_volumeByTrackID(defaultVolumes())
    , m_tracks(defaultTracks())
    , m_mixes(defaultMixes())
{
}

SoundscapeAudioManager::~SoundscapeAudioManager() = default;

void SoundscapeAudioManager::play(const SoundscapeTrack &track)
{
    m_errorMessage.reset();
    start(track);
}

void SoundscapeAudioManager::start(const SoundscapeTrack &track)
{
    m_activeTrackIDs.insert(track.id);
    m_currentTrack = track;
    // A sound added to a paused mix plays with the rest of it.
    if (!m_wantsPlayback) {
        m_wantsPlayback = true;
        for (auto &[id, player] : m_players)
            player->play();
    }
    if (m_players.count(track.id) || m_locating.contains(track.id)) {
        refreshPlaybackState();
        Q_EMIT changed();
        return;
    }
    const quint64 request = ++m_locateRequests;
    m_locating.insert(track.id, request);
    const QFuture<std::optional<QString>> file = m_locateFile(track.filename);
    if (file.isFinished()) {
        located(track, file.result());
        return;
    }
    refreshPlaybackState();
    Q_EMIT changed();
    auto *watcher = new QFutureWatcher<std::optional<QString>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, track, request] {
        watcher->deleteLater();
        // Stopped (or stopped and played again) meanwhile: another request.
        if (m_locating.value(track.id) == request)
            located(track, watcher->result());
    });
    watcher->setFuture(file);
}

void SoundscapeAudioManager::located(const SoundscapeTrack &track, const std::optional<QString> &file)
{
    m_locating.remove(track.id);
    std::unique_ptr<LoopPlayer> player = file && m_playerFactory ? m_playerFactory->create(*file) : nullptr;
    if (!player) {
        m_activeTrackIDs.remove(track.id);
        failPlayback(track, localized(file ? QStringLiteral("Amvo could not play this sound.")
                                           : QStringLiteral("Sound file missing.")));
        return;
    }

    const QString id = track.id;
    player->setPlayingHandler([this, id] {
        if (m_players.count(id)) {
            refreshPlaybackState();
            Q_EMIT changed();
        }
    });
    player->setFailureHandler([this, id] {
        // A file the decoder rejects, or a machine with no device to sound
        // on, only shows once playback has been asked for.
        if (const std::optional<SoundscapeTrack> failed = this->track(id); failed && m_players.count(id)) {
            m_players.erase(id);
            m_activeTrackIDs.remove(id);
            failPlayback(*failed, localized(QStringLiteral("Amvo could not play this sound.")));
        }
    });
    player->setVolume(volume(track));
    // In its place before it plays: it may say at once that it is heard.
    LoopPlayer &placed = *(m_players[track.id] = std::move(player));
    // Paused while the file was found: ready, silent until resumed.
    if (m_wantsPlayback)
        placed.play();
    refreshPlaybackState();
    Q_EMIT changed();
}

void SoundscapeAudioManager::failPlayback(const SoundscapeTrack &track, const QString &message)
{
    m_currentTrack = track;
    refreshPlaybackState();
    m_errorMessage = message;
    Q_EMIT changed();
}

void SoundscapeAudioManager::stop(const SoundscapeTrack &track)
{
    if (const auto player = m_players.find(track.id); player != m_players.end()) {
        player->second->stop();
        m_players.erase(player);
    }
    m_locating.remove(track.id);
    m_activeTrackIDs.remove(track.id);
    if (m_currentTrack == track) {
        const QList<SoundscapeTrack> remaining = activeTracks();
        m_currentTrack = remaining.isEmpty() ? std::nullopt : std::optional(remaining.last());
    }
    refreshPlaybackState();
    Q_EMIT changed();
}

void SoundscapeAudioManager::stop()
{
    for (auto &[id, player] : m_players)
        player->stop();
    m_players.clear();
    m_locating.clear();
    m_activeTrackIDs.clear();
    m_currentTrack.reset();
    m_isPlaying = false;
    m_wantsPlayback = false;
    m_errorMessage.reset();
    Q_EMIT changed();
}

void SoundscapeAudioManager::toggle(const SoundscapeTrack &track)
{
    m_errorMessage.reset();
    if (m_activeTrackIDs.contains(track.id))
        stop(track);
    else
        play(track);
}

void SoundscapeAudioManager::pause()
{
    for (auto &[id, player] : m_players)
        player->pause();
    m_wantsPlayback = false;
    refreshPlaybackState();
    Q_EMIT changed();
}

void SoundscapeAudioManager::resume()
{
    if (!m_players.empty() || !m_locating.isEmpty()) {
        m_wantsPlayback = true;
        for (const QString &id : m_activeTrackIDs) {
            if (const auto player = m_players.find(id); player != m_players.end())
                player->second->play();
        }
        refreshPlaybackState();
        Q_EMIT changed();
        return;
    }
    if (m_currentTrack)
        play(*m_currentTrack);
}

void SoundscapeAudioManager::applyMix(const SoundscapeMix &mix)
{
    stop();
    for (const SoundscapeMix::Item &item : mix.items) {
        const std::optional<SoundscapeTrack> found = track(item.trackID);
        if (!found)
            continue;
        setVolume(item.volume, *found);
        // Not play(): a sound of the mix that failed before this one
        // started must stay said.
        start(*found);
    }
}

void SoundscapeAudioManager::setVolume(double volume, const SoundscapeTrack &track)
{
    const double clamped = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    m_volumeByTrackID.insert(track.id, clamped);
    if (const auto player = m_players.find(track.id); player != m_players.end())
        player->second->setVolume(clamped);
    Q_EMIT changed();
}

double SoundscapeAudioManager::volume(const SoundscapeTrack &track) const
{
    return m_volumeByTrackID.value(track.id, fallbackVolume);
}

QList<SoundscapeTrack> SoundscapeAudioManager::activeTracks() const
{
    QList<SoundscapeTrack> result;
    for (const SoundscapeTrack &candidate : m_tracks) {
        if (m_activeTrackIDs.contains(candidate.id))
            result.append(candidate);
    }
    return result;
}

bool SoundscapeAudioManager::isHeard(const QString &id) const
{
    const auto player = m_players.find(id);
    return player != m_players.end() && player->second->isPlaying();
}

bool SoundscapeAudioManager::isStarting() const
{
    return std::any_of(m_tracks.begin(), m_tracks.end(),
                       [this](const SoundscapeTrack &each) { return soundState(each) == SoundState::starting; });
}

SoundscapeAudioManager::SoundState SoundscapeAudioManager::soundState(const SoundscapeTrack &track) const
{
    if (!m_activeTrackIDs.contains(track.id))
        return SoundState::off;
    if (isHeard(track.id))
        return SoundState::playing;
    return m_wantsPlayback ? SoundState::starting : SoundState::paused;
}

qsizetype SoundscapeAudioManager::playingCount() const
{
    return std::count_if(m_activeTrackIDs.begin(), m_activeTrackIDs.end(),
                         [this](const QString &id) { return isHeard(id); });
}

void SoundscapeAudioManager::refreshPlaybackState()
{
    // Only what is heard plays; a loop whose file is still being found or
    // whose player has not answered yet is starting.
    m_isPlaying = playingCount() > 0;
    if (m_activeTrackIDs.isEmpty()) {
        m_currentTrack.reset();
        m_wantsPlayback = false;
    }
}

std::optional<SoundscapeTrack> SoundscapeAudioManager::track(const QString &id) const
{
    for (const SoundscapeTrack &candidate : m_tracks) {
        if (candidate.id == id)
            return candidate;
    }
    return std::nullopt;
}
