/*
 * Checks the prayer location presets as plain functions and the prayers card against the fixture's
 * state. The card tests feed it from three sides, the state's setters, its own fields, menus and
 * buttons, and the fixture's clock, then read back both what the card shows and what the state
 * holds. Whether a day is held when the card is built decides its start: with one it shows rows,
 * without one it starts a fetch. Most checks follow a change directly, with no turn of the event
 * loop between, so they also require the card to follow the state synchronously.
 */
#include "PlainText.h"
#include "DayCardFixture.h"

#include "kit/KitButton.h"
#include "cards/CardMenuButton.h"
#include "cards/prayers/PrayerLocationField.h"
#include "cards/prayers/PrayerLocationPresets.h"
#include "cards/prayers/PrayerTimeRow.h"
#include "cards/prayers/PrayersCard.h"
#include "kit/KitSwitch.h"
#include "rail/EmptyState.h"

#include "WaitFor.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

// Adds a ready-made day to the shared day fixture. Tests that want rows from the start call
// holdDay() before they build the card; the loading test calls it last, to see the empty state
// give way.
class PrayersCardTest : public DayCardFixture
{
protected:
    // A day held for today whose times lie around now.
    void holdDay()
    {
        // The dateID comes from the fixture's clock while the six times are fixed to 14 March
        // 2026. A test that moves the clock therefore does so before this call and stays on that
        // date, or the day no longer counts as today's.
        PrayerDay day;
        day.dateID = LocaleToday();
        day.city = QStringLiteral("Riyadh");
        day.country = QStringLiteral("Saudi Arabia");
        // The list order is the row order the tests index by: 0 is fajr, 1 sunrise, 4 maghrib, 5
        // isha. The closing flag is where each alert switch starts, so isha can be switched on and
        // fajr off.
        day.times = {{PrayerName::fajr, local(2026, 3, 14, 4, 41), true},
                     {PrayerName::sunrise, local(2026, 3, 14, 6, 0), false},
                     {PrayerName::dhuhr, local(2026, 3, 14, 12, 5), true},
                     {PrayerName::asr, local(2026, 3, 14, 15, 29), true},
                     {PrayerName::maghrib, local(2026, 3, 14, 18, 10), true},
                     {PrayerName::isha, local(2026, 3, 14, 19, 40), false}};
        state->setPrayerDay(day);
    }
    // The date is taken after the change to local time, because near midnight the UTC date can be
    // a day off. A clock on 14 March 2026 gives "2026-03-14".
    QString LocaleToday() const { return now().toLocalTime().date().toString(Qt::ISODate); }
};

} // namespace

// Only an exact country text narrows the cities. The match neither ignores case nor trims, so
// "qatar" and "Qatar " fall back to the full list just as an empty text does.
TEST(PrayerLocationPresetsTest, CityOptionsFollowTheCountryTextExactly)
{
    EXPECT_EQ(PrayerLocationPresets::cityOptions(QStringLiteral("Qatar")),
              (QStringList{"Doha", "Al Wakrah", "Al Rayyan"}));
    const QStringList all = PrayerLocationPresets::cityOptions(QString());
    ASSERT_EQ(all.size(), 40);
    // The full list runs alphabetically across countries instead of country by country; the first
    // four and the last four of the 40 pin both ends.
    EXPECT_EQ(all.mid(0, 4), (QStringList{"Abha", "Abu Dhabi", "Ajman", "Al Ain"}));
    EXPECT_EQ(all.mid(36), (QStringList{"Salalah", "Salmiya", "Sharjah", "Taif"}));
    EXPECT_EQ(PrayerLocationPresets::cityOptions(QStringLiteral("qatar")), all);
    EXPECT_EQ(PrayerLocationPresets::cityOptions(QStringLiteral("Qatar ")), all);
    EXPECT_EQ(PrayerLocationPresets::countries().size(), 10);
}

// The city is replaced when the country really changes: Riyadh in Saudi Arabia becomes Amman on
// picking Jordan, but Irbid survives picking Jordan again. Empty fields count as a change and take
// the new country's first city.
TEST(PrayerLocationPresetsTest, PickingAnotherCountryTakesItsFirstCity)
{
    using PrayerLocationPresets::pickCountry;
    auto picked = pickCountry({QStringLiteral("Riyadh"), QStringLiteral("Saudi Arabia")}, QStringLiteral("Jordan"));
    EXPECT_EQ(picked.country, "Jordan");
    EXPECT_EQ(picked.city, "Amman");
    picked = pickCountry({QStringLiteral("Irbid"), QStringLiteral("Jordan")}, QStringLiteral("Jordan"));
    EXPECT_EQ(picked.city, "Irbid");
    EXPECT_EQ(pickCountry({QString(), QString()}, QStringLiteral("United States")).city, "New York");
}

