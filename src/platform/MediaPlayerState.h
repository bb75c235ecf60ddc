#pragma once

#include <QString>
#include <QVariantMap>

// One media player that is running right now, as the desktop's
// media-player interface describes it.
struct MediaPlayerState
{
    QString busName;         // "org.mpris.MediaPlayer2.spotify", ...
    QString identity;        // the player's own name, "Spotify", "Firefox"
    QString desktopEntry;    // its desktop file name without ".desktop"
    QString playbackStatus;  // "Playing", "Paused" or "Stopped"
    QVariantMap metadata;    // "xesam:title", "xesam:artist", "mpris:artUrl", ...
    // Its metadata was too large to be read at all: only its playback and
    // its name are known.
    bool metadataUnread = false;

    bool isPlaying() const { return playbackStatus == u"Playing"; }
    bool isPaused() const { return playbackStatus == u"Paused"; }
};
