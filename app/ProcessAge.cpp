#include "app/ProcessAge.h"

#include <chrono>

namespace {

std::chrono::steady_clock::time_point& loadTime()
{
    static std::chrono::steady_clock::time_point time = std::chrono::steady_clock::now();
    return time;
}

// Runs before the ordinary static initialisers of the program.
__attribute__((constructor(101))) void noteLoadTime()
{
    loadTime();
}

}  // namespace

int64_t processAgeMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loadTime())
        .count();
}
