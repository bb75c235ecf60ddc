#pragma once

#include <QString>

enum class PrayerTimesError { invalidURL, requestFailed, emptyResponse };

QString errorDescription(PrayerTimesError error);
