#include "SavedLink.h"

#include "JsonCoding.h"

QJsonValue SavedLink::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), JsonCoding::encodeUuid(id)},
        {QStringLiteral("title"), title},
        {QStringLiteral("url"), url},
        {QStringLiteral("dateAdded"), JsonCoding::encodeDate(dateAdded)},
        {QStringLiteral("isFavorite"), isFavorite},
    };
}

std::optional<SavedLink> SavedLink::fromJson(const QJsonValue &value)
{
    JsonCoding::ObjectReader reader(value);
    SavedLink link;
    link.id = reader.uuid(QStringLiteral("id"));
    link.title = reader.string(QStringLiteral("title"));
    link.url = reader.string(QStringLiteral("url"));
    link.dateAdded = reader.date(QStringLiteral("dateAdded"));
    link.isFavorite = reader.boolean(QStringLiteral("isFavorite"));
    if (!reader.ok())
        return std::nullopt;
    return link;
}