// The card is never shown here, so building it must be enough to copy the stored location into the
// fields.
TEST_F(PrayersCardTest, ComingOnScreenFillsTheFieldsWithTheStoredLocation)
{
    PrayerSettings settings;
    settings.city = QStringLiteral("Doha");
    settings.country = QStringLiteral("Qatar");
    state->setPrayerSettings(settings);
    // The day has to be held before the card exists; otherwise building the card starts a fetch
    // and the loading check below fails.
    holdDay();
    PrayersCard card(*state);
    EXPECT_FALSE(state->isLoadingPrayers()); // today's day is held
    EXPECT_EQ(card.cityField()->text(), "Doha");
    EXPECT_EQ(card.countryField()->text(), "Qatar");
    EXPECT_EQ(plain(card.locationStatus()), "Doha, Qatar");

    // Typing changes only the card; the status keeps the stored location.
    card.cityField()->lineEdit()->setText(QStringLiteral("Al Wakrah"));
    EXPECT_EQ(plain(card.locationStatus()), "Doha, Qatar");
    // A status message takes the place of the location in the same line.
    state->setPrayerStatusMessage(QStringLiteral("Prayer times city not found."));
    EXPECT_EQ(card.locationStatus(), "Prayer times city not found.");
}

// Spaces alone do not count as text. The trimming happens on the way into the settings, which get
// "Riyadh" from " Riyadh ", and not in the field.
TEST_F(PrayersCardTest, SetNeedsBothFieldsAndHandsOnTheTextsAsTyped)
{
    PrayersCard card(*state);
    card.cityField()->lineEdit()->setText(QStringLiteral("   "));
    EXPECT_FALSE(card.setButton()->isEnabled());
    card.cityField()->lineEdit()->setText(QStringLiteral(" Riyadh "));
    card.countryField()->lineEdit()->setText(QString());
    EXPECT_FALSE(card.setButton()->isEnabled());
    card.countryField()->lineEdit()->setText(QStringLiteral("Saudi Arabia"));
    // An assertion, since a click on a disabled button does nothing and the checks after it would
    // then fail for a misleading reason.
    ASSERT_TRUE(card.setButton()->isEnabled());
    QTest::mouseClick(card.setButton(), Qt::LeftButton);
    EXPECT_EQ(state->prayerSettings().city, "Riyadh");
    EXPECT_EQ(state->prayerSettings().country, "Saudi Arabia");
    // The fields keep what was typed.
    EXPECT_EQ(card.cityField()->text(), " Riyadh ");
}

TEST_F(PrayersCardTest, CountryMenuPicksAreAppliedThroughTheMenu)
{
    PrayersCard card(*state);
    card.cityField()->lineEdit()->setText(QStringLiteral("Riyadh"));
    card.countryField()->lineEdit()->setText(QStringLiteral("Saudi Arabia"));
    QMenu *menu = card.countryField()->menuButton()->menu();
    // Emitting the signal by hand stands for opening the menu without a popup on screen. The
    // actions are looked up again after each emission, as the entries can change with the field
    // texts.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 10);
    menu->actions()[7]->trigger(); // Jordan
    EXPECT_EQ(card.countryField()->text(), "Jordan");
    EXPECT_EQ(card.cityField()->text(), "Amman");
    // The country field already says Jordan, so the second pick must leave this typed city alone
    // instead of going back to Amman.
    card.cityField()->lineEdit()->setText(QStringLiteral("Irbid"));
    Q_EMIT menu->aboutToShow();
    menu->actions()[7]->trigger();
    EXPECT_EQ(card.cityField()->text(), "Irbid");

    // The City menu follows the country text, typed or picked.
    QMenu *cities = card.cityField()->menuButton()->menu();
    Q_EMIT cities->aboutToShow();
    ASSERT_EQ(cities->actions().size(), 3);
    EXPECT_EQ(cities->actions()[2]->text(), "Aqaba");
}

