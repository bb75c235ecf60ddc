#include "TodayWeather.h"

#include "L10n.h"

QString TodayWeather::conditionText() const
{
    const auto text = [](const char *key, const char *fallback) {
        return L10n::text(QString::fromLatin1(key), QString::fromLatin1(fallback));
    };
    switch (weatherCode) {
    case 0: return text("weather.clear", "Clear");
    case 1:
    case 2: return text("weather.mostlyClear", "Mostly clear");
    case 3: return text("weather.cloudy", "Cloudy");
    case 45:
    case 48: return text("weather.fog", "Fog");
    case 51:
    case 53:
    case 55:
    case 56:
    case 57: return text("weather.drizzle", "Drizzle");
    case 61:
    case 63:
    case 65:
    case 66:
    case 67:
    case 80:
    case 81:
    case 82: return text("weather.rain", "Rain");
    case 71:
    case 73:
    case 75:
    case 77:
    case 85:
    case 86: return text("weather.snow", "Snow");
    case 95:
    case 96:
    case 99: return text("weather.storm", "Storm");
    default: return text("weather.unknown", "Weather");
    }
}
