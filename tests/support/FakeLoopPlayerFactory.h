#pragma once

#include "platform/LoopPlayerFactory.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// Looping players that only keep their state, so tests can see what each
// loop is doing. Files named in refused cannot be opened. A player reports
// that it is heard as soon as it is asked to play, unless the factory's
// reportsAtOnce is off: then the test reports it (heard()) or fails it.
class FakeLoopPlayerFactory final : public LoopPlayerFactory
{
public:
    struct State
    {
        bool exists = true; // false once the manager dropped the player
        bool isPlaying = false; // asked to play, not paused or stopped since
        bool isHeard = false;   // and reported as heard
        double volume = -1;
        int plays = 0;
        int pauses = 0;
        std::function<void()> playing;
        std::function<void()> fail;

        void heard()
        {
            isHeard = true;
            if (const std::function<void()> handler = playing)
                handler();
        }
    };

    class Player final : public LoopPlayer
    {
    public:
        Player(std::shared_ptr<State> state, bool reportsAtOnce)
            : m_state(std::move(state))
            , m_reportsAtOnce(reportsAtOnce)
        {
        }
        ~Player() override { m_state->exists = false; }
        void play() override
        {
            m_state->isPlaying = true;
            ++m_state->plays;
            if (m_reportsAtOnce)
                m_state->heard();
        }
        void pause() override
        {
            m_state->isPlaying = false;
            m_state->isHeard = false;
            ++m_state->pauses;
        }
        void stop() override
        {
            m_state->isPlaying = false;
            m_state->isHeard = false;
        }
        void setVolume(double volume) override { m_state->volume = volume; }
        bool isPlaying() const override { return m_state->isPlaying && m_state->isHeard; }
        void setPlayingHandler(std::function<void()> handler) override { m_state->playing = std::move(handler); }
        void setFailureHandler(std::function<void()> handler) override
        {
            m_state->fail = [state = m_state.get(), handler = std::move(handler)] {
                state->isPlaying = false;
                state->isHeard = false;
                handler();
            };
        }

    private:
        std::shared_ptr<State> m_state;
        bool m_reportsAtOnce;
    };

    std::unique_ptr<LoopPlayer> create(const QString &filePath) override
    {
        created.append(filePath);
        if (refused.contains(filePath))
            return nullptr;
        auto state = std::make_shared<State>();
        latest[filePath] = state;
        return std::make_unique<Player>(state, reportsAtOnce);
    }

    // The newest player made for the file.
    std::shared_ptr<State> player(const QString &filePath) const { return latest.value(filePath); }

    bool reportsAtOnce = true;
    QSet<QString> refused;
    QStringList created;
    QHash<QString, std::shared_ptr<State>> latest;
};
