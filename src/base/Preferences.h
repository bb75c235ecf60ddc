#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The user's settings: one typed value per key, as the platform's user
// defaults keep them. Values keep their JSON type, so "holds a Bool" and
// "holds a number" can be told apart from a string that merely looks like one.
//
// Reads may come from any thread (text localisation reads "appLanguage");
// writes and the change signal belong to the main thread.
class Preferences : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Preferences() override = default;

    // Undefined when the key holds nothing.
    virtual QJsonValue value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QJsonValue &value) = 0;
    virtual void remove(const QString &key) = 0;

    // Writes changes that are still held back; nothing to do for stores
    // that write at once.
    virtual void flush() {}
    // False when changes no longer reach storage: the store could not be
    // read at start-up (and is never written over) or its last write
    // failed. After flush() it speaks for every change made so far.
    virtual bool isWritable() const { return true; }

    bool contains(const QString &key) const { return !value(key).isUndefined(); }

    // Typed readers with the platform's lenient conversions: a stored
    // number reads as a Bool, a string "YES"/"true"/"1" reads as true.
    std::optional<QString> string(const QString &key) const;
    bool boolean(const QString &key) const;
    std::optional<double> number(const QString &key) const;
    std::optional<QStringList> stringList(const QString &key) const;

    // The process-wide settings that code without an injected instance
    // (localisation, the rail scale's first read) falls back on. Set by the
    // application at start-up and by each test.
    static Preferences *standard();
    static void setStandard(Preferences *preferences);

Q_SIGNALS:
    void valueChanged(const QString &key);
};
