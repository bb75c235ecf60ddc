#pragma once

#include "platform/PointerMonitor.h"

#include <optional>
#include <utility>

// A pointer monitor the test drives: it reports activity when the test
// says the pointer moved, and only while started and not paused; activity
// while paused is reported on resume. A monitor the desktop does not grant
// refuses to start.
class FakePointerMonitor final : public PointerMonitor
{
    Q_OBJECT
public:
    explicit FakePointerMonitor(bool isGranted = true) : granted(isGranted) {}

    bool start() override
    {
        m_started = granted;
        m_paused = false;
        m_missed = false;
        return m_started;
    }
    void stop() override { m_started = false; }
    void pause() override { m_paused = true; }
    void resume() override
    {
        m_paused = false;
        if (m_started && std::exchange(m_missed, false))
            Q_EMIT pointerActivity();
    }

    bool takeMissedActivity() override { return m_started && m_paused && std::exchange(m_missed, false); }

    // The pointer moved, or a button went down or up.
    void activity()
    {
        if (!m_started)
            return;
        if (m_paused)
            m_missed = true;
        else
            Q_EMIT pointerActivity();
    }

    // As a monitor that coalesces on its own: the test says when a look
    // was made that the monitor reports.
    bool looksItself() const override { return coalesces; }
    void setLookInterest(const LookInterest &told) override { interest = told; }
    void look()
    {
        if (m_started)
            Q_EMIT pointerLooked();
    }

    bool isStarted() const { return m_started; }
    bool isPaused() const { return m_paused; }

    bool granted = true;
    bool coalesces = false;
    std::optional<LookInterest> interest;

private:
    bool m_started = false;
    bool m_paused = false;
    bool m_missed = false;
};
