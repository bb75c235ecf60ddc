#include "LocalStore.h"

#include "AtomicFile.h"
#include "FileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>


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

LocalStore::LocalStore(std::optional<QString> directory)
{
    if (directory) {
        m_directory = *directory;
        return;
    }
    m_directory = defaultDirectory();
    // Without a data folder (no HOME at all) the store runs without
    // persistence: every save fails and every load finds nothing usable.
    if (!m_directory.isEmpty())
        prepareDefaultDirectory();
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
    const FileSystem::ReadResult read = FileSystem::readRegularFile(fileOf(key));
    if (read.status == FileSystem::ReadResult::Status::missing)
        return {true, std::nullopt};
    if (!read.ok())
        return {};
    {
        const QMutexLocker locker(&m_knownBytesLock);
        m_knownBytes.insert(key, read.bytes);
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {};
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

bool LocalStore::save(Key key, const QJsonValue &json)
{
    if (!m_writableKeys.contains(key) || m_directory.isEmpty())
        return false;
    waitForBackgroundSaves();
    return write(key, json);
}

void LocalStore::saveInBackground(Key key, const QJsonValue &json)
{
    if (!m_writableKeys.contains(key) || m_directory.isEmpty())
        return;
    runAfterSaves([this, key, json] { write(key, json); });
}

void LocalStore::runAfterSaves(std::function<void()> work)
{
    if (!m_writer)
        m_writer = std::make_unique<SerialQueue>(QStringLiteral("amvo-records"));
    m_writer->post(std::move(work));
}

void LocalStore::waitForBackgroundSaves()
{
    if (m_writer)
        m_writer->waitForIdle();
}

bool LocalStore::write(Key key, const QJsonValue &json)
{
    if (!json.isArray() && !json.isObject())
        return false;
    // Saving is frequent (every clipboard capture saves every record) and
    // each write waits for the disk: a record whose bytes did not change
    // since they were read or written is left as it is.
    const QByteArray bytes = encode(json);
    const QString file = fileOf(key);
    {
        const QMutexLocker locker(&m_knownBytesLock);
        const auto known = m_knownBytes.constFind(key);
        if (known != m_knownBytes.cend() && *known == bytes && QFileInfo::exists(file))
            return true;
    }
    const bool written = AtomicFile::writeKeepingLink(file, bytes, 0600);
    const QMutexLocker locker(&m_knownBytesLock);
    if (!written) {
        m_knownBytes.remove(key);
        return false;
    }
    m_knownBytes.insert(key, bytes);
    return true;
}

QString LocalStore::subdirectory(const QString &name) const
{
    const QString path = m_directory + u'/' + name;
    FileSystem::ensurePrivateFolder(path);
    return path;
}
