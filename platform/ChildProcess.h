#pragma once
// A program started by this process: start without inherited descriptors, poll, kill, reap.
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class ChildProcess {
public:
    // The exit code reported while the process is still active.
    static constexpr int kStillActive = 259;

    ChildProcess() = default;
    // A process still held is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program (a path) with these arguments (the first is the program's own name)
    // and this process's environment plus the given "NAME=value" entries, which replace
    // variables of the same name. Only the standard streams are inherited, and the descriptors
    // handed over, which the program finds as descriptors 3, 4, ... in their order. A working
    // folder, when given, is the program's current folder (this process keeps its own). False
    // when the program could not be started.
    bool start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnvironment = {},
               const std::vector<int>& handedOver = {}, const std::string& workingFolder = std::string());
    // Starts the next programs in a process group of their own: kill() then ends the program and
    // every process it started that stayed in its group.
    void setOwnProcessGroup(bool own) { ownGroup_ = own; }

    // The descriptor number the program finds the handed-over descriptor of that position at.
    static int handedOverDescriptor(int position) { return 3 + position; }

    // True while a process is held (started and not yet forgotten).
    bool held() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The exit code (128 + signal number for a process ended by a signal), or kStillActive.
    // An ended process is reaped by the first call that sees it ended.
    int exitCode();
    bool hasExited() { return exitCode() != kStillActive; }

    // Waits up to that many milliseconds for the process to end; true when it has.
    bool waitForExit(int timeoutMs);

    // Kills the process (when it still runs; with its group when it has its own), reaps it and
    // forgets it.
    void kill();
    // Forgets the process (it must have been reaped, or is left to run).
    void forget();

private:
    pid_t pid_ = -1;
    bool ownGroup_ = false;
    bool grouped_ = false;  // the held process leads a group of its own
    bool reaped_ = false;
    int exitCode_ = kStillActive;
};

}  // namespace platform
