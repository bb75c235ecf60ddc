#include "JsonCoding.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace JsonCoding {

QString encodeDate(const QDateTime &date)
{
    // Whole seconds, truncated the way the platform's formatter drops them.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(date.toSecsSinceEpoch(), Qt::UTC);
    return utc.toString(Qt::ISODate);
}

std::optional<QDateTime> decodeDate(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

QString encodeUuid(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> decodeUuid(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

ObjectReader::ObjectReader(const QJsonValue &value) : m_object(value.toObject()), m_ok(value.isObject()) {}

QJsonValue ObjectReader::required(const QString &key)
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        m_ok = false;
    return value;
}

QString ObjectReader::string(const QString &key)
{
    const QJsonValue value = required(key);
    if (!value.isString())
        m_ok = false;
    return value.toString();
}

double ObjectReader::number(const QString &key)
{
    const QJsonValue value = required(key);
    if (!value.isDouble())
        m_ok = false;
    return value.toDouble();
}

int ObjectReader::integer(const QString &key)
{
    const QJsonValue value = required(key);
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 2147483647.0)
        m_ok = false;
    return int(number);
}

bool ObjectReader::boolean(const QString &key)
{
    const QJsonValue value = required(key);
    if (!value.isBool())
        m_ok = false;
    return value.toBool();
}

QDateTime ObjectReader::date(const QString &key)
{
    const std::optional<QDateTime> date = decodeDate(string(key));
    if (!date)
        m_ok = false;
    return date.value_or(QDateTime());
}

QUuid ObjectReader::uuid(const QString &key)
{
    const std::optional<QUuid> uuid = decodeUuid(string(key));
    if (!uuid)
        m_ok = false;
    return uuid.value_or(QUuid());
}

QJsonArray ObjectReader::array(const QString &key)
{
    const QJsonValue value = required(key);
    if (!value.isArray())
        m_ok = false;
    return value.toArray();
}

QJsonObject ObjectReader::object(const QString &key)
{
    const QJsonValue value = required(key);
    if (!value.isObject())
        m_ok = false;
    return value.toObject();
}

QStringList ObjectReader::stringList(const QString &key)
{
    QStringList result;
    for (const QJsonValue &element : array(key)) {
        if (!element.isString())
            m_ok = false;
        result.append(element.toString());
    }
    return result;
}

std::optional<QString> ObjectReader::optionalString(const QString &key)
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        m_ok = false;
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QDateTime> ObjectReader::optionalDate(const QString &key)
{
    const std::optional<QString> text = optionalString(key);
    if (!text)
        return std::nullopt;
    std::optional<QDateTime> date = decodeDate(*text);
    if (!date)
        m_ok = false;
    return date;
}

} // namespace JsonCoding
