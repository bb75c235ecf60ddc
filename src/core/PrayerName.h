#pragma once

#include "RawEnum.h"

#include <QHashFunctions>

// The six daily times, in the order of the day.
enum class PrayerName { fajr, sunrise, dhuhr, asr, maghrib, isha };

template <>
struct RawNames<PrayerName>
{
    static constexpr std::array names{"fajr", "sunrise", "dhuhr", "asr", "maghrib", "isha"};
};

inline size_t qHash(PrayerName name, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(name), seed);
}

namespace PrayerNames {
QString title(PrayerName name);
}
