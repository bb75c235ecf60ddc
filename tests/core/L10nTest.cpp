#include "core/AppLanguage.h"
#include "core/L10n.h"
#include "core/StringsTable.h"

#include "MemoryPreferences.h"
#include "PlainText.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

class L10nTest : public testing::Test
{
protected:
    void SetUp() override { Preferences::setStandard(&preferences); }
    void TearDown() override { Preferences::setStandard(nullptr); }
    void choose(const char *language) { preferences.setValue(QStringLiteral("appLanguage"), QString::fromLatin1(language)); }

    MemoryPreferences preferences;
};

TEST_F(L10nTest, EnglishNeverReadsTheTable)
{
    choose("english");
    EXPECT_EQ(L10n::text(QStringLiteral("Fajr"), QStringLiteral("Fajr")), u"Fajr");
    EXPECT_EQ(L10n::text(QStringLiteral("weather.rain"), QStringLiteral("Rain")), u"Rain");
}

TEST_F(L10nTest, ArabicReadsTheBundleAndFallsBackToEnglish)
{
    choose("arabic");
    EXPECT_EQ(L10n::text(QStringLiteral("Fajr"), QStringLiteral("Fajr")), u"الفجر");
    EXPECT_EQ(L10n::text(QStringLiteral("no.such.key"), QStringLiteral("Fallback")), u"Fallback");
    // An explicit code that differs from "en" only in case is looked up
    // as its own folder, which does not exist.
    EXPECT_EQ(L10n::text(QStringLiteral("Fajr"), QStringLiteral("Fajr"), QStringLiteral("EN")), u"Fajr");
    EXPECT_EQ(L10n::text(QStringLiteral("Fajr"), QStringLiteral("Fajr"), QStringLiteral("ar")), u"الفجر");
}

TEST_F(L10nTest, UnknownSettingBehavesAsSystem)
{
    for (const char *value : {"klingon", "Arabic"}) {
        choose(value);
        EXPECT_EQ(AppLanguages::current(&preferences), AppLanguage::system) << value;
    }
}

TEST_F(L10nTest, FormatWritesLatinDigitsInEveryLanguage)
{
    choose("arabic");
    EXPECT_EQ(plain(L10n::format(QStringLiteral("missing.key"), QStringLiteral("In %d minutes"), {5})), u"In 5 minutes");
    EXPECT_EQ(plain(L10n::format(QStringLiteral("calendar.startsInHoursMinutes"), QStringLiteral("Starts in %dh %dm"),
                                 {2, 5})),
              u"يبدأ خلال 2 س 5 د");
    EXPECT_EQ(plain(L10n::format(QStringLiteral("missing.key"), QStringLiteral("%.1f km"), {2.26})), u"2.3 km");
    choose("english");
    EXPECT_EQ(plain(L10n::format(QStringLiteral("prayer.reminderTitle"), QStringLiteral("%@ reminder"),
                                 {QStringLiteral("Asr")})),
              u"Asr reminder");
}

TEST_F(L10nTest, EachInsertedValueSitsInAnIsolate)
{
    // An Arabic title in an English sentence and an English one in an
    // Arabic sentence each keep their own direction, and the words around
    // them keep theirs.
    choose("english");
    EXPECT_EQ(L10n::format(QStringLiteral("prayer.reminderTitle"), QStringLiteral("%@ reminder"), {QStringLiteral("العصر")}),
              u"\u2068العصر\u2069 reminder");
    choose("arabic");
    EXPECT_EQ(L10n::format(QStringLiteral("reminder.alertTitle"), QStringLiteral("%@ reminder"),
                           {QStringLiteral("Call Sara.")}),
              u"تذكير \u2068Call Sara.\u2069");
    EXPECT_EQ(L10n::formatWithLocale(QStringLiteral("en"), QStringLiteral("%d%% of %@"), {50, QString()}),
              u"\u206850\u2069% of \u2068\u2069");
}

