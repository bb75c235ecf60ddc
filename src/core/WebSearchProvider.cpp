#include "WebSearchProvider.h"

#include "JsonCoding.h"

const QList<WebSearchProvider> &WebSearchProvider::defaults()
{
    static const QList<WebSearchProvider> providers{
        {QStringLiteral("google"), QStringLiteral("Google"), QStringLiteral("https://www.google.com/search?q={query}"), true},
        {QStringLiteral("pinterest"), QStringLiteral("Pinterest"),
         QStringLiteral("https://www.pinterest.com/search/pins/?q={query}"), true},
        {QStringLiteral("youtube"), QStringLiteral("YouTube"),
         QStringLiteral("https://www.youtube.com/results?search_query={query}"), true},
    };
    return providers;
}

WebSearchProvider WebSearchProvider::google()
{
    for (const WebSearchProvider &provider : defaults()) {
        if (provider.id == u"google")
            return provider;
    }
    return {QStringLiteral("google"), QStringLiteral("Google"), QStringLiteral("https://www.google.com/search?q={query}"), true};
}

QJsonValue WebSearchProvider::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("searchURLTemplate"), searchURLTemplate},
        {QStringLiteral("isBuiltIn"), isBuiltIn},
    };
}

std::optional<WebSearchProvider> WebSearchProvider::fromJson(const QJsonValue &value)
{
    JsonCoding::ObjectReader reader(value);
    WebSearchProvider provider;
    provider.id = reader.string(QStringLiteral("id"));
    provider.title = reader.string(QStringLiteral("title"));
    provider.searchURLTemplate = reader.string(QStringLiteral("searchURLTemplate"));
    provider.isBuiltIn = reader.boolean(QStringLiteral("isBuiltIn"));
    if (!reader.ok())
        return std::nullopt;
    return provider;
}
