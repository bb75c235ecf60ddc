/*
 * One look at the players is a chain of asynchronous bus calls and worker jobs, each started from
 * the callback of the one before: the bus names are listed, sorted into a plan, the new ones
 * probed, the answering ones read, and one result handed to the callers gathered in m_answering.
 * m_known carries what was learned from one look to the next; it is read and written on the
 * object's own thread, and the planning job gets a copy. A round has to reach finishRound() on
 * every path, failures included, or later callers would wait in m_waiting. Oversized metadata is
 * held in m_known together with a signal subscription, and the two are set and cleared together.
 * Commands bypass all of this state.
 */
#include "MprisMediaPlayers.h"

#include "PeerAnswer.h"
#include "core/TextIntake.h"
#include "core/WorkerPool.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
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
    // With activation off, a call to a name without an owner ends in an error reply, which the
    // callers here handle like any other missing answer.
    message.setAutoStartService(false);
    return message;
}

const QString artUrlKey = QStringLiteral("mpris:artUrl");

// The metadata with its texts cut for display; a text past the longest
// used (an inline picture beyond any shown) is left out, and tooLarge tells.
QVariantMap plainMetadata(const QVariantMap &metadata, bool &tooLarge)
{
    QVariantMap result;
    for (auto entry = metadata.cbegin(); entry != metadata.cend(); ++entry) {
        QVariant value = entry.value();
        // The size counts UTF-16 units and the limit itself still passes: a text of 33554432 units
        // is kept, one of 33554433 is left out.
        if (value.typeId() == QMetaType::QString
            && value.toString().size() > MprisMediaPlayers::maximumMetadataTextLength) {
            tooLarge = true;
            continue;
        }
        // A compound value can arrive still marshalled. Its signature can be read without taking
        // it apart, so a huge container of another type is dropped unread, and a list of texts is
        // still whole for PeerAnswer::strings().
        const bool marshalled = value.userType() == qMetaTypeId<QDBusArgument>();
        // Of the containers, only lists of texts (the artists) are used.
        if (marshalled && value.value<QDBusArgument>().currentSignature() != u"as")
            continue;
        // Numbers and other plain values match neither branch and stay as they are. So does the
        // artwork address, since a shortened one would no longer lead to the picture.
        if (marshalled || value.typeId() == QMetaType::QStringList)
            value = TextIntake::forDisplay(PeerAnswer::strings(value));
        else if (value.typeId() == QMetaType::QString && entry.key() != artUrlKey)
            value = TextIntake::forDisplay(value.toString());
        // Keys are cut as well. Two keys that become equal by it end as one entry, with the value
        // that was inserted last.
        result.insert(TextIntake::forDisplay(entry.key()), value);
    }
    return result;
}

bool isPropertiesAnswer(const QDBusMessage &reply)
{
    // The signature has to match exactly, one dictionary and nothing else, so that callers may
    // take the first argument for the properties without further checks.
    return reply.type() == QDBusMessage::ReplyMessage && reply.signature() == u"a{sv}";
}

// What a player's answer for its playback holds.
struct PlaybackReading
{
    QString playbackStatus;
    QVariantMap metadata;
    bool tooLarge = false;
};

QString playerText(const QVariantMap &properties, const QString &name)
{
    // A missing property gives an invalid QVariant and so an empty text, not an error.
    return TextIntake::forDisplay(properties.value(name).toString());
}

PlaybackReading readPlayback(const QDBusMessage &reply)
{
    // Runs on a worker, so it works on the reply alone and returns its findings by value.
    // plainMetadata() only ever raises tooLarge, which is why the field has to start out false.
    const QVariantMap properties = PeerAnswer::properties(PeerAnswer::firstArgument(reply));
    PlaybackReading reading;
    reading.playbackStatus = playerText(properties, QStringLiteral("PlaybackStatus"));
    reading.metadata = plainMetadata(PeerAnswer::properties(properties.value(QStringLiteral("Metadata"))), reading.tooLarge);
    return reading;
}