// A count's noun follows the count: English has one and other, Arabic its
// own forms for none, one, two, a few (3 to 10) and many; a form may leave
// the number out.
TEST_F(L10nTest, CountsTakeThePluralFormOfTheirLanguage)
{
    const auto web = [](long long count) {
        return plain(L10n::plural(QStringLiteral("wallpaper.webCount"), count, QStringLiteral("%d web wallpaper"),
                                  QStringLiteral("%d web wallpapers")));
    };
    const auto startsIn = [](long long minutes) {
        return plain(L10n::plural(QStringLiteral("calendar.eventStartsIn"), minutes, QStringLiteral("%@ starts in %d minute."),
                                  QStringLiteral("%@ starts in %d minutes."), {QStringLiteral("Sync"), minutes}));
    };
    choose("english");
    EXPECT_EQ(web(1), u"1 web wallpaper");
    EXPECT_EQ(web(0), u"0 web wallpapers");
    EXPECT_EQ(web(21), u"21 web wallpapers");
    EXPECT_EQ(startsIn(1), u"Sync starts in 1 minute.");

    choose("arabic");
    const struct
    {
        long long count;
        const char16_t *web;
    } arabic[] = {
        {0, u"لا خلفيات من الويب"},    {1, u"خلفية واحدة من الويب"}, {2, u"خلفيتان من الويب"},
        {3, u"3 خلفيات من الويب"},     {10, u"10 خلفيات من الويب"},  {11, u"11 خلفية من الويب"},
        {99, u"99 خلفية من الويب"},    {100, u"100 خلفية من الويب"}, {103, u"103 خلفيات من الويب"},
    };
    for (const auto &row : arabic)
        EXPECT_EQ(web(row.count), QString::fromUtf16(row.web)) << row.count;
    EXPECT_EQ(startsIn(2), u"يبدأ Sync خلال دقيقتين.");
    EXPECT_EQ(startsIn(5), u"يبدأ Sync خلال 5 دقائق.");
    // A key without forms in the table falls back to the English rule.
    EXPECT_EQ(plain(L10n::plural(QStringLiteral("no.such.count"), 1, QStringLiteral("%d thing"), QStringLiteral("%d things"))),
              u"1 thing");
}

TEST_F(L10nTest, FormatSpecifiers)
{
    const struct
    {
        const char *format;
        std::initializer_list<L10n::Argument> arguments;
        const char *result;
    } cases[] = {
        {"%d%%", {50}, "50%"},
        {"%2$@ then %1$@", {QStringLiteral("a"), QStringLiteral("b")}, "b then a"},
        {"%.1f km", {2.26}, "2.3 km"},
        {"%ld items", {12000}, "12000 items"},
        {"%@ and %@", {QStringLiteral("one")}, "one and "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plain(L10n::formatWithLocale(QStringLiteral("en"), QString::fromLatin1(c.format), c.arguments)),
                  QString::fromLatin1(c.result))
            << c.format;
}

TEST_F(L10nTest, SavingALanguageSetsThePreferredLanguages)
{
    AppLanguages::save(AppLanguage::arabic, preferences);
    EXPECT_EQ(preferences.value(QStringLiteral("appLanguage")).toString(), u"arabic");
    EXPECT_EQ(preferences.value(QStringLiteral("AppleLanguages")).toArray(), QJsonArray{QStringLiteral("ar")});
    AppLanguages::save(AppLanguage::system, preferences);
    EXPECT_FALSE(preferences.contains(QStringLiteral("AppleLanguages")));
}

TEST(StringsTableTest, ArabicTablesWriteNumbersInLatinDigits)
{
    for (const char *path : {":/Amvo_Tovik.bundle/ar.lproj/Localizable.strings", ":/Amvo.app/ar.lproj/Localizable.strings"}) {
        QFile file(QString::fromLatin1(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QChar c : text)
            EXPECT_FALSE(c.category() == QChar::Number_DecimalDigit && c.unicode() >= 0x80) << path << ": " << int(c.unicode());
    }
}

TEST(StringsTableTest, Parsing)
{
    const auto table = StringsTable::parse(QStringLiteral(
        "/* comment */\n\"a\" = \"x \\\"quoted\\\"\";\n// line\n\"b\"=\"line\\nbreak \\u0041\";"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->value(QStringLiteral("a")), u"x \"quoted\"");
    EXPECT_EQ(table->value(QStringLiteral("b")), u"line\nbreak A");
    EXPECT_FALSE(table->value(QStringLiteral("c")));
    EXPECT_FALSE(StringsTable::parse(QStringLiteral("\"a\" = \"b\"")));
    EXPECT_FALSE(StringsTable::parse(QStringLiteral("\"a\" \"b\";")));
    EXPECT_TRUE(StringsTable::load(QStringLiteral(":/Amvo_Tovik.bundle/ar.lproj/Localizable.strings")));
}

} // namespace
