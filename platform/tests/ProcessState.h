#pragma once
// What tests of helper programs ask of another process: whether it has ended, and a wait for a
// condition with a bound.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <sys/types.h>

// Whether a process has ended (gone, or a zombie no one has reaped yet).
inline bool processEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

// The process's state letter ('S' sleeping, 'R' running, ...), or 0 when it has gone.
inline char processState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

// Waits until the condition holds, at most the seconds given (the bound only ends a test that
// already failed); whether it held.
template <typename Condition>
bool waitUntil(Condition condition, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
