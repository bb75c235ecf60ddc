/*
 * Checks how the notes card, its composer and its tiles follow the notes and folders held in the
 * state, and which scripts they ask for. The first tests call static helpers directly; the others
 * put a real card on the fixture's state and read the requests that a fake script runner has
 * recorded. Scripts answer away from the test's thread, so a test lets the notes service go idle
 * and then processes events before it looks at the outcome. A save is held at a semaphore until
 * the test supplies its answer, which makes the time while it runs observable.
 */
#include "PlainText.h"
#include "DayCardFixture.h"

#include "cards/notes/AppleNoteCard.h"
#include "kit/KitButton.h"
#include "cards/CardMenuButton.h"
#include "cards/notes/NotesCard.h"
#include "cards/notes/NotesComposer.h"
#include "rail/EmptyState.h"
#include "services/NotesService.h"

#include "WaitFor.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSemaphore>
#include <QTest>

#include <limits>

namespace {

// The index goes into the id, the title and the minute, and is meant to be a single digit: 4 gives
// "09:04".
AppleNoteItem note(int index)
{
    AppleNoteItem item;
    item.id = QStringLiteral("Notes/note-%1.md").arg(index);
    item.title = QStringLiteral("Note %1").arg(index);
    item.modifiedText = QStringLiteral("Saturday, 14 March 2026 at 09:0%1").arg(index);
    return item;
}

// Indexes start at 0, so notes(3) ends with note(2), and notes(0) is an empty list.
QList<AppleNoteItem> notes(int count)
{
    QList<AppleNoteItem> result;
    for (int i = 0; i < count; ++i)
        result.append(note(i));
    return result;
}

// Counts what was recorded since requests was last cleared, so a test clears the list just before
// the action it measures.
int count(const FakeScriptRunner &runner, ScriptRequest::Kind kind)
{
    int result = 0;
    for (const ScriptRequest &request : runner.requests)
        result += request.kind == kind ? 1 : 0;
    return result;
}

// Holds the gate between the thread that runs scripts and the test. A test that starts a save
// calls answerSave for it, or leaves it to TearDown.
class NotesCardTest : public DayCardFixture
{
protected:
    void SetUp() override
    {
        DayCardFixture::SetUp();
        // Saves wait for the test to let them answer; every other script
        // answers at once with nothing.
        platform.notesScriptRunner.respond = [this](const QString &, const ScriptRequest &request) {
            if (request.kind != ScriptRequest::Kind::save)
                return ScriptResult::success(QString());
            // Blocks the thread that runs the script. The permit comes from the test's thread, so
            // a save run on that thread would wait for itself. The answer is read only after the
            // permit has come.
            m_saveGate.acquire();
            return m_saveAnswer;
        };
    }
    void TearDown() override
    {
        // Lets through saves that a test left at the gate; without the permits waitForIdle could
        // wait forever. The state is still needed here, so the base class tears down last.
        m_saveGate.release(100);
        state->notesService().waitForIdle();
        DayCardFixture::TearDown();
    }

    // Lets the pending save answer and waits until the answer is handled.
    void answerSave(ScriptResult answer)
    {
        // Stored before the release, because the script reads it as soon as it holds the permit
        // and could otherwise return the previous answer.
        m_saveAnswer = std::move(answer);
        m_saveGate.release();
        state->notesService().waitForIdle();
        // The service being idle is not enough: results posted to this thread reach the card only
        // when its events are processed.
        QCoreApplication::processEvents();
    }
    // Gives no permit, so it must not be called while a save waits at the gate.
    void settle()
    {
        state->notesService().waitForIdle();
        QCoreApplication::processEvents();
    }

    // Starts without permits, so the first save waits as well.
    QSemaphore m_saveGate;
    // Also what a save gets when TearDown lets it through without an answer from the test.
    ScriptResult m_saveAnswer = ScriptResult::success();
};

} // namespace

