#pragma once

#include "JsonCoding.h"
#include "SerialQueue.h"

#include <QHash>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;

// The application's records: one JSON file per kind in a private folder.
//
// A kind may be written only after a load of it in the same run succeeded
// or found no file, so a file that exists but cannot be read (damaged, too
// large, or written by a newer version) is never overwritten.
//
// Records are written by the store's own writer thread: the caller hands
// over a snapshot of its values (implicitly shared, so the copy is cheap)
// and the writer encodes and writes them, one record at a time, in the
// order they were asked for. A record whose write failed is kept and
// written again after the next write that succeeds, whenever its owner
// asks (retryUnsavedInBackground), and at quit. A list
// handed over unchanged since its last write is neither encoded nor
// written again.
class LocalStore
{
public:
    enum class Key { links, webSearchProviders, clipboardItems, tasks, pomodoro, prayerDay, prayerSettings, prayerNotificationStates };
    static constexpr Key allKeys[] = {Key::links,    Key::webSearchProviders, Key::clipboardItems, Key::tasks,
                                      Key::pomodoro, Key::prayerDay,          Key::prayerSettings,
                                      Key::prayerNotificationStates};

    // No record the application writes comes near this (a full clipboard
    // history of the longest texts stays under it); a larger file is not
    // read at all, so it can neither stall the start nor fill the memory.
    static constexpr qint64 maximumRecordBytes = 16 * 1024 * 1024;

    // Why a record that is on disk was not loaded. It is then kept as it
    // is until a later load of it succeeds.
    enum class LoadProblem { unreadable, undecodable, tooLarge };

    // Builds the value a record is written from; runs on the writer thread.
    using Encoder = std::function<QJsonValue()>;

    // Learns, on the context's thread, whether a record is on disk after
    // each of its background writes.
    using SaveObserver = std::function<void(Key key, bool saved)>;

    // Tells two snapshots of a record apart without looking at their
    // values: snapshots with the same identity hold the same values. A
    // list's identity is its shared buffer, which nobody can change in
    // place while the store holds a copy of it, so the store keeps the
    // last snapshot it wrote and the same buffer means the same values.
    struct SnapshotIdentity
    {
        const void *data = nullptr;
        qsizetype size = 0;
        bool operator==(const SnapshotIdentity &) const = default;
    };

    // Work on other files that may run only once the record no longer
    // names them: it is given the value written and runs on the writer.
    using AfterSavedWork = std::function<void(const QJsonValue &written)>;

    // With no directory, the default folder "Amvo" in the user's data
    // folder, prepared (and filled from an older folder) on first use.
    explicit LocalStore(std::optional<QString> directory = std::nullopt);
    // Finishes what was asked for, waiting at most quitFlushTimeout.
    ~LocalStore();
    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    static QString defaultDirectory();
    QString directory() const { return m_directory; }
    QString fileOf(Key key) const;
    static QString keyName(Key key);

    // Absent when there is no file or it cannot be used.
    template <typename Decode>
    auto load(Key key, Decode decode) -> decltype(decode(QJsonValue()))
    {
        m_writableKeys.remove(key);
        m_loadProblems.remove(key);
        const ReadResult read = readFile(key);
        if (read.missing) {
            m_writableKeys.insert(key);
            return {};
        }
        if (!read.json) {
            m_loadProblems.insert(key, read.problem);
            return {};
        }
        auto decoded = decode(*read.json);
        if (decoded)
            m_writableKeys.insert(key);
        else
            m_loadProblems.insert(key, LoadProblem::undecodable);
        return decoded;
    }

    template <typename T>
    std::optional<T> loadRecord(Key key)
    {
        return load(key, [](const QJsonValue &json) { return T::fromJson(json); });
    }

    template <typename T>
    std::optional<QList<T>> loadList(Key key)
    {
        return load(key, [](const QJsonValue &json) { return JsonCoding::decodeList<T>(json); });
    }

    // Why the last load of the key found a file it did not use; none when
    // it used it, found none, or was never made.
    std::optional<LoadProblem> loadProblem(Key key) const;

    // Writes on the calling thread, once every background save has landed;
    // true only when every step succeeded. For tools and tests: the
    // application saves in the background.
    bool save(Key key, const QJsonValue &json);

    template <typename T>
    bool saveList(Key key, const QList<T> &values)
    {
        return save(key, JsonCoding::encodeList(values));
    }

    // The save on the store's writer thread: the caller never waits on the
    // encoding or the disk. A newer save of a kind replaces one that has
    // not started yet, so an older snapshot never lands after a newer one.
    // A snapshot with the identity of the one last written (and whose file
    // is still there) is left as it is.
    void saveInBackground(Key key, Encoder encode, std::optional<SnapshotIdentity> identity = std::nullopt);

    template <typename T>
    void saveListInBackground(Key key, QList<T> values)
    {
        const SnapshotIdentity identity{values.constData(), values.size()};
        saveInBackground(
            key, [values = std::move(values)] { return QJsonValue(JsonCoding::encodeList(values)); }, identity);
    }

    template <typename T>
    void saveRecordInBackground(Key key, T value)
    {
        saveInBackground(key, [value = std::move(value)] { return QJsonValue(value.toJson()); });
    }

    void setSaveObserver(QObject *context, SaveObserver observer);

    // Other work, on the writer, after every save asked for before it,
    // whether it succeeded or not.
    void runAfterSaves(std::function<void()> work);

    // Work that may run only once the record, as last handed over, is on
    // disk (removing files it no longer names): it runs on the writer
    // after the first successful write of that snapshot or a newer one,
    // and waits as long as the record's writes fail. Work still waiting
    // when the store goes is dropped, and so is work for a record that may
    // not be written in this run: what the old file names stays.
    void runAfterSaved(Key key, AfterSavedWork work);

    // Tries every record whose write failed once more, on the writer; the
    // save observer hears how each went. Nothing when none failed.
    void retryUnsavedInBackground();

    // Until every background save and work item has run (tests).
    void waitForBackgroundSaves() const;

    // Tries every record whose write failed once more and waits, at most
    // the timeout, for all the writes asked for. True when every record
    // asked for is on disk.
    static constexpr std::chrono::milliseconds quitFlushTimeout{10000};
    bool flush(std::chrono::milliseconds timeout = quitFlushTimeout);

    bool isWritable(Key key) const { return m_writableKeys.contains(key); }

    // Why no record can be written to the folder (errno: read-only, not a
    // folder, no access), as found when the store was made; 0 when it
    // takes writes, and again once a write has landed.
    int folderError() const;

    // directory/name, created (mode 0700) when missing.
    QString subdirectory(const QString &name) const;

    // The exact bytes a record is stored as.
    static QByteArray encode(const QJsonValue &json);

private:
    struct ReadResult
    {
        bool missing = false;
        std::optional<QJsonValue> json;
        LoadProblem problem = LoadProblem::unreadable;
    };
    ReadResult readFile(Key key);
    void prepareDefaultDirectory();
    void removeStaleTemporaries() const;
    static int folderWriteError(const QString &folder);
    void post(std::function<void()> work);

    QString m_directory;
    QSet<Key> m_writableKeys;
    QHash<Key, LoadProblem> m_loadProblems;
    // Records an older folder holds that could not be copied this time.
    QSet<Key> m_legacyKeysMissing;
    // What the writer thread works from, shared with the work it was given.
    struct Writer;
    std::shared_ptr<Writer> m_writer;
    // Created with the first background save.
    std::unique_ptr<SerialQueue> m_queue;
};

inline size_t qHash(LocalStore::Key key, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(key), seed);
}
