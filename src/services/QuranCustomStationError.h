#pragma once

#include <QString>

enum class QuranCustomStationError { missingName, invalidStreamURL, stationLimitReached, stationNotFound, notStored };

QString errorDescription(QuranCustomStationError error);
