#include "RemoteAppMessage.h"

#include "InternetDateTime.h"
#include "core/L10n.h"

#include <QJsonObject>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

namespace {

int graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

std::optional<PlatformError> decodeBoundedString(const QJsonObject &object, const QString &key, int maximumLength,
                                                 QString &out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return PlatformError::missingValue();
    if (!value.isString())
        return PlatformError::wrongFormat();
    const QString trimmed = value.toString().trimmed();
    if (graphemeCount(trimmed) > maximumLength) {
        return PlatformError::dataCorrupted(L10n::format(QStringLiteral("Message field exceeds %d characters."),
                                                         QStringLiteral("Message field exceeds %d characters."),
                                                         {static_cast<long long>(maximumLength)}));
    }
    out = trimmed;
    return std::nullopt;
}

std::optional<PlatformError> decodeIntegerIfPresent(const QJsonObject &object, const QString &key,
                                                    std::optional<int> &out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return PlatformError::wrongFormat();
    out = int(number);
    return std::nullopt;
}

std::optional<PlatformError> decodeDateIfPresent(const QJsonObject &object, const QString &key,
                                                 std::optional<QDateTime> &out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        return PlatformError::wrongFormat();
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> date = InternetDateTime::parse(trimmed);
    if (!date) {
        return PlatformError::dataCorrupted(
            L10n::text(QStringLiteral("Expected an ISO 8601 date."), QStringLiteral("Expected an ISO 8601 date.")));
    }
    out = date;
    return std::nullopt;
}

} // namespace

bool RemoteAppMessage::isEligible(int build, const QDateTime &now) const
{
    if (id.isEmpty() || title.isEmpty() || body.isEmpty())
        return false;
    if (minimumBuild && build < *minimumBuild)
        return false;
    if (maximumBuild && build > *maximumBuild)
        return false;
    if (startsAt && now < *startsAt)
        return false;
    if (expiresAt && !(now < *expiresAt))
        return false;
    return true;
}

std::variant<RemoteAppMessage, PlatformError> RemoteAppMessage::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return PlatformError::wrongFormat();
    const QJsonObject object = json.toObject();
    RemoteAppMessage message;
    std::optional<PlatformError> failure =
        decodeBoundedString(object, QStringLiteral("id"), maximumIDLength, message.id);
    if (!failure)
        failure = decodeBoundedString(object, QStringLiteral("title"), maximumTitleLength, message.title);
    if (!failure)
        failure = decodeBoundedString(object, QStringLiteral("body"), maximumBodyLength, message.body);
    if (!failure)
        failure = decodeIntegerIfPresent(object, QStringLiteral("minimumBuild"), message.minimumBuild);
    if (!failure)
        failure = decodeIntegerIfPresent(object, QStringLiteral("maximumBuild"), message.maximumBuild);
    if (!failure)
        failure = decodeDateIfPresent(object, QStringLiteral("startsAt"), message.startsAt);
    if (!failure)
        failure = decodeDateIfPresent(object, QStringLiteral("expiresAt"), message.expiresAt);
    if (failure)
        return *failure;
    return message;
}
