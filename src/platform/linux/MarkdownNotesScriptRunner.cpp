#include "MarkdownNotesScriptRunner.h"

#include "core/AtomicFile.h"
#include "core/FileSystem.h"
#include "core/LocaleDates.h"
#include "core/WorkerPool.h"
#include "platform/NotesRecordMarkers.h"
#include "base/Preferences.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// How long the walk for stale temporaries may take; what it does not reach
// goes at a later start.
constexpr std::chrono::seconds staleTemporariesWalkLimit{5};

using NotesRecordMarkers::fieldSeparator;
using NotesRecordMarkers::folderTerminator;
using NotesRecordMarkers::noteTerminator;

// How much of a note is read to find its name.
constexpr qint64 headLength = 4096;

// A note found by the walk, before its file is read.
struct ListedNote
{
    QFileInfo file;
    QString relative;
    QDateTime local;
    // The reader's order: the local time to the second that the record
    // carries, so notes of one second tie here as they do there.
    qint64 order = 0;
    std::size_t listed = 0;
};

// A field never carries a marker, so that one odd name cannot break the
// records around it.
QString field(QString text)
{
    text.remove(fieldSeparator);
    text.remove(noteTerminator);
    text.remove(folderTerminator);
    return text;
}

ScriptResult timedOut()
{
    return ScriptResult::failure(QStringLiteral("The notes folder did not answer in time."));
}

// The note's name: its first line when that is a heading, else the file's
// name without ".md".
// A missing notes folder lists nothing; one that cannot be read is an
// error. None when the folder can be walked.
std::optional<ScriptResult> answerWithoutListing(const QString &base)
{
    const QFileInfo rootInfo(base);
    if (!rootInfo.exists())
        return ScriptResult::success(QString());
    if (!rootInfo.isDir() || !rootInfo.isReadable())
        return ScriptResult::failure(QStringLiteral("The notes folder %1 cannot be read.").arg(base));
    return std::nullopt;
}

QString noteName(const QFileInfo &file)
{
    QFile note(file.filePath());
    if (note.open(QIODevice::ReadOnly)) {
        const QString head = QString::fromUtf8(note.read(headLength));
        for (const QString &line : head.split(u'\n')) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            if (trimmed.startsWith(u'#')) {
                QString heading = trimmed;
                while (heading.startsWith(u'#'))
                    heading.remove(0, 1);
                if (!heading.trimmed().isEmpty())
                    return heading.trimmed();
            }
            break;
        }
    }
    return file.completeBaseName();
}

// A file name for a new note from its title: no separators, not hidden,
// not overlong.
QString fileStem(const QString &title)
{
    QString stem;
    for (const QChar c : title) {
        if (c == u'/' || c == u'\\' || c.isNull() || c.category() == QChar::Other_Control)
            stem.append(u'-');
        else
            stem.append(c);
    }
    stem = stem.simplified();
    while (stem.startsWith(u'.'))
        stem.remove(0, 1);
    // Room for the " <n>" that tells apart notes of the same title, and ".md".
    constexpr qsizetype suffixBytes = 12;
    stem = FileSystem::truncatedToBytes(stem, AtomicFile::maximumNameBytes - suffixBytes);
    return stem.trimmed().isEmpty() ? QStringLiteral("Note") : stem.trimmed();
}

} // namespace

struct MarkdownNotesScriptRunner::StaleTemporaries
{
    explicit StaleTemporaries(QString folder) : root(std::move(folder)) {}

    // A note's temporary sits beside the note, in the root or any folder
    // below it that the notes listing shows (no hidden folder, no link).
    void removeOnce()
    {
        std::call_once(once, [this] {
            if (root.isEmpty() || !QFileInfo(root).isDir())
                return;
            const QDeadlineTimer deadline(staleTemporariesWalkLimit);
            const QString suffix = QStringLiteral(".md");
            AtomicFile::removeStaleTemporariesEndingWith(root, suffix);
            QDirIterator walk(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
            while (walk.hasNext() && !deadline.hasExpired())
                AtomicFile::removeStaleTemporariesEndingWith(walk.next(), suffix);
        });
    }

    const QString root;
    std::once_flag once;
};

MarkdownNotesScriptRunner::MarkdownNotesScriptRunner(Preferences &preferences, FileOpener opener)
    : m_preferences(preferences)
    , m_opener(opener ? std::move(opener) : FileOpener(&openWithDesktop))
    , m_staleTemporaries(std::make_shared<StaleTemporaries>(root()))
{
    WorkerPool::shared().start([staleTemporaries = m_staleTemporaries] { staleTemporaries->removeOnce(); });
}

QString MarkdownNotesScriptRunner::defaultRoot()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + u"/Amvo/Notes";
}

