#pragma once

#include "base/Preferences.h"

#include <QJsonObject>

// Settings in memory, with a record of every write for assertions.
class MemoryPreferences final : public Preferences
{
    Q_OBJECT
public:
    explicit MemoryPreferences(QJsonObject initial = {}) : m_values(std::move(initial)) {}

    QJsonValue value(const QString &key) const override { return m_values.value(key); }
    void setValue(const QString &key, const QJsonValue &value) override
    {
        m_values.insert(key, value);
        writes.append(key);
        Q_EMIT valueChanged(key);
    }
    void remove(const QString &key) override
    {
        m_values.remove(key);
        writes.append(key);
        Q_EMIT valueChanged(key);
    }

    QStringList writes;

private:
    QJsonObject m_values;
};
