/*
 * Checks the Today card from its pure text helpers up to the live widget. The static functions of
 * TodayVisuals and TodayCard are called directly with fixed values, while the fixture tests first
 * pin the clock with setNow, because countdowns and the choice of today's items are all relative
 * to now(). The later tests build a real card on the fixture's state, change that state and read
 * the result back from child widgets. The last one also paints text, since a font can report the
 * right family and still draw another one's letters.
 */
#include "PlainText.h"
#include "DayCardFixture.h"

#include "kit/KitText.h"
#include "theme/TovikFontLoader.h"

#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include "kit/KitButton.h"
#include "cards/today/TodayCard.h"
#include "cards/today/TodaySummaryTile.h"
#include "cards/today/TodayVisuals.h"

#include <QSignalSpy>
#include <QTextLayout>
#include <QTest>

namespace {

// The id doubles as the title, so a test can name a reminder by its role in the case and check the
// order by id alone. Passing nullopt makes an undated reminder.
ReminderItem reminder(const QString &id, const std::optional<QDateTime> &due, bool flagged = false)
{
    ReminderItem item;
    item.id = id;
    item.title = id;
    item.dueDate = due;
    item.isFlagged = flagged;
    return item;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own, and the unnamed
// namespace keeps that class local to this file.
class TodayCardTest : public DayCardFixture
{
};

} // namespace

TEST(TodayVisualsTest, GreetingFollowsTheHour)
{
    // Each greeting is checked at the first and last hour of its band: 0 to 5, 6 to 11, 12 to 17
    // and 18 to 23. A boundary moved by one hour therefore fails a row, and the hour streamed into
    // the expectation tells which.
    const struct
    {
        int hour;
        const char *greeting;
        const char *symbol;
    } cases[] = {{0, "Have a calm night", "moon.stars"},   {5, "Have a calm night", "moon.stars"},
                 {6, "Have a nice morning", "sun.max"},   {11, "Have a nice morning", "sun.max"},
                 {12, "Have a nice day", "sun.max"},      {17, "Have a nice day", "sun.max"},
                 {18, "Have a calm evening", "moon.stars"}, {23, "Have a calm evening", "moon.stars"}};
    for (const auto &each : cases) {
        const TodayVisual visual = TodayVisuals::forHour(each.hour);
        EXPECT_EQ(visual.greeting, QString::fromUtf8(each.greeting)) << each.hour;
        EXPECT_EQ(visual.symbol, QString::fromUtf8(each.symbol)) << each.hour;
    }
}

TEST(TodayCardWeatherTest, SymbolTintTemperatureAndLine)
{
    // Takes the code before the temperature, the reverse of the order in TodayWeather, so the
    // symbol checks can vary the code and leave the temperature at 0.
    auto weather = [](int code, double temperature) {
        return std::optional<TodayWeather>(TodayWeather{QStringLiteral("Riyadh"), temperature, code, {}});
    };
    EXPECT_EQ(TodayCard::weatherSymbol(weather(0, 0)), "sun.max");
    EXPECT_EQ(TodayCard::weatherSymbol(weather(2, 0)), "cloud.sun");
    EXPECT_EQ(TodayCard::weatherSymbol(weather(48, 0)), "cloud.fog");
    EXPECT_EQ(TodayCard::weatherSymbol(weather(61, 0)), "cloud.rain");
    EXPECT_EQ(TodayCard::weatherSymbol(weather(95, 0)), "cloud.bolt.rain");
    // A code without a symbol of its own gets the same picture as no weather at all, so neither
    // case leaves the card without an icon.
    EXPECT_EQ(TodayCard::weatherSymbol(weather(57, 0)), "cloud.sun");
    EXPECT_EQ(TodayCard::weatherSymbol(std::nullopt), "cloud.sun");
    // QColor compares its stored channels exactly, and they are finer than 8 bits. A tint rebuilt
    // from rounded 0 to 255 values would look the same and still fail here.
    EXPECT_EQ(TodayCard::weatherTint(weather(1, 0)), QColor::fromRgbF(0.78f, 0.30f, 0.28f));
    EXPECT_EQ(TodayCard::weatherTint(weather(80, 0)), QColor::fromRgbF(0.34f, 0.58f, 0.88f));
    // Storms, fog and the rest take the module's own tint.
    EXPECT_FALSE(TodayCard::weatherTint(weather(95, 0)));
    EXPECT_FALSE(TodayCard::weatherTint(std::nullopt));

    // Halves round away from zero, so 21.5 gives 22 and -0.5 gives -1. The value -0.4 rounds to
    // zero and must lose its sign: "-0°" would be wrong.
    EXPECT_EQ(plain(TodayCard::temperatureText(weather(0, 21.5))), "22°");
    EXPECT_EQ(plain(TodayCard::temperatureText(weather(0, -0.5))), "-1°");
    EXPECT_EQ(plain(TodayCard::temperatureText(weather(0, -0.4))), "0°");
    EXPECT_EQ(plain(TodayCard::temperatureText(std::nullopt)), "--°");
    // Damaged numbers never reach the integer conversion.
    EXPECT_EQ(plain(TodayCard::temperatureText(weather(0, std::numeric_limits<double>::quiet_NaN()))), "--°");
    // 1e300 is finite, so a test for NaN alone would let it through, and converting a double
    // outside the range of int is undefined behaviour.
    EXPECT_EQ(plain(TodayCard::temperatureText(weather(0, 1e300))), "--°");

    // Held weather beats loading and the message; loading beats the message.
    EXPECT_EQ(plain(TodayCard::weatherDetail(weather(0, 20), true, QStringLiteral("Refreshing..."))), "Clear • Riyadh");
    EXPECT_EQ(TodayCard::weatherDetail(std::nullopt, true, QStringLiteral("Weather location not found.")),
              "Loading weather...");
    EXPECT_EQ(TodayCard::weatherDetail(std::nullopt, false, QStringLiteral("Weather location not found.")),
              "Weather location not found.");
    // With nothing held, nothing loading and no message, the line falls back to a standing hint,
    // so it is not left blank.
    EXPECT_EQ(TodayCard::weatherDetail(std::nullopt, false, QString()), "Weather uses your prayer city");
}

TEST_F(TodayCardTest, NextEventSkipsOneThatStartedAndCountsOneStartingNow)
{
    setNow(local(2026, 3, 14, 10, 0));
    // Started a minute ago with ten minutes left, so it is still in progress; that alone must not
    // make it the next event.
    CalendarEvent running{QStringLiteral("a"), QStringLiteral("Running"), now().addSecs(-60), now().addSecs(600), {}, {}, {}};
    CalendarEvent exact{QStringLiteral("b"), QStringLiteral("Exact"), now(), now().addSecs(600), {}, {}, {}};
    CalendarEvent later{QStringLiteral("c"), QStringLiteral("Later"), now().addSecs(1500), now().addSecs(2000), {}, {}, {}};
    // The bound is inclusive: a start equal to now still counts as upcoming, while one 60 seconds
    // earlier does not.
    EXPECT_EQ(TodayCard::upcomingEvent({running, exact, later}, now())->id, "b");
    EXPECT_EQ(TodayCard::upcomingEvent({running, later}, now())->id, "c");
    EXPECT_FALSE(TodayCard::upcomingEvent({running}, now()));
    EXPECT_EQ(plain(TodayCard::nextEventDetail(later, now())), "10:25\u202FAM • Starts in 25m");
    EXPECT_EQ(TodayCard::nextEventDetail(std::nullopt, now()), "Calendar is quiet");
}

TEST_F(TodayCardTest, PrayerCountdownRoundsUpAndSplitsHours)
{
    setNow(local(2026, 3, 14, 16, 0));
    // Minutes are rounded up before they are split into hours. 3570 seconds is 59.5 minutes, which
    // becomes 60 and so "1h 0m"; splitting first would give "60m". The clock time is cut down
    // instead, so the same row still reads 4:59, and 30 seconds ahead reads "in 1m" beside 4:00.
    const struct
    {
        int seconds;
        const char *text;
    } cases[] = {{30, "in 1m • 4:00\u202FPM"},
                 {59 * 60, "in 59m • 4:59\u202FPM"},
                 {59 * 60 + 30, "in 1h 0m • 4:59\u202FPM"},
                 {65 * 60, "in 1h 5m • 5:05\u202FPM"}};
    for (const auto &each : cases) {
        const PrayerTime prayer{PrayerName::asr, now().addSecs(each.seconds), true};
        EXPECT_EQ(plain(TodayCard::nextPrayerDetail(prayer, now())), QString::fromUtf8(each.text)) << each.seconds;
    }
    EXPECT_EQ(TodayCard::nextPrayerDetail(std::nullopt, now()), "Refresh prayer times");
}

TEST_F(TodayCardTest, TodaysRemindersSortStablyAndCountAll)
{
    setNow(local(2026, 3, 14, 7, 0));
    // Five of the eight fall on the 14th. The two nearest misses sit at 23:59 the day before and
    // at midnight the day after, so the day is closed at its start and open at its end. The two
    // eight o'clock entries are apart in the input, which makes their order in the result a check
    // that the sort is stable.
    const QList<ReminderItem> reminders{
        reminder(QStringLiteral("nine"), local(2026, 3, 14, 9, 0)),
        reminder(QStringLiteral("eight-a"), local(2026, 3, 14, 8, 0)),
        reminder(QStringLiteral("five-pm"), local(2026, 3, 14, 17, 0)),
        reminder(QStringLiteral("eight-b"), local(2026, 3, 14, 8, 0)),
        reminder(QStringLiteral("noon"), local(2026, 3, 14, 12, 0)),
        reminder(QStringLiteral("yesterday"), local(2026, 3, 13, 23, 59)),
        reminder(QStringLiteral("tomorrow"), local(2026, 3, 15, 0, 0)),
        reminder(QStringLiteral("undated"), std::nullopt),
    };
    const QList<ReminderItem> today = TodayCard::allTodayReminders(reminders, now());
    // Asserted rather than expected because the lines below index into the list. All five come
    // back, so this helper does not cut the list to what fits on the card.
    ASSERT_EQ(today.size(), 5);
    EXPECT_EQ(today[0].id, "eight-a");
    EXPECT_EQ(today[1].id, "eight-b");
    EXPECT_EQ(today[2].id, "nine");
    EXPECT_EQ(TodayCard::reminderCountText(0), "Clear");
    EXPECT_EQ(TodayCard::reminderCountText(5), "5");
}

TEST_F(TodayCardTest, TilesFollowTheStateAndTheLinkButtonOpensTheShownLink)
{
    setNow(local(2026, 3, 14, 10, 0));
    // Weather fetched just now: the card's refresh on coming on screen has
    // nothing to fetch.
    state->setTodayWeather(TodayWeather{QStringLiteral("Riyadh"), 20, 0, now()});
    TodayCard card(*state);
    // The pointers are taken once and read after every state change, so the card has to update its
    // tiles in place; rebuilding them would leave these dangling. The event tile comes first and
    // the prayer tile second.
    auto tiles = card.findChildren<TodaySummaryTile *>();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->value(), "No upcoming events");
    EXPECT_EQ(tiles[0]->detail(), "Calendar is quiet");
    EXPECT_EQ(tiles[0]->accessory(), nullptr);
    EXPECT_EQ(tiles[1]->value(), "Ready");
    EXPECT_EQ(tiles[1]->detail(), "Refresh prayer times");

