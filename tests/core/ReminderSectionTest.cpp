// The Reminders card's filters, day sections and the shared reminder order.
#include "core/ReminderFilter.h"
#include "core/ReminderSection.h"

#include "FakePlatform.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Local wall-clock times, so day boundaries are the user's midnights.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

ReminderItem reminder(const QString &id, std::optional<QDateTime> due, const QString &title = QString())
{
    ReminderItem item;
    item.id = id;
    item.title = title.isEmpty() ? id : title;
    item.dueDate = std::move(due);
    return item;
}

QStringList ids(const QList<ReminderItem> &reminders)
{
    QStringList result;
    for (const ReminderItem &item : reminders)
        result << item.id;
    return result;
}

class ReminderSectionTest : public testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    FakePlatform platform;
};

TEST_F(ReminderSectionTest, StoredFilterResolvesToAnOfferedOne)
{
    const struct
    {
        const char *stored;
        ReminderFilter effective;
    } cases[] = {
        {"overdue", ReminderFilter::overdue}, {"today", ReminderFilter::today},
        {"upcoming", ReminderFilter::upcoming}, {"noDate", ReminderFilter::today},
        {"flagged", ReminderFilter::today}, {"", ReminderFilter::today},
        {"Upcoming", ReminderFilter::today}, {"scheduled", ReminderFilter::today},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReminderFilters::effective(QString::fromLatin1(c.stored)), c.effective) << c.stored;
    EXPECT_EQ(ReminderFilters::offered(),
              (QList<ReminderFilter>{ReminderFilter::overdue, ReminderFilter::today, ReminderFilter::upcoming}));
    EXPECT_EQ(ReminderFilters::title(ReminderFilter::upcoming), u"Scheduled");
    EXPECT_EQ(ReminderFilters::title(ReminderFilter::noDate), u"No Date");
}

TEST_F(ReminderSectionTest, FiltersAndSectionTitlesAcrossMidnight)
{
    const QDateTime now = at(4, 15); // Wednesday 4 March, 15:00
    const struct
    {
        const char *name;
        std::optional<QDateTime> due;
        bool overdue, today, upcoming;
        const char *section;
    } cases[] = {
        {"midnight today", at(4, 0), false, true, true, "Today"},
        {"23:59 yesterday", at(3, 23, 59), true, false, false, "Overdue"},
        {"08:00 today, seen at 15:00", at(4, 8), false, true, true, "Today"},
        {"23:59 today", at(4, 23, 59), false, true, true, "Today"},
        {"midnight tomorrow", at(5, 0), false, false, true, "Tomorrow"},
        {"in three days", at(7, 9), false, false, true, "Saturday, Mar 7"},
        {"last year", at(4, 9).addYears(-1), true, false, false, "Overdue"},
        {"no due date", std::nullopt, false, false, false, "No date"},
    };
    for (const auto &c : cases) {
        const ReminderItem item = reminder(QStringLiteral("r"), c.due);
        EXPECT_EQ(ReminderSections::passes(item, ReminderFilter::overdue, now), c.overdue) << c.name;
        EXPECT_EQ(ReminderSections::passes(item, ReminderFilter::today, now), c.today) << c.name;
        EXPECT_EQ(ReminderSections::passes(item, ReminderFilter::upcoming, now), c.upcoming) << c.name;
        EXPECT_EQ(ReminderSections::passes(item, ReminderFilter::noDate, now), !c.due) << c.name;
        EXPECT_EQ(ReminderSections::sectionTitle(item, now), QString::fromLatin1(c.section)) << c.name;
    }
}

