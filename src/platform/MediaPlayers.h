#pragma once

#include "MediaPlayerState.h"
#include "core/MediaAction.h"

#include <QList>
#include <QString>

#include <functional>

// The media players of the user's session. Only players that are already
// running are ever addressed; asking never starts one.
class MediaPlayers
{
public:
    virtual ~MediaPlayers() = default;

    // Every player's bus name starts with this (the media player
    // interface's well-known prefix); the rest names the player.
    static inline const QString busNamePrefix = QStringLiteral("org.mpris.MediaPlayer2.");

    // The running players, ordered by bus name; answered on the main thread.
    virtual void players(std::function<void(QList<MediaPlayerState>)> done) = 0;

    // Sends previous, play/pause or next to one running player; true when
    // the player took it without an error. Answered on the main thread.
    virtual void command(const QString &busName, MediaAction action, std::function<void(bool)> done) = 0;
};
