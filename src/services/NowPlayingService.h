#pragma once

#include "core/MediaAction.h"
#include "core/NowPlayingItem.h"

#include <QObject>

#include <functional>

// What the user's media players are playing, and the commands to them.
class NowPlayingService : public QObject
{
    Q_OBJECT
public:
    explicit NowPlayingService(QObject *parent = nullptr);

    // Delivers the current item on the main thread.
    void currentItem(std::function<void(NowPlayingItem)> done);
    void perform(MediaAction action);
};
