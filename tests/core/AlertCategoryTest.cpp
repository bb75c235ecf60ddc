#include "core/AlertCategory.h"
#include "core/EdgeAlertLifetime.h"

#include "FakeClock.h"
#include "MemoryPreferences.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(AlertCategoryTest, SoundsAndTheirFallbacks)
{
    const struct
    {
        const char *name;
        QJsonObject stored;
        AlertCategory category;
        const char *sound;
    } cases[] = {
        {"nothing stored", {}, AlertCategory::reminder, "calendar"},
        {"prayer follows calendar", {{"calendarAlertSound", "ocean"}}, AlertCategory::prayer, "ocean"},
        {"focus never follows calendar", {{"calendarAlertSound", "ocean"}}, AlertCategory::focus, "calendar"},
        {"ocean is no focus sound", {{"focusAlertSound", "ocean"}}, AlertCategory::focus, "calendar"},
        {"chime is no reminder sound", {{"reminderAlertSound", "chime"}}, AlertCategory::reminder, "calendar"},
        {"off is offered everywhere", {{"focusAlertSound", "off"}}, AlertCategory::focus, "off"},
        {"exact comparison", {{"prayerAlertSound", "Birds"}}, AlertCategory::prayer, "calendar"},
    };
    for (const auto &c : cases) {
        MemoryPreferences preferences(c.stored);
        EXPECT_EQ(AlertCategories::sound(c.category, preferences), QString::fromLatin1(c.sound)) << c.name;
    }
    EXPECT_EQ(AlertCategories::soundTitle(QStringLiteral("CHIME")), u"Bell");
    EXPECT_EQ(AlertCategories::soundTitle(QStringLiteral("off")), u"None");
}

TEST(AlertCategoryTest, LegacySoundsArePreservedOnce)
{
    MemoryPreferences preferences({{"calendarAlertSound", "ocean"}, {"reminderAlertSound", 3}});
    AlertCategories::preserveLegacySounds(preferences);
    EXPECT_EQ(preferences.value(QStringLiteral("prayerAlertSound")).toString(), u"ocean");
    // A key that holds anything at all is left alone.
    EXPECT_EQ(preferences.value(QStringLiteral("reminderAlertSound")).toInt(), 3);

    preferences.setValue(QStringLiteral("calendarAlertSound"), QStringLiteral("birds"));
    EXPECT_EQ(AlertCategories::sound(AlertCategory::prayer, preferences), u"ocean");
}

TEST(AlertCategoryTest, EnableFlagIsTrueUnlessItHoldsFalse)
{
    const struct
    {
        QJsonValue stored;
        bool enabled;
    } cases[] = {{QJsonValue(), true}, {QStringLiteral("NO"), true}, {0, true}, {false, false}, {true, true}};
    for (const auto &c : cases) {
        MemoryPreferences preferences;
        if (!c.stored.isNull())
            preferences.setValue(QStringLiteral("prayerAlertsEnabled"), c.stored);
        EXPECT_EQ(AlertCategories::isEnabled(AlertCategory::prayer, preferences), c.enabled);
    }
}

TEST(AlertCategoryTest, EdgeAlertLifetime)
{
    FakeClock clock;
    int dismissed = 0;
    EdgeAlertLifetime lifetime(clock, [&] { ++dismissed; });

    // Armed 30 s in the past: the timer finds the deadline passed.
    lifetime.setActive(true, clock.now().addSecs(-30));
    clock.advance(599s);
    EXPECT_EQ(dismissed, 0);
    clock.advance(1s);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(lifetime.deadline());

    // Armed in the future: the timer fires early and does nothing; the next
    // check after the deadline dismisses.
    lifetime.setActive(true, clock.now().addSecs(5));
    clock.advance(600s);
    EXPECT_EQ(dismissed, 1);
    lifetime.expireIfNeeded(clock.now().addSecs(5));
    EXPECT_EQ(dismissed, 2);

    // Exactly at the deadline counts as expired; re-arming restarts it.
    lifetime.setActive(true, clock.now());
    clock.advance(300s);
    lifetime.setActive(true, clock.now());
    clock.advance(300s);
    EXPECT_EQ(dismissed, 2);
    lifetime.expireIfNeeded(*lifetime.deadline());
    EXPECT_EQ(dismissed, 3);

    lifetime.setActive(true, clock.now());
    lifetime.setActive(false, clock.now());
    clock.advance(700s);
    EXPECT_EQ(dismissed, 3);
    EXPECT_EQ(clock.pendingCount(), 0);
}

} // namespace
