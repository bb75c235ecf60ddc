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
