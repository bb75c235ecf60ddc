#pragma once

#include "kit/KitBox.h"
#include "core/AppleNoteFolder.h"
#include "core/StatusTint.h"

#include <functional>

class KitButton;
class CardMenuButton;
class KitText;
class QLineEdit;
class QPlainTextEdit;

// The form of the Notes card for a new note: a title, the folder it goes
// into, the body, "Save" and the outcome of the last save. It keeps what is
// typed in its own fields; the folder choice and the saving belong to
// whoever builds it.
class NotesComposer : public KitBox
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void(const QString &folderID)> chooseFolder;
        std::function<void()> save;
    };

    explicit NotesComposer(Callbacks callbacks, QWidget *parent = nullptr);

    QString noteTitle() const;
    QString noteBody() const;
    void setNoteTitle(const QString &title);
    void setNoteBody(const QString &body);

    void setFolders(const QList<AppleNoteFolder> &folders, const QString &selectedFolderID, bool isLoadingFolders);
    void setSaving(bool saving);
    void setStatus(const QString &message, StatusTint tint);

    // The chosen folder's bare name, else the default folder's "Amvo".
    static QString selectedFolderTitle(const QList<AppleNoteFolder> &folders, const QString &selectedFolderID);
    // The menu's entries as shown: title, symbol and the folder id each
    // stands for ("" for the default); a separator has an empty title.
    struct MenuEntry
    {
        QString title;
        QString symbol;
        QString folderID;
        bool isSeparator = false;
    };
    static QList<MenuEntry> menuEntries(const QList<AppleNoteFolder> &folders, const QString &selectedFolderID);

    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *bodyEditor() const { return m_body; }
    CardMenuButton *folderMenu() const { return m_folderMenu; }
    KitButton *saveButton() const { return m_save; }
    QString statusText() const;

private:
    Callbacks m_callbacks;
    QLineEdit *m_title;
    QPlainTextEdit *m_body;
    CardMenuButton *m_folderMenu;
    KitButton *m_save;
    KitText *m_status;
    QList<AppleNoteFolder> m_folders;
    QString m_selectedFolderID;
};
