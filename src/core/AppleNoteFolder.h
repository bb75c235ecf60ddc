#pragma once

#include <QString>

// A notes folder.
struct AppleNoteFolder
{
    QString id;
    QString name;
    QString accountName;

    friend bool operator==(const AppleNoteFolder &, const AppleNoteFolder &) = default;

    QString displayName() const
    {
        return accountName.isEmpty() ? name : name + u" \u00B7 " + accountName;
    }
};
