#include "LocalStore.h"

#include "AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Copies a folder with everything in it; the first error stops the copy.
bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    const QFileInfoList entries = source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!copyFolder(entry.absoluteFilePath(), target))
                return false;
        } else if (!QFile::copy(entry.absoluteFilePath(), target)) {
            return false;
        }
    }
    return true;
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

void LocalStore::prepareDefaultDirectory() const
{
    const QFileInfo folder(m_directory);
    if (!folder.exists() && !folder.isSymLink()) {
        const QString parent = folder.absolutePath();
        for (const char *legacy : {"Tovik", "TVRail"}) {
            const QString candidate = parent + u'/' + QLatin1StringView(legacy);
            if (QFileInfo(candidate).isDir()) {
                copyFolder(candidate, m_directory);
                break;
            }
        }
    }
    QDir().mkpath(m_directory);
    QFile::setPermissions(m_directory, ownerOnlyFolder);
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

LocalStore::ReadResult LocalStore::readFile(Key key) const
{
    if (m_directory.isEmpty())
        return {};
    const QByteArray path = QFile::encodeName(fileOf(key));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {errno == ENOENT, std::nullopt};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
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
    if (!json.isArray() && !json.isObject())
        return false;
    return AtomicFile::write(fileOf(key), encode(json), 0600);
}

QString LocalStore::subdirectory(const QString &name) const
{
    const QString path = m_directory + u'/' + name;
    QDir().mkpath(path);
    QFile::setPermissions(path, ownerOnlyFolder);
    return path;
}
