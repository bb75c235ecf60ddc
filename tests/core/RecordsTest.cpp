// JSON forms and derived texts of the shared records.
#include "core/AppleNoteFolder.h"
#include "core/CalendarEvent.h"
#include "core/ClipboardItem.h"
#include "core/FileTrayItem.h"
#include "core/JsonCoding.h"
#include "core/PrayerDay.h"
#include "core/PrayerSettings.h"
#include "core/RailEnums.h"
#include "core/ReminderItem.h"
#include "core/RemindersConnectionState.h"
#include "core/SavedLink.h"
#include "core/TodayWeather.h"
#include "core/TovikVersion.h"
#include "core/WebSearchProvider.h"
#include "core/ActivePrayerAlert.h"
#include "core/ActiveReminderAlert.h"

#include "FakePlatform.h"
#include "PlainText.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QJsonValue json(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

const QDateTime noon(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());

TEST(RecordsTest, EnumerationsAreTheirExactCaseNames)
{
    EXPECT_EQ(caseCount<RailModule>(), 11u);
    EXPECT_EQ(allCases<RailModule>().front(), RailModule::today);
    EXPECT_EQ(allCases<RailModule>().back(), RailModule::nowPlaying);
    EXPECT_EQ(rawValue(RailModule::keepAwake), u"keepAwake");
    for (const char *wrong : {"Today", "now-playing", " today", ""})
        EXPECT_FALSE(fromRawValue<RailModule>(QString::fromLatin1(wrong))) << wrong;
    EXPECT_FALSE(fromRawValue<RailSize>(u"compact"));
    EXPECT_EQ(fromRawValue<RailDisplayMode>(u"activeDisplay"), RailDisplayMode::activeDisplay);
}

