#pragma once

#include <QString>

enum class WeatherServiceError { locationNotFound, unavailable };

QString errorDescription(WeatherServiceError error);
// The service, as a status line names it when the network fails.
QString serviceName(WeatherServiceError);
