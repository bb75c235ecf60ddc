#pragma once

#include "RawEnum.h"

#include <QDateTime>
#include <QJsonValue>
#include <QUuid>

#include <optional>

enum class ClipboardItemKind { link, text, image, file };

template <>
struct RawNames<ClipboardItemKind>
{
    static constexpr std::array names{"link", "text", "image", "file"};
};

// One entry of the clipboard history.
struct ClipboardItem
{
    // A picture file larger than this is never decoded: its row shows a
    // placeholder, and copying it back is refused.
    static constexpr quint64 largeImageBytes = 20'971'520;

    QUuid id;
    ClipboardItemKind kind = ClipboardItemKind::text;
    QString title;
    QString value;
    QDateTime dateAdded;
    std::optional<QString> sourceURL;
    std::optional<QString> filePath;

    friend bool operator==(const ClipboardItem &, const ClipboardItem &) = default;

    // The second line of the entry's row; a text's start only
    // (TextIntake).
    QString displayDetail() const;

    QJsonValue toJson() const;
    static std::optional<ClipboardItem> fromJson(const QJsonValue &value);
};
