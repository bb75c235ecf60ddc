#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QUuid>

#include <optional>

// A saved or favourite web link.
struct SavedLink
{
    QUuid id;
    QString title;
    QString url;
    QDateTime dateAdded;
    bool isFavorite = false;

    friend bool operator==(const SavedLink &, const SavedLink &) = default;

    QJsonValue toJson() const;
    static std::optional<SavedLink> fromJson(const QJsonValue &value);
};
