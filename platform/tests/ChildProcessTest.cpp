/*
 * Runs short shell commands and a sleep through ChildProcess and judges start, waiting, exit
 * codes, the handed-over environment, folder and descriptors, and kill. Where a condition can only
 * be seen from inside the program, the script tests it and reports through its exit code, so a
 * test starts the child, waits for it to end, then reads the code.
 */
#include "platform/ChildProcess.h"

#include <chrono>
#include <fcntl.h>
#include <cstring>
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
    // A number below 3 would name a standard descriptor, which the script would find open whatever
    // start does.
    ASSERT_GE(fd, 3);
    ChildProcess child;
    // Exit code 3 means the variable did not arrive, 4 that the descriptor leaked into the
    // program.
    std::string script = "test \"$VELDRA_PROBE\" = yes || exit 3; test -e /proc/self/fd/" + std::to_string(fd) +
                         " && exit 4; exit 0";
    ASSERT_TRUE(child.start("/bin/sh", {"sh", "-c", script}, {"VELDRA_PROBE=yes"}));
    EXPECT_TRUE(child.waitForExit(20000));
    EXPECT_EQ(child.exitCode(), 0);
    ::close(fd);
}

TEST(ChildProcess, AWorkingFolderIsTheProgramsOnly)
{
    char pattern[] = "/tmp/veldra-cwd-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ChildProcess child;
    // The argument after the script becomes $0, so the folder is $1.
    ASSERT_TRUE(child.start("/bin/sh", {"sh", "-c", "test \"$(pwd)\" = \"$1\"", "sh", folder}, {}, {}, folder));
    EXPECT_TRUE(child.waitForExit(20000));
    EXPECT_EQ(child.exitCode(), 0) << "the program runs in the folder";
    char after[4096];
    ASSERT_NE(::getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before) << "this process stays where it was";
    ::rmdir(folder.c_str());
}

// Descriptors handed over reach the program as 3, 4, ... in their order, whatever their numbers
// here, and nothing else does.
TEST(ChildProcess, HandedOverDescriptorsArriveInOrder)
{
    auto fileWith = [](const char* text) {
        char pattern[] = "/tmp/veldra-handed-XXXXXX";
        int fd = ::mkstemp(pattern);
        ::unlink(pattern);
        // The write leaves the offset at the end, and the offset goes along with a handed-over
        // descriptor, so without the rewind the script would read nothing.
        EXPECT_EQ(::write(fd, text, std::strlen(text)), ssize_t(std::strlen(text)));
        ::lseek(fd, 0, SEEK_SET);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        return fd;
    };
    const int first = fileWith("first\n");
    const int second = fileWith("second\n");
    const int stray = ::open("/dev/null", O_RDONLY);  // without close-on-exec, not handed over
    ChildProcess child;
    const std::string script = "read a <&3; read b <&4; test \"$a $b\" = \"second first\" || exit 3; "
                               "test -e /proc/self/fd/5 && exit 5; exit 0";
    // The later file is handed over first, so it must arrive as 3 and the script reads "second
    // first".
    ASSERT_TRUE(child.start("/bin/sh", {"sh", "-c", script}, {}, {second, first}));
    EXPECT_TRUE(child.waitForExit(20000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(ChildProcess::handedOverDescriptor(1), 4);
    EXPECT_FALSE(child.start("/bin/sh", {"sh", "-c", "exit 0"}, {}, {-1})) << "a descriptor that is none";
    for (int fd : {first, second, stray})
        ::close(fd);
}

TEST(ChildProcess, KillEndsAndReapsARunningProcess)
{
    ChildProcess child;
    ASSERT_TRUE(child.start("/bin/sleep", {"sleep", "30"}));
    EXPECT_EQ(child.exitCode(), ChildProcess::kStillActive);
    EXPECT_FALSE(child.waitForExit(20));
    // Taken before the kill, since the child is no longer held afterwards.
    pid_t pid = child.pid();
    child.kill();
    EXPECT_FALSE(child.held());
    // Signal 0 only probes for the process; an unreaped zombie would still be found.
    EXPECT_NE(::kill(pid, 0), 0);  // reaped: no such process any more
}
