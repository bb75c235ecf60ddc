#pragma once

#include "NotesResult.h"
#include "core/SerialQueue.h"
#include "core/AppleNoteFolder.h"
#include "core/AppleNoteItem.h"
#include "platform/NotesRecordMarkers.h"
#include "platform/ScriptResult.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>
#include <variant>

class ScriptRunner;

// The user's notes: whether they may be used, their folders, the recent
// notes, saving a new note and opening one. Every script runs on one serial
// automation queue, so no two ever run at once; answers come back on the
// main thread.
class NotesService : public QObject
{
    Q_OBJECT
public:
    // Takes one unit of work and arranges for it to run, on any thread.
    using BackgroundScheduler = std::function<void(std::function<void()>)>;

    // Without a scheduler, opening a note runs on the automation queue too.
    explicit NotesService(ScriptRunner &runner, BackgroundScheduler backgroundScheduler = {},
                          QObject *parent = nullptr);
    ~NotesService() override;

    // True when the probe script ran without failing.
    void requestAutomationAccess(std::function<void(bool)> completion);
    // At most `limit` notes, newest first.
    void fetchTovikNotes(int limit, std::function<void(NotesResult<QList<AppleNoteItem>>)> completion);
    // Every folder, by display name. A failed run is reported as a failure,
    // so that callers can tell it from an empty list.
    void fetchNoteFolders(std::function<void(NotesResult<QList<AppleNoteFolder>>)> completion);
    // Saves a note in the folder, or in the "Amvo" folder without one.
    void saveNote(const QString &title, const QString &body, const std::optional<AppleNoteFolder> &folder,
                  std::function<void(NotesResult<std::monostate>)> completion);
    // Shows the note to the user; nothing is reported back.
    void openNote(const QString &id);

    // The markers that separate the records of the read scripts.
    static inline const QString &fieldSeparator = NotesRecordMarkers::fieldSeparator;
    static inline const QString &noteTerminator = NotesRecordMarkers::noteTerminator;
    static inline const QString &folderTerminator = NotesRecordMarkers::folderTerminator;

    // The scripts, as text.
    static QString probeScript();
    static QString recentNotesScript();
    static QString folderListScript();
    static QString saveScript(const QString &folderID, const QString &fallbackFolderName, const QString &title,
                              const QString &htmlBody);
    static QString openScript(const QString &id);

    // Text placed in a script's string literal.
    static QString escapedForScript(QString text);
    static QString escapedForHTML(QString text);
    static QString htmlBody(const QString &title, const QString &body);

    // Reading the scripts' output.
    static NotesResult<QList<AppleNoteItem>> notesFromOutput(const ScriptResult &result, int limit);
    static NotesResult<QList<AppleNoteFolder>> foldersFromOutput(const ScriptResult &result);
    static std::optional<QDateTime> date(const QString &year, const QString &month, const QString &day,
                                         const QString &secondsFromMidnight);

    // For tests: waits until the automation queue has run everything.
    void waitForIdle() { m_queue.waitForIdle(); }

private:
    static NotesServiceError errorOf(const ScriptResult &result);

    ScriptRunner &m_runner;
    BackgroundScheduler m_backgroundScheduler;
    SerialQueue m_queue{QStringLiteral("local.kervo.tovik.notes-automation")};
};
