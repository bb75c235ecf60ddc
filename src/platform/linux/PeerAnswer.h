#pragma once

#include <QDBusObjectPath>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QDBusMessage;

// How much of a D-Bus peer's answer is used. A peer may answer with a list
// or a dictionary of any length, up to the bus's message limit; only the
// first entries are read, so what follows an answer (one call per entry, a
// menu, a comparison) costs the same however much the peer sent. Answers
// that are not of the shape asked for read as empty.
namespace PeerAnswer {

// Entries of a list of things (devices, players, capabilities, the values
// of one property): more than a desktop ever has.
constexpr qsizetype listEntries = 64;
// Entries of a property dictionary: several times what any service
// publishes (a UPower device, the fullest, has some forty).
constexpr qsizetype dictionaryEntries = 256;

// The reply's first argument when the peer answered with one; an invalid
// variant for an error, a time-out or an empty answer.
QVariant firstArgument(const QDBusMessage &reply);

// The first entries of a list of strings (a D-Bus "as"), whether QtDBus
// handed it over demarshalled or still marshalled.
QStringList strings(const QVariant &answer, qsizetype limit = listEntries);

// The first entries of a list of object paths (a D-Bus "ao").
QList<QDBusObjectPath> objectPaths(const QVariant &answer, qsizetype limit = listEntries);

// The first entries of a dictionary of properties (a D-Bus "a{sv}"). Values
// that are themselves containers stay marshalled, to be read with these
// functions in turn.
QVariantMap properties(const QVariant &answer, qsizetype limit = dictionaryEntries);

} // namespace PeerAnswer