    // This local hides the plain() function for the rest of the test, which is why the last check
    // calls ::plain.
    CalendarEvent plain{QStringLiteral("p"), QStringLiteral("Plain"), now().addSecs(600), now().addSecs(900), {}, {}, {}};
    state->setCalendarEvents({plain});
    EXPECT_EQ(tiles[0]->value(), "Plain");
    EXPECT_EQ(tiles[0]->accessory(), nullptr);

    // A copy that differs only in its link, so the button that appears can have no other cause.
    CalendarEvent meeting = plain;
    meeting.meetingURL = QUrl(QStringLiteral("https://meet.example.com/x"));
    state->setCalendarEvents({meeting});
    auto *button = qobject_cast<KitButton *>(tiles[0]->accessory());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Open event link");
    QTest::mouseClick(button, Qt::LeftButton);
    // Comparing the whole list also shows that one click opens the link exactly once.
    EXPECT_EQ(platform.urlOpener.opened, QList<QUrl>{QUrl(QStringLiteral("https://meet.example.com/x"))});

    PrayerDay day;
    day.dateID = QStringLiteral("2026-03-14");
    // 3900 seconds is 65 minutes, so from 10:00 the tile must read "in 1h 5m" and 11:05.
    day.times = {{PrayerName::dhuhr, now().addSecs(3600 + 300), true}};
    state->setPrayerDay(day);
    EXPECT_EQ(tiles[1]->value(), "Dhuhr");
    EXPECT_EQ(::plain(tiles[1]->detail()), "in 1h 5m • 11:05\u202FAM");
}

