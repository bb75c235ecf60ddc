#pragma once

#include "core/AppleNoteItem.h"
#include "core/StatusTint.h"
#include "rail/ModuleCard.h"

#include <functional>

class AppState;
class KitButton;
class KitText;
class EmptyState;
class NotesComposer;
class QGridLayout;

// The Notes module's card: up to four recent notes of the notes folder as
// tiles that open them, buttons to refresh and to open the folder, and a
// composer that saves a new note. The notes, folders and folder choice are
// AppState's; the card keeps the note being written and the composer's
// state.
class NotesCard : public ModuleCard
{
    Q_OBJECT
public:
    // openNotesFolder shows the notes folder with the desktop's handler.
    NotesCard(AppState &state, std::function<void()> openNotesFolder, QWidget *parent = nullptr);

    bool isComposerOpen() const { return m_isComposerOpen; }
    void toggleComposer();
    // Saves the note being written; a second call while one runs is ignored.
    void saveNote();
    void refreshNotes();

    NotesComposer *composer() const { return m_composer; }
    KitButton *composerToggle() const { return m_toggle; }
    KitButton *folderButton() const { return m_folderButton; }
    KitButton *refreshButton() const { return m_refresh; }
    EmptyState *emptyState() const { return m_empty; }
    QString countText() const;
    // The notes shown as tiles, in order.
    QList<AppleNoteItem> shownNotes() const { return m_shownNotes; }
    QWidget *tileAt(int row, int column) const;

    static constexpr int tileLimit = 4;

private:
    void refresh();
    void finishSave(const QString &title, const QString &body, bool succeeded, const QString &failure);
    void setStatus(const QString &message, StatusTint tint);
    void showTiles(const QList<AppleNoteItem> &notes);

    AppState &m_state;
    std::function<void()> m_openNotesFolder;
    KitButton *m_toggle;
    KitButton *m_folderButton;
    KitButton *m_refresh;
    NotesComposer *m_composer;
    bool m_isComposerOpen = false;
    bool m_isSavingNote = false;
    QWidget *m_content;
    EmptyState *m_empty = nullptr;
    QString m_emptyTitle;
    QWidget *m_notesBlock;
    KitText *m_count;
    QGridLayout *m_grid;
    QList<AppleNoteItem> m_shownNotes;
};
