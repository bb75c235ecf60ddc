/*
 * Stands in for a sound player: play() logs each request and hands out a sound that reports its
 * length to the handler given to whenStarted(), either at once or when a test calls start()
 * through lastSound. The public settings are read during play(), so set them beforehand.
 */
#pragma once

#include "platform/AlertSoundPlayer.h"

#include <QList>

#include <utility>

// Records what would have been played.
class FakeAlertSoundPlayer final : public AlertSoundPlayer
{
public:
    class FakeSound final : public Sound
    {
    public:
        FakeSound(double length, bool startsAtOnce) : m_length(length), m_startsAtOnce(startsAtOnce) {}
        void whenStarted(std::function<void(double duration)> handler) override
        {
            m_onStarted = std::move(handler);
            if (m_startsAtOnce)
                start();
        }
        // Tells the length now, as a player that reads its file elsewhere does.
        void start()
        {
            if (m_onStarted)
                std::exchange(m_onStarted, nullptr)(m_length);
        }

    private:
        double m_length;
        bool m_startsAtOnce;
        std::function<void(double)> m_onStarted;
    };

    std::shared_ptr<Sound> play(const QString &path, double volume) override
    {
        played.append({path, volume});
        // A failed load is still recorded in played, but leaves lastSound unchanged.
        if (!loads)
            return nullptr;
        auto sound = std::make_shared<FakeSound>(duration, startsAtOnce);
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
    bool startsAtOnce = true;
    double duration = 1.0;
    std::weak_ptr<FakeSound> lastSound;
};
