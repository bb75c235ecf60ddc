#include "JsonFilePreferences.h"

#include "core/AtomicFile.h"
#include "core/FileSystem.h"
#include "base/Clock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cstdio>

JsonFilePreferences::JsonFilePreferences(QString path, Clock *clock, QObject *parent)
    : Preferences(parent), m_path(std::move(path)), m_clock(clock)
{
    load();
}

JsonFilePreferences::~JsonFilePreferences()
{
    flush();
}

QString JsonFilePreferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Amvo/defaults.json";
}

void JsonFilePreferences::load()
{
    const QString name = QFileInfo(m_path).fileName();
    AtomicFile::removeStaleTemporaries(QFileInfo(m_path).absolutePath(), name);
    if (const std::optional<QString> target = FileSystem::resolveLinks(m_path))
        AtomicFile::removeStaleTemporaries(QFileInfo(*target).absolutePath(), QFileInfo(*target).fileName());

    const FileSystem::ReadResult read = FileSystem::readRegularFile(m_path, maximumFileBytes);
    if (read.status == FileSystem::ReadResult::Status::missing)
        return;
    if (read.ok()) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &error);
        if (error.error == QJsonParseError::NoError && document.isObject()) {
            m_values = document.object();
            return;
        }
        // A damaged file is kept beside the new one rather than silently
        // overwritten by the next change, so the user can still recover it.
        if (keepAside("is damaged"))
            return;
    } else if (read.status == FileSystem::ReadResult::Status::tooLarge) {
        if (keepAside("is larger than any settings file Amvo writes"))
            return;
    }
    // Something is there that could not be read (no access, a folder, a
    // pipe, a broken link, an I/O error): it may be the user's settings, so
    // it is left exactly as it is.
    m_writable = false;
    std::fprintf(stderr, "Amvo: the settings file %s could not be read; this session runs on default settings "
                         "and will not change the file.\n",
                 QFile::encodeName(m_path).constData());
}

bool JsonFilePreferences::keepAside(const char *why)
{
    const QString keep = m_path + u".damaged-" + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddTHHmmss");
    if (!QFile::rename(m_path, keep))
        return false;
    std::fprintf(stderr, "Amvo: the settings file %s %s; it is kept as %s and this session starts from default "
                         "settings.\n",
                 QFile::encodeName(m_path).constData(), why, QFile::encodeName(keep).constData());
    return true;
}

QJsonValue JsonFilePreferences::value(const QString &key) const
{
    QReadLocker locker(&m_lock);
    return m_values.value(key);
}

void JsonFilePreferences::setValue(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined()) {
        remove(key);
        return;
    }
    {
        QWriteLocker locker(&m_lock);
        m_values.insert(key, value);
    }
    changed(key);
}

void JsonFilePreferences::remove(const QString &key)
{
    {
        QWriteLocker locker(&m_lock);
        if (!m_values.contains(key))
            return;
        m_values.remove(key);
    }
    changed(key);
}

void JsonFilePreferences::changed(const QString &key)
{
    m_dirty = true;
    if (!m_clock)
        save();
    else if (!m_pendingWrite.isPending())
        m_pendingWrite = m_clock->after(writeDelay, [this] { save(); });
    Q_EMIT valueChanged(key);
}

void JsonFilePreferences::flush()
{
    m_pendingWrite.cancel();
    if (m_dirty)
        save();
}

void JsonFilePreferences::save()
{
    m_dirty = false;
    if (!m_writable)
        return;
    QJsonObject snapshot;
    {
        QReadLocker locker(&m_lock);
        snapshot = m_values;
    }
    FileSystem::ensurePrivateFolder(QFileInfo(m_path).absolutePath());
    m_lastWriteSucceeded =
        AtomicFile::writeKeepingLink(m_path, QJsonDocument(snapshot).toJson(QJsonDocument::Indented), 0600);
}
