#include "platform/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

int codeOfStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

std::string variableName(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

}  // namespace

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnvironment, const std::vector<int>& handedOver,
                         const std::string& workingFolder)
{
    kill();
    for (int fd : handedOver)
        if (fd < 0)
            return false;
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced = replaced || variableName(extra) == variableName(entry);
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = args.empty() ? std::vector<std::string> {program} : args;
    std::vector<char*> argv;
    for (std::string& arg : argCopy)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Handed-over descriptors go to 3, 4, ... by way of numbers above all of them, so that no
    // move overwrites one still to be moved; the copies lose close-on-exec.
    const int count = int(handedOver.size());
    int above = handedOverDescriptor(count);
    for (int fd : handedOver)
        above = std::max(above, fd + 1);
    for (int i = 0; i < count; ++i)
        posix_spawn_file_actions_adddup2(&actions, handedOver[size_t(i)], above + i);
    for (int i = 0; i < count; ++i)
        posix_spawn_file_actions_adddup2(&actions, above + i, handedOverDescriptor(i));
    posix_spawn_file_actions_addclosefrom_np(&actions, handedOverDescriptor(count));
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownGroup_) {
        posix_spawnattr_setpgroup(&attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, flags);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0 || pid <= 0)
        return false;
    pid_ = pid;
    grouped_ = ownGroup_;
    reaped_ = false;
    exitCode_ = kStillActive;
    return true;
}

int ChildProcess::exitCode()
{
    if (pid_ <= 0 || reaped_)
        return exitCode_;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        reaped_ = true;
        exitCode_ = codeOfStatus(status);
    } else if (r < 0 && errno == ECHILD) {
        reaped_ = true;  // reaped elsewhere; the code is unknown
        exitCode_ = 1;
    }
    return exitCode_;
}

bool ChildProcess::waitForExit(int timeoutMs)
{
    if (hasExited())
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const auto msLeft = [deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(left.count(), 0));
    };
    // A descriptor of the process becomes readable the moment it ends: the wait returns then,
    // not at the next look. Where the kernel offers none, it looks every 10 ms.
#ifdef SYS_pidfd_open
    const int process = pid_ > 0 && timeoutMs > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)) : -1;
    if (process >= 0) {
        for (;;) {
            pollfd ready {process, POLLIN, 0};
            if (::poll(&ready, 1, msLeft()) < 0 && errno == EINTR)
                continue;
            break;
        }
        ::close(process);
        if (hasExited())
            return true;
    }
#endif
    for (;;) {
        if (hasExited())
            return true;
        const int left = msLeft();
        if (left <= 0)
            return false;
        timespec ts {0, std::min(left, 10) * 1000000L};
        nanosleep(&ts, nullptr);
    }
}

void ChildProcess::kill()
{
    if (pid_ <= 0)
        return;
    // The group goes whether or not its leader has ended: what it started may still run.
    if (grouped_)
        ::kill(-pid_, SIGKILL);
    if (!hasExited()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        exitCode_ = codeOfStatus(status);
        reaped_ = true;
    }
    forget();
}

void ChildProcess::forget()
{
    pid_ = -1;
    grouped_ = false;
    reaped_ = false;
}

}  // namespace platform
