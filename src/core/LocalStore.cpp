#include "LocalStore.h"

#include "AtomicFile.h"
#include "FileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QObject>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Present in the data folder while a copy from an older folder has not
// brought everything over; the copy is tried again at the next start.
constexpr QStringView legacyCopyPending = u".legacy-copy-pending";

// Copies what can be read from a folder into another, keeping whatever is
// already at a target and going on past anything it cannot copy. Links,
// pipes and devices are not copied. True when everything arrived.
bool copyFolder(const QString &from, const QString &to)
{
    if (!FileSystem::ensurePrivateFolder(to))
        return false;
    bool complete = true;
    const QDir source(from);
    const QFileInfoList entries = source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            complete = copyFolder(entry.absoluteFilePath(), target) && complete;
            continue;
        }
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        const FileSystem::ReadResult read = FileSystem::readRegularFile(entry.absoluteFilePath());
        if (!read.ok() || !AtomicFile::write(target, read.bytes, 0600))
            complete = false;
    }
    return complete;
}

} // namespace

// Everything the writer thread touches. Each piece of work holds it, so a
// write still running when the store goes (a disk that hangs at quit)
// works on to its end without touching the store.
struct LocalStore::Writer
{
    explicit Writer(QString folder) : directory(std::move(folder)) {}

    // One state of a record's values, as handed over.
    struct Snapshot
    {
        Encoder encode;
        std::optional<SnapshotIdentity> identity;
        // Rises with every snapshot of the record handed over.
        quint64 sequence = 0;
    };
    struct WaitingWork
    {
        // The snapshot, or a newer one, whose write lets the work run.
        quint64 sequence = 0;
        AfterSavedWork work;
    };

    const QString directory;
    QMutex lock;
    // The bytes each record's file holds, as far as this store knows.
    QHash<Key, QByteArray> knownBytes;
    // The newest snapshot of each record that the writer has not taken yet;
    // a record has at most one write waiting in the queue.
    QHash<Key, Snapshot> pending;
    // The newest snapshot of each record whose write failed.
    QHash<Key, Snapshot> unsaved;
    // The snapshot each record's file was last written from, when it has
    // an identity; holding it keeps its buffer from being reused.
    QHash<Key, Snapshot> written;
    QHash<Key, quint64> lastSequence;
    QHash<Key, QList<WaitingWork>> afterSaved;
    // What each record's file was last written with, and from which
    // snapshot: work asked for after its snapshot was already on disk runs
    // with it.
    struct Landed
    {
        quint64 sequence = 0;
        QJsonValue json;
    };
    QHash<Key, Landed> landedLast;
    QObject *context = nullptr;
    SaveObserver observer;
    std::atomic<int> folderError{0};

    QString fileOf(Key key) const { return directory + u'/' + keyName(key) + u".json"; }
    bool write(Key key, const QJsonValue &json);
    bool writeSnapshot(Key key, const Snapshot &snapshot);
    void landed(Key key, quint64 sequence, const QJsonValue &json);
    void writePending(Key key);
    bool retry(Key key);
    void retryUnsaved();
    void report(Key key, bool saved);
};

bool LocalStore::Writer::write(Key key, const QJsonValue &json)
{
    if (!json.isArray() && !json.isObject())
        return false;
    // Saving is frequent (every clipboard capture saves every record) and
    // each write waits for the disk: a record whose bytes did not change
    // since they were read or written is left as it is.
    const QByteArray bytes = encode(json);
    const QString file = fileOf(key);
    {
        const QMutexLocker locker(&lock);
        const auto known = knownBytes.constFind(key);
        if (known != knownBytes.cend() && *known == bytes && QFileInfo::exists(file))
            return true;
    }
    const bool stored = AtomicFile::writeKeepingLink(file, bytes, 0600);
    const QMutexLocker locker(&lock);
    if (!stored) {
        knownBytes.remove(key);
        return false;
    }
    knownBytes.insert(key, bytes);
    folderError = 0;
    return true;
}

