#include "NotesService.h"

#include "core/L10n.h"
#include "platform/ScriptRequest.h"
#include "platform/ScriptRunner.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

using Line = std::pair<int, QString>; // depth, text

QString joinLines(std::initializer_list<Line> lines)
{
    QStringList result;
    for (const auto &[depth, text] : lines)
        result.append(text.isEmpty() ? QString() : QString(depth * 4, u' ') + text);
    return result.join(u'\n');
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

std::optional<long long> wholeNumber(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

NotesService::NotesService(ScriptRunner &runner, BackgroundScheduler backgroundScheduler, QObject *parent)
    : QObject(parent), m_runner(runner), m_backgroundScheduler(std::move(backgroundScheduler))
{
    if (!m_backgroundScheduler)
        m_backgroundScheduler = [this](std::function<void()> work) { m_queue.post(std::move(work)); };
}

NotesService::~NotesService() = default;

// MARK: Scripts

QString NotesService::probeScript()
{
    return joinLines({{0, QStringLiteral("with timeout of 12 seconds")},
                      {1, QStringLiteral("tell application \"Notes\"")},
                      {2, QStringLiteral("return count of notes")},
                      {1, QStringLiteral("end tell")},
                      {0, QStringLiteral("end timeout")}});
}

QString NotesService::recentNotesScript()
{
    const QString f = quoted(fieldSeparator);
    const QString record = u"set noteOutput to noteOutput & noteID & " + f + u" & noteName & " + f
        + u" & noteDateText & " + f + u" & (year of modifiedDate as integer) & " + f
        + u" & (month of modifiedDate as integer) & " + f + u" & (day of modifiedDate as integer) & " + f
        + u" & (time of modifiedDate as integer) & " + quoted(noteTerminator);
    return joinLines({
        {0, QStringLiteral("with timeout of 30 seconds")},
        {1, QStringLiteral("tell application \"Notes\"")},
        {2, QStringLiteral("set noteOutput to \"\"")},
        {2, QStringLiteral("repeat with noteItem in notes")},
        {3, QStringLiteral("try")},
        {4, QStringLiteral("set noteID to \"\"")},
        {4, QStringLiteral("set noteName to \"\"")},
        {4, QStringLiteral("set modifiedDate to current date")},
        {0, QString()},
        {4, QStringLiteral("try")},
        {5, QStringLiteral("set noteID to id of noteItem as text")},
        {4, QStringLiteral("end try")},
        {4, QStringLiteral("try")},
        {5, QStringLiteral("set noteName to name of noteItem as text")},
        {4, QStringLiteral("end try")},
        {4, QStringLiteral("try")},
        {5, QStringLiteral("set modifiedDate to modification date of noteItem")},
        {4, QStringLiteral("on error")},
        {5, QStringLiteral("try")},
        {6, QStringLiteral("set modifiedDate to creation date of noteItem")},
        {5, QStringLiteral("end try")},
        {4, QStringLiteral("end try")},
        {0, QString()},
        {4, QStringLiteral("if noteName is \"\" then")},
        {5, QStringLiteral("try")},
        {6, QStringLiteral("set noteName to first paragraph of plaintext of noteItem as text")},
        {5, QStringLiteral("end try")},
        {4, QStringLiteral("end if")},
        {4, QStringLiteral("if noteName is \"\" then set noteName to \"Untitled note\"")},
        {0, QString()},
        {4, QStringLiteral("set noteDateText to modifiedDate as string")},
        {4, QStringLiteral("if noteID is \"\" then set noteID to \"tovik-generated-\" & noteName & \"-\" & noteDateText")},
        {4, record},
        {3, QStringLiteral("end try")},
        {2, QStringLiteral("end repeat")},
        {2, QStringLiteral("return noteOutput")},
        {1, QStringLiteral("end tell")},
        {0, QStringLiteral("end timeout")},
    });
}

QString NotesService::folderListScript()
{
    return joinLines({
        {0, QStringLiteral("on collectFolders(folderItems, accountName, fieldSeparator, folderSeparator)")},
        {1, QStringLiteral("set folderOutput to \"\"")},
        {1, QStringLiteral("repeat with folderItem in folderItems")},
        {2, QStringLiteral("try")},
        {3, QStringLiteral("set folderID to \"\"")},
        {3, QStringLiteral("set folderName to \"\"")},
        {3, QStringLiteral("try")},
        {4, QStringLiteral("set folderID to id of folderItem as text")},
        {3, QStringLiteral("end try")},
        {3, QStringLiteral("try")},
        {4, QStringLiteral("set folderName to name of folderItem as text")},
        {3, QStringLiteral("end try")},
        {3, QStringLiteral("if folderName is not \"\" then")},
        {4, QStringLiteral("if folderID is \"\" then set folderID to accountName & \":\" & folderName")},
        {4, QStringLiteral("set folderOutput to folderOutput & folderID & fieldSeparator & folderName & "
                           "fieldSeparator & accountName & folderSeparator")},
        {3, QStringLiteral("end if")},
        {3, QStringLiteral("try")},
        {4, QStringLiteral("set folderOutput to folderOutput & my collectFolders(folders of folderItem, accountName, "
                           "fieldSeparator, folderSeparator)")},
        {3, QStringLiteral("end try")},
        {2, QStringLiteral("end try")},
        {1, QStringLiteral("end repeat")},
        {1, QStringLiteral("return folderOutput")},
        {0, QStringLiteral("end collectFolders")},
        {0, QString()},
        {0, QStringLiteral("with timeout of 12 seconds")},
        {1, QStringLiteral("tell application \"Notes\"")},
        {2, QStringLiteral("set folderOutput to \"\"")},
        {2, QStringLiteral("repeat with accountItem in accounts")},
        {3, QStringLiteral("try")},
        {4, QStringLiteral("set accountName to name of accountItem")},
        {4, u"set folderOutput to folderOutput & my collectFolders(folders of accountItem, accountName, "
                + quoted(fieldSeparator) + u", " + quoted(folderTerminator) + u")"},
        {3, QStringLiteral("end try")},
        {2, QStringLiteral("end repeat")},
        {2, QStringLiteral("return folderOutput")},
        {1, QStringLiteral("end tell")},
        {0, QStringLiteral("end timeout")},
    });
}

QString NotesService::saveScript(const QString &folderID, const QString &fallbackFolderName, const QString &title,
                                 const QString &htmlBody)
{
    return joinLines({
        {0, QStringLiteral("with timeout of 12 seconds")},
        {1, QStringLiteral("tell application \"Notes\"")},
        {2, QStringLiteral("set targetFolder to missing value")},
        {2, u"set targetFolderID to " + quoted(escapedForScript(folderID))},
        {2, u"set fallbackFolderName to " + quoted(escapedForScript(fallbackFolderName))},
        {2, QStringLiteral("if targetFolderID is not \"\" then")},
        {3, QStringLiteral("try")},
        {4, QStringLiteral("set targetFolder to folder id targetFolderID")},
        {3, QStringLiteral("end try")},
        {2, QStringLiteral("end if")},
        {2, QStringLiteral("if targetFolder is missing value then")},
        {3, QStringLiteral("if not (exists folder fallbackFolderName) then")},
        {4, QStringLiteral("make new folder with properties {name:fallbackFolderName}")},
        {3, QStringLiteral("end if")},
        {3, QStringLiteral("set targetFolder to folder fallbackFolderName")},
        {2, QStringLiteral("end if")},
        {2, u"make new note at targetFolder with properties {name:" + quoted(escapedForScript(title)) + u", body:"
                + quoted(escapedForScript(htmlBody)) + u"}"},
        {1, QStringLiteral("end tell")},
        {0, QStringLiteral("end timeout")},
    });
}

QString NotesService::openScript(const QString &id)
{
    return joinLines({{0, QStringLiteral("with timeout of 12 seconds")},
                      {1, QStringLiteral("tell application \"Notes\"")},
                      {2, QStringLiteral("activate")},
                      {2, u"show note id " + quoted(escapedForScript(id))},
                      {1, QStringLiteral("end tell")},
                      {0, QStringLiteral("end timeout")}});
}

QString NotesService::escapedForScript(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'"', QStringLiteral("\\\""));
    text.remove(u'\r');
    return text;
}

QString NotesService::escapedForHTML(QString text)
{
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    text.replace(u'"', QStringLiteral("&quot;"));
    return text;
}

QString NotesService::htmlBody(const QString &title, const QString &body)
{
    return u"<h3>" + escapedForHTML(title) + u"</h3>\n<div>" + escapedForHTML(body).replace(u'\n', QStringLiteral("<br>"))
        + u"</div>";
}

// MARK: Reading the output

NotesServiceError NotesService::errorOf(const ScriptResult &result)
{
    if (result.couldNotPrepare)
        return NotesServiceError::scriptCreationFailed();
    return NotesServiceError::appleScript(result.errorDescription);
}

std::optional<QDateTime> NotesService::date(const QString &year, const QString &month, const QString &day,
                                            const QString &secondsFromMidnight)
{
    const auto y = wholeNumber(year);
    const auto m = wholeNumber(month);
    const auto d = wholeNumber(day);
    const auto s = wholeNumber(secondsFromMidnight);
    if (!y || !m || !d || !s || *y < -99999 || *y > 99999 || std::llabs(*m) > 1200000 || std::llabs(*d) > 36500000
        || std::llabs(*s) > 3153600000LL)
        return std::nullopt;
    // Components outside their range carry over, as calendars do.
    const QDate first(int(*y), 1, 1);
    if (!first.isValid())
        return std::nullopt;
    const long long dayOffset = *s >= 0 ? *s / 86400 : -((-*s + 86399) / 86400);
    const long long rest = *s - dayOffset * 86400;
    const QDate date = first.addMonths(int(*m - 1)).addDays(*d - 1 + dayOffset);
    const QTime time(int(rest / 3600), int(rest % 3600 / 60), int(rest % 60));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime result(date, time);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

NotesResult<QList<AppleNoteItem>> NotesService::notesFromOutput(const ScriptResult &result, int limit)
{
    if (!result.succeeded)
        return errorOf(result);
    if (!result.text || result.text->isEmpty())
        return QList<AppleNoteItem>();
    QList<AppleNoteItem> notes;
    for (const QString &record : result.text->split(noteTerminator)) {
        const QStringList fields = record.split(fieldSeparator);
        if (fields.size() < 7)
            continue;
        AppleNoteItem note;
        note.id = fields[0];
        note.title = fields[1].isEmpty() ? L10n::text(QStringLiteral("Untitled note"), QStringLiteral("Untitled note"))
                                         : fields[1];
        note.modifiedText = fields[2];
        note.modifiedDate = date(fields[3], fields[4], fields[5], fields[6]);
        notes.append(note);
    }
    std::stable_sort(notes.begin(), notes.end(), [](const AppleNoteItem &a, const AppleNoteItem &b) {
        if (a.modifiedDate && b.modifiedDate)
            return *a.modifiedDate > *b.modifiedDate;
        if (a.modifiedDate || b.modifiedDate)
            return bool(a.modifiedDate);
        return a.modifiedText.normalized(QString::NormalizationForm_C)
                   .compare(b.modifiedText.normalized(QString::NormalizationForm_C))
            > 0;
    });
    return notes.first(std::min<qsizetype>(std::max(limit, 0), notes.size()));
}

NotesResult<QList<AppleNoteFolder>> NotesService::foldersFromOutput(const ScriptResult &result)
{
    if (!result.succeeded)
        return errorOf(result);
    QList<AppleNoteFolder> folders;
    if (!result.text || result.text->isEmpty())
        return folders;
    QSet<QString> seen;
    for (const QString &record : result.text->split(folderTerminator)) {
        const QStringList fields = record.split(fieldSeparator);
        if (fields.size() < 2)
            continue;
        AppleNoteFolder folder;
        folder.id = fields[0].trimmed();
        folder.name = fields[1].trimmed();
        if (folder.id.isEmpty() || folder.name.isEmpty() || seen.contains(folder.id))
            continue;
        seen.insert(folder.id);
        folder.accountName = fields.size() > 2 ? fields[2].trimmed() : QString();
        folders.append(folder);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(folders.begin(), folders.end(), [&](const AppleNoteFolder &a, const AppleNoteFolder &b) {
        return collator.compare(a.displayName(), b.displayName()) < 0;
    });
    return folders;
}

// MARK: Operations

void NotesService::requestAutomationAccess(std::function<void(bool)> completion)
{
    ScriptRunner *runner = &m_runner;
    m_queue.run(
        this,
        [runner] {
            ScriptRequest request;
            request.kind = ScriptRequest::Kind::probe;
            return runner->run(probeScript(), request).succeeded;
        },
        [completion = std::move(completion)](bool granted) {
            if (completion)
                completion(granted);
        });
}

void NotesService::fetchTovikNotes(int limit, std::function<void(NotesResult<QList<AppleNoteItem>>)> completion)
{
    ScriptRunner *runner = &m_runner;
    m_queue.run(
        this,
        [runner, limit] {
            ScriptRequest request;
            request.kind = ScriptRequest::Kind::recentNotes;
            request.timeoutSeconds = 30;
            request.noteLimit = std::max(limit, 0);
            return notesFromOutput(runner->run(recentNotesScript(), request), limit);
        },
        [completion = std::move(completion)](NotesResult<QList<AppleNoteItem>> result) {
            if (completion)
                completion(std::move(result));
        });
}

void NotesService::fetchNoteFolders(std::function<void(NotesResult<QList<AppleNoteFolder>>)> completion)
{
    ScriptRunner *runner = &m_runner;
    m_queue.run(
        this,
        [runner] {
            ScriptRequest request;
            request.kind = ScriptRequest::Kind::folders;
            return foldersFromOutput(runner->run(folderListScript(), request));
        },
        [completion = std::move(completion)](NotesResult<QList<AppleNoteFolder>> result) {
            if (completion)
                completion(std::move(result));
        });
}

void NotesService::saveNote(const QString &title, const QString &body, const std::optional<AppleNoteFolder> &folder,
                            std::function<void(NotesResult<std::monostate>)> completion)
{
    QString settledTitle = title.trimmed();
    QString settledBody = body.trimmed();
    if (settledTitle.isEmpty() && settledBody.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [completion = std::move(completion)] {
                if (completion)
                    completion(NotesServiceError::emptyNote());
            },
            Qt::QueuedConnection);
        return;
    }
    if (settledTitle.isEmpty())
        settledTitle = L10n::text(QStringLiteral("Amvo Note"), QStringLiteral("Amvo Note"));
    if (settledBody.isEmpty())
        settledBody = settledTitle;

    ScriptRequest request;
    request.kind = ScriptRequest::Kind::save;
    request.folderID = folder ? folder->id : QString();
    request.fallbackFolderName = folder ? folder->name : QStringLiteral("Amvo");
    request.title = settledTitle;
    request.body = settledBody;
    request.htmlBody = htmlBody(settledTitle, settledBody);
    const QString script = saveScript(request.folderID, request.fallbackFolderName, request.title, request.htmlBody);

    ScriptRunner *runner = &m_runner;
    m_queue.run(
        this,
        [runner, script, request]() -> NotesResult<std::monostate> {
            const ScriptResult result = runner->run(script, request);
            if (!result.succeeded)
                return errorOf(result);
            return std::monostate();
        },
        [completion = std::move(completion)](NotesResult<std::monostate> result) {
            if (completion)
                completion(std::move(result));
        });
}

void NotesService::openNote(const QString &id)
{
    const QString script = openScript(id);
    ScriptRequest request;
    request.kind = ScriptRequest::Kind::open;
    request.noteID = id;
    ScriptRunner *runner = &m_runner;
    m_backgroundScheduler([runner, script, request] { runner->run(script, request); });
}
