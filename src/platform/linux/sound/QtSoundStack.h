#pragma once

#include "../SoundStack.h"
#include "QtAlertSoundPlayer.h"
#include "QtLoopPlayerFactory.h"
#include "QtStreamPlayerFactory.h"

// The sound module's players over Qt Multimedia.
class QtSoundStack final : public SoundStack
{
public:
    AlertSoundPlayer &alertSounds() override { return m_alertSounds; }
    LoopPlayerFactory &loopPlayers() override { return m_loopPlayers; }
    StreamPlayerFactory &streamPlayers() override { return m_streamPlayers; }

private:
    QtAlertSoundPlayer m_alertSounds;
    QtLoopPlayerFactory m_loopPlayers;
    QtStreamPlayerFactory m_streamPlayers;
};