// An answer that did not come in time, or that the bus would not carry:
// what a player whose answer is too large gets.
bool isTooLargeToArrive(const QDBusMessage &reply)
{
    // The error alone does not prove that size was the cause, as a hung player gives the same one.
    // readPlayers() draws that conclusion only when the same player answered for its other
    // interface. Other errors, such as an unknown interface, do not count.
    return reply.type() == QDBusMessage::ErrorMessage
        && (reply.errorName() == u"org.freedesktop.DBus.Error.NoReply"
            || reply.errorName() == u"org.freedesktop.DBus.Error.Timeout"
            || reply.errorName() == u"org.freedesktop.DBus.Error.LimitsExceeded");
}

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString metadataProperty = QStringLiteral("Metadata");

bool isPlayerName(const QString &name)
{
    // The bare prefix with nothing after it is not a player name.
    return name.startsWith(mprisPrefix) && name.size() > mprisPrefix.size();
}

// Playing players first, then paused ones, then the rest.
int playbackRank(const QString &playbackStatus)
{
    if (playbackStatus == u"Playing")
        return 0;
    if (playbackStatus == u"Paused")
        return 1;
    // An empty status, as an entry has before its first answer, ranks here too.
    return 2;
}

// The first `kept` of the names, playing and paused players first and then
// by name; the names' statuses are the last ones known.
template <typename StatusOf>
void keepPreferred(QStringList &names, qsizetype kept, StatusOf statusOf)
{
    // Without this bound the middle iterator would lie past the end of a short list. Of a
    // (Stopped), b (Playing) and c (Paused) with two kept, b and c remain, in that order. Equal
    // ranks fall back to the name, so the choice does not depend on the order of the input.
    kept = std::min(names.size(), kept);
    std::partial_sort(names.begin(), names.begin() + kept, names.end(), [&](const QString &a, const QString &b) {
        const int rankA = playbackRank(statusOf(a));
        const int rankB = playbackRank(statusOf(b));
        return rankA != rankB ? rankA < rankB : a < b;
    });
    names.resize(kept);
}

} // namespace

