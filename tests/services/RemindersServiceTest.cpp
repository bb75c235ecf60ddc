/*
 * Runs the reminders service against a real calendar store on a temporary folder of .ics files and
 * checks both the answers it gives and the text it writes to disk. The fixture copies sample
 * calendars into that folder and points the store at it through a preference, while a fixed clock
 * makes completion stamps predictable. Small helpers turn the callback calls into blocking ones,
 * so a test reads as a plain sequence of add, complete and fetch. Two further tests check the
 * ordering and link rules through static functions, without a store.
 */
#include "FakeClock.h"
#include "FixtureFolder.h"
#include "MarchTimes.h"
#include "MemoryPreferences.h"
#include "WaitFor.h"
#include "platform/linux/VdirEventStore.h"
#include "services/RemindersService.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gmock/gmock.h>

namespace {

// Walks the calendar folders below root and returns the full content of the first .ics file
// containing needle, or an empty array when none does. Tests search by SUMMARY line because they
// do not know the file name chosen for a new reminder.
QByteArray fileHolding(const QString &root, const QByteArray &needle)
{
    QDirIterator walk(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        QFile file(walk.next());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        if (bytes.contains(needle))
            return bytes;
    }
    return {};
}

class RemindersServiceTest : public testing::Test
{
protected:
    // The store already exists when the key is set here, and tests later point the key elsewhere,
    // so the root has to be read again after construction. A failed copy is a fatal assertion,
    // which keeps the test body from running on an empty folder.
    void SetUp() override
    {
        ASSERT_TRUE(copyFixtureFolder(QStringLiteral(AMVO_CALENDAR_FIXTURES), root()));
        preferences.setValue(VdirEventStore::rootPreferenceKey, root());
    }
    QString root() const { return folder.path() + u"/calendars"; }
    // The value -1 can be no real count, so it shows that no fetch has answered yet.
    qsizetype lastOpenCount = -1;

    // Blocks until the callback has run, which also keeps the locals it captures by reference
    // alive. If the wait ends without an answer, value() throws and the test fails. The open count
    // goes to lastOpenCount because few tests need it.
    std::pair<RemindersConnectionState, QList<ReminderItem>> fetch(int limit = 12)
    {
        std::optional<std::pair<RemindersConnectionState, QList<ReminderItem>>> answer;
        service.fetchOpenReminders(limit, [&](RemindersConnectionState state, QList<ReminderItem> items,
                                              qsizetype openCount) {
            answer = {state, items};
            lastOpenCount = openCount;
        });
        waitFor([&] { return answer.has_value(); });
        return answer.value();
    }
    RemindersConnectionState add(const ReminderDraft &draft)
    {
        std::optional<RemindersConnectionState> answer;
        service.addReminder(draft, [&](RemindersConnectionState state) { answer = state; });
        waitFor([&] { return answer.has_value(); });
        return answer.value();
    }
    RemindersConnectionState complete(const ReminderItem &item, bool completed)
    {
        std::optional<RemindersConnectionState> answer;
        service.setCompleted(item, completed, [&](RemindersConnectionState state) { answer = state; });
        waitFor([&] { return answer.has_value(); });
        return answer.value();
    }
    static QStringList titles(const QList<ReminderItem> &items)
    {
        QStringList result;
        for (const ReminderItem &item : items)
            result.append(item.title);
        return result;
    }

