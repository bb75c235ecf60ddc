#pragma once

#include "platform/AlertSoundPlayer.h"
#include "platform/LoopPlayerFactory.h"
#include "platform/StreamPlayerFactory.h"

#include <QLibrary>
#include <QStringList>

class SoundStack;

// The sound ports, served by the sound module, which is loaded at the first
// sound asked for, so the process maps the sound stack (Qt Multimedia, the
// media framework, the sound server's client) only once something plays.
// Where the module cannot be loaded, nothing plays and the reason is logged
// once; the program goes on. Main thread.
class SoundStackModule final : public AlertSoundPlayer, public LoopPlayerFactory, public StreamPlayerFactory
{
public:
    // The places the module is looked for, first found wins.
    explicit SoundStackModule(QStringList candidates = standardCandidates());

    // Beside the program (the build tree), then in the installed lib/amvo.
    static QStringList standardCandidates();

    bool isLoaded() const { return m_stack != nullptr; }

    std::shared_ptr<Sound> play(const QString &path, double volume) override;
    void beep() override;
    std::unique_ptr<LoopPlayer> create(const QString &filePath) override;
    std::unique_ptr<StreamPlayer> create(const QUrl &address, double volume) override;

private:
    SoundStack *stack();

    QStringList m_candidates;
    QLibrary m_library;
    SoundStack *m_stack = nullptr;
    bool m_tried = false;
};
