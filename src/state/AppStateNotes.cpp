// Notes module: the folders, the recent notes and saving a new note.
#include "state/AppState.h"

#include "services/NotesService.h"

void AppState::refreshAppleNoteFolders(bool force)
{
    if (isHidden(RailModule::notes) || m_isLoadingAppleNoteFolders)
        return;
    if (!force && !m_appleNoteFolders.isEmpty())
        return;
}

void AppState::refreshAppleNotes(bool)
{
    if (isHidden(RailModule::notes) || m_isLoadingAppleNotes)
        return;
}

std::optional<AppleNoteFolder> AppState::selectedAppleNoteFolder() const
{
    for (const AppleNoteFolder &folder : m_appleNoteFolders) {
        if (folder.id == m_selectedAppleNoteFolderID)
            return folder;
    }
    return std::nullopt;
}

void AppState::saveAppleNote(const QString &title, const QString &body,
                             std::function<void(NotesResult<std::monostate>)> completion)
{
    m_notesService->saveNote(title, body, selectedAppleNoteFolder(), std::move(completion));
}
