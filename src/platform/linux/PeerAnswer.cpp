#include "PeerAnswer.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

#include <optional>

namespace PeerAnswer {

namespace {

// The marshalled answer when it has exactly the signature asked for.
std::optional<QDBusArgument> marshalled(const QVariant &answer, QStringView signature)
{
    if (answer.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    QDBusArgument argument = answer.value<QDBusArgument>();
    if (argument.currentSignature() != signature)
        return std::nullopt;
    return argument;
}

// The first `limit` elements of a marshalled array.
template <typename T>
QList<T> firstElements(const QDBusArgument &array, qsizetype limit)
{
    QList<T> kept;
    array.beginArray();
    while (kept.size() < limit && !array.atEnd()) {
        T element;
        array >> element;
        kept.append(std::move(element));
    }
    // The rest is never looked at.
    array.endArray();
    return kept;
}

} // namespace

QVariant firstArgument(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

QStringList strings(const QVariant &answer, qsizetype limit)
{
    // QtDBus demarshals a list of strings at the top of a message itself.
    if (answer.userType() == QMetaType::QStringList)
        return answer.toStringList().mid(0, limit);
    if (const std::optional<QDBusArgument> array = marshalled(answer, u"as"))
        return firstElements<QString>(*array, limit);
    return {};
}

QList<QDBusObjectPath> objectPaths(const QVariant &answer, qsizetype limit)
{
    if (answer.userType() == qMetaTypeId<QList<QDBusObjectPath>>())
        return answer.value<QList<QDBusObjectPath>>().mid(0, limit);
    if (const std::optional<QDBusArgument> array = marshalled(answer, u"ao"))
        return firstElements<QDBusObjectPath>(*array, limit);
    return {};
}

QVariantMap properties(const QVariant &answer, qsizetype limit)
{
    if (answer.userType() == QMetaType::QVariantMap) {
        const QVariantMap whole = answer.toMap();
        if (whole.size() <= limit)
            return whole;
        QVariantMap kept;
        for (auto entry = whole.cbegin(); entry != whole.cend() && kept.size() < limit; ++entry)
            kept.insert(entry.key(), entry.value());
        return kept;
    }
    const std::optional<QDBusArgument> map = marshalled(answer, u"a{sv}");
    if (!map)
        return {};
    QVariantMap kept;
    qsizetype read = 0;
    map->beginMap();
    while (read < limit && !map->atEnd()) {
        QString key;
        QDBusVariant value;
        map->beginMapEntry();
        *map >> key >> value;
        map->endMapEntry();
        kept.insert(key, value.variant());
        ++read;
    }
    map->endMap();
    return kept;
}

} // namespace PeerAnswer
