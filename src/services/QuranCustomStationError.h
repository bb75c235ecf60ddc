#pragma once

#include <QString>

enum class QuranCustomStationError { missingName, invalidStreamURL, stationLimitReached, stationNotFound };

QString errorDescription(QuranCustomStationError error);
