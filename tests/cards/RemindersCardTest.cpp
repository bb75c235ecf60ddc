// The Reminders card on the real state: the composer hands reminders to a
// real vdir folder, the header, chips and empty states follow AppState, and
// each row shows its reminder's marks.
#include "kit/KitButton.h"
#include "kit/KitCheckBox.h"
#include "kit/KitDateField.h"
#include "kit/KitTimeField.h"
#include "kit/KitText.h"
#include "cards/reminders/ReminderComposer.h"
#include "cards/reminders/ReminderRow.h"
#include "cards/reminders/RemindersCard.h"
#include "core/LocaleDates.h"
#include "core/ReminderFilter.h"
#include "platform/linux/VdirEventStore.h"
#include "rail/EmptyState.h"
#include "theme/RailModulePresentation.h"
#include "kit/KitTextField.h"
#include "state/AppState.h"

#include "FakePlatform.h"
#include "TextRecorder.h"
#include "theme/TovikInterfaceFont.h"
#include "PlainText.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A fixed local afternoon, so that offsets of a few hours stay on the same day and the day filters
// have known answers.
const QDateTime now(QDate(2026, 3, 4), QTime(15, 0));

// A card on an AppState whose reminders live in a vdir folder of the test's own.
struct RemindersCardTest : testing::Test
{
    // Builds the parts in the order they depend on each other. Without a list the calendars folder
    // stays empty, which the derived fixture uses to make saving fail.
    explicit RemindersCardTest(bool withList = true)
        : platform({{QStringLiteral("calendarFolderPath"), folder.path()}})
        , store(platform.preferences)
    {
        if (withList)
            QDir(folder.path()).mkpath(QStringLiteral("tasks"));
        // Set before the state and the card are built, so that neither starts from another time.
        platform.clock.setNow(now);
        PlatformPorts ports = platform.ports();
        // The other ports stay fake; the event store is the real one, so reminders pass through
        // files on disk.
        ports.eventStore = &store;
        state = std::make_unique<AppState>(ports);
        card = std::make_unique<RemindersCard>(*state);
        card->resize(300, 600);
    }

