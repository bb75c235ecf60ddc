#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QUuid>

#include <optional>

// The JSON form shared by every stored record: dates as ISO 8601 internet
// date-times in UTC with whole seconds, UUIDs as upper-case hyphenated text,
// optional fields left out when empty and read as absent when missing or null.
namespace JsonCoding {

QString encodeDate(const QDateTime &date);
// Refuses fractional seconds, as the stored form never has them.
std::optional<QDateTime> decodeDate(const QString &text);

QString encodeUuid(const QUuid &uuid);
std::optional<QUuid> decodeUuid(const QString &text);

// Reads the fields of one JSON object. Any missing required field or value
// of the wrong type marks the reader failed; the record is then dropped as
// a whole.
class ObjectReader
{
public:
    explicit ObjectReader(const QJsonValue &value);

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

    QString string(const QString &key);
    double number(const QString &key);
    int integer(const QString &key);
    bool boolean(const QString &key);
    QDateTime date(const QString &key);
    QUuid uuid(const QString &key);
    QJsonArray array(const QString &key);
    QJsonObject object(const QString &key);
    QStringList stringList(const QString &key);

    std::optional<QString> optionalString(const QString &key);
    std::optional<QDateTime> optionalDate(const QString &key);

private:
    QJsonValue required(const QString &key);

    QJsonObject m_object;
    bool m_ok;
};

// A JSON array of records; one bad element fails the whole list.
template <typename T>
std::optional<QList<T>> decodeList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<T> result;
    const QJsonArray array = value.toArray();
    result.reserve(array.size());
    for (const QJsonValue &element : array) {
        std::optional<T> decoded = T::fromJson(element);
        if (!decoded)
            return std::nullopt;
        result.append(std::move(*decoded));
    }
    return result;
}

template <typename T>
QJsonArray encodeList(const QList<T> &values)
{
    QJsonArray array;
    for (const T &value : values)
        array.append(value.toJson());
    return array;
}

} // namespace JsonCoding