QString MarkdownNotesScriptRunner::root() const
{
    const std::optional<QString> chosen = m_preferences.string(rootPreferenceKey);
    if (chosen && !chosen->trimmed().isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(chosen->trimmed()));
    return defaultRoot();
}

bool MarkdownNotesScriptRunner::openWithDesktop(const QString &path)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

ScriptResult MarkdownNotesScriptRunner::run(const QString &script, const ScriptRequest &request)
{
    Q_UNUSED(script);
    // A save must not race the removal of an older save's temporaries.
    m_staleTemporaries->removeOnce();
    const QDeadlineTimer deadline(std::chrono::seconds(request.timeoutSeconds));
    switch (request.kind) {
    case ScriptRequest::Kind::probe: return probe();
    case ScriptRequest::Kind::recentNotes: return recentNotes(deadline, request.noteLimit);
    case ScriptRequest::Kind::folders: return folders(deadline);
    case ScriptRequest::Kind::save: return save(request);
    case ScriptRequest::Kind::open: return open(request);
    }
    return ScriptResult::unprepared();
}

bool MarkdownNotesScriptRunner::ensureRoot() const
{
    const QString folder = root();
    if (folder.isEmpty())
        return false;
    if (!QFileInfo::exists(folder) && !FileSystem::ensurePrivateFolder(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isWritable() && info.isExecutable();
}

std::optional<QString> MarkdownNotesScriptRunner::resolveInside(const QString &relative) const
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return std::nullopt;
    const QString base = QFileInfo(root()).canonicalFilePath();
    if (base.isEmpty())
        return std::nullopt;
    const QString candidate = QFileInfo(base + u'/' + relative).canonicalFilePath();
    if (candidate.isEmpty() || !candidate.startsWith(base + u'/'))
        return std::nullopt;
    return candidate;
}

ScriptResult MarkdownNotesScriptRunner::probe()
{
    if (!ensureRoot())
        return ScriptResult::failure(QStringLiteral("The notes folder %1 cannot be used.").arg(root()));
    return ScriptResult::success(QStringLiteral("0"));
}

ScriptResult MarkdownNotesScriptRunner::recentNotes(const QDeadlineTimer &deadline, std::optional<int> limit)
{
    const QString base = root();
    if (const std::optional<ScriptResult> answer = answerWithoutListing(base))
        return *answer;
    // Only the newest notes are read and written out when the reader keeps
    // only those: the walk holds at most that many, so a folder of a
    // hundred thousand notes costs their directory entries and no more.
    const std::size_t kept = limit ? std::size_t(std::max(*limit, 0)) : std::numeric_limits<std::size_t>::max();
    std::vector<ListedNote> newest;
    const auto sortsBefore = [](const ListedNote &a, const ListedNote &b) {
        return a.order != b.order ? a.order > b.order : a.listed < b.listed;
    };
    const QDir rootDir(base);
    std::size_t listed = 0;
    QDirIterator walk(base, {QStringLiteral("*.md")}, QDir::Files | QDir::NoSymLinks | QDir::Readable,
                      QDirIterator::Subdirectories);
    while (kept > 0 && walk.hasNext()) {
        if (deadline.hasExpired())
            return timedOut();
        QFileInfo file(walk.nextFileInfo());
        QString relative = rootDir.relativeFilePath(file.filePath());
        // Hidden files and everything in hidden folders stay out.
        if (relative.startsWith(u'.') || relative.contains(QStringLiteral("/.")))
            continue;
        QDateTime modified = file.lastModified();
        if (!modified.isValid())
            modified = file.birthTime();
        if (!modified.isValid())
            modified = QDateTime::currentDateTime();
        ListedNote note{std::move(file), std::move(relative), modified.toLocalTime(), 0, listed++};
        if (!limit) {
            newest.push_back(std::move(note));
            continue;
        }
        const int second = note.local.time().msecsSinceStartOfDay() / 1000;
        const QTime wholeSecond = QTime::fromMSecsSinceStartOfDay(second * 1000);
        note.order = QDateTime(note.local.date(), wholeSecond).toMSecsSinceEpoch();
        if (newest.size() == kept) {
            if (!sortsBefore(note, newest.front()))
                continue;
            std::pop_heap(newest.begin(), newest.end(), sortsBefore);
            newest.back() = std::move(note);
        } else {
            newest.push_back(std::move(note));
        }
        std::push_heap(newest.begin(), newest.end(), sortsBefore);
    }
    if (limit)
        std::sort_heap(newest.begin(), newest.end(), sortsBefore);

    QString output;
    const QDateTime now = QDateTime::currentDateTime();
    for (const ListedNote &note : newest) {
        const QStringList fields{field(note.relative),
                                 field(noteName(note.file)),
                                 field(LocaleDates::lastChange(note.local, now)),
                                 QString::number(note.local.date().year()),
                                 QString::number(note.local.date().month()),
                                 QString::number(note.local.date().day()),
                                 QString::number(note.local.time().msecsSinceStartOfDay() / 1000)};
        output += fields.join(fieldSeparator) + noteTerminator;
    }
    return ScriptResult::success(output);
}

ScriptResult MarkdownNotesScriptRunner::folders(const QDeadlineTimer &deadline)
{
    const QString base = root();
    if (const std::optional<ScriptResult> answer = answerWithoutListing(base))
        return *answer;
    const QDir rootDir(base);
    QString output;
    QDirIterator walk(base, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        if (deadline.hasExpired())
            return timedOut();
        const QFileInfo folder(walk.nextFileInfo());
        const QString relative = rootDir.relativeFilePath(folder.filePath());
        if (relative.startsWith(u'.') || relative.contains(QStringLiteral("/.")))
            continue;
        output += field(relative) + fieldSeparator + field(folder.fileName()) + fieldSeparator + folderTerminator;
    }
    return ScriptResult::success(output);
}

ScriptResult MarkdownNotesScriptRunner::save(const ScriptRequest &request)
{
    if (!ensureRoot())
        return ScriptResult::failure(QStringLiteral("The notes folder %1 cannot be used.").arg(root()));
    std::optional<QString> target;
    if (!request.folderID.isEmpty()) {
        target = resolveInside(request.folderID);
        if (target && !QFileInfo(*target).isDir())
            target.reset();
    }
    if (!target) {
        const QString name = FileSystem::isPlainName(request.fallbackFolderName) ? request.fallbackFolderName
                                                                     : QStringLiteral("Amvo");
        const QString folder = root() + u'/' + name;
        if (!QFileInfo(folder).isDir() && !FileSystem::ensurePrivateFolder(folder))
            return ScriptResult::failure(QStringLiteral("The folder %1 could not be created.").arg(folder));
        target = resolveInside(name);
        if (!target)
            return ScriptResult::failure(QStringLiteral("The folder %1 is outside the notes folder.").arg(folder));
    }

    const QString stem = fileStem(request.title);
    QString path = *target + u'/' + stem + u".md";
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = *target + u'/' + stem + u' ' + QString::number(n) + u".md";
    QString text = u"# " + request.title.simplified() + u"\n\n" + request.body;
    if (!text.endsWith(u'\n'))
        text += u'\n';
    if (!AtomicFile::write(path, text.toUtf8(), 0600))
        return ScriptResult::failure(QStringLiteral("The note could not be written to %1.").arg(path));
    return ScriptResult::success();
}

ScriptResult MarkdownNotesScriptRunner::open(const ScriptRequest &request)
{
    const std::optional<QString> path = resolveInside(request.noteID);
    if (!path || !QFileInfo(*path).isFile() || !path->endsWith(u".md"))
        return ScriptResult::failure(QStringLiteral("The note could not be found."));
    if (!m_opener(*path))
        return ScriptResult::failure(QStringLiteral("No application could open the note."));
    return ScriptResult::success();
}
