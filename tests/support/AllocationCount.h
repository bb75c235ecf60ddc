#pragma once

// Counts the heap allocations the calling thread makes while an instance
// lives. Only a build with AddressSanitizer can see them (through its
// allocation hook); elsewhere available() is false and the count stays 0.
class AllocationCount
{
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount &) = delete;
    AllocationCount &operator=(const AllocationCount &) = delete;

    static bool available();
    int count() const;
    // The bytes those allocations asked for.
    long long bytes() const;

private:
    int m_start = 0;
    long long m_startBytes = 0;
};
