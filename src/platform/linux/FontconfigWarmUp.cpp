/*
 * Runs FcInit and then at most one handed callable on a worker thread, with the mutex guarding the
 * callable and the finishing flag.
 */
#include "FontconfigWarmUp.h"

#include <fontconfig/fontconfig.h>

FontconfigWarmUp::FontconfigWarmUp()
    : m_worker([this] { run(); })
{
}

FontconfigWarmUp::~FontconfigWarmUp()
{
    finish();
}

void FontconfigWarmUp::run()
{
    FcInit();
    std::function<void()> work;
    {
        std::unique_lock lock(m_mutex);
        // The predicate is checked before sleeping, so a notification sent while FcInit was still
        // running is not lost.
        m_handed.wait(lock, [this] { return m_work || m_finishing; });
        work = std::move(m_work);
    }
    if (work)
        work();
}

void FontconfigWarmUp::then(std::function<void()> work)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_finishing)
            return;
        m_work = std::move(work);
    }
    m_handed.notify_one();
}

void FontconfigWarmUp::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_handed.notify_one();
    if (m_worker.joinable())
        m_worker.join();
}
