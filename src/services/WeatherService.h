#pragma once

#include "ServiceOutcome.h"
#include "WeatherServiceError.h"
#include "core/TodayWeather.h"

#include <QObject>
#include <QUrl>

#include <functional>

class Clock;
class HttpClient;

// Turns a city and country into the current weather: a place search, then
// a forecast for the place found. Keeps nothing between calls.
class WeatherService : public QObject
{
    Q_OBJECT
public:
    using Outcome = ServiceOutcome<TodayWeather, WeatherServiceError>;

    WeatherService(HttpClient *network, const Clock &clock, QUrl forecastBaseUrl = defaultForecastBaseUrl(),
                   QUrl geocodingBaseUrl = defaultGeocodingBaseUrl(), QObject *parent = nullptr);

    static QUrl defaultForecastBaseUrl();
    static QUrl defaultGeocodingBaseUrl();

    // The completion runs later on the calling (main) thread, never when the
    // service is gone by then.
    void fetchWeather(const QString &city, const QString &country, std::function<void(Outcome)> completion);

    // A coordinate as the shortest text that reads back as the same number,
    // whole numbers with one decimal (39 -> "39.0").
    static QString coordinateText(double value);
    // The language the place search answers in: the current locale's, or en.
    static QString searchLanguageCode();

    static constexpr int requestTimeoutMs = 60000;

private:
    struct Place
    {
        QString name;
        double latitude = 0;
        double longitude = 0;
    };
    using PlaceOutcome = ServiceOutcome<Place, WeatherServiceError>;

    void geocode(const QString &city, const QString &country, std::function<void(PlaceOutcome)> completion);
    void fetchForecast(const Place &place, std::function<void(Outcome)> completion);

    HttpClient *m_network;
    const Clock &m_clock;
    QUrl m_forecastBaseUrl;
    QUrl m_geocodingBaseUrl;
};
