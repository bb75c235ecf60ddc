#include "Slowdown.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

double readSlowdown()
{
    const char *given = std::getenv("AMVO_TEST_SLOWDOWN");
    if (!given || !*given)
        return 1.0;
    char *end = nullptr;
    const double factor = std::strtod(given, &end);
    if (end == given || *end != '\0' || !std::isfinite(factor) || factor < 1.0)
        return 1.0;
    return factor;
}

} // namespace

double testSlowdown()
{
    static const double factor = readSlowdown();
    return factor;
}

int scaledMs(int milliseconds)
{
    const double limit = std::ceil(milliseconds * testSlowdown());
    return limit >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(limit);
}

std::chrono::milliseconds scaled(std::chrono::milliseconds limit)
{
    return std::chrono::milliseconds(
        std::chrono::milliseconds::rep(std::ceil(double(limit.count()) * testSlowdown())));
}
