#pragma once

#include <QString>

// Why a notes operation failed, with the text the user sees.
class NotesServiceError
{
public:
    enum class Kind { appleScript, emptyNote, scriptCreationFailed };

    static NotesServiceError appleScript(QString description) { return {Kind::appleScript, std::move(description)}; }
    static NotesServiceError emptyNote() { return {Kind::emptyNote, {}}; }
    static NotesServiceError scriptCreationFailed() { return {Kind::scriptCreationFailed, {}}; }

    Kind kind() const { return m_kind; }
    // For appleScript: what the notes store said.
    QString detail() const { return m_detail; }
    QString errorDescription() const;

    friend bool operator==(const NotesServiceError &, const NotesServiceError &) = default;

private:
    NotesServiceError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {}

    Kind m_kind;
    QString m_detail;
};