bool LocalStore::Writer::writeSnapshot(Key key, const Snapshot &snapshot)
{
    // A large record saved again because another one changed (or at quit)
    // costs no encoding when it is the very snapshot last written. Work
    // waiting on the record needs its value, so it is encoded then.
    bool unchanged = false;
    {
        const QMutexLocker locker(&lock);
        const auto last = written.constFind(key);
        unchanged = snapshot.identity && last != written.cend() && last->identity == snapshot.identity
            && !afterSaved.contains(key);
    }
    if (unchanged && QFileInfo::exists(fileOf(key))) {
        // The file holds this snapshot as it is.
        const QMutexLocker locker(&lock);
        const auto last = landedLast.find(key);
        if (last != landedLast.end())
            last->sequence = std::max(last->sequence, snapshot.sequence);
        return true;
    }
    const QJsonValue json = snapshot.encode();
    const bool saved = write(key, json);
    {
        const QMutexLocker locker(&lock);
        if (saved && snapshot.identity)
            written.insert(key, snapshot);
        else
            written.remove(key);
    }
    if (saved)
        landed(key, snapshot.sequence, json);
    return saved;
}

// Runs the work that waited for this snapshot of the record, or an older one.
void LocalStore::Writer::landed(Key key, quint64 sequence, const QJsonValue &json)
{
    QList<AfterSavedWork> ready;
    {
        const QMutexLocker locker(&lock);
        landedLast.insert(key, {sequence, json});
        const auto waiting = afterSaved.find(key);
        if (waiting == afterSaved.end())
            return;
        QList<WaitingWork> later;
        for (WaitingWork &each : *waiting) {
            if (each.sequence > sequence)
                later.append(std::move(each));
            else
                ready.append(std::move(each.work));
        }
        *waiting = std::move(later);
        if (waiting->isEmpty())
            afterSaved.erase(waiting);
    }
    for (const AfterSavedWork &work : std::as_const(ready))
        work(json);
}

void LocalStore::Writer::writePending(Key key)
{
    Snapshot snapshot;
    {
        const QMutexLocker locker(&lock);
        snapshot = pending.take(key);
    }
    if (!snapshot.encode)
        return;
    const bool saved = writeSnapshot(key, snapshot);
    {
        const QMutexLocker locker(&lock);
        // A newer snapshot waiting in the queue supersedes this one.
        if (saved || pending.contains(key))
            unsaved.remove(key);
        else
            unsaved.insert(key, std::move(snapshot));
    }
    report(key, saved);
    // The folder takes writes again: what it refused before goes now.
    if (saved)
        retryUnsaved();
}

bool LocalStore::Writer::retry(Key key)
{
    Snapshot snapshot;
    {
        const QMutexLocker locker(&lock);
        if (pending.contains(key))
            return true;
        snapshot = unsaved.value(key);
    }
    if (!snapshot.encode)
        return true;
    const bool saved = writeSnapshot(key, snapshot);
    {
        const QMutexLocker locker(&lock);
        if (saved)
            unsaved.remove(key);
    }
    report(key, saved);
    return saved;
}

void LocalStore::Writer::retryUnsaved()
{
    QList<Key> keys;
    {
        const QMutexLocker locker(&lock);
        keys = unsaved.keys();
    }
    for (const Key key : std::as_const(keys))
        retry(key);
}

void LocalStore::Writer::report(Key key, bool saved)
{
    const QMutexLocker locker(&lock);
    if (!context || !observer)
        return;
    QMetaObject::invokeMethod(
        context, [observer = observer, key, saved] { observer(key, saved); }, Qt::QueuedConnection);
}

LocalStore::LocalStore(std::optional<QString> directory)
{
    int folderError = 0;
    if (directory) {
        m_directory = *directory;
        // A folder given need not exist yet; one that does may refuse writes.
        if (QFileInfo::exists(m_directory))
            folderError = folderWriteError(m_directory);
    } else {
        m_directory = defaultDirectory();
        // Without a data folder (no HOME at all) the store runs without
        // persistence: every save fails and every load finds nothing usable.
        if (!m_directory.isEmpty()) {
            prepareDefaultDirectory();
            folderError = folderWriteError(m_directory);
        }
    }
    m_writer = std::make_shared<Writer>(m_directory);
    m_writer->folderError = folderError;
}