TEST(AppleNoteCardTest, BackgroundIndexTakesTheRemainderFirst)
{
    // In C++ -7 % 4 is -3, whose magnitude is 3; a remainder wrapped into the range would give 1
    // instead.
    EXPECT_EQ(AppleNoteCard::backgroundIndex(qint64(-7)), 3);
    EXPECT_EQ(AppleNoteCard::backgroundIndex(qint64(9)), 1);
    // The lowest qint64 has no positive counterpart, so taking its magnitude first would overflow.
    // Its remainder by 4 is 0.
    EXPECT_EQ(AppleNoteCard::backgroundIndex(std::numeric_limits<qint64>::min()), 0);

    // An id keeps its colour during the run (its hash decides, not the
    // string object), and ids spread over all four colours.
    QSet<int> seen;
    for (int i = 0; i < 64; ++i) {
        const QString id = QStringLiteral("note-%1").arg(i);
        const int index = AppleNoteCard::backgroundIndex(id);
        // The round trip through UTF-8 makes a second string with the same text but its own
        // storage.
        EXPECT_EQ(index, AppleNoteCard::backgroundIndex(QString::fromUtf8(id.toUtf8())));
        // The text form must agree with the number form fed with its hash. The cast can turn a
        // large hash negative, the case checked above.
        EXPECT_EQ(index, AppleNoteCard::backgroundIndex(qint64(qHash(id))));
        seen.insert(index);
    }
    EXPECT_EQ(seen, QSet<int>({0, 1, 2, 3}));
}

TEST(NotesComposerTest, FolderTitleAndMenuEntries)
{
    const QList<AppleNoteFolder> folders{{QStringLiteral("f1"), QStringLiteral("Ideas"), QStringLiteral("Home")},
                                         {QStringLiteral("f2"), QStringLiteral("Work"), QString()}};
    // No choice and a choice that is not in the list both fall back to the default title.
    EXPECT_EQ(NotesComposer::selectedFolderTitle(folders, QString()), "Amvo");
    EXPECT_EQ(NotesComposer::selectedFolderTitle(folders, QStringLiteral("f1")), "Ideas");
    EXPECT_EQ(NotesComposer::selectedFolderTitle(folders, QStringLiteral("gone")), "Amvo");

    auto entries = NotesComposer::menuEntries(folders, QString());
    // The default entry, a separator and the two folders, so the first folder is at index 2.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].symbol, "checkmark");
    EXPECT_TRUE(entries[1].isSeparator);
    EXPECT_EQ(entries[2].title, "Ideas · Home");
    EXPECT_EQ(entries[2].symbol, "folder");
    entries = NotesComposer::menuEntries(folders, QStringLiteral("f1"));
    // The default entry takes the folder symbol once the mark has moved to the chosen folder.
    EXPECT_EQ(entries[0].symbol, "folder");
    EXPECT_EQ(entries[2].symbol, "checkmark");
    // A chosen folder that is no longer held: nothing carries the mark.
    entries = NotesComposer::menuEntries(folders, QStringLiteral("gone"));
    for (const auto &entry : entries)
        EXPECT_NE(entry.symbol, "checkmark");
    // Without folders, the default entry alone and no separator.
    EXPECT_EQ(NotesComposer::menuEntries({}, QString()).size(), 1);
}

TEST_F(NotesCardTest, ContentFollowsTheHeldNotesAndTheirLoading)
{
    NotesCard card(*state, {});
    ASSERT_NE(card.emptyState(), nullptr);
    EXPECT_EQ(card.emptyState()->title(), "No notes found");
    state->setIsLoadingAppleNotes(true);
    ASSERT_NE(card.emptyState(), nullptr);
    EXPECT_EQ(card.emptyState()->title(), "Loading notes");
    EXPECT_TRUE(card.refreshButton()->isBusy());
    EXPECT_FALSE(card.refreshButton()->isEnabled());

    // Notes held while a refresh runs stay on show.
    state->setAppleNotes(notes(6));
    // Loading is still on here: the empty state needs both no notes and, for its loading title,
    // the flag.
    EXPECT_EQ(card.emptyState(), nullptr);
    EXPECT_EQ(plain(card.countText()), "6 from your notes folder");
    // The count text tells all six notes held, while the grid stops at four.
    EXPECT_EQ(card.shownNotes().size(), 4);
    state->setIsLoadingAppleNotes(false);
    EXPECT_TRUE(card.refreshButton()->isEnabled());

    state->setAppleNotes(notes(3));
    EXPECT_EQ(plain(card.countText()), "3 from your notes folder");
    // Tiles fill rows of two, so the third note is at row 1, column 0, and the place beside it
    // stays empty.
    ASSERT_NE(card.tileAt(1, 0), nullptr);
    EXPECT_EQ(static_cast<AppleNoteCard *>(card.tileAt(1, 0))->note().id, note(2).id);
    EXPECT_EQ(card.tileAt(1, 1), nullptr);
    EXPECT_EQ(card.tileAt(0, 0)->height(), AppleNoteCard::tileHeight);
}

