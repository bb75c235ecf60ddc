#pragma once

#include "SoundscapeMix.h"
#include "SoundscapeTrack.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class LoopPlayer;
class LoopPlayerFactory;

// Layers the ambient loops, each on its own looping player at its own
// volume. Nothing is kept between launches: volumes start from their
// defaults and no loop plays. Main thread only; a loop's file is found (and
// made, the first time) off it.
//
// A loop that was started is active at once, but it plays only once its
// player says it is heard: until then it is starting, and it may still
// fail (on a machine without a sound device every loop does).
class SoundscapeAudioManager : public QObject
{
    Q_OBJECT
public:
    // Finds (or makes) the sound file of a track's file name, away from the
    // main thread; none when there is no such file. A future that is
    // already finished is used at once.
    using FileLocator = std::function<QFuture<std::optional<QString>>(const QString &filename)>;

    static constexpr double fallbackVolume = 0.68;

    // What one loop is doing.
    enum class SoundState { off, starting, playing, paused };

    // Without a factory every loop fails to play. The locator defaults to
    // the generated loops in the user's cache.
    explicit SoundscapeAudioManager(LoopPlayerFactory *players, FileLocator locateFile = {},
                                    QObject *parent = nullptr);
    ~SoundscapeAudioManager() override;

    const std::optional<SoundscapeTrack> &currentTrack() const { return m_currentTrack; }
    const QSet<QString> &activeTrackIDs() const { return m_activeTrackIDs; }
    // Some loop is heard.
    bool isPlaying() const { return m_isPlaying; }
    // Some loop was started (or resumed) and is not heard yet.
    bool isStarting() const;
    SoundState soundState(const SoundscapeTrack &track) const;
    // How many loops are heard.
    qsizetype playingCount() const;
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const QHash<QString, double> &volumeByTrackID() const { return m_volumeByTrackID; }
    const QList<SoundscapeTrack> &tracks() const { return m_tracks; }
    const QList<SoundscapeMix> &mixes() const { return m_mixes; }

    void play(const SoundscapeTrack &track);
    void stop(const SoundscapeTrack &track);
    void stop();
    void toggle(const SoundscapeTrack &track);
    void pause();
    void resume();
    void applyMix(const SoundscapeMix &mix);
    void setVolume(double volume, const SoundscapeTrack &track);
    double volume(const SoundscapeTrack &track) const;
    // The active loops in display order.
    QList<SoundscapeTrack> activeTracks() const;

Q_SIGNALS:
    // Any published value changed.
    void changed();

private:
    // play() without clearing the error.
    void start(const SoundscapeTrack &track);
    void located(const SoundscapeTrack &track, const std::optional<QString> &file);
    void refreshPlaybackState();
    bool isHeard(const QString &id) const;
    void failPlayback(const SoundscapeTrack &track, const QString &message);
    std::optional<SoundscapeTrack> track(const QString &id) const;

    LoopPlayerFactory *m_playerFactory;
    FileLocator m_locateFile;

    std::optional<SoundscapeTrack> m_currentTrack;
    QSet<QString> m_activeTrackIDs;
    bool m_isPlaying = false;
    // Playback asked for and not paused since: the loops that are not
    // heard yet are starting.
    bool m_wantsPlayback = false;
    std::optional<QString> m_errorMessage;
    QHash<QString, double> m_volumeByTrackID;
    const QList<SoundscapeTrack> m_tracks;
    const QList<SoundscapeMix> m_mixes;
    std::map<QString, std::unique_ptr<LoopPlayer>> m_players;
    // The loops whose files are being found, by the number of the request
    // still wanted; an answer for another number is dropped.
    QHash<QString, quint64> m_locating;
    quint64 m_locateRequests = 0;
};
