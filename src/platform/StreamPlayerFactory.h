#pragma once

#include <QUrl>

#include <memory>

class StreamPlayer;

// Makes a player for one stream address, paused, at the given volume.
class StreamPlayerFactory
{
public:
    virtual ~StreamPlayerFactory() = default;
    virtual std::unique_ptr<StreamPlayer> create(const QUrl &address, double volume) = 0;
};