MprisMediaPlayers::MprisMediaPlayers(QDBusConnection bus, int callTimeoutMs, int probeTimeoutMs, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_callTimeoutMs(callTimeoutMs), m_probeTimeoutMs(probeTimeoutMs)
{
}

void MprisMediaPlayers::players(std::function<void(QList<MediaPlayerState>)> done)
{
    // Without a bus, done runs before players() returns; otherwise it comes later, from a
    // callback. Callers have to cope with both.
    if (!m_bus.isConnected()) {
        done({});
        return;
    }
    // Queued before the round starts, because startRound() takes its callers out of m_waiting.
    // During a running round the entry stays there until finishRound() looks.
    m_waiting.append(std::move(done));
    if (!m_roundRunning)
        startRound();
}

MprisMediaPlayers::RoundPlan MprisMediaPlayers::planRound(const QStringList &busNames,
                                                          const QHash<QString, Known> &known)
{
    // Static and fed with copies, so it can run on a worker without a lock. What it returns may be
    // outdated by the time it is used, and startRound() checks the names against m_known again.
    RoundPlan plan;
    QStringList silent;
    for (const QString &name : busNames) {
        if (!isPlayerName(name))
            continue;
        // A name whose first ask or recheck is still under way goes into no list: a further ask
        // would raise its serial and make the pending answer stale.
        const auto entry = known.constFind(name);
        if (entry == known.constEnd())
            plan.fresh.append(name);
        else if (entry->answer == Known::Answer::answers)
            plan.answering.append(name);
        else if (entry->answer == Known::Answer::silent && !entry->rechecking)
            silent.append(name);
    }
    // New names by name: a look that cannot ask them all leaves the rest,
    // never asked, for the next one.
    const qsizetype fresh = std::min(plan.fresh.size(), probesPerRound);
    std::partial_sort(plan.fresh.begin(), plan.fresh.begin() + fresh, plan.fresh.end());
    // Of 300 new names, 256 are asked now. The other 44 get no entry in m_known, so the next look
    // finds them new again.
    plan.fresh.resize(fresh);
    const qsizetype rechecks = std::min(silent.size(), rechecksPerRound);
    // Each ask raises the serial and so moves a name to the back. With 40 silent names, two looks
    // recheck 16 each, and the third takes the remaining 8 and then the 8 oldest of the first
    // look, provided their rechecks have ended.
    std::partial_sort(silent.begin(), silent.begin() + rechecks, silent.end(),
                      [&known](const QString &a, const QString &b) { return known[a].ask < known[b].ask; });
    silent.resize(rechecks);
    plan.recheck = std::move(silent);
    keepPreferred(plan.answering, PeerAnswer::listEntries,
                  [&known](const QString &name) { return known[name].playbackStatus; });
    return plan;
}

void MprisMediaPlayers::startRound()
{
    // Stays set until finishRound(), across all the callbacks in between, and keeps players() from
    // starting a second chain.
    m_roundRunning = true;
    if (!m_ownerChanges) {
        // A name that changes owner is a new player, or none: what its
        // former owner did no longer counts. The bus tells only of player
        // names. Followed from the first look, when there is something to
        // forget.
        m_ownerChanges = new QDBusServiceWatcher(QStringLiteral("org.mpris.MediaPlayer2*"), m_bus,
                                                 QDBusServiceWatcher::WatchForOwnerChange, this);
        // The signal also comes when a name first appears or loses its owner. For a name without
        // an entry forget() does nothing; for a known one the next look starts over with a probe.
        connect(m_ownerChanges, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &name) { forget(name); });
    }
    // The callers are taken before the names are listed. Whoever asks from here on lands in the
    // emptied m_waiting, and gets a look that began after the question.
    m_answering = std::exchange(m_waiting, {});
    const QDBusMessage listNames =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    // The watcher is a child of this object and the callback is bound to it, so nothing runs on a
    // destroyed object.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(listNames, m_callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusMessage reply = finished->reply();
        // On an error the list stays empty and still goes through planning and reading, so the
        // round ends with an empty result and its callers hear back.
        QStringList names;
        if (reply.type() == QDBusMessage::ReplyMessage && reply.signature() == u"as")
            names = PeerAnswer::firstArgument(reply).toStringList();
        // Every client on the bus may take names, as many as the bus lets
        // it: the whole list is walked on a worker.
        auto *planning = new QFutureWatcher<RoundPlan>(this);
        connect(planning, &QFutureWatcherBase::finished, this, [this, planning] {
            planning->deleteLater();
            // A QPromise destroyed before it finished cancels its future, which then ends without
            // a result. The empty plan stands in for it, so that the round still comes to its end.
            const RoundPlan plan = planning->future().resultCount() > 0 ? planning->result() : RoundPlan{};
            // Names that were silent are asked again with the full
            // deadline; the look does not wait for them.
            for (const QString &name : plan.recheck) {
                // The plan was made from a copy. Meanwhile the name may have changed owner and
                // lost its entry, or an earlier recheck may have been answered, so its state is
                // checked again.
                const auto entry = m_known.constFind(name);
                if (entry != m_known.constEnd() && entry->answer == Known::Answer::silent && !entry->rechecking)
                    probe(name, m_callTimeoutMs, {});
            }
            // The lists are captured by value because this may run from the last probe's callback,
            // when the plan is gone. Looking in m_known only now picks up the new names that
            // answered, and drops those forgotten since planning.
            const auto readAnswering = [this, answering = plan.answering, fresh = plan.fresh] {
                QStringList readable;
                for (const QStringList &list : {answering, fresh}) {
                    for (const QString &name : list) {
                        const auto entry = m_known.constFind(name);
                        if (entry != m_known.constEnd() && entry->answer == Known::Answer::answers)
                            readable.append(name);
                    }
                }
                // Both lists were limited on their own, but together they can exceed the limit, so
                // the joined one is cut again, now with the statuses the probes brought.
                keepPreferred(readable, PeerAnswer::listEntries,
                              [this](const QString &name) { return m_known.value(name).playbackStatus; });
                // After the choice by status the names are put in plain order, so a player keeps
                // its place among the others when it pauses or resumes.
                std::sort(readable.begin(), readable.end());
                readPlayers(readable, [this](QList<MediaPlayerState> states) { finishRound(std::move(states)); });
            };
            if (plan.fresh.isEmpty()) {
                readAnswering();
                return;
            }
            // All new names at once, each with the short deadline: silent
            // ones cost one wait, however many they are.
            auto outstanding = std::make_shared<qsizetype>(plan.fresh.size());
            for (const QString &name : plan.fresh) {
                probe(name, m_probeTimeoutMs, [outstanding, readAnswering] {
                    if (--*outstanding == 0)
                        readAnswering();
                });
            }
        });
        // Shared because a QPromise can be moved but not copied. The watcher gets the future only
        // after its finished signal is connected, so the end of a quick job is not missed.
        auto promise = std::make_shared<QPromise<RoundPlan>>();
        promise->start();
        planning->setFuture(promise->future());
        // The copy of m_known is implicitly shared and cheap to take. A change made on this thread
        // while the job runs detaches and leaves the job's copy as it was.
        WorkerPool::shared().start([promise, names = std::move(names), known = m_known] {
            promise->addResult(planRound(names, known));
            promise->finish();
        });
    });
}

