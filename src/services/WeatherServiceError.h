#pragma once

#include <QString>

enum class WeatherServiceError { locationNotFound, unavailable };

QString errorDescription(WeatherServiceError error);
