#include "SoundStackModule.h"

#include "ProgramModule.h"
#include "SoundStack.h"
#include "platform/StreamPlayer.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(soundLog, "amvo.sound")
}

SoundStackModule::SoundStackModule(QStringList candidates) : m_candidates(std::move(candidates)) {}

QStringList SoundStackModule::standardCandidates()
{
    return ProgramModule::standardCandidates(QStringLiteral("libamvo_sound.so"));
}

SoundStack *SoundStackModule::stack()
{
    if (m_tried)
        return m_stack;
    m_tried = true;
    QString failure;
    const auto entry =
        reinterpret_cast<SoundStackEntry>(ProgramModule::load(m_library, m_candidates, soundStackEntryName, failure));
    if (!entry) {
        qCWarning(soundLog) << "The sound module could not be loaded:" << failure << "- sounds stay silent";
        return nullptr;
    }
    m_stack = entry();
    return m_stack;
}

std::shared_ptr<AlertSoundPlayer::Sound> SoundStackModule::play(const QString &path, double volume)
{
    SoundStack *sounds = stack();
    return sounds ? sounds->alertSounds().play(path, volume) : nullptr;
}

void SoundStackModule::beep()
{
    if (SoundStack *sounds = stack())
        sounds->alertSounds().beep();
}

std::unique_ptr<LoopPlayer> SoundStackModule::create(const QString &filePath)
{
    SoundStack *sounds = stack();
    return sounds ? sounds->loopPlayers().create(filePath) : nullptr;
}

std::unique_ptr<StreamPlayer> SoundStackModule::create(const QUrl &address, double volume)
{
    SoundStack *sounds = stack();
    return sounds ? sounds->streamPlayers().create(address, volume) : nullptr;
}