void MprisMediaPlayers::probe(const QString &busName, int timeoutMs, std::function<void()> answered)
{
    Known &known = m_known[busName];
    // A silent name keeps its answer while it is asked again, with rechecking set beside it. It is
    // thus neither read as a player nor asked a second time until this call ends.
    if (known.answer == Known::Answer::silent)
        known.rechecking = true;
    else
        known.answer = Known::Answer::asking;
    // One counter serves all names, so a serial is not used again even when an entry is erased and
    // made anew.
    const quint64 ask = ++m_lastAsk;
    known.ask = ask;
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(playerCall(busName, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                   {playerInterface, QStringLiteral("PlaybackStatus")}),
                        timeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, busName, ask, answered](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                const auto entry = m_known.find(busName);
                // Say a name was asked with serial 7, changed owner and was asked again with 12.
                // The late answer to 7 finds 12 in the entry and is ignored, so the former owner's
                // answer does not count for the new one.
                if (entry != m_known.end() && entry->ask == ask) {
                    entry->rechecking = false;
                    // A variant of any type counts as an answer; one that is not a text leaves the
                    // status empty, which ranks last. An error counts as silent even when it comes
                    // at once.
                    if (reply.type() == QDBusMessage::ReplyMessage && reply.signature() == u"v") {
                        entry->answer = Known::Answer::answers;
                        const QVariant status = PeerAnswer::firstArgument(reply).value<QDBusVariant>().variant();
                        entry->playbackStatus =
                            status.typeId() == QMetaType::QString ? TextIntake::forDisplay(status.toString()) : QString();
                    } else {
                        entry->answer = Known::Answer::silent;
                    }
                }
                // Outside the check above, because a stale answer has to be counted too; otherwise
                // the look would wait for this name without end.
                if (answered)
                    answered();
            });
}

void MprisMediaPlayers::finishRound(QList<MediaPlayerState> states)
{
    const QList<std::function<void(QList<MediaPlayerState>)>> answering = std::exchange(m_answering, {});
    for (const auto &done : answering)
        done(states);
    // Cleared only after the callbacks. One that calls players() again is thereby queued and
    // served by the look started below, instead of starting a round from within the loop.
    m_roundRunning = false;
    // Asks that came during the look get one look of their own, which sees
    // what changed meanwhile.
    if (!m_waiting.isEmpty())
        startRound();
}

