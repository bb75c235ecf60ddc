#pragma once

#include <QString>

// One ambient loop.
struct SoundscapeTrack
{
    QString id;
    QString title;    // localised when the manager is created
    QString symbol;   // symbol name
    QString filename; // inside the soundscape folder

    friend bool operator==(const SoundscapeTrack &, const SoundscapeTrack &) = default;
};