TEST(RecordsTest, OneBadElementFailsTheWholeFile)
{
    const struct
    {
        const char *name;
        const char *text;
        bool decodes;
    } clipboard[] = {
        {"text item without optionals",
         R"([{"id":"6f1c2b34-5a6d-4e7f-8a9b-0c1d2e3f4a5b","kind":"text","title":"t","value":"v","dateAdded":"2026-03-02T09:00:00Z"}])",
         true},
        {"null optionals",
         R"([{"id":"6F1C2B34-5A6D-4E7F-8A9B-0C1D2E3F4A5B","kind":"link","title":"t","value":"v","dateAdded":"2026-03-02T09:00:00Z","sourceURL":null,"filePath":null}])",
         true},
        {"kind with a capital",
         R"([{"id":"6F1C2B34-5A6D-4E7F-8A9B-0C1D2E3F4A5B","kind":"Link","title":"t","value":"v","dateAdded":"2026-03-02T09:00:00Z"}])",
         false},
        {"id that is no UUID",
         R"([{"id":"abc","kind":"text","title":"t","value":"v","dateAdded":"2026-03-02T09:00:00Z"}])", false},
        {"second element broken",
         R"([{"id":"6F1C2B34-5A6D-4E7F-8A9B-0C1D2E3F4A5B","kind":"text","title":"t","value":"v","dateAdded":"2026-03-02T09:00:00Z"},{"kind":"text"}])",
         false},
    };
    for (const auto &c : clipboard)
        EXPECT_EQ(JsonCoding::decodeList<ClipboardItem>(json(c.text)).has_value(), c.decodes) << c.name;

    EXPECT_FALSE(JsonCoding::decodeList<SavedLink>(json(
        R"([{"id":"6F1C2B34-5A6D-4E7F-8A9B-0C1D2E3F4A5B","title":"t","url":"https://a.b","dateAdded":"2026-03-02T09:00:00Z"}])")));
    EXPECT_FALSE(PrayerDay::fromJson(json(
        R"({"dateID":"2026-03-02","city":"c","country":"k","method":4,"fetchedAt":"2026-03-02T09:00:00Z","times":[{"name":"Fajr","date":"2026-03-02T04:00:00Z","notificationsEnabled":true}]})")));
    EXPECT_TRUE(PrayerDay::fromJson(json(
        R"({"dateID":"2026-03-02","city":"c","country":"k","method":4,"fetchedAt":"2026-03-02T09:00:00Z","times":[{"name":"fajr","date":"2026-03-02T04:00:00+03:00","notificationsEnabled":true}]})")));
    EXPECT_FALSE(PrayerSettings::fromJson(json(R"({"city":"c","country":"k","method":4.5})")));
    EXPECT_FALSE(CalendarEvent::fromJson(json(
        R"({"id":"e","title":"t","startDate":"2026-03-02T09:00:00Z","endDate":"2026-03-02T10:00:00Z"})")));
    const auto event = CalendarEvent::fromJson(json(
        R"({"id":"e","title":"t","startDate":"2026-03-02T09:00:00Z","endDate":"2026-03-02T10:00:00Z","attendeeInitials":[]})"));
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->location);
    EXPECT_FALSE(event->meetingURL);
}

TEST(RecordsTest, RecordsSurviveARoundTrip)
{
    PrayerDay day{QStringLiteral("2026-03-02"), QStringLiteral("Makkah"), QStringLiteral("Saudi Arabia"), 4, noon,
                  {PrayerTime{PrayerName::maghrib, noon.addSecs(3600 * 6), true}}};
    EXPECT_EQ(PrayerDay::fromJson(day.toJson()), day);
    CalendarEvent event{QStringLiteral("e1"), QStringLiteral("Standup"), noon, noon.addSecs(900),
                        QStringLiteral("Room 4"), QUrl(QStringLiteral("https://meet.example.org/x?y=1")),
                        {QStringLiteral("AB"), QStringLiteral("CD")}};
    EXPECT_EQ(CalendarEvent::fromJson(event.toJson()), event);
    for (const WebSearchProvider &provider : WebSearchProvider::defaults())
        EXPECT_EQ(WebSearchProvider::fromJson(provider.toJson()), provider);
}

TEST(RecordsTest, StartsInText)
{
    FakePlatform platform;
    const struct
    {
        double secondsAhead;
        const char *text;
    } cases[] = {
        {59.9 * 60, "Starts in 59m"}, {60 * 60, "Starts in 1h 0m"}, {-30, "Now"},
        {30, "Now"},                  {125 * 60, "Starts in 2h 5m"},
    };
    for (const auto &c : cases) {
        CalendarEvent event;
        event.startDate = noon.addMSecs(qint64(c.secondsAhead * 1000));
        EXPECT_EQ(plain(event.startsInText(noon)), QString::fromLatin1(c.text)) << c.secondsAhead;
    }
}

TEST(RecordsTest, DerivedTexts)
{
    FakePlatform platform({{QStringLiteral("appLanguage"), QStringLiteral("english")}});
    for (int code : {4, 44, 100, -1}) {
        const TodayWeather weather{QString(), 0, code, noon};
        EXPECT_EQ(weather.conditionText(), u"Weather") << code;
    }
    EXPECT_EQ(TodayWeather({QString(), 0, 81, noon}).conditionText(), u"Rain");

    EXPECT_EQ(AppleNoteFolder({QStringLiteral("1"), QStringLiteral("Notes"), QString()}).displayName(), u"Notes");
    EXPECT_EQ(AppleNoteFolder({QStringLiteral("1"), QStringLiteral("Notes"), QStringLiteral("Home")}).displayName(),
              u"Notes \u00B7 Home");

    ClipboardItem link{QUuid::createUuid(), ClipboardItemKind::link, {}, QStringLiteral("not a url at all"), noon, {}, {}};
    EXPECT_EQ(link.displayDetail(), u"not a url at all");
    link.value = QStringLiteral("https://docs.example.org/a/b");
    EXPECT_EQ(link.displayDetail(), u"docs.example.org");
    ClipboardItem image{QUuid::createUuid(), ClipboardItemKind::image, {}, {}, noon, {}, {}};
    EXPECT_EQ(image.displayDetail(), u"Image");
    image.filePath = QStringLiteral("/tmp/Clipboard/shot.png");
    EXPECT_EQ(image.displayDetail(), u"shot.png");

    EXPECT_EQ(FileTrayItem({QUuid(), QUrl::fromLocalFile(QStringLiteral("/a/report.pdf")), noon}).displayType(), u"PDF");
    EXPECT_EQ(FileTrayItem({QUuid(), QUrl::fromLocalFile(QStringLiteral("/a/README")), noon}).displayType(), u"File");
    EXPECT_EQ(FileTrayItem({QUuid(), QUrl::fromLocalFile(QStringLiteral("/a/odd.  ")), noon}).displayType(), u"File");

    EXPECT_EQ(ReminderItem().dueText(), u"No date");
    EXPECT_EQ(RemindersConnectionState::failed(QStringLiteral("boom")).detail(), u"boom");

    const WebSearchProvider google = WebSearchProvider::google();
    EXPECT_EQ(google.id, u"google");
    EXPECT_EQ(google.title, u"Google");
    EXPECT_TRUE(google.isBuiltIn);
    EXPECT_TRUE(google.searchURLTemplate.startsWith(u"https://"));
    EXPECT_TRUE(google.searchURLTemplate.contains(u"{query}"));
}

TEST(RecordsTest, ReminderDueTextShowsTheTimeOnlyWhenItHasOne)
{
    ReminderItem reminder;
    reminder.dueDate = QDateTime::currentDateTime();
    reminder.includesTime = false;
    const QString dateOnly = reminder.dueText();
    reminder.includesTime = true;
    const QString withTime = reminder.dueText();
    EXPECT_TRUE(withTime.startsWith(dateOnly));
    EXPECT_GT(withTime.size(), dateOnly.size());
}

TEST(RecordsTest, AlertIdentifiers)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1772441100900, QTimeZone::utc());
    const ActivePrayerAlert prayer{PrayerTime{PrayerName::asr, at, true}};
    EXPECT_EQ(prayer.id(), u"asr-1772441100");

    ReminderItem reminder;
    reminder.id = QStringLiteral("r1");
    const ActiveReminderAlert first{reminder, at};
    const ActiveReminderAlert second{reminder, at.addMSecs(-400)};
    EXPECT_EQ(first.id(), second.id());
    EXPECT_NE(first, second);
}

TEST(RecordsTest, VersionTextsFallBackToUnknown)
{
    EXPECT_EQ(TovikVersion::textOrUnknown(""), u"Unknown");
    EXPECT_EQ(TovikVersion::textOrUnknown("1.2"), u"1.2");
    EXPECT_EQ(plain(TovikVersion::appDisplayName()), u"Amvo App Beta " + TovikVersion::version());
}

} // namespace