    // Reads the disk afresh on each call, so it can be polled while a save is still under way.
    // Subfolders are searched because a list is a folder below the calendars folder, such as
    // tasks.
    QStringList icsFiles() const
    {
        QStringList files;
        QDirIterator each(folder.path(), {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
        while (each.hasNext())
            files << each.next();
        return files;
    }

    // Sends real key events to the title field. The callers open the composer first.
    void type(const QString &title)
    {
        QTest::keyClicks(card->composer()->titleField(), title);
    }

    // Null while the card has sections to show. It is looked up on each call because the card may
    // replace the widget when the connection changes.
    EmptyState *emptyState() const { return card->findChild<EmptyState *>(QStringLiteral("reminders.empty")); }

    // The order of these members matters. The folder's path goes into the platform's preferences,
    // the store takes those preferences, the state uses the platform and the store, and the card
    // uses the state. Destruction runs backwards, so nothing outlives what it refers to.
    QTemporaryDir folder;
    FakePlatform platform;
    VdirEventStore store;
    std::unique_ptr<AppState> state;
    std::unique_ptr<RemindersCard> card;
};

// No list, and none can be made: the calendars folder would lie under a
// file (a fresh account's first reminder otherwise makes its list).
struct RemindersCardWithoutListTest : RemindersCardTest
{
    // The base has already built the store, the state and the card when the preference changes
    // here. This works only as long as the store looks up the folder path when it needs it and
    // does not keep the one it started with.
    RemindersCardWithoutListTest() : RemindersCardTest(false)
    {
        // No folder can be made below a regular file, whoever runs the test; taking away write
        // permission would not stop root.
        QFile blocker(folder.path() + u"/blocker");
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        platform.preferences.setValue(QStringLiteral("calendarFolderPath"), QString(blocker.fileName() + u"/calendars"));
    }
};

// The id doubles as the title. The item counts as dated without a time until a test sets
// includesTime.
ReminderItem item(const QString &id, std::optional<QDateTime> due)
{
    ReminderItem reminder;
    reminder.id = id;
    reminder.title = id;
    reminder.dueDate = std::move(due);
    return reminder;
}

TEST_F(RemindersCardTest, TheComposerAddsAReminderFileToTheFolder)
{
    card->composerButton()->click();
    ASSERT_TRUE(card->isComposing());
    // The symbol tells what a press would do: plus while there is no title to add, a checkmark
    // once there is one.
    EXPECT_EQ(card->composerButton()->symbol(), u"plus");
    type(QStringLiteral("Buy oat milk"));
    EXPECT_EQ(card->composerButton()->symbol(), u"checkmark");
    QTest::keyClick(card->composer()->titleField(), Qt::Key_Return);

    // Handed over at once: the composer closes with a fresh draft.
    EXPECT_FALSE(card->isComposing());
    EXPECT_EQ(card->draft(), card->initialDraft());
    // The write finishes later than the key press, so the file has to be waited for although the
    // composer has already closed.
    ASSERT_TRUE(waitFor([&] { return icsFiles().size() == 1; }));
    QFile file(icsFiles().first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("BEGIN:VTODO"));
    EXPECT_TRUE(text.contains("SUMMARY:Buy oat milk"));
    // Opened under the today filter, the reminder is due today.
    EXPECT_TRUE(text.contains("DUE"));
    // A file on disk does not mean that the state has read it yet, so the list gets a wait of its
    // own.
    ASSERT_TRUE(waitFor([&] { return state->reminders().size() == 1; }));
    EXPECT_EQ(plain(card->countText()->text()), u"1 open reminder");
    EXPECT_EQ(card->reminderSections().size(), 1);
}

TEST_F(RemindersCardWithoutListTest, AFailedSaveKeepsItsStatusAndGivesTheDraftBack)
{
    // The same action opens the composer and, once there is a title, hands the reminder over.
    card->composerAction();
    type(QStringLiteral("Renew passport"));
    card->composer()->urlField()->setText(QStringLiteral("example.org"));
    card->composerAction();
    // The composer closes at once, just as for a save that works, and the store's failure opens it
    // again later. This check must therefore come before any wait lets events run.
    EXPECT_FALSE(card->isComposing());
    ASSERT_TRUE(waitFor([&] { return card->isComposing(); }));
    EXPECT_EQ(card->draft().title, u"Renew passport");
    EXPECT_NE(state->remindersConnection().kind, RemindersConnectionState::Kind::ready);
    EXPECT_FALSE(card->detailText()->text().isEmpty());
    EXPECT_TRUE(icsFiles().isEmpty());
}

TEST_F(RemindersCardTest, OpeningPresetsTheDateOnlyUnderToday)
{
    // Moves the clock on to 15:02:05 after the card was built. The preset date must be the moment
    // of opening, to the second, and not the moment the card was made.
    platform.clock.setNow(now.addSecs(125));
    card->composerAction();
    EXPECT_TRUE(card->draft().hasDate);
    EXPECT_EQ(card->draft().dueDate, now.addSecs(125));

    // A second card on the same state, which starts with its composer closed. Choosing a filter on
    // it writes the shared preference.
    RemindersCard upcoming(*state);
    upcoming.selectFilter(ReminderFilter::upcoming);
    upcoming.composerAction();
    EXPECT_FALSE(upcoming.draft().hasDate);
    EXPECT_EQ(platform.preferences.string(ReminderFilters::settingKey), u"upcoming");
}

TEST_F(RemindersCardTest, TimeSwitchesTheDateOnButNotOff)
{
    // Opened under the overdue filter because the today filter would preset a date, and then the
    // time switch would have nothing to switch on.
    card->selectFilter(ReminderFilter::overdue);
    card->composerAction();
    ReminderComposer *composer = card->composer();
    composer->timeSwitch()->click();
    EXPECT_TRUE(card->draft().hasTime);
    EXPECT_TRUE(card->draft().hasDate);
    EXPECT_TRUE(composer->dateSwitch()->isChecked());
    // The link runs one way only. Switching the date off leaves the time on, so a draft can have
    // hasTime without hasDate, and code that reads a draft must check hasDate by itself.
    composer->dateSwitch()->click();
    EXPECT_FALSE(card->draft().hasDate);
    EXPECT_TRUE(card->draft().hasTime);
    EXPECT_TRUE(composer->timeSwitch()->isChecked());
}

TEST_F(RemindersCardTest, ABlankTitleAddsNothing)
{
    card->composerAction();
    type(QStringLiteral("   "));
    EXPECT_EQ(card->composerButton()->symbol(), u"plus");
    // Both ways of submitting are tried, the button's action and the Return key; neither may close
    // the composer.
    card->composerAction();
    QTest::keyClick(card->composer()->titleField(), Qt::Key_Return);
    EXPECT_TRUE(card->isComposing());
    // Gives a save that was queued by mistake its chance to run before the folder is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(icsFiles().isEmpty());
}

TEST_F(RemindersCardTest, EmptyStateFollowsTheConnection)
{
    // One case for each connection kind tried here. The failed case stays last because the checks
    // after the loop still read its message.
    const struct
    {
        RemindersConnectionState connection;
        const char *symbol;
        const char *title;
        bool offersSettings;
    } cases[] = {
        {RemindersConnectionState::notDetermined(), "lock", "Allow Reminders", false},
        {RemindersConnectionState::denied(), "exclamationmark.triangle", "Reminders blocked", true},
        {RemindersConnectionState::ready(), "checkmark.circle", "No open reminders", false},
        {RemindersConnectionState::failed(QStringLiteral("Disk full.")), "exclamationmark.triangle",
         "Could not load reminders", false},
    };
    // Ready, with a reminder that the today filter does not show.
    state->setReminders({item(QStringLiteral("next week"), now.addDays(7))});
    // A child widget reports isVisible() only when its window is shown, so the visibility check in
    // the loop depends on this.
    card->show();
    for (const auto &c : cases) {
        state->setRemindersConnection(c.connection);
        ASSERT_NE(emptyState(), nullptr) << c.title;
        // On screen at once, not at some later turn of the event loop.
        EXPECT_TRUE(emptyState()->isVisible()) << c.title;
        EXPECT_EQ(emptyState()->symbol(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(emptyState()->title(), QString::fromLatin1(c.title));
        // The settings button must exist for denied access and be absent in the other cases, not
        // merely hidden.
        EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("reminders.openSettings")) != nullptr, c.offersSettings)
            << c.title;
    }
    // The last case is still in force here, so the failure's own message must stand both in the
    // empty state and in the header.
    EXPECT_EQ(emptyState()->subtitle(), u"Disk full.");
    EXPECT_EQ(card->detailText()->text(), u"Disk full.");

    // Access denied: the button shows the folder that grants it.
    state->setRemindersConnection(RemindersConnectionState::denied());
    auto *open = card->findChild<QAbstractButton *>(QStringLiteral("reminders.openSettings"));
    ASSERT_NE(open, nullptr);
    open->click();
    // The fake opener records the address, so no file manager starts.
    ASSERT_EQ(platform.urlOpener.opened.size(), 1);
    EXPECT_EQ(platform.urlOpener.opened.first(), QUrl::fromLocalFile(folder.path()));
}

TEST_F(RemindersCardTest, CountCoversEveryOpenReminderAndChipsChooseTheSections)
{
    EXPECT_EQ(plain(card->countText()->text()), u"0 open reminders");
    // One reminder for each kind of due date: past, exactly now, next day and none. The count
    // takes in all four, while each filter shows only some of them.
    state->setReminders({item(QStringLiteral("yesterday"), now.addDays(-1)), item(QStringLiteral("today"), now),
                         item(QStringLiteral("tomorrow"), now.addDays(1)), item(QStringLiteral("undated"), std::nullopt)});
    EXPECT_EQ(plain(card->countText()->text()), u"4 open reminders");

    // Collects the headings from the widgets themselves, so it reports what the card has built and
    // not what the filter should have chosen.
    const auto sectionTitles = [&] {
        QStringList titles;
        for (KitText *title : card->findChildren<KitText *>(QStringLiteral("reminders.sectionTitle")))
            titles << title->text();
        return titles;
    };
    // The reminder due exactly now belongs to Today.
    EXPECT_EQ(sectionTitles(), QStringList{u"Today"_qs});
    card->filterChip(ReminderFilter::upcoming)->click();
    EXPECT_EQ(platform.preferences.string(ReminderFilters::settingKey), u"upcoming");
    // Upcoming begins with today. The undated reminder gets no section under this filter or the
    // two others, although the count includes it.
    EXPECT_EQ(sectionTitles(), (QStringList{u"Today"_qs, u"Tomorrow"_qs}));
    card->filterChip(ReminderFilter::overdue)->click();
    EXPECT_EQ(sectionTitles(), QStringList{u"Overdue"_qs});

    // An unoffered stored value shows today and is left as it is.
    platform.preferences.setValue(ReminderFilters::settingKey, QStringLiteral("flagged"));
    // The preference was written behind the card's back, without selectFilter(), and the card must
    // read it as today without writing that back.
    EXPECT_EQ(card->selectedFilter(), ReminderFilter::today);
    EXPECT_EQ(sectionTitles(), QStringList{u"Today"_qs});
    EXPECT_EQ(platform.preferences.string(ReminderFilters::settingKey), u"flagged");
}

TEST_F(RemindersCardTest, RowMarksFollowTheReminder)
{
    const TovikColorScheme scheme = TovikColorScheme::light;
    const QColor tint = RailModulePresentation::tint(RailModule::reminders);
    // Priorities follow iCalendar, where 1 is the highest, 9 the lowest and 0 means none. Only 1,
    // 5 and 9 have a mark here, so 3 looks like no priority at all. A flag decides the icon and
    // its tint even when the priority is high, while the priority mark stays.
    const struct
    {
        const char *name;
        bool flagged;
        int priority;
        const char *icon;
        bool moduleTint;
        const char *mark;
    } cases[] = {
        {"flagged, high", true, 1, "flag.fill", true, "exclamationmark.3"},
        {"high", false, 1, "checklist", false, "exclamationmark.3"},
        {"medium", false, 5, "checklist", false, "exclamationmark.2"},
        {"low", false, 9, "checklist", false, "exclamationmark"},
        {"none", false, 0, "checklist", true, nullptr},
        {"unknown priority", false, 3, "checklist", true, nullptr},
    };
    for (const auto &c : cases) {
        ReminderItem reminder = item(QStringLiteral("r"), std::nullopt);
        reminder.isFlagged = c.flagged;
        reminder.priority = c.priority;
        EXPECT_EQ(ReminderRow::iconSymbol(reminder), QString::fromLatin1(c.icon)) << c.name;
        // Only whether the tint is the module's own is checked; for the other cases any different
        // colour passes.
        EXPECT_EQ(ReminderRow::iconTint(reminder, scheme) == tint, c.moduleTint) << c.name;
        const std::optional<QString> mark = ReminderRow::prioritySymbol(c.priority);
        // No mark and a null table entry both become an empty string, so the two sides can be
        // compared directly.
        EXPECT_EQ(mark.value_or(QString()), c.mark ? QString::fromLatin1(c.mark) : QString()) << c.name;
    }

    ReminderItem dated = item(QStringLiteral("d"), now);
    EXPECT_EQ(ReminderRow::dueLineSymbols(dated), QStringList{u"calendar"_qs});
    // Having a time turns the calendar mark into a clock; the link and note marks then follow in
    // that order.
    dated.includesTime = true;
    dated.url = QUrl(QStringLiteral("https://example.org"));
    dated.notes = QStringLiteral("   ");
    EXPECT_EQ(ReminderRow::dueLineSymbols(dated), (QStringList{u"clock"_qs, u"link"_qs, u"note.text"_qs}));
    // Notes of spaces alone still give the note mark above, but no notes line.
    EXPECT_TRUE(ReminderRow::notesLine(dated).isEmpty());
    dated.notes = QStringLiteral("  two\nlines  ");
    // Spaces are trimmed at the ends only; the line break inside stays.
    EXPECT_EQ(ReminderRow::notesLine(dated), u"two\nlines");
    EXPECT_EQ(item(QStringLiteral("u"), std::nullopt).dueText(), u"No date");
}

// A row as wide as the card gives it: the due date and its time show whole
// beside the link and note marks, whether the title takes one line or two.
TEST_F(RemindersCardTest, TheDueLineShowsTheWholeDateAndTime)
{
    for (const QString &title : {u"Call the bank"_qs, u"Call the bank about the card before the branch closes"_qs}) {
        ReminderItem reminder = item(QStringLiteral("r"), QDateTime(QDate(2026, 12, 16), QTime(20, 45)));
        reminder.title = title;
        reminder.includesTime = true;
        reminder.priority = 1;
        reminder.url = QUrl(QStringLiteral("https://example.org"));
        reminder.notes = QStringLiteral("Ask about the annual fee");
        ReminderRow row(*state, reminder);
        // The height is asked for at the same width, so a title that wraps to two lines gets its
        // room and does not squeeze the due line.
        row.resize(254, row.heightForWidth(254));
        // The text as drawn must equal the full text, so a shortened date or time fails here.
        EXPECT_EQ(row.shownDueText(), reminder.dueText()) << title.toStdString();
    }
}

// Completing a reminder with its row's own button, as a user does: the
// row goes with the list it belonged to while its click is still running.
// The to-do's file says COMPLETED, every other file stays as it was, and
// the card lives on, whatever the filter and however many reminders.
TEST(RemindersCardCompletionTest, TheRowsButtonCompletesItsReminderAndNothingElse)
{
    // Counted from 15:00 on 4 March, the offsets give 13:00 the day before, 18:00 the same day and
    // 21:00 the day after, so each reminder falls under its filter.
    const struct
    {
        ReminderFilter filter;
        qint64 dueOffsetSeconds;
    } filters[] = {{ReminderFilter::overdue, -26 * 3600}, {ReminderFilter::today, 3 * 3600},
                   {ReminderFilter::upcoming, 30 * 3600}};
    for (const auto &shown : filters) {
        // With 1 the list becomes empty, with 2 a single row stays, and 12 stands for a longer
        // list.
        for (const int count : {1, 2, 12}) {
            SCOPED_TRACE(rawValue(shown.filter).toStdString() + " with " + std::to_string(count));
            // A new folder for each round, so no file from an earlier round is counted.
            QTemporaryDir folder;
            FakePlatform platform({{QStringLiteral("calendarFolderPath"), folder.path()}});
            platform.clock.setNow(now);
            VdirEventStore store(platform.preferences);
            QMap<QString, QByteArray> files;
            for (int i = 0; i < count; ++i) {
                const QString path = folder.filePath(QStringLiteral("tasks/todo-%1.ics").arg(i));
                // Each to-do is due a minute after the one before, so even the twelfth, 11 minutes
                // on, stays within the filter's day. The local due time is turned into UTC to
                // match the closing Z.
                const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
                                        "UID:todo-" + QByteArray::number(i) + "\r\nDTSTAMP:20260301T090000Z\r\n"
                                        "SUMMARY:Task " + QByteArray::number(i) + "\r\nDUE:"
                    + now.addSecs(shown.dueOffsetSeconds + i * 60).toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'").toUtf8()
                    + "\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
                // Opening a file for writing does not create its folder, so tasks has to be made
                // first; on later turns it already exists and the call changes nothing.
                QDir().mkpath(QFileInfo(path).absolutePath());
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(text);
                files.insert(path, text);
            }
            PlatformPorts ports = platform.ports();
            ports.eventStore = &store;
            AppState state(ports);
            RemindersCard card(state);
            card.resize(300, 600);
            card.selectFilter(shown.filter);
            state.refreshReminders();
            ASSERT_TRUE(waitFor([&] { return card.findChildren<ReminderRow *>().size() == count; }));

            ReminderRow *row = card.findChild<ReminderRow *>();
            // Copied before the click, because the row may be gone by the time the click returns.
            // The test does not assume which row comes first and follows whichever it pressed.
            const QString id = row->reminder().id;
            row->completionButton()->click();
            ASSERT_TRUE(waitFor([&] { return state.pendingReminderIDs().isEmpty(); }));
            // An empty pending set does not by itself mean that the list has been rebuilt, so the
            // row count is waited for separately.
            ASSERT_TRUE(waitFor([&] { return card.findChildren<ReminderRow *>().size() == count - 1; }));

            int completed = 0;
            for (auto each = files.cbegin(); each != files.cend(); ++each) {
                QFile file(each.key());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QByteArray text = file.readAll();
                if (text.contains("STATUS:COMPLETED")) {
                    ++completed;
                    EXPECT_TRUE(id.endsWith(QFileInfo(each.key()).fileName())) << id.toStdString();
                } else {
                    // Byte for byte, so merely rewriting another to-do in a different layout would
                    // fail too.
                    EXPECT_EQ(text, each.value()) << each.key().toStdString();
                }
            }
            EXPECT_EQ(completed, 1);
        }
    }
}

// A repeating to-do is completed in the calendar application: its row
// marks it as repeating, the store refuses its completion, and the card
// says so whole, once, under the row the user pressed.
TEST_F(RemindersCardTest, ARefusedCompletionIsSaidWholeUnderItsRow)
{
    // The fixture has already made the tasks folder, so the file can be opened directly.
    QFile file(folder.filePath(QStringLiteral("tasks/repeats.ics")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:repeats\r\n"
               "DTSTAMP:20260301T090000Z\r\nSUMMARY:Water the plants\r\nDUE:20260304T180000Z\r\n"
               "RRULE:FREQ=WEEKLY\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    // Closing writes out what is still buffered, before the store reads the file.
    file.close();
    // Needed for the isVisible() checks below.
    card->show();
    state->refreshReminders();
    ASSERT_TRUE(waitFor([&] { return card->findChildren<ReminderRow *>().size() == 1; }));
    // Its due line says it repeats before anyone tries to complete it.
    EXPECT_TRUE(ReminderRow::dueLineSymbols(card->findChild<ReminderRow *>()->reminder()).contains(u"repeat"));
    card->findChild<ReminderRow *>()->completionButton()->click();
    // The three conditions must hold at the same moment: nothing is pending, the row is there and
    // the refusal has arrived. One of them alone could be true while the card is still between two
    // states.
    ASSERT_TRUE(waitFor([&] {
        return state->pendingReminderIDs().isEmpty() && card->findChildren<ReminderRow *>().size() == 1 &&
               state->remindersConnection().kind == RemindersConnectionState::Kind::failed;
    }));
    const QString refusal = state->remindersConnection().message;
    EXPECT_TRUE(refusal.contains(u"repeats")) << refusal.toStdString();
    // Lets pending layout work finish, so that the positions compared below are current.
    QApplication::processEvents();

    // Looked up again, since the row that was clicked may have been replaced meanwhile.
    const ReminderRow *row = card->findChild<ReminderRow *>();
    const KitText *said = nullptr;
    for (const KitText *text : card->findChildren<KitText *>()) {
        // Besides being visible and uncut, the text must share the row's parent. That places it in
        // the list and puts its y and the row's geometry in the same coordinates.
        if (text->isVisible() && text->text() == refusal && !text->isElided() && text->parentWidget() == row->parentWidget())
            said = text;
    }
    ASSERT_NE(said, nullptr) << "the refusal is not said whole beside its row";
    // QRect::bottom() is the last pixel row inside the rectangle: a row 40 high at 0 ends at 39,
    // so a text placed right below it, at 40, passes.
    EXPECT_GE(said->y(), row->geometry().bottom());
    // Said once: the header does not repeat it, cut, above.
    for (const KitText *text : card->findChildren<KitText *>()) {
        if (text != said && text->isVisible()) {
            EXPECT_NE(text->text(), refusal) << "said again by " << text->objectName().toStdString();
        }
    }

    // The next read that works takes it away.
    state->refreshReminders();
    // The file still repeats, but a plain refresh completes nothing and so has nothing to refuse.
    EXPECT_TRUE(waitFor([&] { return card->findChildren<KitText *>(QStringLiteral("reminders.refusal")).isEmpty(); }));
}

TEST_F(RemindersCardTest, APendingRowCannotBePressedAgain)
{
    state->setReminders({item(QStringLiteral("today"), now)});
    ReminderRow *row = card->findChild<ReminderRow *>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->completionButton()->isEnabled());
    EXPECT_EQ(row->completionButton()->symbol(), u"circle");
    // The row pointer from before is used again after this call, so the card has to update the row
    // in place and not rebuild it when only the pending set changes.
    state->setPendingReminderIDs({QStringLiteral("today")});
    EXPECT_FALSE(row->completionButton()->isEnabled());
}

} // namespace

namespace {

TEST(ReminderComposerFieldsTest, DateAndTimeFieldsReadLikeTheRows)
{
    // The texts written out here fix how each locale reads: 18:05 is 6:05 PM in the United States
    // and stays 18:05 in Britain.
    const struct
    {
        const char *locale;
        const char *date;
        const char *time;
    } cases[] = {
        {"en_US", "Dec 16, 2026", "6:05\u202FPM"},
        {"en_GB", "16 Dec 2026", "18:05"},
        // Latin digits, as every other number of the interface.
        {"ar_SA", "16 ديسمبر 2026", "6:05 م"},
    };
    for (const auto &each : cases) {
        // Set before the composer is built, so its fields have this locale from the start.
        QLocale::setDefault(QLocale(QString::fromLatin1(each.locale)));
        ReminderComposer composer;
        ReminderDraft draft;
        draft.dueDate = QDateTime(QDate(2026, 12, 16), QTime(18, 5), Qt::LocalTime);
        draft.hasDate = true;
        draft.hasTime = true;
        composer.setDraft(draft);
        EXPECT_EQ(composer.datePicker()->text(), QString::fromUtf8(each.date)) << each.locale;
        EXPECT_EQ(composer.timePicker()->text(), QString::fromUtf8(each.time)) << each.locale;
        // The literal texts alone would not show that the fields and LocaleDates agree; this
        // comparison fails when one of them changes its format without the other.
        EXPECT_EQ(composer.datePicker()->text(), LocaleDates::abbreviatedDate(draft.dueDate.date())) << each.locale;
        EXPECT_EQ(composer.timePicker()->text(), LocaleDates::shortTime(draft.dueDate)) << each.locale;
    }
    // The default locale belongs to the whole process, so it is put back for later tests. The loop
    // uses only EXPECT checks, so a failed case does not skip this.
    QLocale::setDefault(QLocale::c());
}

// The due line's marks stand level with its text in both faces: the
// Arabic face reaches far above and below the date, which sits high in the
// line's box, and marks centred in the box hung below it.
TEST(ReminderRowLookTest, TheDueLinesMarksStandLevelWithItsText)
{
    FakePlatform platform;
    AppState state(platform.ports());
    ReminderItem reminder;
    reminder.id = QStringLiteral("bank");
    reminder.title = QStringLiteral("Call the bank");
    reminder.dueDate = QDateTime(QDate(2026, 12, 18), QTime(10, 1));
    reminder.includesTime = true;
    reminder.url = QUrl(QStringLiteral("https://example.org"));
    // Direction and font are set for the application before the row is built, so the row measures
    // and lays itself out with them.
    for (const bool arabic : {false, true}) {
        QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        QApplication::setFont(TovikInterfaceFont::font(arabic ? QStringLiteral("ar") : QStringLiteral("en")));
        ReminderRow row(state, reminder);
        row.resize(290, row.heightForWidth(290));
        QImage picture(row.size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        // Drawing children only, without the window background, keeps the white filled in above,
        // against which dark pixels can be told as ink.
        row.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // The same row is drawn a second time into a recorder, which tells where each text lies;
        // the picture alone could not tell text from symbol.
        TextRecorder recorder(row.size());
        row.render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
        // The due text's runs, and the ink of the symbol before it.
        double top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
        const QString due = reminder.dueText();
        for (const DrawnText &text : recorder.texts()) {
            // The due text can be drawn in several pieces, so each piece found within it counts.
            // Blank pieces are skipped first, because an empty string is contained in every text
            // and would stretch the bounds.
            if (text.text.trimmed().isEmpty() || !due.contains(text.text.trimmed()))
                continue;
            top = std::min(top, text.inkTop);
            bottom = std::max(bottom, text.inkBottom);
            left = std::min(left, text.left);
            right = std::max(right, text.right);
        }
        // When no piece matched, top is still 1e9 and bottom -1e9, so this fails before those
        // values are turned into pixel positions.
        ASSERT_LT(top, bottom) << (arabic ? "Arabic" : "English") << ": no due text drawn";
        // The symbol stands before the text in reading order: left of it in English, right of it
        // in Arabic. With the text starting at 40.6, the 18 columns searched are 20 to 37; with
        // Arabic text ending at 200.2, they are 203 to 220.
        const int from = arabic ? int(std::ceil(right)) + 2 : int(std::floor(left)) - 20;
        double symbolTop = 1e9, symbolBottom = -1e9;
        // Within a few pixels of the text's ink, clear of the title above.
        for (int y = std::max(0, int(top) - 5); y < std::min(picture.height(), int(bottom) + 6); ++y) {
            for (int x = from; x < from + 18; ++x) {
                // The bounds check comes first because the window may reach past the picture's
                // edge. A grey value below 200 counts as ink, which leaves out the faintest edge
                // pixels.
                if (x >= 0 && x < picture.width() && qGray(picture.pixel(x, y)) < 200) {
                    symbolTop = std::min(symbolTop, double(y));
                    // The lower edge of the pixel is taken, not its index: ink in rows 10 to 21
                    // spans 10 to 22 and has its centre at 16.
                    symbolBottom = std::max(symbolBottom, double(y + 1));
                }
            }
        }
        ASSERT_LT(symbolTop, symbolBottom) << (arabic ? "Arabic" : "English") << ": no symbol before the date";
        // Centres are compared, not edges, since symbol and text differ in height; a pixel and a
        // half allows for rounding to whole pixels.
        EXPECT_NEAR((symbolTop + symbolBottom) / 2, (top + bottom) / 2, 1.5)
            << (arabic ? "Arabic" : "English") << ": symbol " << symbolTop << ".." << symbolBottom << ", text " << top
            << ".." << bottom;
    }
    // Direction and font apply to the whole application, so later tests get them back as left to
    // right and English.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QApplication::setFont(TovikInterfaceFont::font(QStringLiteral("en")));
}

} // namespace
