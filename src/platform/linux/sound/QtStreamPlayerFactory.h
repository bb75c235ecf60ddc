#pragma once

#include "platform/StreamPlayerFactory.h"

// Makes Qt Multimedia players for the radio.
class QtStreamPlayerFactory final : public StreamPlayerFactory
{
public:
    std::unique_ptr<StreamPlayer> create(const QUrl &address, double volume) override;
};
