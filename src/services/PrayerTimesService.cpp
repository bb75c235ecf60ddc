#include "PrayerTimesService.h"

PrayerTimesService::PrayerTimesService(QObject *parent) : QObject(parent) {}
