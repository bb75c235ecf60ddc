#include "PrayerTimesService.h"

#include "BuildInfo.h"
#include "platform/HttpClient.h"
#include "InternetDateTime.h"
#include "core/L10n.h"
#include "base/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrlQuery>

QString errorDescription(PrayerTimesError error)
{
    switch (error) {
    case PrayerTimesError::invalidURL:
        return L10n::text(QStringLiteral("Prayer location is not valid."), QStringLiteral("Prayer location is not valid."));
    case PrayerTimesError::requestFailed:
        return L10n::text(QStringLiteral("Could not refresh prayer times."),
                          QStringLiteral("Could not refresh prayer times."));
    case PrayerTimesError::emptyResponse:
        return L10n::text(QStringLiteral("No prayer times were returned."),
                          QStringLiteral("No prayer times were returned."));
    }
    return {};
}

QString serviceName(PrayerTimesError)
{
    return L10n::text(QStringLiteral("The prayer times service"), QStringLiteral("The prayer times service"));
}

namespace {

struct Timing
{
    PrayerName name;
    const char *key;
};

constexpr Timing timings[] = {
    {PrayerName::fajr, "Fajr"},       {PrayerName::sunrise, "Sunrise"}, {PrayerName::dhuhr, "Dhuhr"},
    {PrayerName::asr, "Asr"},         {PrayerName::maghrib, "Maghrib"}, {PrayerName::isha, "Isha"},
};

// A required JSON object under key, as a strict decoder reads it.
std::optional<PlatformError> requireObject(const QJsonObject &parent, const QString &key, QJsonObject &out)
{
    const QJsonValue value = parent.value(key);
    if (value.isUndefined() || value.isNull())
        return PlatformError::missingValue();
    if (!value.isObject())
        return PlatformError::wrongFormat();
    out = value.toObject();
    return std::nullopt;
}

QUrl joinedPath(QUrl base, const QString &path)
{
    QString prefix = base.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    base.setPath(prefix + path);
    return base;
}

} // namespace

PrayerTimesService::PrayerTimesService(HttpClient *network, const Clock &clock, QUrl baseUrl,
                                       QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_clock(clock)
    , m_baseUrl(std::move(baseUrl))
{
}

QUrl PrayerTimesService::defaultBaseUrl()
{
    const QString configured = QString::fromUtf8(BuildInfo::prayerTimesBaseUrl);
    return QUrl(configured.isEmpty() ? QStringLiteral("https://api.aladhan.com") : configured);
}

QString PrayerTimesService::gregorianDayID(const QDateTime &date)
{
    // The zone is read each time: after the user travels or changes it, the
    // day is the new zone's, and the next check fetches it.
    return date.toTimeZone(QTimeZone::systemTimeZone()).date().toString(QStringLiteral("yyyy-MM-dd"));
}

QUrl PrayerTimesService::requestUrl(const PrayerSettings &settings, const QDateTime &date) const
{
    const QDate day = date.toTimeZone(QTimeZone::systemTimeZone()).date();
    const QString dayText = QString::asprintf("%02d-%02d-%04d", day.day(), day.month(), day.year());

    QUrl url = joinedPath(m_baseUrl, QStringLiteral("/v1/timingsByCity/") + dayText);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("city"), settings.city);
    query.addQueryItem(QStringLiteral("country"), settings.country);
    query.addQueryItem(QStringLiteral("method"), QString::number(settings.method));
    query.addQueryItem(QStringLiteral("iso8601"), QStringLiteral("true"));
    url.setQuery(query);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url;
}

void PrayerTimesService::fetchPrayerDay(const PrayerSettings &settings, const QDateTime &date,
                                        std::function<void(Outcome)> completion)
{
    const QUrl url = requestUrl(settings, date);
    const auto finish = [this, completion](Outcome outcome) {
        // Never inside the caller's own call, whatever the outcome.
        QMetaObject::invokeMethod(
            this, [completion, outcome = std::move(outcome)] { completion(outcome); }, Qt::QueuedConnection);
    };
    if (url.isEmpty() || !m_network) {
        finish(PrayerTimesError::invalidURL);
        return;
    }

    HttpRequest request{url};
    request.transferTimeoutMs = requestTimeoutMs;
    const QString dateID = gregorianDayID(date);
    HttpClient::Limits limits;
    limits.maximumBodyBytes = HttpClient::smallAnswerBytes;
    m_network->get(request, this, limits, [this, settings, dateID, completion](HttpResponse response) {
        if (response.transportError) {
            completion(*response.transportError);
            return;
        }
        // An answer past the cap is not read to its end: it is no answer.
        if (!response.isSuccessStatus() || response.stoppedEarly) {
            completion(PrayerTimesError::requestFailed);
            return;
        }

        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            completion(PlatformError::wrongFormat());
            return;
        }
        QJsonObject data;
        QJsonObject timingsObject;
        if (auto failure = requireObject(document.object(), QStringLiteral("data"), data)) {
            completion(*failure);
            return;
        }
        if (auto failure = requireObject(data, QStringLiteral("timings"), timingsObject)) {
            completion(*failure);
            return;
        }
        // Every key must be there as text before any is used.
        for (const Timing &timing : timings) {
            const QJsonValue value = timingsObject.value(QLatin1StringView(timing.key));
            if (value.isUndefined() || value.isNull()) {
                completion(PlatformError::missingValue());
                return;
            }
            if (!value.isString()) {
                completion(PlatformError::wrongFormat());
                return;
            }
        }

        PrayerDay day;
        day.dateID = dateID;
        day.city = settings.city;
        day.country = settings.country;
        day.method = settings.method;
        for (const Timing &timing : timings) {
            const QString text = timingsObject.value(QLatin1StringView(timing.key)).toString();
            if (const std::optional<QDateTime> parsed = dateFrom(text))
                day.times.append(PrayerTime{timing.name, *parsed, timing.name != PrayerName::sunrise});
        }
        if (day.times.isEmpty()) {
            completion(PrayerTimesError::emptyResponse);
            return;
        }
        day.fetchedAt = m_clock.now();
        completion(day);
    });
}

std::optional<QDateTime> PrayerTimesService::dateFrom(const QString &text)
{
    if (auto parsed = InternetDateTime::parse(text))
        return parsed;
    // A date-time followed by a blank and a zone name, "... (AST)".
    const QString firstWord = text.section(u' ', 0, 0).trimmed();
    return InternetDateTime::parse(firstWord);
}