// A read-only mount or home, a data folder that is a file, a folder of
// someone else's: nothing could be saved there this run.
int LocalStore::folderWriteError(const QString &folder)
{
    const QByteArray encoded = QFile::encodeName(folder);
    struct stat status {};
    if (::stat(encoded.constData(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    if (::access(encoded.constData(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

int LocalStore::folderError() const
{
    return m_writer->folderError;
}

LocalStore::~LocalStore()
{
    {
        const QMutexLocker locker(&m_writer->lock);
        m_writer->context = nullptr;
        m_writer->observer = {};
    }
    // A disk that does not answer keeps the quit waiting no longer than
    // this: the queue is left to its work then, and the process ends
    // around it. The file it was replacing stays whole.
    // Writes that failed (a read-only folder) are tried once more; the
    // queue is let go only when it is still busy.
    if (!m_queue)
        return;
    retryUnsavedInBackground();
    if (!m_queue->waitForIdle(int(quitFlushTimeout.count())))
        (void)m_queue.release();
}

QString LocalStore::defaultDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return base + u"/Amvo";
}

void LocalStore::prepareDefaultDirectory()
{
    const QFileInfo folder(m_directory);
    const QString pendingMarker = m_directory + u'/' + legacyCopyPending;
    const bool firstStart = !folder.exists() && !folder.isSymLink();
    if (firstStart || QFileInfo::exists(pendingMarker)) {
        QFile::remove(pendingMarker);
        const QString parent = folder.absolutePath();
        for (const char *legacy : {"Tovik", "TVRail"}) {
            const QString candidate = parent + u'/' + QLatin1StringView(legacy);
            if (!QFileInfo(candidate).isDir())
                continue;
            // The marker goes first, so a copy cut short by a crash is also
            // finished at the next start.
            FileSystem::ensurePrivateFolder(m_directory);
            AtomicFile::write(pendingMarker, QByteArray());
            if (copyFolder(candidate, m_directory)) {
                QFile::remove(pendingMarker);
            } else {
                // A record that did not arrive must not be replaced by an
                // empty one at quit: it stays closed for this session.
                for (const Key key : allKeys) {
                    if (QFileInfo::exists(candidate + u'/' + keyName(key) + u".json") && !QFileInfo::exists(fileOf(key)))
                        m_legacyKeysMissing.insert(key);
                }
            }
            break;
        }
    }
    FileSystem::ensurePrivateFolder(m_directory);
    removeStaleTemporaries();
}

void LocalStore::removeStaleTemporaries() const
{
    AtomicFile::removeStaleTemporaries(m_directory);
    const QStringList folders = QDir(m_directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : folders)
        AtomicFile::removeStaleTemporaries(m_directory + u'/' + name);
}

QString LocalStore::keyName(Key key)
{
    switch (key) {
    case Key::links: return QStringLiteral("links");
    case Key::webSearchProviders: return QStringLiteral("webSearchProviders");
    case Key::clipboardItems: return QStringLiteral("clipboardItems");
    case Key::tasks: return QStringLiteral("tasks");
    case Key::pomodoro: return QStringLiteral("pomodoro");
    case Key::prayerDay: return QStringLiteral("prayerDay");
    case Key::prayerSettings: return QStringLiteral("prayerSettings");
    case Key::prayerNotificationStates: return QStringLiteral("prayerNotificationStates");
    }
    return {};
}

QString LocalStore::fileOf(Key key) const
{
    return m_directory + u'/' + keyName(key) + u".json";
}

LocalStore::ReadResult LocalStore::readFile(Key key)
{
    if (m_directory.isEmpty() || m_legacyKeysMissing.contains(key))
        return {};
    const FileSystem::ReadResult read = FileSystem::readRegularFile(fileOf(key), maximumRecordBytes);
    // A folder that is not there, or a path through a file: no saved copy.
    if (read.status == FileSystem::ReadResult::Status::missing
        || (read.status == FileSystem::ReadResult::Status::unreadable && !QFileInfo(m_directory).isDir()))
        return {true, std::nullopt};
    if (read.status == FileSystem::ReadResult::Status::tooLarge)
        return {false, std::nullopt, LoadProblem::tooLarge};
    if (!read.ok())
        return {};
    {
        const QMutexLocker locker(&m_writer->lock);
        m_writer->knownBytes.insert(key, read.bytes);
        m_writer->written.remove(key);
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {false, std::nullopt, LoadProblem::undecodable};
    if (document.isArray())
        return {false, QJsonValue(document.array())};
    return {false, QJsonValue(document.object())};
}

QByteArray LocalStore::encode(const QJsonValue &json)
{
    // QJsonObject keeps its keys sorted, so the indented form is the
    // pretty-printed, sorted-keys form.
    const QJsonDocument document = json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    return document.toJson(QJsonDocument::Indented);
}

std::optional<LocalStore::LoadProblem> LocalStore::loadProblem(Key key) const
{
    const auto found = m_loadProblems.constFind(key);
    if (found == m_loadProblems.cend())
        return std::nullopt;
    return *found;
}

bool LocalStore::save(Key key, const QJsonValue &json)
{
    if (!m_writableKeys.contains(key) || m_directory.isEmpty())
        return false;
    waitForBackgroundSaves();
    quint64 sequence = 0;
    {
        const QMutexLocker locker(&m_writer->lock);
        sequence = ++m_writer->lastSequence[key];
        m_writer->written.remove(key);
    }
    const bool saved = m_writer->write(key, json);
    {
        const QMutexLocker locker(&m_writer->lock);
        // This content is now the newest: an older one that failed before
        // must never be written after it.
        if (saved)
            m_writer->unsaved.remove(key);
        else
            m_writer->unsaved.insert(key, {[json] { return json; }, std::nullopt, sequence});
    }
    if (saved)
        m_writer->landed(key, sequence, json);
    return saved;
}

void LocalStore::saveInBackground(Key key, Encoder encode, std::optional<SnapshotIdentity> identity)
{
    if (!m_writableKeys.contains(key) || m_directory.isEmpty() || !encode)
        return;
    bool queued = false;
    {
        const QMutexLocker locker(&m_writer->lock);
        queued = m_writer->pending.contains(key);
        m_writer->pending.insert(key, {std::move(encode), identity, ++m_writer->lastSequence[key]});
    }
    if (!queued)
        post([writer = m_writer, key] { writer->writePending(key); });
}

void LocalStore::setSaveObserver(QObject *context, SaveObserver observer)
{
    const QMutexLocker locker(&m_writer->lock);
    m_writer->context = context;
    m_writer->observer = std::move(observer);
}

void LocalStore::runAfterSaves(std::function<void()> work)
{
    post(std::move(work));
}

void LocalStore::runAfterSaved(Key key, AfterSavedWork work)
{
    // A record that may not be written in this run keeps what it names.
    if (!work || !m_writableKeys.contains(key) || m_directory.isEmpty())
        return;
    std::optional<QJsonValue> onDisk;
    {
        const QMutexLocker locker(&m_writer->lock);
        const quint64 sequence = m_writer->lastSequence.value(key);
        const auto landed = m_writer->landedLast.constFind(key);
        if (landed != m_writer->landedLast.cend() && landed->sequence >= sequence)
            onDisk = landed->json;
        else
            m_writer->afterSaved[key].append({sequence, std::move(work)});
    }
    // The writer was quicker: the snapshot handed over last is on disk
    // already, and no later write would run the work.
    if (onDisk)
        post([work = std::move(work), json = *onDisk] { work(json); });
}

void LocalStore::post(std::function<void()> work)
{
    if (!m_queue)
        m_queue = std::make_unique<SerialQueue>(QStringLiteral("amvo-records"));
    m_queue->post(std::move(work));
}

void LocalStore::waitForBackgroundSaves() const
{
    if (m_queue)
        m_queue->waitForIdle();
}

void LocalStore::retryUnsavedInBackground()
{
    {
        const QMutexLocker locker(&m_writer->lock);
        if (m_writer->unsaved.isEmpty())
            return;
    }
    post([writer = m_writer] { writer->retryUnsaved(); });
}

bool LocalStore::flush(std::chrono::milliseconds timeout)
{
    retryUnsavedInBackground();
    if (m_queue && !m_queue->waitForIdle(int(timeout.count())))
        return false;
    const QMutexLocker locker(&m_writer->lock);
    return m_writer->unsaved.isEmpty();
}

QString LocalStore::subdirectory(const QString &name) const
{
    const QString path = m_directory + u'/' + name;
    FileSystem::ensurePrivateFolder(path);
    return path;
}
