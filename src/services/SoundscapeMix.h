#pragma once

#include <QList>
#include <QString>

// A preset set of loops at chosen volumes.
struct SoundscapeMix
{
    struct Item
    {
        QString trackID;
        double volume = 0; // 0 to 1
        friend bool operator==(const Item &, const Item &) = default;
    };

    QString id;
    QString title; // localised when the manager is created
    QString symbol;
    QList<Item> items;

    friend bool operator==(const SoundscapeMix &, const SoundscapeMix &) = default;
};
