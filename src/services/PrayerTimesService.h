#pragma once

#include <QObject>

// Fetches a day of prayer times for a city.
class PrayerTimesService : public QObject
{
    Q_OBJECT
public:
    explicit PrayerTimesService(QObject *parent = nullptr);
};
