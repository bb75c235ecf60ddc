#include "SoundStackModule.h"

#include "SoundStack.h"
#include "platform/StreamPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(soundLog, "amvo.sound")
}

SoundStackModule::SoundStackModule(QStringList candidates) : m_candidates(std::move(candidates)) {}

QStringList SoundStackModule::standardCandidates()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/libamvo_sound.so"), programFolder + QStringLiteral("/../lib/amvo/libamvo_sound.so")};
}

SoundStack *SoundStackModule::stack()
{
    if (m_tried)
        return m_stack;
    m_tried = true;
    for (const QString &candidate : std::as_const(m_candidates)) {
        if (!QFileInfo(candidate).isFile())
            continue;
        m_library.setFileName(candidate);
        // Kept loaded for the life of the process: players made by it may
        // be held until the end.
        m_library.setLoadHints(QLibrary::PreventUnloadHint);
        const auto entry = reinterpret_cast<SoundStackEntry>(m_library.resolve(soundStackEntryName));
        if (!entry) {
            qCWarning(soundLog) << "The sound module could not be loaded:" << m_library.errorString();
            return nullptr;
        }
        m_stack = entry();
        return m_stack;
    }
    qCWarning(soundLog) << "No sound module found in" << m_candidates << "- sounds stay silent";
    return nullptr;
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