// The greeting is drawn in the bundled faces: the family the text is
// painted in, as the font system resolves it, not only the one asked for.
TEST_F(TodayCardTest, TheGreetingIsDrawnInTheBundledFaceOfTheLanguage)
{
    if (!QFile::exists(QStringLiteral(":/Fonts/EduNSWACTCursive")))
        GTEST_SKIP() << "this build carries no resource fonts";
    TovikFontLoader::registerFont(QStringLiteral("EduNSWACTCursive"), QStringLiteral("ttf"));
    TovikFontLoader::registerFont(QStringLiteral("PlaypenSansArabic-Variable"), QStringLiteral("ttf"));
    setNow(local(2026, 3, 14, 9, 0));
    const struct
    {
        const char *language;
        const char *family;
    } cases[] = {{"english", "Edu NSW ACT Cursive"}, {"arabic", "Playpen Sans Arabic"}};
    for (const auto &each : cases) {
        // The language is set before the card is built, and each round builds a new card, so the
        // greeting is created under the language being tested.
        platform.preferences.setValue(QStringLiteral("appLanguage"), QString::fromLatin1(each.language));
        TodayCard card(*state);
        const auto *greeting = card.findChild<KitText *>(QStringLiteral("today.greeting"));
        ASSERT_NE(greeting, nullptr);
        EXPECT_EQ(QFontInfo(greeting->textFont()).family(), QString::fromLatin1(each.family)) << each.language;
        // And its glyphs are the face's own: a face Qt can measure but not
        // draw (WOFF2) paints the system's letters under its name.
        const auto drawn = [&greeting](const QFont &font) {
            QImage image(320, 48, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(4, 34, greeting->text());
            return image;
        };
        QFont system;
        // The sizes must match, or the pictures would differ by scale alone and the comparison
        // would prove nothing about the face.
        system.setPixelSize(greeting->textFont().pixelSize());
        EXPECT_NE(drawn(greeting->textFont()), drawn(system)) << each.language;
        // Every letter comes from the face, none from a fallback: parts of
        // one family that lack the greeting's letters hand them to the
        // system's face.
        QTextLayout layout(greeting->text(), greeting->textFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns())
            EXPECT_EQ(run.rawFont().familyName(), QString::fromLatin1(each.family)) << each.language;
    }
}

