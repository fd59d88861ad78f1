#pragma once
// Runs tests of this very test program in a fresh process: for what the scene graph does once
// per process (reading a dragger's default parts with its first instance), with the given
// environment variables set. The child test finds them set; run directly it skips.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// The exit status of the test program run with the filter, or -1 when it could not run.
inline int runTestsInFreshProcess(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& env)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        // The child's own report would only repeat its name; failures still reach the error stream.
        if (FILE* quiet = std::freopen("/dev/null", "w", stdout))
            (void)quiet;
        const std::string option = "--gtest_filter=" + filter;
        ::execl("/proc/self/exe", "tests", option.c_str(), "--gtest_brief=1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
