#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// The track the Soundscapes module shows.
struct NowPlayingItem
{
    QString title;
    QString artist;
    QString source;
    bool isPlaying = false;
    bool isMuted = false;
    std::optional<QString> artworkLocation; // http(s) address or local path
    // Set only on the item that stands for nothing playing, so views tell
    // it apart without comparing its (localised) title, which goes stale
    // when the interface language changes.
    bool isIdle = false;

    friend bool operator==(const NowPlayingItem &, const NowPlayingItem &) = default;

    // "Nothing playing", carrying the given mute state.
    static NowPlayingItem idle(bool isMuted = false);

    QJsonValue toJson() const;
    static std::optional<NowPlayingItem> fromJson(const QJsonValue &value);
};
