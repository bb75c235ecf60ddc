#pragma once

#include "platform/AlertSoundPlayer.h"

// Alert sounds through Qt Multimedia's low-latency sound effects, each made
// and played on the sound thread (QtAlertSoundWorker); the beep is the
// desktop's own (the X bell under X11).
class QtAlertSoundPlayer final : public AlertSoundPlayer
{
public:
    std::shared_ptr<Sound> play(const QString &path, double volume) override;
    void beep() override;
};
