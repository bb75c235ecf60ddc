#pragma once

#include <QDateTime>
#include <QString>

// How far off the next prayer is, as the day cards write it: "in 59m •
// 5:12 PM" or "in 1h 5m • 5:12 PM". The minutes are rounded up, so a prayer
// 30 seconds away is "in 1m" and one 59 minutes 30 seconds away "in 1h 0m".
namespace PrayerCountdown {

// Whole minutes from now to the prayer, rounded up; 0 once it is due.
int minutesUntil(const QDateTime &now, const QDateTime &prayer);
// timeText is the prayer's time as the card shows it.
QString text(const QDateTime &now, const QDateTime &prayer, const QString &timeText);

} // namespace PrayerCountdown
