#pragma once

#include <thread>

// Fontconfig reads its configuration (some fifty XML files) and its caches
// the first time anything asks it about fonts, and the interface faces are
// registered with it before the first window. The warm-up has a worker load
// them as the process starts, while the toolkit connects to the display and
// the platform is made; the interface thread then finds them loaded.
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

    // Returns once the configuration is loaded; at once after the first call.
    void finish();

private:
    std::thread m_worker;
};
