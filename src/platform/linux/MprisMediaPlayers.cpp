#include "MprisMediaPlayers.h"

#include "PeerAnswer.h"
#include "core/TextIntake.h"
#include "core/WorkerPool.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFutureWatcher>
#include <QPromise>

#include <algorithm>
#include <memory>

namespace {

const QString &mprisPrefix = MediaPlayers::busNamePrefix;
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

QDBusMessage playerCall(const QString &busName, const QString &interface, const QString &method,
                        const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(busName, mprisPath, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    return message;
}

const QString artUrlKey = QStringLiteral("mpris:artUrl");

QVariantMap plainMetadata(const QVariantMap &metadata)
{
    QVariantMap result;
    for (auto entry = metadata.cbegin(); entry != metadata.cend(); ++entry) {
        QVariant value = entry.value();
        const bool marshalled = value.userType() == qMetaTypeId<QDBusArgument>();
        // Of the containers, only lists of texts (the artists) are used.
        if (marshalled && value.value<QDBusArgument>().currentSignature() != u"as")
            continue;
        if (marshalled || value.typeId() == QMetaType::QStringList)
            value = TextIntake::forDisplay(PeerAnswer::strings(value));
        else if (value.typeId() == QMetaType::QString && entry.key() != artUrlKey)
            value = TextIntake::forDisplay(value.toString());
        result.insert(TextIntake::forDisplay(entry.key()), value);
    }
    return result;
}

bool isPropertiesAnswer(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && reply.signature() == u"a{sv}";
}

// What a player's answer for its playback holds.
struct PlaybackReading
{
    QString playbackStatus;
    QVariantMap metadata;
};

QString playerText(const QVariantMap &properties, const QString &name)
{
    return TextIntake::forDisplay(properties.value(name).toString());
}

PlaybackReading readPlayback(const QDBusMessage &reply)
{
    const QVariantMap properties = PeerAnswer::properties(PeerAnswer::firstArgument(reply));
    return {playerText(properties, QStringLiteral("PlaybackStatus")),
            plainMetadata(PeerAnswer::properties(properties.value(QStringLiteral("Metadata"))))};
}

// The players among the names on the bus, the first by name. Two calls
// for each: a session where someone took thousands of player names costs
// no more than a full desktop.
QStringList playerNames(const QStringList &busNames)
{
    QStringList names;
    for (const QString &name : busNames) {
        if (name.startsWith(mprisPrefix) && name.size() > mprisPrefix.size())
            names.append(name);
    }
    const qsizetype kept = std::min(names.size(), PeerAnswer::listEntries);
    std::partial_sort(names.begin(), names.begin() + kept, names.end());
    names.resize(kept);
    return names;
}

} // namespace

MprisMediaPlayers::MprisMediaPlayers(QDBusConnection bus, int callTimeoutMs, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_callTimeoutMs(callTimeoutMs)
{
}

void MprisMediaPlayers::players(std::function<void(QList<MediaPlayerState>)> done)
{
    if (!m_bus.isConnected()) {
        done({});
        return;
    }
    const QDBusMessage listNames =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(listNames, m_callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, done](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusMessage reply = finished->reply();
        QStringList names;
        if (reply.type() == QDBusMessage::ReplyMessage && reply.signature() == u"as")
            names = PeerAnswer::firstArgument(reply).toStringList();
        // Every client on the bus may take names, as many as the bus lets
        // it: the whole list is walked on a worker, and only the players
        // in it are kept.
        auto *finding = new QFutureWatcher<QStringList>(this);
        connect(finding, &QFutureWatcherBase::finished, this, [this, finding, done] {
            finding->deleteLater();
            readPlayers(finding->future().resultCount() > 0 ? finding->result() : QStringList(), done);
        });
        auto promise = std::make_shared<QPromise<QStringList>>();
        promise->start();
        finding->setFuture(promise->future());
        WorkerPool::shared().start([promise, names = std::move(names)] {
            promise->addResult(playerNames(names));
            promise->finish();
        });
    });
}

void MprisMediaPlayers::readPlayers(const QStringList &busNames, std::function<void(QList<MediaPlayerState>)> done)
{
    if (busNames.isEmpty()) {
        done({});
        return;
    }
    struct Gathering
    {
        QList<MediaPlayerState> states;
        QList<bool> answered;
        int outstanding = 0;
        std::function<void(QList<MediaPlayerState>)> done;
    };
    auto gathering = std::make_shared<Gathering>();
    gathering->done = std::move(done);
    gathering->outstanding = int(busNames.size()) * 2;
    for (const QString &name : busNames) {
        MediaPlayerState state;
        state.busName = name;
        gathering->states.append(state);
        gathering->answered.append(false);
    }

    const auto finishOne = [gathering] {
        if (--gathering->outstanding > 0)
            return;
        QList<MediaPlayerState> result;
        for (qsizetype index = 0; index < gathering->states.size(); ++index) {
            // A player that did not answer for its playback is not there.
            if (gathering->answered[index])
                result.append(gathering->states[index]);
        }
        gathering->done(result);
    };

    for (qsizetype index = 0; index < busNames.size(); ++index) {
        const QString &name = busNames[index];
        const auto getAll = [this, &name](const QString &interface) {
            return new QDBusPendingCallWatcher(
                m_bus.asyncCall(playerCall(name, QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("GetAll"), {interface}),
                                m_callTimeoutMs),
                this);
        };
        connect(getAll(playerInterface), &QDBusPendingCallWatcher::finished, this,
                [this, gathering, index, finishOne](QDBusPendingCallWatcher *finished) {
                    finished->deleteLater();
                    const QDBusMessage reply = finished->reply();
                    if (!isPropertiesAnswer(reply)) {
                        finishOne();
                        return;
                    }
                    // The metadata may carry a picture and lists of any
                    // length, and a list inside it is taken apart whole
                    // before its first entries can be kept: on a worker.
                    auto *reading = new QFutureWatcher<PlaybackReading>(this);
                    connect(reading, &QFutureWatcherBase::finished, this, [reading, gathering, index, finishOne] {
                        reading->deleteLater();
                        if (reading->future().resultCount() > 0) {
                            const PlaybackReading read = reading->result();
                            MediaPlayerState &state = gathering->states[index];
                            state.playbackStatus = read.playbackStatus;
                            state.metadata = read.metadata;
                            gathering->answered[index] = true;
                        }
                        finishOne();
                    });
                    auto promise = std::make_shared<QPromise<PlaybackReading>>();
                    promise->start();
                    reading->setFuture(promise->future());
                    WorkerPool::shared().start([promise, reply] {
                        promise->addResult(readPlayback(reply));
                        promise->finish();
                    });
                });
        connect(getAll(rootInterface), &QDBusPendingCallWatcher::finished, this,
                [gathering, index, finishOne](QDBusPendingCallWatcher *finished) {
                    finished->deleteLater();
                    const QDBusMessage reply = finished->reply();
                    if (isPropertiesAnswer(reply)) {
                        const QVariantMap properties = PeerAnswer::properties(PeerAnswer::firstArgument(reply));
                        MediaPlayerState &state = gathering->states[index];
                        state.identity = playerText(properties, QStringLiteral("Identity"));
                        state.desktopEntry = playerText(properties, QStringLiteral("DesktopEntry"));
                    }
                    finishOne();
                });
    }
}

void MprisMediaPlayers::command(const QString &busName, MediaAction action, std::function<void(bool)> done)
{
    QString method;
    switch (action) {
    case MediaAction::previous: method = QStringLiteral("Previous"); break;
    case MediaAction::playPause: method = QStringLiteral("PlayPause"); break;
    case MediaAction::next: method = QStringLiteral("Next"); break;
    case MediaAction::toggleMute: break;
    }
    // Commands go to media players only, never to another service.
    if (method.isEmpty() || !busName.startsWith(mprisPrefix) || !m_bus.isConnected()) {
        done(false);
        return;
    }
    auto *watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(playerCall(busName, playerInterface, method), m_callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        done(!finished->isError());
    });
}
