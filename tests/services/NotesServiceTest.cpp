/*
 * Checks the Notes service at three levels: the text of the scripts it builds, the parsing of the
 * delimited text those scripts print, and the flow of requests through a fake script runner. The
 * parsing tests call static functions on hand-built output, so no script runs there. The saving,
 * queue and opening tests put a service on top of the fake, submit work, and read back the
 * requests and scripts the fake recorded. Changing the fake's result affects the scripts that run
 * afterwards, so the order of steps inside those tests matters.
 */
#include "FakeScriptRunner.h"
#include "WaitFor.h"
#include "services/NotesService.h"
#include "PlainText.h"

#include <gmock/gmock.h>

namespace {

// Taken from the service instead of being spelled out, so the sample output below changes along
// with its delimiters.
const QString F = NotesService::fieldSeparator;
const QString N = NotesService::noteTerminator;
const QString D = NotesService::folderTerminator;

// Builds one note as script output: seven fields joined by the separator and closed by the
// terminator. All fields are text, so a test can pass an empty year or a month with a leading
// space. The seconds count from midnight, so 36000 means 10:00.
QString noteRecord(const QString &id, const QString &name, const QString &dateText, const QString &year,
                   const QString &month, const QString &day, const QString &seconds)
{
    return QStringList{id, name, dateText, year, month, day, seconds}.join(F) + N;
}

// Turns a callback call into a plain return value: start receives a callback that stores its
// argument, and waitFor runs until one is stored. start must lead to an answer before the wait
// gives up, because the result is dereferenced straight after. The callback writes to a local, so
// it must not be called once this has returned.
template <typename T>
T await(std::function<void(std::function<void(T)>)> start)
{
    std::optional<T> result;
    start([&](T value) { result.emplace(std::move(value)); });
    waitFor([&] { return result.has_value(); });
    return std::move(*result);
}

TEST(NotesScriptsTest, ScriptsAreBuiltAsWritten)
{
    // The two long scripts are pinned by length, so an edit that adds or drops even one space
    // needs a new count here. The short probe script is compared in full.
    EXPECT_EQ(NotesService::recentNotesScript().size(), 1627);
    EXPECT_EQ(NotesService::folderListScript().size(), 1388);
    EXPECT_EQ(NotesService::probeScript(),
              u"with timeout of 12 seconds\n    tell application \"Notes\"\n        return count of notes\n    end tell\nend timeout"_qs);
    // Quotes and backslashes are escaped, carriage returns dropped.
    EXPECT_THAT(NotesService::openScript(u"x\"y\\z\rw"_qs).toStdString(),
                testing::HasSubstr("        show note id \"x\\\"y\\\\zw\"\n"));
}

TEST(NotesScriptsTest, ReadsNoteRecords)
{
    // Two dated notes, two whose date cannot be read, and a record with two fields instead of
    // seven. An empty year or a month with a leading space spoils the date, while the plus sign in
    // +2026 is accepted. A note with a spoiled date stays in the list; the short record is
    // dropped.
    const QString output = noteRecord(u"a"_qs, u"Ten"_qs, u"d10"_qs, u"2026"_qs, u"3"_qs, u"2"_qs, u"36000"_qs)
        + noteRecord(u"b"_qs, u""_qs, u"A"_qs, u""_qs, u"3"_qs, u"2"_qs, u"0"_qs)
        + noteRecord(u"c"_qs, u"Eleven"_qs, u"d11"_qs, u"+2026"_qs, u"3"_qs, u"2"_qs, u"39600"_qs)
        + noteRecord(u"d"_qs, u"Undated B"_qs, u"B"_qs, u"2026"_qs, u" 3"_qs, u"2"_qs, u"0"_qs)
        + u"short"_qs + F + u"record"_qs + N;
    const auto result = NotesService::notesFromOutput(ScriptResult::success(output), 6);
    ASSERT_TRUE(result.succeeded());
    QStringList order;
    for (const AppleNoteItem &note : result.value())
        order.append(note.id);
    // Newest first: c at 11:00 (39600 s), a at 10:00 (36000 s), then the undated notes. Of those,
    // d precedes b although b was read first, so input order does not decide it.
    EXPECT_EQ(order, QStringList({u"c"_qs, u"a"_qs, u"d"_qs, u"b"_qs}));
    EXPECT_EQ(result.value()[3].title, u"Untitled note"_qs);
    EXPECT_EQ(result.value()[0].modifiedText, u"d11"_qs);
    EXPECT_FALSE(result.value()[2].modifiedDate.has_value());

    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and 29 February is accepted because 2024
    // is a leap year.
    EXPECT_EQ(NotesService::date(u"2024"_qs, u"2"_qs, u"29"_qs, u"3725"_qs),
              QDateTime(QDate(2024, 2, 29), QTime(1, 2, 5)));

    QString ten;
    // Day i + 1 makes note 9 the newest and note 0 the oldest. With a limit of 6 the notes 9 down
    // to 4 remain, so the cut comes after sorting; cutting first would leave notes 0 to 5.
    for (int i = 0; i < 10; ++i)
        ten += noteRecord(QString::number(i), u"n"_qs, u"t"_qs, u"2026"_qs, u"1"_qs, QString::number(i + 1), u"0"_qs);
    const auto limited = NotesService::notesFromOutput(ScriptResult::success(ten), 6);
    ASSERT_EQ(limited.value().size(), 6);
    EXPECT_EQ(limited.value().first().id, u"9"_qs);
    EXPECT_EQ(limited.value().last().id, u"4"_qs);

    // A successful run without output, or with empty output, is an empty list. A failed run keeps
    // its message as the error instead.
    EXPECT_TRUE(NotesService::notesFromOutput(ScriptResult::success(), 6).value().isEmpty());
    EXPECT_TRUE(NotesService::notesFromOutput(ScriptResult::success(u""_qs), 6).value().isEmpty());
    const auto failed = NotesService::notesFromOutput(ScriptResult::failure(u"not allowed"_qs), 6);
    ASSERT_FALSE(failed.succeeded());
    EXPECT_EQ(failed.error(), NotesServiceError::appleScript(u"not allowed"_qs));
}

TEST(NotesScriptsTest, ReadsFolderRecords)
{
    // Six records, of which two survive. The second id-b record is a duplicate and the first one
    // wins; the records with a blank id, a blank name or a single field are dropped. Names are
    // trimmed, a missing third field becomes an empty string, and Alpha comes out ahead of beta
    // although it was read later.
    const QString output = u"id-b"_qs + F + u" beta "_qs + F + u"Work"_qs + D + u"id-a"_qs + F + u"Alpha"_qs + D
        + u"id-b"_qs + F + u"beta again"_qs + F + u"Work"_qs + D + u" "_qs + F + u"no id"_qs + D + u"id-e"_qs + F
        + u"  "_qs + D + u"lonely"_qs + D;
    const auto result = NotesService::foldersFromOutput(ScriptResult::success(output));
    ASSERT_TRUE(result.succeeded());
    ASSERT_EQ(result.value().size(), 2);
    EXPECT_EQ(result.value()[0], (AppleNoteFolder{u"id-a"_qs, u"Alpha"_qs, u""_qs}));
    EXPECT_EQ(result.value()[1], (AppleNoteFolder{u"id-b"_qs, u"beta"_qs, u"Work"_qs}));
    EXPECT_EQ(result.value()[1].displayName(), u"beta \u00B7 Work"_qs);

    // A failed run is told apart from an empty folder list, so that a
    // passing failure never clears the user's chosen folder.
    EXPECT_FALSE(NotesService::foldersFromOutput(ScriptResult::failure(u"timed out"_qs)).succeeded());
    EXPECT_TRUE(NotesService::foldersFromOutput(ScriptResult::success()).value().isEmpty());
}

TEST(NotesScriptsTest, SavingSettlesTitleAndBody)
{
    FakeScriptRunner runner;
    NotesService service(runner);
    // Waiting inside the helper finishes each save before the next begins, so requests.last()
    // belongs to the save just made.
    auto save = [&](const QString &title, const QString &body, std::optional<AppleNoteFolder> folder = std::nullopt) {
        return await<NotesResult<std::monostate>>([&](auto done) { service.saveNote(title, body, folder, done); });
    };

    // A blank title and body are refused before the runner is reached, hence no recorded script.
    const auto empty = save(u""_qs, u" "_qs);
    ASSERT_FALSE(empty.succeeded());
    EXPECT_EQ(empty.error().kind(), NotesServiceError::Kind::emptyNote);
    EXPECT_EQ(empty.error().errorDescription(), u"Write a note first."_qs);
    EXPECT_TRUE(runner.recordedScripts().isEmpty());

    // Without a title a default one is used. Without a folder the request has an empty id and
    // names a default folder to fall back on.
    ASSERT_TRUE(save(u""_qs, u"Body only"_qs).succeeded());
    EXPECT_EQ(runner.requests.last().title, u"Amvo Note"_qs);
    EXPECT_EQ(runner.requests.last().fallbackFolderName, u"Amvo"_qs);
    EXPECT_TRUE(runner.requests.last().folderID.isEmpty());

    // The title is trimmed, and with no body it serves as the body too, so the saved note has text
    // below its heading.
    ASSERT_TRUE(save(u" T "_qs, u""_qs).succeeded());
    EXPECT_EQ(runner.requests.last().htmlBody, u"<h3>T</h3>\n<div>T</div>"_qs);

    // Two kinds of escaping meet here. The body is HTML, so special characters become entities and
    // the newline becomes a break tag. The note's name stays plain text and is escaped for the
    // script alone, so its ampersand survives and its quotes get backslashes. Swapping the two
    // would show entities in the name.
    ASSERT_TRUE(save(u"Tom & \"Jerry\" <3"_qs, u"a\nb > c"_qs,
                     AppleNoteFolder{u"folder-7"_qs, u"Work"_qs, u"Local"_qs})
                    .succeeded());
    const ScriptRequest &request = runner.requests.last();
    EXPECT_EQ(request.htmlBody, u"<h3>Tom &amp; &quot;Jerry&quot; &lt;3</h3>\n<div>a<br>b &gt; c</div>"_qs);
    EXPECT_EQ(request.folderID, u"folder-7"_qs);
    EXPECT_EQ(request.fallbackFolderName, u"Work"_qs);
    const QString script = runner.recordedScripts().last();
    EXPECT_TRUE(script.contains(u"set targetFolderID to \"folder-7\""_qs));
    EXPECT_TRUE(script.contains(u"{name:\"Tom & \\\"Jerry\\\" <3\", body:\"<h3>"_qs)) << script.toStdString();

    // Applies to the scripts run from here on. A failed run puts its message into the description,
    // while a script that could not be prepared is a separate kind of error.
    runner.result = ScriptResult::failure(u"refused"_qs);
    const auto refused = save(u"T"_qs, u"B"_qs);
    ASSERT_FALSE(refused.succeeded());
    EXPECT_EQ(plain(refused.error().errorDescription()), u"The notes folder rejected the note: refused"_qs);
    runner.result = ScriptResult::unprepared();
    EXPECT_EQ(save(u"T"_qs, u"B"_qs).error().kind(), NotesServiceError::Kind::scriptCreationFailed);
}

TEST(NotesServiceTest, ScriptsRunOneAtATimeInTheOrderSubmitted)
{
    FakeScriptRunner runner;
    NotesService service(runner);
    int answers = 0;
    // All four are submitted without waiting for an answer, so the recorded kinds show the order
    // in which the service itself hands them to the runner.
    service.fetchTovikNotes(6, [&](auto) { ++answers; });
    service.fetchNoteFolders([&](auto) { ++answers; });
    service.saveNote(u"T"_qs, u"B"_qs, std::nullopt, [&](auto) { ++answers; });
    service.requestAutomationAccess([&](bool) { ++answers; });
    ASSERT_TRUE(waitFor([&] { return answers == 4; }));
    QList<ScriptRequest::Kind> kinds;
    for (const ScriptRequest &request : runner.requests)
        kinds.append(request.kind);
    EXPECT_EQ(kinds, (QList<ScriptRequest::Kind>{ScriptRequest::Kind::recentNotes, ScriptRequest::Kind::folders,
                                                 ScriptRequest::Kind::save, ScriptRequest::Kind::probe}));
    EXPECT_EQ(runner.requests[0].timeoutSeconds, 30);
    EXPECT_EQ(runner.requests[0].noteLimit, std::optional<int>(6));
    EXPECT_EQ(runner.requests[1].timeoutSeconds, 12);
    // Access is judged by whether the probe script succeeds, so a failed run answers false.
    runner.result = ScriptResult::failure(u"no"_qs);
    EXPECT_FALSE(await<bool>([&](auto done) { service.requestAutomationAccess(done); }));
}

TEST(NotesServiceTest, OpeningGoesThroughAGivenSchedulerAndRunner)
{
    FakeScriptRunner runner;
    // Collects the work the service hands over, so the test decides when it runs. Until then the
    // runner must have seen nothing.
    QList<std::function<void()>> scheduled;
    NotesService service(runner, [&](std::function<void()> work) { scheduled.append(std::move(work)); });
    service.openNote(u"notes/a \"b\".md"_qs);
    ASSERT_EQ(scheduled.size(), 1);
    EXPECT_TRUE(runner.recordedScripts().isEmpty());
    scheduled.takeFirst()();
    ASSERT_EQ(runner.requests.size(), 1);
    EXPECT_EQ(runner.requests[0].kind, ScriptRequest::Kind::open);
    // The request keeps the id as given. The quotes are escaped in the script text alone.
    EXPECT_EQ(runner.requests[0].noteID, u"notes/a \"b\".md"_qs);
    EXPECT_TRUE(runner.scripts[0].contains(u"show note id \"notes/a \\\"b\\\".md\""_qs));
}

} // namespace
