#pragma once

#include "LoopPlayer.h"

#include <QString>

#include <memory>

// Creates looping players for sound files.
class LoopPlayerFactory
{
public:
    virtual ~LoopPlayerFactory() = default;

    // A player for the file, not yet playing; null when the file cannot
    // be opened.
    virtual std::unique_ptr<LoopPlayer> create(const QString &filePath) = 0;
};
