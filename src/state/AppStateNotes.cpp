// Notes module: the folders, the recent notes and saving a new note.
#include "state/AppState.h"

#include "services/NotesService.h"

#include <QPointer>

namespace {

// Keeps the folder list, the chosen folder and the recent notes in step with the notes service.
// Each refresh stops when the module is hidden or a load of its own kind is running, raises its
// loading flag and lowers it in the callback. The callbacks hold a QPointer, so an answer that
// outlives the AppState is dropped. Saving passes the chosen folder along and starts both
// refreshes on success.
constexpr int recentNotesLimit = 6;

} // namespace

void AppState::refreshAppleNoteFolders(bool force)
{
    if (isHidden(RailModule::notes) || m_isLoadingAppleNoteFolders)
        return;
    if (!force && !m_appleNoteFolders.isEmpty())
        return;
    setIsLoadingAppleNoteFolders(true);
    QPointer<AppState> self(this);
    m_notesService->fetchNoteFolders([self](NotesResult<QList<AppleNoteFolder>> result) {
        if (!self)
            return;
        // The module may have been hidden during the fetch. The answer is dropped so that the
        // cleared list stays empty, but the flag must still fall or the guard at the top would
        // block later refreshes.
        if (self->isHidden(RailModule::notes)) {
            self->setIsLoadingAppleNoteFolders(false);
            return;
        }
        // A failed listing says nothing about the folders: the list shown
        // and the user's chosen folder stay. Only a listing that succeeded
        // without the chosen folder forgets it.
        if (result.succeeded()) {
            const QList<AppleNoteFolder> &folders = result.value();
            self->setAppleNoteFolders(folders);
            const QString chosen = self->m_selectedAppleNoteFolderID;
            const bool listed = std::any_of(folders.cbegin(), folders.cend(),
                                            [&](const AppleNoteFolder &folder) { return folder.id == chosen; });
            if (!chosen.isEmpty() && !listed)
                self->setSelectedAppleNoteFolderID(QString());
        }
        self->setIsLoadingAppleNoteFolders(false);
    });
}

void AppState::refreshAppleNotes(bool)
{
    if (isHidden(RailModule::notes) || m_isLoadingAppleNotes)
        return;
    setIsLoadingAppleNotes(true);
    QPointer<AppState> self(this);
    m_notesService->fetchTovikNotes(recentNotesLimit, [self](NotesResult<QList<AppleNoteItem>> result) {
        if (!self)
            return;
        if (!self->isHidden(RailModule::notes) && result.succeeded())
            self->setAppleNotes(result.value());
        self->setIsLoadingAppleNotes(false);
    });
}

std::optional<AppleNoteFolder> AppState::selectedAppleNoteFolder() const
{
    // A chosen ID that is not in the loaded list gives no folder, just as having no choice does.
    for (const AppleNoteFolder &folder : m_appleNoteFolders) {
        if (folder.id == m_selectedAppleNoteFolderID)
            return folder;
    }
    return std::nullopt;
}

void AppState::saveAppleNote(const QString &title, const QString &body,
                             std::function<void(NotesResult<std::monostate>)> completion)
{
    QPointer<AppState> self(this);
    m_notesService->saveNote(title, body, selectedAppleNoteFolder(),
                             [self, completion](NotesResult<std::monostate> result) {
                                 if (!self)
                                     return;
                                 if (result.succeeded() && !self->isHidden(RailModule::notes)) {
                                     // Even a forced refresh returns at once while a load of its
                                     // kind is running. These calls only start the fetches, so the
                                     // completion below may run before the new lists arrive.
                                     self->refreshAppleNotes(true);
                                     self->refreshAppleNoteFolders(true);
                                 }
                                 if (completion)
                                     completion(result);
                             });
}
