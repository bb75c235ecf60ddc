#pragma once

#include "platform/MediaPlayers.h"

#include <QDBusConnection>
#include <QObject>

// The session's media players over MPRIS (org.mpris.MediaPlayer2.*). Only
// names that already have an owner on the bus are addressed, and every call
// forbids activation, so asking never starts a player. All calls are
// asynchronous; answers arrive on the main thread. A player that does not
// answer in time counts as absent. The texts a player gives are cut to a
// display length as they come in (the artwork address is left whole: its
// own size limit applies where it is decoded), and only the first players,
// and the first entries of what each answers, are read (see PeerAnswer),
// the playback and its metadata on a worker. The bus's list of names, as
// long as its clients make it, is walked on a worker too.
class MprisMediaPlayers final : public QObject, public MediaPlayers
{
    Q_OBJECT
public:
    static constexpr int defaultCallTimeoutMs = 2000;

    explicit MprisMediaPlayers(QDBusConnection bus = QDBusConnection::sessionBus(),
                               int callTimeoutMs = defaultCallTimeoutMs, QObject *parent = nullptr);

    void players(std::function<void(QList<MediaPlayerState>)> done) override;
    void command(const QString &busName, MediaAction action, std::function<void(bool)> done) override;

private:
    void readPlayers(const QStringList &busNames, std::function<void(QList<MediaPlayerState>)> done);

    QDBusConnection m_bus;
    int m_callTimeoutMs;
};
