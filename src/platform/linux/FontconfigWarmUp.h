#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Fontconfig reads its configuration (some fifty XML files) and its caches
// the first time anything asks it about fonts, and the interface faces are
// registered with it before the first window. The warm-up has a worker load
// them as the process starts, while the toolkit connects to the display,
// and then do the work it is handed (the faces' registration); the
// interface thread finishes it before its first window.
//
// Fontconfig publishes its configuration atomically: a thread that asks
// before the worker is done loads one of its own and the spare is dropped,
// so finishing first is about not doing the work twice, not about safety.
class FontconfigWarmUp
{
public:
    FontconfigWarmUp();
    ~FontconfigWarmUp();
    FontconfigWarmUp(const FontconfigWarmUp &) = delete;
    FontconfigWarmUp &operator=(const FontconfigWarmUp &) = delete;

    // Work for the worker once fontconfig is loaded; at most one, handed
    // before finish().
    void then(std::function<void()> work);
    // Returns once the configuration is loaded and the work handed is done;
    // at once after the first call.
    void finish();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::function<void()> m_work;
    bool m_finishing = false;
    std::thread m_worker;
};