TEST_F(PrayersCardTest, HeaderRowsAndSwitchesFollowTheHeldDay)
{
    // Between asr at 15:29 and maghrib at 18:10, so maghrib is next, 58 minutes away.
    setNow(local(2026, 3, 14, 17, 12));
    holdDay();
    PrayersCard card(*state);
    EXPECT_EQ(card.headerName(), "Maghrib");
    EXPECT_EQ(plain(card.countdownText()), "in 58m • 6:10\u202FPM");
    const QList<PrayerTimeRow *> rows = card.rows();
    ASSERT_EQ(rows.size(), 6);
    // The rows stay the same widgets while the switches change.
    QList<QPointer<PrayerTimeRow>> kept(rows.cbegin(), rows.cend());
    // Comparing the two conditions checks both directions: maghrib must be marked as next and the
    // other five rows must not.
    for (PrayerTimeRow *row : rows)
        EXPECT_EQ(row->isNext(), row->prayer().name == PrayerName::maghrib) << rawValue(row->prayer().name).toStdString();
    EXPECT_EQ(rows[4]->timeText(), "6:10\u202FPM");

    // Sunrise shows its value but cannot be switched.
    EXPECT_FALSE(rows[1]->alertSwitch()->isEnabled());
    EXPECT_FALSE(rows[1]->alertSwitch()->isChecked());
    // The others write through the state, which the switch then shows.
    ASSERT_TRUE(rows[5]->alertSwitch()->isEnabled());
    EXPECT_FALSE(rows[5]->alertSwitch()->isChecked());
    QTest::mouseClick(rows[5]->alertSwitch(), Qt::LeftButton);
    EXPECT_TRUE(state->prayerNotificationEnabled(rows[5]->prayer()));
    EXPECT_TRUE(rows[5]->alertSwitch()->isChecked());
    // The rows list holds bare pointers. Had the first click rebuilt the rows, rows[0] would
    // dangle, so the guarded pointer is asked before that row is clicked.
    ASSERT_FALSE(kept[0].isNull());
    QTest::mouseClick(rows[0]->alertSwitch(), Qt::LeftButton);
    EXPECT_FALSE(state->prayerNotificationEnabled(rows[0]->prayer()));
    EXPECT_FALSE(rows[0]->alertSwitch()->isChecked());

    // After Isha nothing is next.
    setNow(local(2026, 3, 14, 19, 41));
    // One minute past isha at 19:40, the last time of the day.
    Q_EMIT state->changed(); // the open card's tick
    EXPECT_EQ(card.headerName(), "Ready");
    EXPECT_EQ(card.countdownText(), "Refresh today's times");
    for (PrayerTimeRow *row : card.rows())
        EXPECT_FALSE(row->isNext());
}

TEST_F(PrayersCardTest, WithoutADayTheCardFetchesAndSaysWhetherItIsLoading)
{
    // No day held: coming on screen fetches one.
    PrayersCard card(*state);
    ASSERT_NE(card.emptyState(), nullptr);
    EXPECT_EQ(card.emptyState()->title(), "Loading prayers");
    EXPECT_TRUE(card.refreshButton()->isBusy());
    // Busy does not mean disabled: the button keeps accepting clicks while a fetch runs.
    EXPECT_TRUE(card.refreshButton()->isEnabled());
    // The server knows no such day: the failure shows in the status line.
    ASSERT_TRUE(waitFor([&] { return !state->isLoadingPrayers(); }));
    ASSERT_NE(card.emptyState(), nullptr);
    EXPECT_EQ(card.emptyState()->title(), "No prayer times");
    EXPECT_FALSE(card.refreshButton()->isBusy());
    EXPECT_EQ(card.locationStatus(), state->prayerStatusMessage());
    EXPECT_FALSE(state->prayerStatusMessage().isEmpty());
    // Setting a day is enough to swap the empty state for rows at once, even after a failed fetch.
    holdDay();
    EXPECT_EQ(card.emptyState(), nullptr);
    EXPECT_EQ(card.rows().size(), 6);
}

TEST_F(PrayersCardTest, TypingSurvivesStateChanges)
{
    holdDay();
    PrayersCard card(*state);
    QLineEdit *city = card.cityField()->lineEdit();
    city->setFocus();
    city->setText(QStringLiteral("Jedd"));
    // Position 2 is inside the word. Writing the same text again would move the cursor to the end,
    // at 4, so the cursor check catches a rewrite that the text check would miss.
    city->setCursorPosition(2);
    state->setIsLoadingPrayers(true);
    state->setPrayerStatusMessage(QStringLiteral("Refreshing..."));
    // Compared before the old pointer is used again, because a replaced field would leave it
    // dangling.
    EXPECT_EQ(card.cityField()->lineEdit(), city);
    EXPECT_EQ(city->text(), "Jedd");
    EXPECT_EQ(city->cursorPosition(), 2);
}