    // The order of these members matters: the store is built from preferences and the service from
    // store and clock. Destruction runs in reverse, so the service goes before the things it was
    // given.
    QTemporaryDir folder;
    MemoryPreferences preferences;
    // Stands at 09:00 UTC on 2 March 2026, the moment expected later in the COMPLETED stamp.
    FakeClock clock{utc(2, 9)};
    VdirEventStore store{preferences};
    RemindersService service{store, clock};
};

TEST(RemindersOrderTest, DatedFirstByDateThenUndatedByTitle)
{
    auto reminder = [](const char *title, std::optional<QDateTime> due) {
        EventStoreReminder r;
        r.identifier = QString::fromLatin1(title);
        r.title = QString::fromLatin1(title);
        r.dueDate = due;
        return r;
    };
    // The input is deliberately out of order. "nine" and "also-nine" share a due time and must
    // keep their input order, although the alphabet would swap them; "banana" and "Apple" have no
    // date, so they go last and are swapped by title.
    const QList<EventStoreReminder> sorted = RemindersService::sorted({
        reminder("nine", utc(2, 9)),
        reminder("banana", std::nullopt),
        reminder("eight", utc(2, 8)),
        reminder("Apple", std::nullopt),
        reminder("also-nine", utc(2, 9)),
    });
    QStringList order;
    for (const EventStoreReminder &r : sorted)
        order.append(r.identifier);
    EXPECT_EQ(order, QStringList({u"eight"_qs, u"nine"_qs, u"also-nine"_qs, u"Apple"_qs, u"banana"_qs}));
}

TEST(RemindersOrderTest, LinkTexts)
{
    // Blanks around the text are dropped and a text without a scheme gets https, while an existing
    // scheme such as tel stays. The host becomes lower case but the path keeps its letters. A
    // blank inside the text, or nothing but blanks, gives no link.
    struct Case
    {
        QString text;
        std::optional<QString> expected;
    } cases[] = {
        {u"example.com/page"_qs, u"https://example.com/page"_qs},
        {u"  example.com  "_qs, u"https://example.com"_qs},
        {u"tel:+15551234"_qs, u"tel:+15551234"_qs},
        {u"https://Example.com/A"_qs, u"https://example.com/A"_qs},
        {u"two words"_qs, std::nullopt},
        {u""_qs, std::nullopt},
        {u"   "_qs, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<QUrl> url = RemindersService::normalizedURL(c.text);
        EXPECT_EQ(url ? std::optional<QString>(url->toString()) : std::nullopt, c.expected) << c.text.toStdString();
    }
}

TEST_F(RemindersServiceTest, FetchesOpenRemindersInOrderUpToTheLimit)
{
    const auto [state, items] = fetch();
    EXPECT_EQ(state, RemindersConnectionState::ready());
    EXPECT_EQ(titles(items), QStringList({u"Pay rent"_qs, u"Send report"_qs, u"Buy milk"_qs}));
    // A reminder due on a day and one due at a time are told apart by this flag, since both carry
    // a due date.
    EXPECT_FALSE(items[0].includesTime);
    EXPECT_TRUE(items[1].includesTime);
    EXPECT_EQ(items[1].externalIdentifier, u"report-1"_qs);

    EXPECT_EQ(lastOpenCount, 3);

    // The count is of every open reminder, not of those listed.
    const auto [limitedState, none] = fetch(0);
    // A limit of zero is a valid request that lists nothing; it is no error and does not mean "no
    // limit".
    EXPECT_EQ(limitedState, RemindersConnectionState::ready());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(lastOpenCount, 3);
}

TEST_F(RemindersServiceTest, WithoutAReadableFolderAccessIsDenied)
{
    // Something that is no folder stands where the calendars should be.
    const QString notAFolder = folder.path() + u"/not-a-folder";
    // An existing plain file is what makes access denied, for reading and adding alike. A path
    // that does not exist is a different case and counts as a fresh account.
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    preferences.setValue(VdirEventStore::rootPreferenceKey, notAFolder);
    const auto [state, items] = fetch();
    EXPECT_EQ(state, RemindersConnectionState::denied());
    EXPECT_TRUE(items.isEmpty());
    ReminderDraft draft;
    draft.title = QStringLiteral("Anything");
    EXPECT_EQ(add(draft), RemindersConnectionState::denied());
}

TEST_F(RemindersServiceTest, AddingFollowsTheDraftsDateAndTime)
{
    // A title of blanks only is accepted without an error, yet nothing is stored: the count stays
    // at the three sample reminders.
    ReminderDraft blank;
    blank.title = QStringLiteral("   \n");
    EXPECT_EQ(add(blank), RemindersConnectionState::ready());
    EXPECT_EQ(fetch().second.size(), 3);

    // Local time with 45 seconds, which must not survive: the timed reminder below is written as
    // 14:30:00.
    const QDateTime due(QDate(2026, 3, 4), QTime(14, 30, 45));
    ReminderDraft dayOnly;
    dayOnly.title = QStringLiteral("  Day only ");
    dayOnly.notes = QStringLiteral("  ");
    dayOnly.url = QStringLiteral("example.com");
    // The draft's due date carries a time of day, but hasTime is left unset, so only the day may
    // reach the file and no alarm is made. The blank notes must likewise leave no DESCRIPTION
    // line.
    dayOnly.dueDate = due;
    dayOnly.hasDate = true;
    EXPECT_EQ(add(dayOnly), RemindersConnectionState::ready());
    const QByteArray dayFile = fileHolding(root(), "SUMMARY:Day only");
    EXPECT_TRUE(dayFile.contains("DUE;VALUE=DATE:20260304")) << dayFile.constData();
    EXPECT_FALSE(dayFile.contains("VALARM"));
    EXPECT_FALSE(dayFile.contains("DESCRIPTION"));
    EXPECT_TRUE(dayFile.contains("URL:https://example.com"));

    ReminderDraft timed = dayOnly;
    timed.title = QStringLiteral("Timed");
    timed.hasTime = true;
    timed.priority = 5;
    EXPECT_EQ(add(timed), RemindersConnectionState::ready());
    const QByteArray timedFile = fileHolding(root(), "SUMMARY:Timed");
    // The line end belongs to the check: it proves that no Z or other suffix follows, so the time
    // is written as local time without a zone.
    EXPECT_TRUE(timedFile.contains("DUE:20260304T143000\r\n")) << timedFile.constData();
    EXPECT_TRUE(timedFile.contains("BEGIN:VALARM"));
    EXPECT_TRUE(timedFile.contains("PRIORITY:5"));

    // A time needs a day. With hasDate off, the due date still held in the draft and the hasTime
    // flag are both ignored.
    ReminderDraft timeWithoutDay = dayOnly;
    timeWithoutDay.title = QStringLiteral("No day");
    timeWithoutDay.hasDate = false;
    timeWithoutDay.hasTime = true;
    EXPECT_EQ(add(timeWithoutDay), RemindersConnectionState::ready());
    const QByteArray noDayFile = fileHolding(root(), "SUMMARY:No day");
    EXPECT_FALSE(noDayFile.contains("DUE"));
    EXPECT_FALSE(noDayFile.contains("VALARM"));

    const QList<ReminderItem> items = fetch().second;
    // On 4 March the day-only reminder comes before the one at 14:30, and "No day" closes the list
    // because it has no due date.
    EXPECT_EQ(titles(items),
              QStringList({u"Pay rent"_qs, u"Send report"_qs, u"Day only"_qs, u"Timed"_qs, u"Buy milk"_qs, u"No day"_qs}));
    EXPECT_EQ(items[3].dueDate, QDateTime(QDate(2026, 3, 4), QTime(14, 30)));
    EXPECT_TRUE(items[3].includesTime);
}

// A fresh account (no calendars folder, or one without any list) can add
// reminders: the access line says a list is still to come, not that access
// is blocked, and the first reminder makes the list. Its flag is kept.
TEST_F(RemindersServiceTest, AFreshAccountAddsItsFirstReminder)
{
    for (const QString &fresh : {QString(folder.path() + u"/missing/calendars"), QString(folder.path() + u"/empty")}) {
        // Only the second path is created. For the first, even the parent folder is absent, so
        // adding has to make the whole path.
        if (fresh.endsWith(u"/empty"))
            QDir().mkpath(fresh);
        preferences.setValue(VdirEventStore::rootPreferenceKey, fresh);
        const auto [before, none] = fetch();
        EXPECT_EQ(before, RemindersConnectionState::readyWithoutList()) << fresh.toStdString();
        EXPECT_EQ(before.detail(), u"No reminders list yet; the first reminder you add makes one."_qs);
        EXPECT_TRUE(none.isEmpty());
        // Permission is granted although no list exists yet, in line with the state reported
        // above.
        std::optional<bool> granted;
        service.requestPermission([&](bool answer) { granted = answer; });
        ASSERT_TRUE(waitFor([&] { return granted.has_value(); }));
        EXPECT_TRUE(*granted);

        ReminderDraft draft;
        draft.title = QStringLiteral("First one");
        draft.isFlagged = true;
        EXPECT_EQ(add(draft), RemindersConnectionState::ready()) << fresh.toStdString();
        const auto [after, items] = fetch();
        EXPECT_EQ(after, RemindersConnectionState::ready());
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].title, u"First one"_qs);
        EXPECT_TRUE(items[0].isFlagged);
        // An id is the file's path below the root, so this prefix shows that the new list is a
        // folder called Reminders.
        EXPECT_TRUE(items[0].id.startsWith(u"Reminders/")) << items[0].id.toStdString();
    }
}

