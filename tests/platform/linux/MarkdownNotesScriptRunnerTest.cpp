/*
 * Saves, lists and opens notes through a NotesService whose runner keeps them as files below
 * XDG_DATA_HOME, and compares the service's answers with what lies on disk. In the fixture a
 * request travels from the service to the runner and comes back through a callback, which await
 * turns into a return value. The opener given to the runner records paths, so nothing is launched.
 * The last two tests call the runner directly, because they need its raw listing text or the work
 * it does at its start. The tests share one root and expect exact contents, so each relies on
 * finding that folder empty.
 */
#include "FileContents.h"
#include "MemoryPreferences.h"
#include "WaitFor.h"
#include "platform/linux/MarkdownNotesScriptRunner.h"
#include "platform/ScriptRequest.h"
#include "services/NotesService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace {

// Turns a call that answers through a callback into one that returns the answer. T appears only
// inside the std::function parameter, where a lambda cannot supply it, so callers name it
// explicitly.
template <typename T>
T await(std::function<void(std::function<void(T)>)> start)
{
    // Being empty marks that no answer has come yet, and T needs no default constructor.
    std::optional<T> result;
    start([&](T value) { result.emplace(std::move(value)); });
    waitFor([&] { return result.has_value(); });
    return std::move(*result);
}

class MarkdownNotesTest : public testing::Test
{
protected:
    // Cleaned because the paths the opener records are compared with it as plain text.
    QString root() const { return QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + u"/Amvo/Notes"); }

    // A failed fetch is recorded as a test failure and yields an empty list, so value() is not
    // called on a failed result.
    QList<AppleNoteItem> notes(int limit = 6)
    {
        auto result = await<NotesResult<QList<AppleNoteItem>>>([&](auto done) { service.fetchTovikNotes(limit, done); });
        EXPECT_TRUE(result.succeeded());
        return result.succeeded() ? result.value() : QList<AppleNoteItem>();
    }
    QList<AppleNoteFolder> folders()
    {
        auto result = await<NotesResult<QList<AppleNoteFolder>>>([&](auto done) { service.fetchNoteFolders(done); });
        EXPECT_TRUE(result.succeeded());
        return result.succeeded() ? result.value() : QList<AppleNoteFolder>();
    }
    // Hands back the result unchecked, since one test expects a refusal. Without a folder the note
    // lands in the Amvo folder below the root.
    NotesResult<std::monostate> save(const QString &title, const QString &body,
                                     std::optional<AppleNoteFolder> folder = std::nullopt)
    {
        return await<NotesResult<std::monostate>>([&](auto done) { service.saveNote(title, body, folder, done); });
    }

    // The order of these members matters: the runner takes the preferences and the service takes
    // the runner, so each is built after what it uses and destroyed before it.
    MemoryPreferences preferences;
    QStringList opened;
    // The lambda writes to opened through this, which is why the list is declared before the
    // runner.
    MarkdownNotesScriptRunner runner{preferences, [this](const QString &path) {
                                         opened.append(path);
                                         return true;
                                     }};
    NotesService service{runner};
};

TEST_F(MarkdownNotesTest, SavedNotesComeBackAsRecentNotesInTheirFolders)
{
    // Asking for access is what creates the folder here, as nothing has been saved yet.
    EXPECT_TRUE(await<bool>([&](auto done) { service.requestAutomationAccess(done); }));
    EXPECT_TRUE(QFileInfo(root()).isDir());

    ASSERT_TRUE(save(u"Groceries"_qs, u"milk\neggs"_qs).succeeded());
    // With no title the note gets the name Amvo Note, which the listing further down shows.
    ASSERT_TRUE(save(u""_qs, u"Only a body"_qs).succeeded());
    // The same title twice keeps both notes.
    ASSERT_TRUE(save(u"Groceries"_qs, u"bread"_qs).succeeded());

    QFile first(root() + u"/Amvo/Groceries.md");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The title becomes a heading, followed by a blank line, the body and a closing line break.
    EXPECT_EQ(first.readAll(), "# Groceries\n\nmilk\neggs\n");
    // The mode also holds the file type, so it is masked to the nine permission bits; 0600 lets
    // the owner read and write and gives nobody else access.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(first.fileName()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(QFileInfo::exists(root() + u"/Amvo/Groceries 2.md"));

    // Three cases for the listing: a note without a heading, which takes its title from the file
    // name, a note in a hidden folder and a file that is no note. The last two must not show up.
    writeFile(root() + u"/Work/Projects/Plan.md", "Not a heading\n");
    writeFile(root() + u"/.hidden/Secret.md", "# Secret\n");
    writeFile(root() + u"/Work/readme.txt", "not a note");

    const QList<AppleNoteFolder> list = folders();
    QStringList ids;
    for (const AppleNoteFolder &folder : list)
        ids.append(folder.id + u'=' + folder.displayName());
    // The expected order follows the display names: Projects comes before Work, although the id
    // Work would sort ahead of Work/Projects.
    EXPECT_EQ(ids, QStringList({u"Amvo=Amvo"_qs, u"Work/Projects=Projects"_qs, u"Work=Work"_qs}));

    const QList<AppleNoteItem> recent = notes();
    QStringList titles;
    for (const AppleNoteItem &note : recent)
        titles.append(note.id + u'=' + note.title);
    // The notes were written moments apart, so their order by time is not something to rely on.
    titles.sort();
    // The second Groceries keeps its title because that comes from the heading; the number exists
    // only in the file name.
    EXPECT_EQ(titles, QStringList({u"Amvo/Amvo Note.md=Amvo Note"_qs, u"Amvo/Groceries 2.md=Groceries"_qs,
                                   u"Amvo/Groceries.md=Groceries"_qs, u"Work/Projects/Plan.md=Plan"_qs}));
    for (const AppleNoteItem &note : recent) {
        EXPECT_TRUE(note.modifiedDate.has_value());
        EXPECT_FALSE(note.modifiedText.isEmpty());
    }

    // Into a chosen folder; one that no longer resolves falls back to its name.
    ASSERT_TRUE(save(u"Roadmap"_qs, u"Q3"_qs, list[1]).succeeded());
    // list[1] is Work/Projects in the order checked above, so the note goes into the nested
    // folder.
    EXPECT_TRUE(QFileInfo::exists(root() + u"/Work/Projects/Roadmap.md"));
    ASSERT_TRUE(save(u"Lost"_qs, u"x"_qs, AppleNoteFolder{u"Gone/Away"_qs, u"Away"_qs, {}}).succeeded());
    // No folder has the id Gone/Away, so a folder with the display name is used directly below the
    // root.
    EXPECT_TRUE(QFileInfo::exists(root() + u"/Away/Lost.md"));
}

