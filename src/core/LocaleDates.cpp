#include "LocaleDates.h"

#include "LocaleNumbers.h"

#include <QHash>
#include <QMutex>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <unordered_map>

namespace LocaleDates {

namespace {

// ICU's name for a Qt locale, with the Gregorian calendar and the digits of
// the one digit rule. The C locale is what ICU itself makes of it.
icu::Locale icuLocale(const QLocale &locale)
{
    QByteArray tag = locale.language() == QLocale::C ? QByteArrayLiteral("en-US-POSIX") : locale.bcp47Name().toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale result = icu::Locale::forLanguageTag(tag.constData(), status);
    if (U_FAILURE(status) || result.isBogus())
        result = icu::Locale("en_US_POSIX");
    status = U_ZERO_ERROR;
    result.setKeywordValue("calendar", "gregorian", status);
    status = U_ZERO_ERROR;
    result.setKeywordValue("numbers", LocaleNumbers::icuNumberingSystem, status);
    return result;
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Formatters are costly to build and not safe to share between threads, so
// they are built once per locale and skeleton and used under one lock.
class Formatters
{
public:
    static Formatters &instance()
    {
        static Formatters formatters;
        return formatters;
    }

    // The locale's best pattern for the skeleton, in ICU's pattern syntax.
    QString pattern(const QLocale &locale, const char *skeleton)
    {
        QMutexLocker locker(&m_mutex);
        const icu::SimpleDateFormat *format = formatter(locale, skeleton);
        if (!format)
            return {};
        icu::UnicodeString pattern;
        format->toPattern(pattern);
        return fromIcu(pattern);
    }

    // Formats the local wall-clock time of the moment. The time zone rule
    // stays Qt's: the local date and time are handed to ICU as if they
    // were UTC and written out in UTC.
    QString format(const QLocale &locale, const char *skeleton, const QDate &date, const QTime &time)
    {
        if (!date.isValid())
            return {};
        const QDateTime wall(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
        QMutexLocker locker(&m_mutex);
        const icu::SimpleDateFormat *format = formatter(locale, skeleton);
        if (!format)
            return {};
        icu::UnicodeString out;
        format->format(UDate(wall.toMSecsSinceEpoch()), out);
        return fromIcu(out);
    }

private:
    const icu::SimpleDateFormat *formatter(const QLocale &locale, const char *skeleton)
    {
        const QString key = locale.bcp47Name() + u'|' + QLatin1StringView(skeleton);
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second.get();
        const icu::Locale icu = icuLocale(locale);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icu, status));
        if (U_FAILURE(status))
            return nullptr;
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
        if (U_FAILURE(status))
            return nullptr;
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icu, status);
        if (U_FAILURE(status))
            return nullptr;
        format->setTimeZone(*icu::TimeZone::getGMT());
        return m_formats.emplace(key, std::move(format)).first->second.get();
    }

    QMutex m_mutex;
    // Locale tags differ only in case and order rarely enough that one
    // formatter per spelling is cheap.
    std::unordered_map<QString, std::unique_ptr<icu::SimpleDateFormat>> m_formats;
};

// Skeletons: the fields wanted, in any order; the locale decides the rest.
constexpr const char *timeSkeleton = "jm";
constexpr const char *dateSkeleton = "yMMMd";
constexpr const char *dateTimeSkeleton = "yMMMdjm";
constexpr const char *weekdayMonthDaySkeleton = "MMMEEEEd";
constexpr const char *monthDaySkeleton = "MMMd";
constexpr const char *weekdaySkeleton = "E";
constexpr const char *shortestWeekdaySkeleton = "EEEEEE";
constexpr const char *daySkeleton = "d";

QString formatted(const QLocale &locale, const char *skeleton, const QDate &date, const QTime &time = QTime())
{
    return Formatters::instance().format(locale, skeleton, date, time);
}

// An ICU date pattern in the display-format syntax of Qt's date and time
// fields. Quoted text stays quoted; fields map to their nearest Qt form.
QString fieldFormat(const QString &pattern)
{
    QString result;
    for (qsizetype at = 0; at < pattern.size();) {
        const QChar c = pattern.at(at);
        if (c == u'\'') {
            const qsizetype close = pattern.indexOf(u'\'', at + 1);
            const qsizetype end = close < 0 ? pattern.size() : close + 1;
            result += pattern.mid(at, end - at);
            at = end;
            continue;
        }
        if (!c.isLetter() || c.unicode() > 0x7f) {
            result += c;
            ++at;
            continue;
        }
        qsizetype run = 1;
        while (at + run < pattern.size() && pattern.at(at + run) == c)
            ++run;
        at += run;
        switch (c.unicode()) {
        case 'y': case 'u': case 'Y': result += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'M': case 'L': result += QString(std::min<qsizetype>(run, 4), u'M'); break;
        case 'd': result += QString(std::min<qsizetype>(run, 2), u'd'); break;
        case 'E': case 'c': case 'e': result += run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd"); break;
        case 'h': case 'K': result += QString(std::min<qsizetype>(run, 2), u'h'); break;
        case 'H': case 'k': result += QString(std::min<qsizetype>(run, 2), u'H'); break;
        case 'm': result += QString(std::min<qsizetype>(run, 2), u'm'); break;
        case 's': result += QString(std::min<qsizetype>(run, 2), u's'); break;
        case 'a': case 'b': case 'B': result += QStringLiteral("Ap"); break;
        default: break;
        }
    }
    return result.trimmed();
}

} // namespace

QString shortTime(const QDateTime &moment, const QLocale &locale)
{
    const QDateTime local = moment.toLocalTime();
    return formatted(locale, timeSkeleton, local.date(), local.time());
}

QString abbreviatedDate(const QDate &date, const QLocale &locale)
{
    return formatted(locale, dateSkeleton, date);
}

QString abbreviatedDateTime(const QDateTime &moment, const QLocale &locale)
{
    const QDateTime local = moment.toLocalTime();
    return formatted(locale, dateTimeSkeleton, local.date(), local.time());
}

QString weekdayMonthDay(const QDate &date, const QLocale &locale)
{
    return formatted(locale, weekdayMonthDaySkeleton, date);
}

QString lastChange(const QDateTime &moment, const QDateTime &now, const QLocale &locale)
{
    const QDate day = localDay(moment);
    const QDate today = localDay(now);
    if (day == today)
        return shortTime(moment, locale);
    if (day.year() == today.year())
        return monthDay(day, locale);
    return abbreviatedDate(day, locale);
}

QString monthDay(const QDate &date, const QLocale &locale)
{
    return formatted(locale, monthDaySkeleton, date);
}

QString shortWeekday(const QDate &date, const QLocale &locale)
{
    return formatted(locale, weekdaySkeleton, date);
}

QString shortestWeekday(const QDate &date, const QLocale &locale)
{
    return formatted(locale, shortestWeekdaySkeleton, date);
}

QString dayNumber(const QDate &date, const QLocale &locale)
{
    return formatted(locale, daySkeleton, date);
}

QString dateFieldFormat(const QLocale &locale)
{
    return fieldFormat(Formatters::instance().pattern(locale, dateSkeleton));
}

QString timeFieldFormat(const QLocale &locale)
{
    return fieldFormat(Formatters::instance().pattern(locale, timeSkeleton));
}

QDate localDay(const QDateTime &moment)
{
    return moment.toLocalTime().date();
}

QDateTime startOfDay(const QDate &day)
{
    return day.startOfDay(Qt::LocalTime);
}

} // namespace LocaleDates
