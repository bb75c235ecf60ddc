#pragma once

#include "platform/ScriptRunner.h"

#include <QDateTime>
#include <QDeadlineTimer>

#include <functional>
#include <memory>
#include <optional>

class Preferences;

// Answers the notes scripts from a folder of Markdown files: every
// subfolder (at any depth) is a notes folder, every ".md" file a note whose
// name is its first heading. Answers come in exactly the record format the
// scripts produce. Opening a note hands the file to the desktop's editor.
class MarkdownNotesScriptRunner final : public ScriptRunner
{
public:
    // The preference that names another notes folder than the default.
    static inline const QString rootPreferenceKey = QStringLiteral("notesFolderPath");

    // Opens a file with the desktop's default application; true when it
    // could be started.
    using FileOpener = std::function<bool(const QString &path)>;

    // Starts removing, on Amvo's workers, the temporaries that saves cut
    // short by an earlier end of the program left in the notes folder; the
    // first request waits until that is done.
    explicit MarkdownNotesScriptRunner(Preferences &preferences, FileOpener opener = {});

    // $XDG_DATA_HOME/Amvo/Notes.
    static QString defaultRoot();
    QString root() const;

    ScriptResult run(const QString &script, const ScriptRequest &request) override;
    std::optional<QString> accessFolder() const override { return root(); }

    // Runs "xdg-open" with the path as its only argument.
    static bool openWithDesktop(const QString &path);

private:
    ScriptResult probe();
    ScriptResult recentNotes(const QDeadlineTimer &deadline, std::optional<int> limit);
    ScriptResult folders(const QDeadlineTimer &deadline);
    ScriptResult save(const ScriptRequest &request);
    ScriptResult open(const ScriptRequest &request);

    // The path of a relative identifier when it names an entry inside the
    // root (links followed, nothing outside it).
    std::optional<QString> resolveInside(const QString &relative) const;
    bool ensureRoot() const;

    Preferences &m_preferences;
    FileOpener m_opener;
    // Shared with the worker that runs it, which may outlast the runner.
    struct StaleTemporaries;
    std::shared_ptr<StaleTemporaries> m_staleTemporaries;
};