TEST_F(ReminderSectionTest, DatedFirstByDateThenUndatedByTitleWithoutTieBreak)
{
    const QList<ReminderItem> given{
        reminder(QStringLiteral("undated-b"), std::nullopt, QStringLiteral("banana")),
        reminder(QStringLiteral("late"), at(6, 9)),
        reminder(QStringLiteral("undated-A"), std::nullopt, QStringLiteral("Apple")),
        reminder(QStringLiteral("same-1"), at(5, 9)),
        reminder(QStringLiteral("undated-a"), std::nullopt, QStringLiteral("apple")),
        reminder(QStringLiteral("same-2"), at(5, 9)),
    };
    QList<ReminderItem> sorted = given;
    ReminderSections::sortReminders(sorted);
    EXPECT_EQ(ids(sorted), (QStringList{"same-1", "same-2", "late", "undated-A", "undated-a", "undated-b"}));

    // Strict: nothing sorts before itself or before an equal.
    EXPECT_FALSE(ReminderSections::reminderSortsBefore(given[3], given[5]));
    EXPECT_FALSE(ReminderSections::reminderSortsBefore(given[5], given[3]));
    EXPECT_FALSE(ReminderSections::reminderSortsBefore(given[2], given[4]));
    EXPECT_FALSE(ReminderSections::reminderSortsBefore(given[4], given[2]));
    EXPECT_TRUE(ReminderSections::reminderSortsBefore(given[1], given[0]));
    EXPECT_FALSE(ReminderSections::reminderSortsBefore(given[0], given[1]));
}

TEST_F(ReminderSectionTest, UpcomingGroupsByDayInDateOrder)
{
    const QDateTime now = at(4, 15);
    const QList<ReminderItem> reminders{
        reminder(QStringLiteral("saturday"), at(7, 9)),
        reminder(QStringLiteral("tomorrow-late"), at(5, 18)),
        reminder(QStringLiteral("undated"), std::nullopt),
        reminder(QStringLiteral("today"), at(4, 8)),
        reminder(QStringLiteral("tomorrow-early"), at(5, 7)),
        reminder(QStringLiteral("overdue"), at(3, 9)),
    };
    const QList<ReminderItem> upcoming = ReminderSections::filtered(reminders, ReminderFilter::upcoming, now);
    EXPECT_EQ(ids(upcoming), (QStringList{"saturday", "tomorrow-late", "today", "tomorrow-early"}));

    const QList<ReminderSection> sections = ReminderSections::sections(upcoming, now);
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].title, u"Today");
    EXPECT_EQ(sections[1].title, u"Tomorrow");
    EXPECT_EQ(ids(sections[1].reminders), (QStringList{"tomorrow-early", "tomorrow-late"}));
    EXPECT_EQ(sections[1].sortDate, at(5, 7));
    EXPECT_EQ(sections[2].title, u"Saturday, Mar 7");

    // Every section, undated ones after the dated.
    const QList<ReminderSection> all = ReminderSections::sections(reminders, now);
    QStringList titles;
    for (const ReminderSection &section : all)
        titles << section.title;
    EXPECT_EQ(titles, (QStringList{"Overdue", "Today", "Tomorrow", "Saturday, Mar 7", "No date"}));
    EXPECT_FALSE(all.last().sortDate.isValid());

    EXPECT_TRUE(ReminderSections::sections({}, now).isEmpty());
    EXPECT_TRUE(ReminderSections::filtered({reminder(QStringLiteral("u"), std::nullopt)}, ReminderFilter::today, now)
                    .isEmpty());
}

TEST_F(ReminderSectionTest, SameDayInTwoYearsSharesOneSection)
{
    const QDateTime now = at(4, 15);
    // 7 March 2026 and 7 March 2037 are both Saturdays.
    const QDateTime later = QDateTime(QDate(2037, 3, 7), QTime(9, 0));
    ASSERT_EQ(later.date().dayOfWeek(), at(7, 9).date().dayOfWeek());
    const QList<ReminderSection> sections = ReminderSections::sections(
        {reminder(QStringLiteral("2037"), later), reminder(QStringLiteral("2026"), at(7, 9))}, now);
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].sortDate, at(7, 9));
    EXPECT_EQ(ids(sections[0].reminders), (QStringList{"2026", "2037"}));
}

} // namespace
