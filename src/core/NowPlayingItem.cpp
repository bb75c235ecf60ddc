#include "NowPlayingItem.h"

#include "JsonCoding.h"
#include "L10n.h"

NowPlayingItem NowPlayingItem::idle(bool isMuted)
{
    NowPlayingItem item;
    item.title = L10n::text(QStringLiteral("Nothing playing"), QStringLiteral("Nothing playing"));
    item.isMuted = isMuted;
    item.isIdle = true;
    return item;
}

QJsonValue NowPlayingItem::toJson() const
{
    QJsonObject object{
        {QStringLiteral("title"), title},
        {QStringLiteral("artist"), artist},
        {QStringLiteral("source"), source},
        {QStringLiteral("isPlaying"), isPlaying},
        {QStringLiteral("isMuted"), isMuted},
    };
    if (artworkLocation)
        object.insert(QStringLiteral("artworkLocation"), *artworkLocation);
    return object;
}

std::optional<NowPlayingItem> NowPlayingItem::fromJson(const QJsonValue &value)
{
    JsonCoding::ObjectReader reader(value);
    NowPlayingItem item;
    item.title = reader.string(QStringLiteral("title"));
    item.artist = reader.string(QStringLiteral("artist"));
    item.source = reader.string(QStringLiteral("source"));
    item.isPlaying = reader.boolean(QStringLiteral("isPlaying"));
    item.isMuted = reader.boolean(QStringLiteral("isMuted"));
    item.artworkLocation = reader.optionalString(QStringLiteral("artworkLocation"));
    if (!reader.ok())
        return std::nullopt;
    return item;
}
