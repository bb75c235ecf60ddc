#include "QuranRadioStation.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

std::optional<QUrl> urlFrom(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || value.toString().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

QList<QUrl> QuranRadioStation::streamAddresses() const
{
    return QList<QUrl>{streamURL} + fallbackStreamURLs;
}

QuranRadioStation QuranRadioStation::custom(const QString &id, const QString &name, const QUrl &address)
{
    QuranRadioStation station;
    station.id = id;
    station.nameArabic = name;
    station.nameEnglish = name;
    station.country = QStringLiteral("Custom Station");
    station.streamURL = address;
    station.providerName = name;
    station.providerURL = address;
    station.attributionText = QStringLiteral("Custom live stream");
    return station;
}

QJsonValue QuranRadioStation::toJson() const
{
    QJsonArray fallbacks;
    for (const QUrl &url : fallbackStreamURLs)
        fallbacks.append(url.toString(QUrl::FullyEncoded));
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("nameArabic"), nameArabic},
        {QStringLiteral("nameEnglish"), nameEnglish},
        {QStringLiteral("country"), country},
        {QStringLiteral("streamURL"), streamURL.toString(QUrl::FullyEncoded)},
        {QStringLiteral("fallbackStreamURLs"), fallbacks},
        {QStringLiteral("providerName"), providerName},
        {QStringLiteral("providerURL"), providerURL.toString(QUrl::FullyEncoded)},
        {QStringLiteral("attributionText"), attributionText},
    };
}

std::optional<QuranRadioStation> QuranRadioStation::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    QuranRadioStation station;
    const auto text = [&object](const char *key, QString &out) {
        const QJsonValue field = object.value(QLatin1StringView(key));
        if (!field.isString())
            return false;
        out = field.toString();
        return true;
    };
    if (!text("id", station.id) || !text("nameArabic", station.nameArabic) || !text("nameEnglish", station.nameEnglish)
        || !text("country", station.country) || !text("providerName", station.providerName)
        || !text("attributionText", station.attributionText))
        return std::nullopt;

    const std::optional<QUrl> stream = urlFrom(object.value(QStringLiteral("streamURL")));
    const std::optional<QUrl> provider = urlFrom(object.value(QStringLiteral("providerURL")));
    const QJsonValue fallbacks = object.value(QStringLiteral("fallbackStreamURLs"));
    if (!stream || !provider || !fallbacks.isArray())
        return std::nullopt;
    for (const QJsonValue &element : fallbacks.toArray()) {
        const std::optional<QUrl> url = urlFrom(element);
        if (!url)
            return std::nullopt;
        station.fallbackStreamURLs.append(*url);
    }
    station.streamURL = *stream;
    station.providerURL = *provider;
    return station;
}
