/*
 * Turns the raw JSON values that a subclass returns from value() into typed settings, and holds
 * the one process-wide instance. Each reader fetches the value once and goes by its stored JSON
 * type; a value it can't convert gives nullopt, or false from boolean().
 */
#include "Preferences.h"

#include <QJsonArray>

#include <atomic>

namespace {
// Not owned: setStandard() swaps the pointer and deletes nothing. It is null until the first call.
std::atomic<Preferences *> standardPreferences{nullptr};
}

Preferences *Preferences::standard()
{
    // Pairs with the release store in setStandard(), so a thread that sees the pointer also sees
    // the object as it was set up before the call.
    return standardPreferences.load(std::memory_order_acquire);
}

void Preferences::setStandard(Preferences *preferences)
{
    standardPreferences.store(preferences, std::memory_order_release);
}

std::optional<QString> Preferences::string(const QString &key) const
{
    const QJsonValue stored = value(key);
    if (stored.isString())
        return stored.toString();
    // The platform's string reading also turns numbers into their text.
    if (stored.isDouble())
        return QString::number(stored.toDouble());
    return std::nullopt;
}

bool Preferences::boolean(const QString &key) const
{
    const QJsonValue stored = value(key);
    if (stored.isBool())
        return stored.toBool();
    if (stored.isDouble())
        return stored.toDouble() != 0;
    if (stored.isString()) {
        const QString text = stored.toString().trimmed().toLower();
        // toInt() gives 0 for text that isn't a whole number, so " YES " and "2" are true while
        // "no", "0", "1.5" and an empty text are false.
        return text == u"yes" || text == u"true" || text.toInt() != 0;
    }
    return false;
}

std::optional<double> Preferences::number(const QString &key) const
{
    const QJsonValue stored = value(key);
    if (stored.isDouble())
        return stored.toDouble();
    // Text isn't parsed here: a stored "5" gives nullopt, though boolean() would read it as true.
    return std::nullopt;
}

std::optional<QStringList> Preferences::stringList(const QString &key) const
{
    const QJsonValue stored = value(key);
    if (!stored.isArray())
        return std::nullopt;
    QStringList result;
    for (const QJsonValue &element : stored.toArray()) {
        // One element of another type rejects the whole list instead of being dropped; an empty
        // array still gives an empty list.
        if (!element.isString())
            return std::nullopt;
        result.append(element.toString());
    }
    return result;
}