void MprisMediaPlayers::readPlayers(const QStringList &busNames, std::function<void(QList<MediaPlayerState>)> done)
{
    // Without names no call would be sent and no callback would bring the count to zero, so done
    // has to be called here.
    if (busNames.isEmpty()) {
        done({});
        return;
    }
    struct Gathering
    {
        QList<MediaPlayerState> states;
        QList<bool> answered;
        // Its playback answer was too large to arrive, while the rest did.
        QList<bool> tooLargeToArrive;
        // Its metadata was read but too large to use in full.
        QList<bool> tooLarge;
        // Who answered, to hear from when the metadata is held.
        QStringList owners;
        int outstanding = 0;
        std::function<void(QList<MediaPlayerState>)> done;
    };
    // Each callback holds a share, so the record lives until the last answer is in. The lists in
    // it run parallel to busNames, and an index stands for one player throughout.
    auto gathering = std::make_shared<Gathering>();
    gathering->done = std::move(done);
    // Two calls for each name, one for the playback and one for the root interface: three names
    // wait for six. Every path below has to call finishOne() once, or done would come too early or
    // not at all.
    gathering->outstanding = int(busNames.size()) * 2;
    for (const QString &name : busNames) {
        MediaPlayerState state;
        state.busName = name;
        gathering->states.append(state);
        gathering->answered.append(false);
        gathering->tooLargeToArrive.append(false);
        gathering->tooLarge.append(false);
        gathering->owners.append(QString());
    }

    const auto finishOne = [this, gathering] {
        // The answers come in any order, so nothing is judged before the last one: whether a
        // missing playback answer was too large depends on the other answer of the same player.
        if (--gathering->outstanding > 0)
            return;
        QList<MediaPlayerState> result;
        for (qsizetype index = 0; index < gathering->states.size(); ++index) {
            MediaPlayerState &state = gathering->states[index];
            // The entry is gone if the name changed owner during the reading. An answer already
            // received is still returned then, but nothing is recorded.
            const auto known = m_known.find(state.busName);
            const bool knownToAnswer = known != m_known.end() && known->answer == Known::Answer::answers;
            // A player that answered all but its too large metadata is
            // there, with the playback it last told.
            if (knownToAnswer && !gathering->answered[index] && gathering->tooLargeToArrive[index]
                && !gathering->owners[index].isEmpty()) {
                // With the playback unanswered, the owner can only be known from the root
                // interface's answer. That one came through and the other did not, which is taken
                // as the sign of size.
                state.playbackStatus = known->playbackStatus;
                state.metadataUnread = true;
                gathering->answered[index] = true;
                // The empty map is held on purpose: later looks see from it that nothing was read,
                // and set metadataUnread again.
                holdMetadata(state.busName, gathering->owners[index], {});
            } else if (knownToAnswer && gathering->tooLarge[index]) {
                holdMetadata(state.busName, gathering->owners[index], state.metadata);
            }
            // A player that did not answer for its playback is not there,
            // and is asked again on the side like any silent name.
            if (gathering->answered[index])
                result.append(state);
            if (!knownToAnswer)
                continue;
            if (gathering->answered[index])
                known->playbackStatus = state.playbackStatus;
            else
                known->answer = Known::Answer::silent;
        }
        gathering->done(result);
    };

    for (qsizetype index = 0; index < busNames.size(); ++index) {
        const QString &name = busNames[index];
        // Called only within this pass of the loop, so it may hold the name by reference. The
        // callbacks run later and take the index instead.
        const auto getAll = [this, &name](const QString &interface) {
            return new QDBusPendingCallWatcher(
                m_bus.asyncCall(playerCall(name, QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("GetAll"), {interface}),
                                m_callTimeoutMs),
                this);
        };
        const auto known = m_known.constFind(name);
        if (known != m_known.constEnd() && known->metadataTooLarge) {
            // Held metadata: only the playback is asked, a small answer.
            auto *status = new QDBusPendingCallWatcher(
                m_bus.asyncCall(playerCall(name, propertiesInterface, QStringLiteral("Get"),
                                           {playerInterface, QStringLiteral("PlaybackStatus")}),
                                m_callTimeoutMs),
                this);
            // The held metadata is copied when the call is sent. If the player signals a change
            // before it answers, this look still shows the old metadata, and the next one asks for
            // all of it.
            connect(status, &QDBusPendingCallWatcher::finished, this,
                    [gathering, index, finishOne, held = known->heldMetadata](QDBusPendingCallWatcher *finished) {
                        finished->deleteLater();
                        const QDBusMessage reply = finished->reply();
                        // Without a valid answer tooLargeToArrive stays false, as this answer is
                        // small, and the player becomes silent.
                        if (reply.type() == QDBusMessage::ReplyMessage && reply.signature() == u"v") {
                            const QVariant value = PeerAnswer::firstArgument(reply).value<QDBusVariant>().variant();
                            MediaPlayerState &state = gathering->states[index];
                            state.playbackStatus =
                                value.typeId() == QMetaType::QString ? TextIntake::forDisplay(value.toString()) : QString();
                            state.metadata = held;
                            state.metadataUnread = held.isEmpty();
                            gathering->answered[index] = true;
                        }
                        finishOne();
                    });
        } else {
        connect(getAll(playerInterface), &QDBusPendingCallWatcher::finished, this,
                [this, gathering, index, finishOne](QDBusPendingCallWatcher *finished) {
                    finished->deleteLater();
                    const QDBusMessage reply = finished->reply();
                    if (!isPropertiesAnswer(reply)) {
                        // Only noted here, because the root interface's answer may still be under
                        // way.
                        gathering->tooLargeToArrive[index] = isTooLargeToArrive(reply);
                        finishOne();
                        return;
                    }
                    // The metadata may carry a picture and lists of any
                    // length, and a list inside it is taken apart whole
                    // before its first entries can be kept: on a worker.
                    auto *reading = new QFutureWatcher<PlaybackReading>(this);
                    connect(reading, &QFutureWatcherBase::finished, this,
                            [reading, gathering, index, finishOne, owner = reply.service()] {
                        reading->deleteLater();
                        // If the job ended without a result, answered stays false and the player
                        // is treated like one that gave no answer.
                        if (reading->future().resultCount() > 0) {
                            const PlaybackReading read = reading->result();
                            MediaPlayerState &state = gathering->states[index];
                            state.playbackStatus = read.playbackStatus;
                            state.metadata = read.metadata;
                            gathering->answered[index] = true;
                            gathering->tooLarge[index] = read.tooLarge;
                            // The root interface may answer later or not at all. Taking the owner
                            // from this reply as well lets metadata that is too large be held in
                            // that case too.
                            if (gathering->owners[index].isEmpty())
                                gathering->owners[index] = owner;
                        }
                        finishOne();
                    });
                    auto promise = std::make_shared<QPromise<PlaybackReading>>();
                    promise->start();
                    reading->setFuture(promise->future());
                    // The job gets the reply and gives back a value. The shared record is written
                    // only in callbacks on this object's thread, and so needs no lock.
                    WorkerPool::shared().start([promise, reply] {
                        promise->addResult(readPlayback(reply));
                        promise->finish();
                    });
                });
        }
        connect(getAll(rootInterface), &QDBusPendingCallWatcher::finished, this,
                [gathering, index, finishOne](QDBusPendingCallWatcher *finished) {
                    finished->deleteLater();
                    const QDBusMessage reply = finished->reply();
                    // A player that fails here is still listed if its playback was read, only with
                    // empty identity and desktopEntry.
                    if (isPropertiesAnswer(reply)) {
                        const QVariantMap properties = PeerAnswer::properties(PeerAnswer::firstArgument(reply));
                        MediaPlayerState &state = gathering->states[index];
                        state.identity = playerText(properties, QStringLiteral("Identity"));
                        state.desktopEntry = playerText(properties, QStringLiteral("DesktopEntry"));
                        gathering->owners[index] = reply.service();
                    }
                    finishOne();
                });
    }
}

