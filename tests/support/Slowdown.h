#pragma once

#include <chrono>

// How many times slower than a quiet machine this one answers now, read
// once from AMVO_TEST_SLOWDOWN (scripts/run-tests measures it when it is
// not given); 1 when unset or not a number of at least 1. Every wait and
// limit of the suite is multiplied by it, so a test on a crowded machine
// waits longer for the same state instead of failing.
double testSlowdown();

// A limit of a quiet machine, as long as it must be on this one.
int scaledMs(int milliseconds);
std::chrono::milliseconds scaled(std::chrono::milliseconds limit);
