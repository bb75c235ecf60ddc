#pragma once

#include "platform/SoundServerEvents.h"

// A listener the test starts, fires and ends.
class FakeSoundServerEvents final : public SoundServerEvents
{
public:
    void listen(std::function<void()> changed) override
    {
        ++listens;
        m_changed = std::move(changed);
        listening = canListen;
    }
    bool isListening() const override { return listening; }

    void fire()
    {
        if (listening && m_changed)
            m_changed();
    }
    void end()
    {
        listening = false;
        if (m_changed)
            m_changed();
    }

    bool canListen = true;
    bool listening = false;
    int listens = 0;

private:
    std::function<void()> m_changed;
};
