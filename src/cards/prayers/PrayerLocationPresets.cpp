/*
 * Looks up preset places in two tables, built on first use and handed out by const reference.
 * Country names tie the tables together: an entry of the country list has to match a key of the
 * city table exactly, or picking it would bring no city along. The two functions that use the city
 * table treat an unknown country differently: cityOptions() falls back to every city, while
 * pickCountry() leaves the city as it was.
 */
#include "cards/prayers/PrayerLocationPresets.h"

#include <algorithm>

namespace PrayerLocationPresets {

const QStringList &countries()
{
    static const QStringList list{
        QStringLiteral("Saudi Arabia"), QStringLiteral("United Arab Emirates"), QStringLiteral("Kuwait"),
        QStringLiteral("Qatar"),        QStringLiteral("Bahrain"),              QStringLiteral("Oman"),
        QStringLiteral("Egypt"),        QStringLiteral("Jordan"),               QStringLiteral("Turkey"),
        QStringLiteral("United States"),
    };
    return list;
}

const QHash<QString, QStringList> &citiesByCountry()
{
    // The order inside a list matters: its first city is the one pickCountry() fills in.
    static const QHash<QString, QStringList> table{
        {QStringLiteral("Saudi Arabia"),
         {QStringLiteral("Makkah"), QStringLiteral("Madinah"), QStringLiteral("Riyadh"), QStringLiteral("Jeddah"),
          QStringLiteral("Dammam"), QStringLiteral("Khobar"), QStringLiteral("Dhahran"), QStringLiteral("Taif"),
          QStringLiteral("Abha")}},
        {QStringLiteral("United Arab Emirates"),
         {QStringLiteral("Dubai"), QStringLiteral("Abu Dhabi"), QStringLiteral("Sharjah"), QStringLiteral("Ajman"),
          QStringLiteral("Al Ain")}},
        {QStringLiteral("Kuwait"), {QStringLiteral("Kuwait City"), QStringLiteral("Hawalli"), QStringLiteral("Salmiya")}},
        {QStringLiteral("Qatar"), {QStringLiteral("Doha"), QStringLiteral("Al Wakrah"), QStringLiteral("Al Rayyan")}},
        {QStringLiteral("Bahrain"), {QStringLiteral("Manama"), QStringLiteral("Muharraq"), QStringLiteral("Riffa")}},
        {QStringLiteral("Oman"), {QStringLiteral("Muscat"), QStringLiteral("Salalah"), QStringLiteral("Nizwa")}},
        {QStringLiteral("Egypt"), {QStringLiteral("Cairo"), QStringLiteral("Alexandria"), QStringLiteral("Giza")}},
        {QStringLiteral("Jordan"), {QStringLiteral("Amman"), QStringLiteral("Irbid"), QStringLiteral("Aqaba")}},
        {QStringLiteral("Turkey"), {QStringLiteral("Istanbul"), QStringLiteral("Ankara"), QStringLiteral("Izmir")}},
        {QStringLiteral("United States"),
         {QStringLiteral("New York"), QStringLiteral("Los Angeles"), QStringLiteral("Chicago"),
          QStringLiteral("Houston"), QStringLiteral("Dearborn")}},
    };
    return table;
}

QStringList cityOptions(const QString &country)
{
    const auto found = citiesByCountry().constFind(country);
    if (found != citiesByCountry().constEnd())
        return *found;
    // A QHash iterates in no fixed order, so the merged list depends on the sort below to look the
    // same each time.
    QStringList all;
    for (const QStringList &cities : citiesByCountry()) {
        for (const QString &city : cities) {
            if (!all.contains(city))
                all.append(city);
        }
    }
    // QString's operator< compares UTF-16 code units, which is code-point
    // order for these names.
    std::sort(all.begin(), all.end());
    return all;
}

Location pickCountry(const Location &before, const QString &picked)
{
    // The match is exact: with "qatar" typed, picking "Qatar" counts as a change and sets the city
    // to Doha.
    if (picked == before.country)
        return before;
    Location after{before.city, picked};
    const QStringList cities = citiesByCountry().value(picked);
    // A country without presets keeps the typed city: Paris stays when "France" is picked, whereas
    // picking "Oman" replaces it with Muscat.
    if (!cities.isEmpty())
        after.city = cities.first();
    return after;
}

} // namespace PrayerLocationPresets
