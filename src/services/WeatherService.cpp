/*
 * Finds today's weather with two chained requests, each decoded strictly before the next step
 * starts. The place search yields a name and coordinates, which travel by value into the forecast
 * request, so overlapping lookups share only the client, the clock and the base addresses. Two
 * kinds of failure reach the caller: the service's own errors, and platform errors for transport
 * trouble or JSON of the wrong shape. The first failure of either kind ends the chain, and the
 * completion gets that failure alone.
 */
#include "WeatherService.h"

#include "BuildInfo.h"
#include "platform/HttpClient.h"
#include "core/L10n.h"
#include "base/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrlQuery>

#include <cmath>

QString errorDescription(WeatherServiceError error)
{
    switch (error) {
    case WeatherServiceError::locationNotFound:
        return L10n::text(QStringLiteral("Weather location not found."), QStringLiteral("Weather location not found."));
    case WeatherServiceError::unavailable:
        return L10n::text(QStringLiteral("Weather is unavailable."), QStringLiteral("Weather is unavailable."));
    }
    return {};
}

QString serviceName(WeatherServiceError)
{
    return L10n::text(QStringLiteral("The weather service"), QStringLiteral("The weather service"));
}

namespace {

// An answer past the cap is not read to its end: it is no answer.
HttpClient::Limits answerLimits()
{
    // Both requests use this cap, and both handlers test stoppedEarly before parsing, so a body
    // cut off here never reaches the JSON decoder.
    HttpClient::Limits limits;
    limits.maximumBodyBytes = HttpClient::smallAnswerBytes;
    return limits;
}

QUrl endpoint(QUrl base, const QString &path, const QUrlQuery &query)
{
    // Trailing slashes go because path brings its own leading one: a base path "/api/" with
    // "/v1/search" gives "/api/v1/search", not "/api//v1/search".
    QString prefix = base.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    base.setPath(prefix + path);
    base.setQuery(query);
    // A base typed without a scheme, such as "weather.local", parses as a bare path and has no
    // host. The empty address returned for it is what callers test before sending.
    if (!base.isValid() || base.host().isEmpty())
        return {};
    return base;
}

QUrl configuredOr(const char *configured, const char *fallback)
{
    const QString text = QString::fromUtf8(configured);
    // Null or empty text selects the fallback. Other text is taken as it stands and judged only
    // later, in endpoint().
    return QUrl(text.isEmpty() ? QString::fromUtf8(fallback) : text);
}

// Strict decoding of one field, as a typed decoder does it.
std::optional<PlatformError> readNumber(const QJsonObject &object, const QString &key, double &out)
{
    // An absent key and an explicit null both count as missing, while a quoted number such as
    // "12.5" is the wrong format, as nothing is converted. On failure out keeps its former value.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return PlatformError::missingValue();
    if (!value.isDouble())
        return PlatformError::wrongFormat();
    out = value.toDouble();
    return std::nullopt;
}

std::optional<PlatformError> readInteger(const QJsonObject &object, const QString &key, int &out)
{
    double number = 0;
    if (auto failure = readNumber(object, key, number))
        return failure;
    // The range must be checked before the cast, because converting a double that int cannot hold
    // is undefined behaviour. 3.0 passes as 3; 3.5 is refused rather than rounded.
    if (std::trunc(number) != number || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return PlatformError::wrongFormat();
    out = int(number);
    return std::nullopt;
}

std::optional<PlatformError> readString(const QJsonObject &object, const QString &key, QString &out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return PlatformError::missingValue();
    if (!value.isString())
        return PlatformError::wrongFormat();
    out = value.toString();
    return std::nullopt;
}

std::optional<QJsonObject> bodyObject(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // An empty body is a parse error, and a valid document whose top level is an array is refused
    // too, since callers look up keys.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

// The clock is held by reference and must outlive the service. The client may be null: it is
// tested before each request.
WeatherService::WeatherService(HttpClient *network, const Clock &clock, QUrl forecastBaseUrl,
                               QUrl geocodingBaseUrl, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_clock(clock)
    , m_forecastBaseUrl(std::move(forecastBaseUrl))
    , m_geocodingBaseUrl(std::move(geocodingBaseUrl))
{
}

QUrl WeatherService::defaultForecastBaseUrl()
{
    return configuredOr(BuildInfo::weatherBaseUrl, "https://api.open-meteo.com");
}

QUrl WeatherService::defaultGeocodingBaseUrl()
{
    return configuredOr(BuildInfo::geocodingBaseUrl, "https://geocoding-api.open-meteo.com");
}

QString WeatherService::coordinateText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Negative zero compares equal to 0, so only signbit tells it apart. Its sign is put back
    // here, and the next step makes it "-0.0".
    if (value == 0 && std::signbit(value))
        text = QStringLiteral("-0");
    // Text with a point or an exponent is already complete: 1e+20 stays as it is. Infinity and NaN
    // contain neither, so isfinite keeps ".0" off them.
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QString WeatherService::searchLanguageCode()
{
    const QLocale locale;
    // These two values name no real language that a search could answer in.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QStringLiteral("en");
    const QString code = QLocale::languageToCode(locale.language());
    return code.isEmpty() ? QStringLiteral("en") : code;
}

void WeatherService::fetchWeather(const QString &city, const QString &country, std::function<void(Outcome)> completion)
{
    geocode(city, country, [this, completion](PlaceOutcome place) {
        // Both kinds of error must be ruled out before value() is read. They are unwrapped and
        // passed on singly because the place outcome and the weather outcome are different types.
        if (const WeatherServiceError *error = place.error()) {
            completion(*error);
            return;
        }
        if (const PlatformError *error = place.platformError()) {
            completion(*error);
            return;
        }
        fetchForecast(place.value(), completion);
    });
}

void WeatherService::geocode(const QString &city, const QString &country, std::function<void(PlaceOutcome)> completion)
{
    // Failures found before a request is sent go through the event loop, so the caller's
    // completion does not run inside its own call. With the service as context, Qt drops the
    // queued call if the service is destroyed first.
    const auto later = [this, completion](PlaceOutcome outcome) {
        QMetaObject::invokeMethod(
            this, [completion, outcome = std::move(outcome)] { completion(outcome); }, Qt::QueuedConnection);
    };

    QStringList parts;
    // Either part alone is enough: "Paris" and "France" search for "Paris, France", while " Paris
    // " and a blank country search for "Paris".
    for (const QString &part : {city.trimmed(), country.trimmed()}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    if (parts.isEmpty()) {
        later(WeatherServiceError::locationNotFound);
        return;
    }

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), parts.join(QStringLiteral(", ")));
    query.addQueryItem(QStringLiteral("count"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("language"), searchLanguageCode());
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    const QUrl url = endpoint(m_geocodingBaseUrl, QStringLiteral("/v1/search"), query);
    if (url.isEmpty() || !m_network) {
        later(WeatherServiceError::locationNotFound);
        return;
    }

    HttpRequest request{url};
    request.transferTimeoutMs = requestTimeoutMs;
    m_network->get(request, this, answerLimits(), [completion](HttpResponse response) {
        if (response.transportError) {
            completion(*response.transportError);
            return;
        }
        if (!response.isSuccessStatus() || response.stoppedEarly) {
            completion(WeatherServiceError::locationNotFound);
            return;
        }
        const std::optional<QJsonObject> object = bodyObject(response.body);
        if (!object) {
            completion(PlatformError::wrongFormat());
            return;
        }
        // A missing or null list means no match, not a malformed answer. It passes this test,
        // toArray() then gives an empty array, and the search ends as locationNotFound.
        const QJsonValue results = object->value(QStringLiteral("results"));
        if (!results.isUndefined() && !results.isNull() && !results.isArray()) {
            completion(PlatformError::wrongFormat());
            return;
        }
        // Every element must decode, as an array of records decodes whole.
        std::optional<Place> first;
        for (const QJsonValue &element : results.toArray()) {
            if (!element.isObject()) {
                completion(element.isNull() ? PlatformError::missingValue() : PlatformError::wrongFormat());
                return;
            }
            const QJsonObject location = element.toObject();
            Place place;
            // Reading stops at the first field that fails, so that one decides the error: a record
            // without a name and with a textual latitude reports a missing value, not a wrong
            // format.
            std::optional<PlatformError> failure = readString(location, QStringLiteral("name"), place.name);
            if (!failure)
                failure = readNumber(location, QStringLiteral("latitude"), place.latitude);
            if (!failure)
                failure = readNumber(location, QStringLiteral("longitude"), place.longitude);
            if (failure) {
                completion(*failure);
                return;
            }
            if (!first)
                first = place;
        }
        if (!first) {
            completion(WeatherServiceError::locationNotFound);
            return;
        }
        completion(*first);
    });
}

void WeatherService::fetchForecast(const Place &place, std::function<void(Outcome)> completion)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("latitude"), coordinateText(place.latitude));
    query.addQueryItem(QStringLiteral("longitude"), coordinateText(place.longitude));
    // These names must match the keys read from "current" in the handler below.
    query.addQueryItem(QStringLiteral("current"), QStringLiteral("temperature_2m,weather_code"));
    query.addQueryItem(QStringLiteral("temperature_unit"), QStringLiteral("celsius"));
    query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("auto"));
    const QUrl url = endpoint(m_forecastBaseUrl, QStringLiteral("/v1/forecast"), query);
    if (url.isEmpty() || !m_network) {
        // Completes directly, without the queued hop of geocode(), because this method is reached
        // only from the place search's completion.
        completion(WeatherServiceError::unavailable);
        return;
    }

    HttpRequest request{url};
    request.transferTimeoutMs = requestTimeoutMs;
    // The place is captured by copy, since the reference belongs to the search's outcome and would
    // dangle by the time the answer arrives.
    m_network->get(request, this, answerLimits(), [this, place, completion](HttpResponse response) {
        if (response.transportError) {
            completion(*response.transportError);
            return;
        }
        if (!response.isSuccessStatus() || response.stoppedEarly) {
            completion(WeatherServiceError::unavailable);
            return;
        }
        const std::optional<QJsonObject> object = bodyObject(response.body);
        if (!object) {
            completion(PlatformError::wrongFormat());
            return;
        }
        const QJsonValue current = object->value(QStringLiteral("current"));
        // No current block means the service has no weather to give; a block of another type is a
        // malformed answer, hence the separate error below.
        if (current.isUndefined() || current.isNull()) {
            completion(WeatherServiceError::unavailable);
            return;
        }
        if (!current.isObject()) {
            completion(PlatformError::wrongFormat());
            return;
        }
        TodayWeather weather;
        // The name shown is the one the search returned, which may differ from what the user
        // typed.
        weather.city = place.name;
        std::optional<PlatformError> failure =
            readNumber(current.toObject(), QStringLiteral("temperature_2m"), weather.temperature);
        if (!failure)
            failure = readInteger(current.toObject(), QStringLiteral("weather_code"), weather.weatherCode);
        if (failure) {
            completion(*failure);
            return;
        }
        // Stamped only once both fields have decoded, so the time is that of the answer, not of
        // the request.
        weather.fetchedAt = m_clock.now();
        completion(weather);
    });
}
