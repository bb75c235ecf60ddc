#pragma once

#include "PrayerTimesError.h"
#include "ServiceOutcome.h"
#include "core/PrayerDay.h"
#include "core/PrayerSettings.h"

#include <QObject>
#include <QUrl>

#include <functional>

class Clock;
class HttpClient;

// Fetches one day of the six prayer times for a city from the public
// prayer-times web service. Keeps nothing between calls and never retries.
class PrayerTimesService : public QObject
{
    Q_OBJECT
public:
    using Outcome = ServiceOutcome<PrayerDay, PrayerTimesError>;

    // The service's scheme, host and port come from baseUrl; the build's
    // address is used unless a test points it elsewhere.
    PrayerTimesService(HttpClient *network, const Clock &clock, QUrl baseUrl = defaultBaseUrl(),
                       QObject *parent = nullptr);

    static QUrl defaultBaseUrl();

    // The completion runs later on the calling (main) thread, never when the
    // service is gone by then.
    void fetchPrayerDay(const PrayerSettings &settings, const QDateTime &date, std::function<void(Outcome)> completion);

    // The calendar day of a date as "yyyy-MM-dd" in the time zone in force
    // when it is first used; the prayers module decides with it whether the
    // day it holds is today's.
    static QString gregorianDayID(const QDateTime &date);

    // The request for a day, exposed so its form can be checked exactly.
    QUrl requestUrl(const PrayerSettings &settings, const QDateTime &date) const;

    static constexpr int requestTimeoutMs = 60000;

private:
    static std::optional<QDateTime> dateFrom(const QString &text);

    HttpClient *m_network;
    const Clock &m_clock;
    QUrl m_baseUrl;
};
