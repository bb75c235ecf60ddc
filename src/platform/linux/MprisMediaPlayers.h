#pragma once

#include "platform/MediaPlayers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>

class QDBusServiceWatcher;

// The session's media players over MPRIS (org.mpris.MediaPlayer2.*). Only
// names that already have an owner on the bus are addressed, and every call
// forbids activation, so asking never starts a player. All calls are
// asynchronous; answers arrive on the main thread. A player that does not
// answer in time counts as absent. The texts a player gives are cut to a
// display length as they come in (the artwork address is left whole: its
// own size limit applies where it is decoded), and only the first entries
// of what each answers are read (see PeerAnswer), the playback and its
// metadata on a worker. The bus's list of names, as long as its clients
// make it, is walked on a worker too.
//
// Any client may take player names, as many as the bus lets it, and answer
// nothing. A name is asked once, all new names of a look at once with a
// short deadline, and what its owner did is kept until the name changes
// owner: later looks read only the names that answered, those playing or
// paused first, and ask a few of the silent ones again on the side, so that
// a player that was once too slow is not lost for good. One look runs at a
// time; asks that come meanwhile are answered by one look after it.
//
// A player's metadata may carry a picture inline, of any size. An answer
// too large to use (a text past maximumMetadataTextLength), or so large that
// it does not arrive in time while the player answers everything else, is
// asked for once: until the player signals that its metadata changed, or
// its name changes owner, only its playback is asked, and what could be
// read of the metadata (nothing, or all but the oversized text) stands in.
class MprisMediaPlayers final : public QObject, public MediaPlayers
{
    Q_OBJECT
public:
    static constexpr int defaultCallTimeoutMs = 2000;
    static constexpr int defaultProbeTimeoutMs = 500;
    // New names asked in one look; more wait for the next looks.
    static constexpr qsizetype probesPerRound = 256;
    // Silent names asked again, on the side, in one look.
    static constexpr qsizetype rechecksPerRound = 16;
    // The longest text of a player's metadata that is used: more than any
    // title, and more than a picture ever shown takes inline (16 MB as
    // base64).
    static constexpr qsizetype maximumMetadataTextLength = 32 * 1024 * 1024;

    explicit MprisMediaPlayers(QDBusConnection bus = QDBusConnection::sessionBus(),
                               int callTimeoutMs = defaultCallTimeoutMs, int probeTimeoutMs = defaultProbeTimeoutMs,
                               QObject *parent = nullptr);

    void players(std::function<void(QList<MediaPlayerState>)> done) override;
    void command(const QString &busName, MediaAction action, std::function<void(bool)> done) override;

private:
    // What is known of a player name whose owner has been asked.
    struct Known
    {
        enum class Answer { asking, answers, silent };
        Answer answer = Answer::asking;
        // The status of its last answer, to put playing players first.
        QString playbackStatus;
        // The serial of the latest call that asked it: an answer to an
        // older one, or to one sent before the name changed owner, is
        // stale; the silent names asked longest ago are asked again first.
        quint64 ask = 0;
        bool rechecking = false;
        // Its metadata is not asked for again (see above); heldMetadata
        // stands in for it. owner is the unique name whose signals tell
        // that it changed.
        bool metadataTooLarge = false;
        QVariantMap heldMetadata;
        QString owner;
    };

    // What one look asks: new names, silent names to ask again on the
    // side, and the names known to answer, playing and paused first.
    struct RoundPlan
    {
        QStringList fresh;
        QStringList recheck;
        QStringList answering;
    };
    static RoundPlan planRound(const QStringList &busNames, const QHash<QString, Known> &known);

    void startRound();
    void finishRound(QList<MediaPlayerState> states);
    void probe(const QString &busName, int timeoutMs, std::function<void()> answered);
    void readPlayers(const QStringList &busNames, std::function<void(QList<MediaPlayerState>)> done);
    void holdMetadata(const QString &busName, const QString &owner, const QVariantMap &readable);
    void forget(const QString &busName);

private Q_SLOTS:
    void playerPropertiesChanged(const QDBusMessage &message);

private:
    QDBusConnection m_bus;
    int m_callTimeoutMs;
    int m_probeTimeoutMs;
    QDBusServiceWatcher *m_ownerChanges = nullptr;
    QHash<QString, Known> m_known;
    quint64 m_lastAsk = 0;
    bool m_roundRunning = false;
    QList<std::function<void(QList<MediaPlayerState>)>> m_waiting;
    QList<std::function<void(QList<MediaPlayerState>)>> m_answering;
};
