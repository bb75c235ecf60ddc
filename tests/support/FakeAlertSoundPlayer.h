#pragma once

#include "platform/AlertSoundPlayer.h"

#include <QList>

// Records what would have been played.
class FakeAlertSoundPlayer final : public AlertSoundPlayer
{
public:
    class FakeSound final : public Sound
    {
    public:
        explicit FakeSound(double length) : m_length(length) {}
        double duration() const override { return m_length; }

    private:
        double m_length;
    };

    std::shared_ptr<Sound> play(const QString &path, double volume) override
    {
        played.append({path, volume});
        if (!loads)
            return nullptr;
        auto sound = std::make_shared<FakeSound>(duration);
        lastSound = sound;
        return sound;
    }
    void beep() override { ++beeps; }

    struct Play
    {
        QString path;
        double volume;
    };
    QList<Play> played;
    int beeps = 0;
    bool loads = true;
    double duration = 1.0;
    std::weak_ptr<Sound> lastSound;
};
