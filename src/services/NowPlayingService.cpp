#include "NowPlayingService.h"

NowPlayingService::NowPlayingService(QObject *parent) : QObject(parent) {}

void NowPlayingService::currentItem(std::function<void(NowPlayingItem)> done)
{
    if (done)
        done(NowPlayingItem::idle());
}

void NowPlayingService::perform(MediaAction) {}
