#include "AllocationCount.h"

#include <cstddef>

namespace {

// Per thread: the Qt and D-Bus threads allocate whenever they like, and
// only what the tested thread does is the test's business.
thread_local int allocations = 0;
thread_local long long allocatedBytes = 0;
thread_local int openCounts = 0;

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer calls this after every allocation of every thread.
extern "C" void __sanitizer_malloc_hook(const volatile void *, std::size_t size)
{
    if (openCounts > 0) {
        ++allocations;
        allocatedBytes += static_cast<long long>(size);
    }
}
#endif

AllocationCount::AllocationCount() : m_start(allocations), m_startBytes(allocatedBytes)
{
    ++openCounts;
}

AllocationCount::~AllocationCount()
{
    --openCounts;
}

bool AllocationCount::available()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

int AllocationCount::count() const
{
    return allocations - m_start;
}

long long AllocationCount::bytes() const
{
    return allocatedBytes - m_startBytes;
}
