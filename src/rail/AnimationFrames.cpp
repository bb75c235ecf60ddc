#include "AnimationFrames.h"

#include "base/Clock.h"

#include <map>
#include <memory>
#include <vector>

namespace AnimationFrames {

namespace {

// The subscribers of one clock and its repeating tick.
struct Tick
{
    std::map<quint64, std::function<void()>> frames;
    quint64 nextId = 0;
    ScheduledWork work;
};

// Main thread only, like every widget. An entry goes with its last
// subscriber, so no tick outlives the views that move on it.
std::map<Clock *, std::unique_ptr<Tick>> &ticks()
{
    static std::map<Clock *, std::unique_ptr<Tick>> all;
    return all;
}

void run(Clock *clock)
{
    const auto found = ticks().find(clock);
    if (found == ticks().end())
        return;
    // A frame may subscribe or cancel: each runs from a copy of the ids.
    std::vector<quint64> ids;
    for (const auto &[id, frame] : found->second->frames)
        ids.push_back(id);
    for (quint64 id : ids) {
        const auto tick = ticks().find(clock);
        if (tick == ticks().end())
            return;
        const auto frame = tick->second->frames.find(id);
        if (frame != tick->second->frames.end()) {
            const std::function<void()> work = frame->second;
            work();
        }
    }
}

class Subscription final : public ScheduledWork::Impl
{
public:
    Subscription(Clock *clock, quint64 id) : m_clock(clock), m_id(id) {}
    void cancel() override
    {
        const auto tick = ticks().find(m_clock);
        if (tick == ticks().end())
            return;
        tick->second->frames.erase(m_id);
        if (tick->second->frames.empty()) {
            // Taken out first: cancelling the tick may run no frame.
            std::unique_ptr<Tick> ended = std::move(tick->second);
            ticks().erase(tick);
            ended->work.cancel();
        }
    }
    bool isPending() const override
    {
        const auto tick = ticks().find(m_clock);
        return tick != ticks().end() && tick->second->frames.contains(m_id);
    }

private:
    Clock *m_clock;
    quint64 m_id;
};

} // namespace

ScheduledWork subscribe(Clock &clock, std::function<void()> frame)
{
    auto &tick = ticks()[&clock];
    if (!tick) {
        tick = std::make_unique<Tick>();
        tick->work = clock.every(interval, [clock = &clock] { run(clock); });
    }
    const quint64 id = tick->nextId++;
    tick->frames.emplace(id, std::move(frame));
    return ScheduledWork(std::make_unique<Subscription>(&clock, id));
}

} // namespace AnimationFrames
