#pragma once

#include "JsonCoding.h"
#include "SerialQueue.h"

#include <QHash>
#include <QMutex>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The application's records: one JSON file per kind in a private folder.
//
// A kind may be written only after a load of it in the same run succeeded
// or found no file, so a file that exists but cannot be read (damaged, or
// written by a newer version) is never overwritten.
class LocalStore
{
public:
    enum class Key { links, webSearchProviders, clipboardItems, tasks, pomodoro, prayerDay, prayerSettings, prayerNotificationStates };
    static constexpr Key allKeys[] = {Key::links,    Key::webSearchProviders, Key::clipboardItems, Key::tasks,
                                      Key::pomodoro, Key::prayerDay,          Key::prayerSettings,
                                      Key::prayerNotificationStates};

    // With no directory, the default folder "Amvo" in the user's data
    // folder, prepared (and filled from an older folder) on first use.
    explicit LocalStore(std::optional<QString> directory = std::nullopt);

    static QString defaultDirectory();
    QString directory() const { return m_directory; }
    QString fileOf(Key key) const;
    static QString keyName(Key key);

    // Absent when there is no file or it cannot be used.
    template <typename Decode>
    auto load(Key key, Decode decode) -> decltype(decode(QJsonValue()))
    {
        m_writableKeys.remove(key);
        const ReadResult read = readFile(key);
        if (read.missing) {
            m_writableKeys.insert(key);
            return {};
        }
        if (!read.json)
            return {};
        auto decoded = decode(*read.json);
        if (decoded)
            m_writableKeys.insert(key);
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

    // True only when every step succeeded. Waits for the saves begun in
    // the background first, so a record never goes back to older content.
    bool save(Key key, const QJsonValue &json);

    template <typename T>
    bool saveList(Key key, const QList<T> &values)
    {
        return save(key, JsonCoding::encodeList(values));
    }

    // The same save on the store's own writer thread: the caller never
    // waits on the disk, the file is replaced as atomically, and saves
    // land in the order they were asked for.
    void saveInBackground(Key key, const QJsonValue &json);

    template <typename T>
    void saveListInBackground(Key key, const QList<T> &values)
    {
        saveInBackground(key, JsonCoding::encodeList(values));
    }

    // Other work on the store's files (removing what a saved record no
    // longer names), after every save asked for before it.
    void runAfterSaves(std::function<void()> work);

    // Until every background save and work item has run (quitting, tests).
    void waitForBackgroundSaves();

    bool isWritable(Key key) const { return m_writableKeys.contains(key); }

    // directory/name, created (mode 0700) when missing.
    QString subdirectory(const QString &name) const;

    // The exact bytes a record is stored as.
    static QByteArray encode(const QJsonValue &json);

private:
    struct ReadResult
    {
        bool missing = false;
        std::optional<QJsonValue> json;
    };
    ReadResult readFile(Key key);
    bool write(Key key, const QJsonValue &json);
    void prepareDefaultDirectory();
    void removeStaleTemporaries() const;

    QString m_directory;
    QSet<Key> m_writableKeys;
    // Records an older folder holds that could not be copied this time.
    QSet<Key> m_legacyKeysMissing;
    // The bytes each record's file holds, as far as this store knows;
    // shared with the writer thread.
    QHash<Key, QByteArray> m_knownBytes;
    QMutex m_knownBytesLock;
    // Created with the first background save; waited for when the store
    // goes, so nothing asked for is lost at quit.
    std::unique_ptr<SerialQueue> m_writer;
};

inline size_t qHash(LocalStore::Key key, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(key), seed);
}