TEST_F(RemindersServiceTest, CompletesByIdentifierOrByTheSynchronisedIdentifier)
{
    // This snapshot is used to the end of the test, even after the files behind it have changed:
    // index 0 is the rent, 1 the report and 2 the milk.
    QList<ReminderItem> items = fetch().second;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(complete(items[0], true), RemindersConnectionState::ready());
    EXPECT_EQ(titles(fetch().second), QStringList({u"Send report"_qs, u"Buy milk"_qs}));
    EXPECT_TRUE(fileHolding(root(), "SUMMARY:Pay rent").contains("COMPLETED:20260302T090000Z"));

    // Renamed by a synchronisation tool: found again through its UID.
    QFile::rename(root() + u"/tasks/milk.ics", root() + u"/tasks/renamed.ics");
    // The copy still holds the old path as its id, which the next check confirms, so only the
    // external identifier can lead to the renamed file.
    ReminderItem milk = items[2];
    ASSERT_EQ(milk.id, u"tasks/milk.ics"_qs);
    EXPECT_EQ(complete(milk, true), RemindersConnectionState::ready());
    EXPECT_EQ(titles(fetch().second), QStringList({u"Send report"_qs}));

    // Re-opening clears the completion stamp.
    EXPECT_EQ(complete(items[0], false), RemindersConnectionState::ready());
    EXPECT_FALSE(fileHolding(root(), "SUMMARY:Pay rent").contains("COMPLETED:"));
    // The rent returns to its place at the front, while the milk stays completed.
    EXPECT_EQ(titles(fetch().second), QStringList({u"Pay rent"_qs, u"Send report"_qs}));

    // Neither the path nor the external identifier matches a file. Both must miss, since either
    // one is enough to find a reminder.
    ReminderItem gone;
    gone.id = QStringLiteral("tasks/nothing.ics");
    gone.externalIdentifier = QStringLiteral("nothing");
    EXPECT_EQ(complete(gone, true), RemindersConnectionState::failed(u"Reminder could not be found."_qs));
}

} // namespace
