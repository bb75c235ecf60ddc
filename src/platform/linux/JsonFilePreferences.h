#pragma once

#include "base/Preferences.h"
#include "base/ScheduledWork.h"

#include <QJsonObject>
#include <QReadWriteLock>

#include <chrono>

class Clock;

// The user's settings as one JSON object in a private file, by default
// $XDG_CONFIG_HOME/Amvo/defaults.json, written atomically and readable by
// the owner only. With a clock, changes that follow each other closely (a
// slider being dragged) are written once, writeDelay after the first of
// them; flush() and destruction write what is still pending.
//
// A file that exists but cannot be read is never written over: the session
// runs on defaults and keeps its changes in memory. A damaged file, and
// one far larger than any Amvo writes, is kept aside instead, and the
// session starts from defaults; either is said once, on standard error.
class JsonFilePreferences final : public Preferences
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds writeDelay{500};
    // The settings Amvo writes take a few kilobytes; a larger file is not
    // read at all, so it can neither stall the start nor fill the memory.
    static constexpr qint64 maximumFileBytes = 1024 * 1024;

    explicit JsonFilePreferences(QString path = defaultPath(), Clock *clock = nullptr, QObject *parent = nullptr);
    ~JsonFilePreferences() override;

    static QString defaultPath();
    QString path() const { return m_path; }

    // False when the file could not be read at start-up, or the last write
    // of it failed.
    bool isWritable() const override { return m_writable && m_lastWriteSucceeded; }

    QJsonValue value(const QString &key) const override;
    void setValue(const QString &key, const QJsonValue &value) override;
    void remove(const QString &key) override;
    void flush() override;

private:
    void load();
    // Moves the file aside as defaults.json.damaged-<time>; false when it
    // could not be moved.
    bool keepAside(const char *why);
    void changed(const QString &key);
    void save();

    const QString m_path;
    Clock *const m_clock;
    mutable QReadWriteLock m_lock;
    QJsonObject m_values;
    bool m_writable = true;
    bool m_lastWriteSucceeded = true;
    bool m_dirty = false;
    ScheduledWork m_pendingWrite;
};
