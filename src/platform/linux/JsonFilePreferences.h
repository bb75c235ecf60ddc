#pragma once

#include "platform/Preferences.h"

#include <QJsonObject>
#include <QReadWriteLock>

// The user's settings as one JSON object in a private file, by default
// $XDG_CONFIG_HOME/Amvo/defaults.json. Every change is written at once,
// atomically and readable by the owner only.
class JsonFilePreferences final : public Preferences
{
    Q_OBJECT
public:
    explicit JsonFilePreferences(QString path = defaultPath(), QObject *parent = nullptr);

    static QString defaultPath();
    QString path() const { return m_path; }

    QJsonValue value(const QString &key) const override;
    void setValue(const QString &key, const QJsonValue &value) override;
    void remove(const QString &key) override;

private:
    void load();
    void save(const QJsonObject &snapshot) const;

    const QString m_path;
    mutable QReadWriteLock m_lock;
    QJsonObject m_values;
};
