#pragma once

#include <QDateTime>
#include <QUrl>
#include <QUuid>

// A file held in the File Tray; the tray is not saved.
struct FileTrayItem
{
    QUuid id;
    QUrl url;
    QDateTime dateAdded;

    friend bool operator==(const FileTrayItem &, const FileTrayItem &) = default;

    QString displayType() const;
};
