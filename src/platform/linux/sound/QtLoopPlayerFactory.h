#pragma once

#include "platform/LoopPlayerFactory.h"

// Looping players over QtMultimedia.
class QtLoopPlayerFactory final : public LoopPlayerFactory
{
public:
    std::unique_ptr<LoopPlayer> create(const QString &filePath) override;
};
