#pragma once

#include <QDateTime>

#include <optional>

// A recent note.
struct AppleNoteItem
{
    QString id;
    QString title;
    QString preview;
    QString modifiedText;
    std::optional<QDateTime> modifiedDate;

    friend bool operator==(const AppleNoteItem &, const AppleNoteItem &) = default;
};
