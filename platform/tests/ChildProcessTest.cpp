#include "platform/ChildProcess.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using platform::ChildProcess;

TEST(ChildProcess, ReportsTheExitCodeOnceEnded)
{
    ChildProcess child;
    ASSERT_TRUE(child.start("/bin/sh", {"sh", "-c", "exit 7"}));
    EXPECT_TRUE(child.waitForExit(20000));
    EXPECT_EQ(child.exitCode(), 7);
    EXPECT_EQ(child.exitCode(), 7);  // reaped once, remembered after
}

TEST(ChildProcess, MissingProgramIsNotStarted)
{
    ChildProcess child;
    EXPECT_FALSE(child.start("/nonexistent/veldra-program", {}));
    EXPECT_FALSE(child.held());
}

TEST(ChildProcess, PassesEnvironmentAndNoDescriptorsButTheStandardOnes)
{
    int fd = ::open("/dev/null", O_RDONLY);  // without close-on-exec
    ASSERT_GE(fd, 3);
    ChildProcess child;
    std::string script = "test \"$VELDRA_PROBE\" = yes || exit 3; test -e /proc/self/fd/" + std::to_string(fd) +
                         " && exit 4; exit 0";
    ASSERT_TRUE(child.start("/bin/sh", {"sh", "-c", script}, {"VELDRA_PROBE=yes"}));
    EXPECT_TRUE(child.waitForExit(20000));
    EXPECT_EQ(child.exitCode(), 0);
    ::close(fd);
}

TEST(ChildProcess, KillEndsAndReapsARunningProcess)
{
    ChildProcess child;
    ASSERT_TRUE(child.start("/bin/sleep", {"sleep", "30"}));
    EXPECT_EQ(child.exitCode(), ChildProcess::kStillActive);
    EXPECT_FALSE(child.waitForExit(20));
    pid_t pid = child.pid();
    child.kill();
    EXPECT_FALSE(child.held());
    EXPECT_NE(::kill(pid, 0), 0);  // reaped: no such process any more
}
