#include "JsonFilePreferences.h"

#include "core/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

JsonFilePreferences::JsonFilePreferences(QString path, QObject *parent)
    : Preferences(parent), m_path(std::move(path))
{
    load();
}

QString JsonFilePreferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Amvo/defaults.json";
}

void JsonFilePreferences::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        m_values = document.object();
        return;
    }
    // A damaged file is kept beside the new one rather than silently
    // overwritten by the next change, so the user can still recover it.
    const QString keep = m_path + u".damaged-" + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddTHHmmss");
    QFile::rename(m_path, keep);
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
    QJsonObject snapshot;
    {
        QWriteLocker locker(&m_lock);
        m_values.insert(key, value);
        snapshot = m_values;
    }
    save(snapshot);
    Q_EMIT valueChanged(key);
}

void JsonFilePreferences::remove(const QString &key)
{
    QJsonObject snapshot;
    {
        QWriteLocker locker(&m_lock);
        if (!m_values.contains(key))
            return;
        m_values.remove(key);
        snapshot = m_values;
    }
    save(snapshot);
    Q_EMIT valueChanged(key);
}

void JsonFilePreferences::save(const QJsonObject &snapshot) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    AtomicFile::write(m_path, QJsonDocument(snapshot).toJson(QJsonDocument::Indented), 0600);
}
