#pragma once

#include "platform/LoopPlayerFactory.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// Looping players that only keep their state, so tests can see what each
// loop is doing. Files named in refused cannot be opened.
class FakeLoopPlayerFactory final : public LoopPlayerFactory
{
public:
    struct State
    {
        bool exists = true; // false once the manager dropped the player
        bool isPlaying = false;
        double volume = -1;
        int plays = 0;
        int pauses = 0;
        std::function<void()> fail;
    };

    class Player final : public LoopPlayer
    {
    public:
        explicit Player(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        ~Player() override { m_state->exists = false; }
        void play() override
        {
            m_state->isPlaying = true;
            ++m_state->plays;
        }
        void pause() override
        {
            m_state->isPlaying = false;
            ++m_state->pauses;
        }
        void stop() override { m_state->isPlaying = false; }
        void setVolume(double volume) override { m_state->volume = volume; }
        bool isPlaying() const override { return m_state->isPlaying; }
        void setFailureHandler(std::function<void()> handler) override { m_state->fail = std::move(handler); }

    private:
        std::shared_ptr<State> m_state;
    };

    std::unique_ptr<LoopPlayer> create(const QString &filePath) override
    {
        created.append(filePath);
        if (refused.contains(filePath))
            return nullptr;
        auto state = std::make_shared<State>();
        latest[filePath] = state;
        return std::make_unique<Player>(state);
    }

    // The newest player made for the file.
    std::shared_ptr<State> player(const QString &filePath) const { return latest.value(filePath); }

    QSet<QString> refused;
    QStringList created;
    QHash<QString, std::shared_ptr<State>> latest;
};
