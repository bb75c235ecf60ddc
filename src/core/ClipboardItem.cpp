#include "ClipboardItem.h"

#include "JsonCoding.h"
#include "L10n.h"
#include "TextIntake.h"

#include <QFileInfo>
#include <QUrl>

QString ClipboardItem::displayDetail() const
{
    switch (kind) {
    case ClipboardItemKind::link: {
        const QUrl url(value, QUrl::StrictMode);
        return url.isValid() && !url.host().isEmpty() ? url.host() : value;
    }
    case ClipboardItemKind::text: return TextIntake::forDisplay(value);
    case ClipboardItemKind::image:
        if (filePath)
            return QFileInfo(*filePath).fileName();
        return L10n::text(QStringLiteral("Image"), QStringLiteral("Image"));
    case ClipboardItemKind::file: return QFileInfo(value).fileName();
    }
    return value;
}

QJsonValue ClipboardItem::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), JsonCoding::encodeUuid(id)},
        {QStringLiteral("kind"), rawValue(kind)},
        {QStringLiteral("title"), title},
        {QStringLiteral("value"), value},
        {QStringLiteral("dateAdded"), JsonCoding::encodeDate(dateAdded)},
    };
    if (sourceURL)
        object.insert(QStringLiteral("sourceURL"), *sourceURL);
    if (filePath)
        object.insert(QStringLiteral("filePath"), *filePath);
    return object;
}

std::optional<ClipboardItem> ClipboardItem::fromJson(const QJsonValue &json)
{
    JsonCoding::ObjectReader reader(json);
    ClipboardItem item;
    item.id = reader.uuid(QStringLiteral("id"));
    const auto kind = fromRawValue<ClipboardItemKind>(reader.string(QStringLiteral("kind")));
    item.title = reader.string(QStringLiteral("title"));
    item.value = reader.string(QStringLiteral("value"));
    item.dateAdded = reader.date(QStringLiteral("dateAdded"));
    item.sourceURL = reader.optionalString(QStringLiteral("sourceURL"));
    item.filePath = reader.optionalString(QStringLiteral("filePath"));
    if (!kind || !reader.ok())
        return std::nullopt;
    item.kind = *kind;
    return item;
}