// A file name is limited in bytes, not in characters: long titles in
// multi-byte scripts are cut at a character boundary, twice over (the same
// title again gets a number) and with room for the temporary file's name.
TEST_F(MarkdownNotesTest, LongTitlesInAnyScriptCanBeSaved)
{
    // In UTF-8 the three titles take 120 * 3 = 360, 80 * 4 = 320 and 70 * 4 = 280 bytes, so each
    // is too long for a file name of 255 bytes.
    const QString cjk = QStringLiteral(u"\u6587").repeated(120);                // 3 bytes each
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(80); // a surrogate pair each
    const QString arabic = QStringLiteral(u"\u0645\u064E").repeated(70);          // a letter with its mark
    for (const QString &title : {cjk, emoji, arabic}) {
        ASSERT_TRUE(save(title, u"body"_qs).succeeded());
        ASSERT_TRUE(save(title, u"again"_qs).succeeded());
    }
    const QStringList names = QDir(root() + u"/Amvo"_qs).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 6);
    for (const QString &name : names) {
        // 19 bytes are set aside for the temporary name, which leaves 236 for the note's own.
        EXPECT_LE(name.toUtf8().size(), 255 - 19) << name.toStdString();
        // A cut in the middle of a UTF-8 sequence would show up as the replacement character once
        // the name is decoded.
        EXPECT_FALSE(name.contains(QChar(QChar::ReplacementCharacter)));
        // Drops ".md" and then the number after the first space. This works because none of the
        // titles contains a space.
        const QString stem = name.chopped(3).section(u' ', 0, 0);
        EXPECT_TRUE(cjk.startsWith(stem) || emoji.startsWith(stem) || arabic.startsWith(stem)) << name.toStdString();
        // An emoji takes two UTF-16 units; ending on the first of them means the pair was split.
        EXPECT_FALSE(stem.back().isHighSurrogate());
        EXPECT_NE(stem.back(), QChar(u'\u0645')) << "a letter cut from its mark";
    }
}

TEST_F(MarkdownNotesTest, OpensNotesInsideTheFolderOnly)
{
    writeFile(root() + u"/Work/Plan.md", "# Plan\n");
    writeFile(root() + u"/../outside.md", "# Outside\n");
    // By its path the link lies inside the folder, but it resolves to a file outside.
    QFile::link(root() + u"/../outside.md", root() + u"/Work/link.md");

    // One proper note, followed by a climb out of the root, a climb through an existing folder, an
    // absolute path, the link and a directory.
    for (const QString &id : {u"Work/Plan.md"_qs, u"../outside.md"_qs, u"Work/../../outside.md"_qs,
                              u"/etc/passwd"_qs, u"Work/link.md"_qs, u"Work"_qs}) {
        service.openNote(id);
    }
    // openNote takes no callback, so the list may be read only after the pending work has run.
    service.waitForIdle();
    EXPECT_EQ(opened, QStringList({root() + u"/Work/Plan.md"}));
}

