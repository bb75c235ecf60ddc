#pragma once

#include "platform/MediaPlayers.h"

#include <QStringList>

// A fixed set of players that answers at once and records every command.
class FakeMediaPlayers final : public MediaPlayers
{
public:
    void players(std::function<void(QList<MediaPlayerState>)> done) override
    {
        ++listings;
        done(running);
    }
    void command(const QString &busName, MediaAction action, std::function<void(bool)> done) override
    {
        commands.append({busName, action});
        done(!refusing.contains(busName));
    }

    QList<MediaPlayerState> running;
    QStringList refusing;
    QList<std::pair<QString, MediaAction>> commands;
    int listings = 0;
};