void MprisMediaPlayers::holdMetadata(const QString &busName, const QString &owner, const QVariantMap &readable)
{
    const auto known = m_known.find(busName);
    // An entry already held keeps its map and subscription. An empty owner is refused because
    // QtDBus takes an empty service as any sender.
    if (known == m_known.end() || known->metadataTooLarge || owner.isEmpty())
        return;
    // Heard from the owner itself: a new owner of the name is a new player,
    // which forget() clears.
    if (!m_bus.connect(owner, mprisPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                       SLOT(playerPropertiesChanged(QDBusMessage))))
        return;
    // Set only once the subscription stands. Without the signal a change would go unnoticed and
    // old metadata would be shown on, so after a failed connect the next look asks in full again.
    known->metadataTooLarge = true;
    known->heldMetadata = readable;
    known->owner = owner;
}

void MprisMediaPlayers::forget(const QString &busName)
{
    const auto known = m_known.constFind(busName);
    if (known == m_known.constEnd())
        return;
    // Has to come before the erase, since the owner needed to end the subscription is stored in
    // the entry.
    if (known->metadataTooLarge)
        m_bus.disconnect(known->owner, mprisPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                         SLOT(playerPropertiesChanged(QDBusMessage)));
    m_known.erase(known);
}

void MprisMediaPlayers::playerPropertiesChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    // The signal carries an interface name, the changed properties with their values, and the
    // names of those changed without a value. The same path also reports other interfaces, which
    // are passed over.
    if (arguments.size() < 3 || arguments[0].toString() != playerInterface)
        return;
    // The new metadata may be as large as the old: only its name is looked
    // at, the value stays marshalled.
    const bool metadataChanged = PeerAnswer::properties(arguments[1]).contains(metadataProperty)
        || PeerAnswer::strings(arguments[2], PeerAnswer::dictionaryEntries).contains(metadataProperty);
    // A change of the volume alone, for example, leaves the held metadata in place.
    if (!metadataChanged)
        return;
    // The signal names its sender by unique name while m_known is keyed by player name, so all
    // entries are compared. One owner may hold several names, hence no stop at the first match.
    for (auto known = m_known.begin(); known != m_known.end(); ++known) {
        if (!known->metadataTooLarge || known->owner != message.service())
            continue;
        m_bus.disconnect(known->owner, mprisPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                         SLOT(playerPropertiesChanged(QDBusMessage)));
        // The next look asks for everything again. If the answer is still too large,
        // holdMetadata() subscribes anew.
        known->metadataTooLarge = false;
        known->heldMetadata.clear();
        known->owner.clear();
    }
}

void MprisMediaPlayers::command(const QString &busName, MediaAction action, std::function<void(bool)> done)
{
    QString method;
    switch (action) {
    case MediaAction::previous: method = QStringLiteral("Previous"); break;
    case MediaAction::playPause: method = QStringLiteral("PlayPause"); break;
    case MediaAction::next: method = QStringLiteral("Next"); break;
    // Leaves the method empty, so the action is refused below with false.
    case MediaAction::toggleMute: break;
    }
    // Commands go to media players only, never to another service.
    if (method.isEmpty() || !busName.startsWith(mprisPrefix) || !m_bus.isConnected()) {
        // A refused command is answered before command() returns, a sent one later from the
        // callback.
        done(false);
        return;
    }
    auto *watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(playerCall(busName, playerInterface, method), m_callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        // True means that the player accepted the call, not that its playback changed. A timeout
        // counts as an error.
        done(!finished->isError());
    });
}