TEST_F(MarkdownNotesTest, AMissingFolderHasNoNotesAndAnUnreadableOneFails)
{
    // Nothing has created the root yet, and that counts as success with an empty list, which the
    // helpers check.
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_TRUE(folders().isEmpty());

    // A file where the folder should be: reading fails, and the failure is
    // reported as one.
    const QString blocked = root() + u"-blocked";
    writeFile(blocked, "x");
    // Set after the runner was built, so the runner has to pick up the changed root for the next
    // request.
    preferences.setValue(MarkdownNotesScriptRunner::rootPreferenceKey, blocked);
    EXPECT_FALSE(await<NotesResult<QList<AppleNoteFolder>>>([&](auto done) { service.fetchNoteFolders(done); })
                     .succeeded());
    EXPECT_FALSE(await<bool>([&](auto done) { service.requestAutomationAccess(done); }));
    const auto refused = save(u"T"_qs, u"B"_qs);
    ASSERT_FALSE(refused.succeeded());
    EXPECT_THAT(refused.error().errorDescription().toStdString(),
                testing::StartsWith("The notes folder rejected the note: "));
}

// The reader keeps only the newest few; the listing then holds and writes
// only those, and they are the ones the reader would have kept from the
// whole listing: notes of one second tie, whatever their milliseconds, and
// keep the order listed.
TEST_F(MarkdownNotesTest, ALimitedListingWritesOnlyTheNotesTheReaderKeeps)
{
    const QDateTime nine(QDate(2026, 3, 10), QTime(9, 0));
    // b, c and d all fall within the second 09:01:00 and tie despite their milliseconds. e is the
    // newest visible note, f is a day old, and the hidden g is newer than e, so it would displace
    // a note if it were counted.
    const struct
    {
        const char *path;
        qint64 msAfterNine;
    } fixture[] = {{"a.md", 0},           {"Work/b.md", 60000},  {"Work/c.md", 60700}, {"d.md", 60200},
                   {"Home/e.md", 3600000}, {"f.md", -86400000}, {".hidden/g.md", 7200000}};
    for (const auto &note : fixture) {
        const QString path = root() + u'/' + QString::fromLatin1(note.path);
        writeFile(path, "# " + QByteArray(note.path) + "\n");
        QFile file(path);
        // setFileTime works on an open file only.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(nine.addMSecs(note.msAfterNine), QFileDevice::FileModificationTime));
    }
    // Reads the output with the service's own parser, so the comparison covers what a user of the
    // service would get.
    const auto ids = [](const ScriptResult &result, int limit) {
        const NotesResult<QList<AppleNoteItem>> notes = NotesService::notesFromOutput(result, limit);
        QStringList kept;
        for (const AppleNoteItem &note : notes.value())
            kept.append(note.id);
        return kept;
    };

    ScriptRequest request;
    request.kind = ScriptRequest::Kind::recentNotes;
    request.timeoutSeconds = 30;
    // No note limit has been set at this point, so this listing is the complete one that the
    // limited ones are measured against.
    const ScriptResult whole = runner.run(NotesService::recentNotesScript(), request);
    ASSERT_TRUE(whole.succeeded && whole.text);
    ASSERT_EQ(whole.text->count(NotesService::noteTerminator), 6);
    EXPECT_EQ(ids(whole, 6).mid(0, 1), QStringList{u"Home/e.md"_qs});
    // e comes first and the three tied notes follow, so the limits 2 and 3 cut through the tie. 0
    // asks for nothing, 6 fits exactly and 10 exceeds what exists.
    for (const int limit : {0, 1, 2, 3, 4, 5, 6, 10}) {
        request.noteLimit = limit;
        const ScriptResult bounded = runner.run(NotesService::recentNotesScript(), request);
        ASSERT_TRUE(bounded.succeeded) << limit;
        EXPECT_EQ(bounded.text.value_or(QString()).count(NotesService::noteTerminator), std::min(limit, 6)) << limit;
        EXPECT_EQ(ids(bounded, limit), ids(whole, limit)) << limit;
    }
}

// A save cut short leaves its temporary beside the note; the next start
// removes those of notes, in every folder the listing shows, and nothing
// else.
TEST(MarkdownNotesStartTest, TemporariesOfNotesLeftByAnInterruptedSaveAreRemoved)
{
    const QString root = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + u"/Amvo/Notes");
    // A temporary is named after its note, with a dot in front and ".tmp-" plus lower-case letters
    // and digits behind.
    const QStringList stale{root + u"/.Plan.md.tmp-1x2y", root + u"/Work/Deep/.note 2.md.tmp-9z"};
    // Near misses: the finished note itself, a temporary of a text file, one in a hidden folder
    // and one whose ending has capitals.
    const QStringList kept{root + u"/Work/Deep/note 2.md", root + u"/Work/.draft.txt.tmp-1x",
                           root + u"/.obsidian/.Plan.md.tmp-1x", root + u"/Work/.Plan.md.tmp-NOT36"};
    // The files have to exist before the runner is built, because the removal belongs to its
    // start.
    for (const QString &path : stale + kept)
        writeFile(path, "private words");

    MemoryPreferences preferences;
    MarkdownNotesScriptRunner runner(preferences, [](const QString &) { return true; });
    ScriptRequest request;
    request.kind = ScriptRequest::Kind::probe;
    // The first request waits until the removal is done.
    ASSERT_TRUE(runner.run(QString(), request).succeeded);
    for (const QString &path : stale)
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    for (const QString &path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
}

} // namespace