TEST_F(NotesCardTest, RefreshAsksForFoldersBeforeNotes)
{
    NotesCard card(*state, {});
    settle();
    // Drops whatever building the card asked for, so index 0 is the first request after the click.
    platform.notesScriptRunner.requests.clear();
    QTest::mouseClick(card.refreshButton(), Qt::LeftButton);
    settle();
    // More requests may follow; only the order of the first two matters, and both must exist
    // before they are indexed.
    ASSERT_GE(platform.notesScriptRunner.requests.size(), 2);
    EXPECT_EQ(platform.notesScriptRunner.requests[0].kind, ScriptRequest::Kind::folders);
    EXPECT_EQ(platform.notesScriptRunner.requests[1].kind, ScriptRequest::Kind::recentNotes);
}

TEST_F(NotesCardTest, OpeningTheComposerFetchesFoldersOnlyWhenNoneAreHeld)
{
    NotesCard card(*state, {});
    settle();
    platform.notesScriptRunner.requests.clear();
    QTest::mouseClick(card.composerToggle(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(card.isComposerOpen());
    EXPECT_EQ(card.composerToggle()->text(), "Close");
    EXPECT_EQ(card.composerToggle()->symbol(), "xmark");
    EXPECT_EQ(count(platform.notesScriptRunner, ScriptRequest::Kind::folders), 1);

    card.composer()->setNoteTitle(QStringLiteral("Kept"));
    QTest::mouseClick(card.composerToggle(), Qt::LeftButton);
    EXPECT_EQ(card.composerToggle()->text(), "New note");
    // Put into the state directly, so the reopening below finds a folder already held.
    state->setAppleNoteFolders({{QStringLiteral("f1"), QStringLiteral("Ideas"), QString()}});
    platform.notesScriptRunner.requests.clear();
    QTest::mouseClick(card.composerToggle(), Qt::LeftButton);
    settle();
    EXPECT_EQ(count(platform.notesScriptRunner, ScriptRequest::Kind::folders), 0);
    // What was typed survives closing and reopening.
    EXPECT_EQ(card.composer()->noteTitle(), "Kept");
}

TEST_F(NotesCardTest, FolderMenuShowsLoadingAndWritesTheChoice)
{
    NotesCard card(*state, {});
    card.toggleComposer();
    state->setIsLoadingAppleNoteFolders(true);
    state->setAppleNoteFolders({});
    CardMenuButton *menu = card.composer()->folderMenu();
    // Loading with no folders locks the menu. Once a folder is held the menu can be used again,
    // though its text says loading until the flag falls.
    EXPECT_EQ(menu->text(), "Loading...");
    EXPECT_FALSE(menu->isEnabled());
    state->setAppleNoteFolders({{QStringLiteral("f1"), QStringLiteral("Ideas"), QStringLiteral("Home")}});
    EXPECT_EQ(menu->text(), "Loading...");
    EXPECT_TRUE(menu->isEnabled());
    state->setIsLoadingAppleNoteFolders(false);
    EXPECT_EQ(menu->text(), "Amvo");
    // Sent by hand so that the menu prepares its entries without opening on screen. They are the
    // default, a separator and Ideas, which is why index 2 is triggered.
    Q_EMIT menu->menu()->aboutToShow();
    ASSERT_EQ(menu->menu()->actions().size(), 3);
    menu->menu()->actions()[2]->trigger();
    EXPECT_EQ(state->selectedAppleNoteFolderID(), "f1");
    EXPECT_EQ(menu->text(), "Ideas");
}

TEST_F(NotesCardTest, AFailedSaveKeepsTheTextAndSaysWhy)
{
    NotesCard card(*state, {});
    card.toggleComposer();
    card.composer()->setNoteTitle(QStringLiteral("Groceries"));
    card.composer()->setNoteBody(QStringLiteral("Milk"));
    QTest::mouseClick(card.composer()->saveButton(), Qt::LeftButton);
    // The save is still held at the gate, so the busy button can be seen here.
    EXPECT_TRUE(card.composer()->saveButton()->isBusy());
    EXPECT_FALSE(card.composer()->saveButton()->isEnabled());
    // A second save while one runs is ignored.
    card.saveNote();
    answerSave(ScriptResult::failure(QStringLiteral("disk full")));
    // Checked after the answer, when the service is idle, so a second save would have been
    // recorded by now.
    EXPECT_EQ(count(platform.notesScriptRunner, ScriptRequest::Kind::save), 1);
    EXPECT_EQ(plain(card.composer()->statusText()), "The notes folder rejected the note: disk full");
    EXPECT_EQ(card.composer()->noteTitle(), "Groceries");
    EXPECT_EQ(card.composer()->noteBody(), "Milk");
    EXPECT_TRUE(card.isComposerOpen());
    EXPECT_TRUE(card.composer()->saveButton()->isEnabled());
}

TEST_F(NotesCardTest, ASavedNoteClearsOnlyWhatWasSaved)
{
    NotesCard card(*state, {});
    card.toggleComposer();
    card.composer()->setNoteTitle(QStringLiteral("Groceries"));
    card.composer()->setNoteBody(QStringLiteral("Milk"));
    card.saveNote();
    // Typed while the save runs.
    card.composer()->setNoteBody(QStringLiteral("Milk, dates"));
    // The title is still what was sent and is cleared. The body changed from "Milk" to "Milk,
    // dates", so it is kept, and the unsaved text keeps the composer open.
    answerSave(ScriptResult::success());
    EXPECT_EQ(card.composer()->statusText(), "Saved in your notes folder.");
    EXPECT_EQ(card.composer()->noteTitle(), "");
    EXPECT_EQ(card.composer()->noteBody(), "Milk, dates");
    EXPECT_TRUE(card.isComposerOpen());

    // Nothing typed meanwhile: both fields clear and the composer closes,
    // its line shown again when it reopens.
    card.composer()->setNoteTitle(QStringLiteral("Dates"));
    // Sends the new title with the body kept from before; nothing changes until the answer, so
    // both match what was saved.
    card.saveNote();
    answerSave(ScriptResult::success());
    EXPECT_FALSE(card.isComposerOpen());
    card.toggleComposer();
    EXPECT_EQ(card.composer()->statusText(), "Saved in your notes folder.");
}

TEST_F(NotesCardTest, ASaveThatFailsAfterTheCardWentComesBackWithTheNextCard)
{
    // The callback's type is spelled out because make_unique cannot work out a type from empty
    // braces.
    auto card = std::make_unique<NotesCard>(*state, std::function<void()>{});
    card->toggleComposer();
    card->composer()->setNoteTitle(QStringLiteral("Groceries"));
    card->composer()->setNoteBody(QStringLiteral("Milk"));
    card->saveNote();
    // The save is still at the gate. The service belongs to the state, so it outlives the card and
    // can take the answer.
    card.reset(); // the user switched to another module
    answerSave(ScriptResult::failure(QStringLiteral("disk full")));

    NotesCard again(*state, {});
    EXPECT_TRUE(again.isComposerOpen());
    EXPECT_EQ(again.composer()->noteTitle(), "Groceries");
    EXPECT_EQ(again.composer()->noteBody(), "Milk");
    EXPECT_EQ(plain(again.composer()->statusText()), "The notes folder rejected the note: disk full");
    // Shown once.
    NotesCard third(*state, {});
    EXPECT_FALSE(third.isComposerOpen());
}

TEST_F(NotesCardTest, ATileCollapsesTheRailAndOpensItsNote)
{
    state->setAppleNotes(notes(2));
    // Expanded first, so that finding it collapsed after the click proves a change.
    state->setIsExpanded(true);
    NotesCard card(*state, {});
    auto *tile = static_cast<AppleNoteCard *>(card.tileAt(0, 1));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->toolTip(), "Open in your editor");
    platform.notesScriptRunner.requests.clear();
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, 120));
    // Read before settle, so the rail has to collapse with the click itself and not when the
    // script answers.
    EXPECT_FALSE(state->isExpanded());
    settle();
    ASSERT_EQ(count(platform.notesScriptRunner, ScriptRequest::Kind::open), 1);
    EXPECT_EQ(platform.notesScriptRunner.requests.last().noteID, note(1).id);
}

TEST_F(NotesCardTest, FolderButtonOpensTheNotesFolder)
{
    // Declared before the card, whose callback refers to it.
    int opened = 0;
    NotesCard card(*state, [&] { ++opened; });
    QTest::mouseClick(card.folderButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}
