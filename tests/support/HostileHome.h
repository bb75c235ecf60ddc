#pragma once

#include <QString>
#include <QStringList>

// What a careless or hostile desktop leaves for the program to meet, laid
// out inside a home: files for the File Tray that no reader should wait on
// or load whole (a named pipe, a large sparse file with no extension, and
// hundreds of small files), a calendars folder that is a named pipe, and a
// PNG of 12000 x 12000 pixels for a clipboard holder to offer.
class HostileHome
{
public:
    // The files go below `home`; the calendars folder given (the program's,
    // usually $XDG_DATA_HOME/calendars) is replaced by a named pipe.
    HostileHome(const QString &home, const QString &calendars);

    // Writes everything; false (with error() saying why) when a part failed.
    bool write();
    QString error() const { return m_error; }

    // The small files, the sparse file and the named pipe, in that order: a
    // tray that keeps only the latest it is handed keeps the last ones.
    QStringList trayFiles() const { return m_trayFiles; }
    QString hugePicture() const { return m_hugePicture; }

    static constexpr int pictureSide = 12000;
    static constexpr qint64 sparseSize = qint64(1) << 30;
    static constexpr int smallFileCount = 500;

private:
    bool fail(const QString &why);

    QString m_home;
    QString m_calendars;
    QStringList m_trayFiles;
    QString m_hugePicture;
    QString m_error;
};
