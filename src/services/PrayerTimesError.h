#pragma once

#include <QString>

enum class PrayerTimesError { invalidURL, requestFailed, emptyResponse };

QString errorDescription(PrayerTimesError error);
// The service, as a status line names it when the network fails.
QString serviceName(PrayerTimesError);
