#include "core/L10n.h"
#include "core/LocaleDates.h"
#include "core/LocaleNumbers.h"

#include "MemoryPreferences.h"
#include "PlainText.h"

#include <gtest/gtest.h>

namespace {

// The locales a user of the rail is likely to run under, and the C locale
// of a bare session.
const char *const locales[] = {"en_US", "en_GB", "ar_SA", "C", "de_DE"};

// Wednesday 16 December 2026, 18:05 on the local clock.
const QDateTime evening(QDate(2026, 12, 16), QTime(18, 5), Qt::LocalTime);

TEST(LocaleFormatsTest, EveryKindOfDateAndTimeInEveryLocale)
{
    const struct
    {
        const char *name;
        QString (*format)(const QDateTime &, const QLocale &);
        QStringList expected; // in the order of locales
    } kinds[] = {
        {"short time",
         [](const QDateTime &at, const QLocale &locale) { return LocaleDates::shortTime(at, locale); },
         {u"6:05\u202FPM"_qs, u"18:05"_qs, u"6:05 م"_qs, u"6:05\u202FPM"_qs, u"18:05"_qs}},
        {"abbreviated date",
         [](const QDateTime &at, const QLocale &locale) { return LocaleDates::abbreviatedDate(at.date(), locale); },
         {u"Dec 16, 2026"_qs, u"16 Dec 2026"_qs, u"16 ديسمبر 2026"_qs, u"Dec 16, 2026"_qs, u"16. Dez. 2026"_qs}},
        {"abbreviated date and time",
         [](const QDateTime &at, const QLocale &locale) { return LocaleDates::abbreviatedDateTime(at, locale); },
         {u"Dec 16, 2026, 6:05\u202FPM"_qs, u"16 Dec 2026, 18:05"_qs, u"16 ديسمبر 2026، 6:05 م"_qs,
          u"Dec 16, 2026, 6:05\u202FPM"_qs, u"16. Dez. 2026, 18:05"_qs}},
        {"weekday, month and day",
         [](const QDateTime &at, const QLocale &locale) { return LocaleDates::weekdayMonthDay(at.date(), locale); },
         {u"Wednesday, Dec 16"_qs, u"Wednesday, 16 Dec"_qs, u"الأربعاء، 16 ديسمبر"_qs, u"Wednesday, Dec 16"_qs,
          u"Mittwoch, 16. Dez."_qs}},
        {"month and day",
         [](const QDateTime &at, const QLocale &locale) { return LocaleDates::monthDay(at.date(), locale); },
         {u"Dec 16"_qs, u"16 Dec"_qs, u"16 ديسمبر"_qs, u"Dec 16"_qs, u"16. Dez."_qs}},
        {"short weekday",
         [](const QDateTime &at, const QLocale &locale) { return LocaleDates::shortWeekday(at.date(), locale); },
         {u"Wed"_qs, u"Wed"_qs, u"الأربعاء"_qs, u"Wed"_qs, u"Mi"_qs}},
        {"day number",
         [](const QDateTime &at, const QLocale &locale) { return LocaleDates::dayNumber(at.date(), locale); },
         {u"16"_qs, u"16"_qs, u"16"_qs, u"16"_qs, u"16"_qs}},
    };
    for (const auto &kind : kinds) {
        for (int index = 0; index < int(std::size(locales)); ++index)
            EXPECT_EQ(kind.format(evening, QLocale(QString::fromLatin1(locales[index]))), kind.expected[index])
                << kind.name << " under " << locales[index];
    }
}

TEST(LocaleFormatsTest, DatesFollowTheDefaultLocaleAndStayGregorian)
{
    // Saudi Arabia's own calendar is the Islamic one; the rail shows the
    // Gregorian day everywhere.
    QLocale::setDefault(QLocale(QStringLiteral("ar_SA")));
    EXPECT_EQ(LocaleDates::abbreviatedDate(QDate(2026, 3, 14)), u"14 مارس 2026");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(LocaleDates::abbreviatedDate(QDate(2026, 3, 14)), u"Mar 14, 2026");
    EXPECT_EQ(LocaleDates::abbreviatedDate(QDate()), QString());
}

TEST(LocaleFormatsTest, FieldsShowWhatTheRowsShow)
{
    const QStringList dates{u"MMM d, yyyy"_qs, u"d MMM yyyy"_qs, u"d MMM yyyy"_qs, u"MMM d, yyyy"_qs, u"d. MMM yyyy"_qs};
    const QStringList times{u"h:mm\u202FAp"_qs, u"HH:mm"_qs, u"h:mm Ap"_qs, u"h:mm\u202FAp"_qs, u"HH:mm"_qs};
    for (int index = 0; index < int(std::size(locales)); ++index) {
        const QLocale locale(QString::fromLatin1(locales[index]));
        EXPECT_EQ(LocaleDates::dateFieldFormat(locale), dates[index]) << locales[index];
        EXPECT_EQ(LocaleDates::timeFieldFormat(locale), times[index]) << locales[index];
        // The field's format written by Qt reads as the row's text, up to
        // the digits, which the field maps as the rows do.
        EXPECT_EQ(LocaleNumbers::latinDigits(locale.toString(evening, LocaleDates::timeFieldFormat(locale))),
                  LocaleDates::shortTime(evening, locale))
            << locales[index];
    }
}

class LocaleNumbersTest : public testing::Test
{
protected:
    void SetUp() override { Preferences::setStandard(&preferences); }
    void TearDown() override
    {
        Preferences::setStandard(nullptr);
        QLocale::setDefault(QLocale::c());
    }
    void choose(const char *language) { preferences.setValue(QStringLiteral("appLanguage"), QString::fromLatin1(language)); }

