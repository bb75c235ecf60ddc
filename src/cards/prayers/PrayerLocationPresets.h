#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Ready-made prayer locations: ten countries and a few cities of each.
// The names are plain English, shown as they are and sent to the prayer
// times service as they are.
namespace PrayerLocationPresets {

const QStringList &countries();
const QHash<QString, QStringList> &citiesByCountry();

// The City menu's entries for the country text as it stands: that
// country's cities when the text names a preset country exactly, else
// every preset city once, in code-point order.
QStringList cityOptions(const QString &country);

struct Location
{
    QString city;
    QString country;
};
// Picking a country from the menu: the same country as before changes
// nothing; another one takes its first city.
Location pickCountry(const Location &before, const QString &picked);

} // namespace PrayerLocationPresets
