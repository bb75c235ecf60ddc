#pragma once

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A home that looks lived in, for driving the real program the way a user
// would: events (attendees, meeting links, long and Arabic titles), to-dos
// due today and overdue, notes, a clipboard history of texts, links, images
// and files, favourite links, today's prayer times, a custom radio station,
// a folder of wallpapers and the settings (language, look, tour done).
//
// The File Tray is not saved, so the files it should hold are listed in
// heldFiles() for a test to hand to the running program.
class SeededHome
{
public:
    struct Options
    {
        QString language = QStringLiteral("english"); // english, arabic or system
        QString look = QStringLiteral("light");       // light, dark or system
        // Events and to-dos are placed around this moment.
        QDateTime now = QDateTime::currentDateTime();
    };

    // Lays the home out in `folder` (created when missing): .config,
    // .local/share, .cache and a private run folder.
    explicit SeededHome(const QString &folder);

    // Writes everything; false when a file could not be written.
    bool write(const Options &options);

    QString home() const { return m_home; }
    QString configHome() const { return m_home + QStringLiteral("/.config"); }
    QString dataHome() const { return m_home + QStringLiteral("/.local/share"); }
    QString cacheHome() const { return m_home + QStringLiteral("/.cache"); }
    QString runtimeDir() const { return m_home + QStringLiteral("/run"); }
    QString records() const { return dataHome() + QStringLiteral("/Amvo"); }
    QString calendars() const { return dataHome() + QStringLiteral("/calendars"); }
    QString settingsFile() const { return configHome() + QStringLiteral("/Amvo/defaults.json"); }

    QStringList heldFiles() const { return m_heldFiles; }

    // The system environment with HOME and the XDG folders pointing here.
    QProcessEnvironment environment() const;

private:
    bool writeSettings(const Options &options);
    bool writeCalendars(const QDateTime &now);
    bool writeNotes();
    bool writeDocuments();
    bool writeRecords(const QDateTime &now);
    bool writeWallpapers();

    QString m_home;
    QStringList m_heldFiles;
    QStringList m_documents;
};
