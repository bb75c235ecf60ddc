#pragma once

#include "platform/linux/sound/SoundThread.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>

// Whether the machine has a device to sound on, asked where the players
// live: the media framework starts on that thread. Without one the players
// must say they cannot be heard; with one, that they play.
inline bool hasSoundDevice()
{
    auto *asker = new QObject;
    asker->moveToThread(SoundThread::instance());
    bool found = false;
    QMetaObject::invokeMethod(
        asker, [&found] { found = !QMediaDevices::audioOutputs().isEmpty(); }, Qt::BlockingQueuedConnection);
    asker->deleteLater();
    return found;
}