    MemoryPreferences preferences;
};

TEST_F(LocaleNumbersTest, CountsAndDurationsUseOneDigitSystemInEveryLanguageAndLocale)
{
    for (const char *language : {"english", "arabic", "system"}) {
        choose(language);
        for (const char *name : locales) {
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
            const QString where = QString::fromLatin1(language) + u' ' + QString::fromLatin1(name);
            EXPECT_EQ(LocaleNumbers::count(9), u"9") << where.toStdString();
            EXPECT_EQ(LocaleNumbers::minutesSeconds(25 * 60), u"25:00") << where.toStdString();
            EXPECT_EQ(LocaleNumbers::minutesSeconds(7200), u"120:00") << where.toStdString();
            EXPECT_EQ(LocaleNumbers::minutesSeconds(-3), u"00:00") << where.toStdString();
            EXPECT_EQ(LocaleNumbers::daysHoursMinutesSeconds(3599), u"00:59:59") << where.toStdString();
            EXPECT_EQ(plain(L10n::format(QStringLiteral("missing.key"), QStringLiteral("%d items"), {5})), u"5 items")
                << where.toStdString();
            EXPECT_EQ(LocaleDates::dayNumber(QDate(2026, 3, 5)), u"5") << where.toStdString();
        }
    }
}

TEST_F(LocaleNumbersTest, DaysBeforeTheClockAreTranslated)
{
    choose("english");
    EXPECT_EQ(plain(LocaleNumbers::daysHoursMinutesSeconds(86400 + 2 * 3600 + 3 * 60 + 4)), u"1d 02:03:04");
    choose("arabic");
    EXPECT_EQ(plain(LocaleNumbers::daysHoursMinutesSeconds(86400 + 2 * 3600 + 3 * 60 + 4)), u"1 ي 02:03:04");
}

TEST_F(LocaleNumbersTest, DecimalsKeepTheLocaleSeparatorWithLatinDigits)
{
    EXPECT_EQ(LocaleNumbers::decimal(2.26, 1, QLocale(QStringLiteral("de_DE"))), u"2,3");
    EXPECT_EQ(LocaleNumbers::decimal(2.26, 1, QLocale(QStringLiteral("ar_SA"))), u"2.3");
    EXPECT_EQ(LocaleNumbers::decimal(12345.5, 1, QLocale(QStringLiteral("en_US"))), u"12345.5");
    EXPECT_EQ(LocaleNumbers::latinDigits(u"٢٥ د ٪ ۴"_qs), u"25 د % 4");
}

} // namespace
