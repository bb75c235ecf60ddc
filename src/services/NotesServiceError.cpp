#include "NotesServiceError.h"

#include "core/L10n.h"

QString NotesServiceError::errorDescription() const
{
    switch (m_kind) {
    case Kind::appleScript:
        return L10n::format(QStringLiteral("notes.rejected"), QStringLiteral("The notes folder rejected the note: %@"),
                            {m_detail});
    case Kind::emptyNote: return L10n::text(QStringLiteral("Write a note first."), QStringLiteral("Write a note first."));
    case Kind::scriptCreationFailed:
        return L10n::text(QStringLiteral("Amvo could not prepare the note."),
                          QStringLiteral("Amvo could not prepare the note."));
    }
    return {};
}
