#pragma once

#include <QString>

#include <optional>

// What a notes script asks, for runners that answer the request rather than
// run the script's text.
struct ScriptRequest
{
    enum class Kind {
        probe,       // may the application use the notes at all
        recentNotes, // every note as a record
        folders,     // every folder as a record
        save,        // a new note
        open,        // show one note to the user
    };

    Kind kind = Kind::probe;
    // The time limit the script sets for itself.
    int timeoutSeconds = 12;

    // recentNotes: how many of the newest notes the reader keeps, when it
    // keeps only some. A runner may then leave out the records of notes
    // that would sort after those (newest first; notes of the same second
    // in the order listed), so a large store costs what is shown.
    std::optional<int> noteLimit;

    // save: the chosen folder (empty for none) and the folder to use when
    // it no longer exists; the settled title and body, and the body as HTML.
    QString folderID;
    QString fallbackFolderName;
    QString title;
    QString body;
    QString htmlBody;

    // open: the note's identifier as the recent notes gave it.
    QString noteID;
};
