#include "translator/DwgBridge.h"

#include "platform/ChildProcess.h"
#include "platform/drawing/DxfReader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace translator {

namespace fs = std::filesystem;

int parseBridgeStatus(const std::string& text)
{
    if (text.empty() || text.size() > 10)
        return -1;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value > 0x7fffffff ? -1 : static_cast<int>(value);
}

DwgBridgeRun::Outcome bridgeOutcome(int status, bool dxfWritten)
{
    if (status < 0 || status >= 128 || !dxfWritten)
        return DwgBridgeRun::Outcome::Failed;
    return status == 0 ? DwgBridgeRun::Outcome::Converted : DwgBridgeRun::Outcome::Damaged;
}

std::string bridgeScriptBeside(const std::string& programPath)
{
    if (programPath.empty())
        return std::string();
    return (fs::path(programPath).parent_path() / "dwgbridge" / "dwg2dxf.mjs").string();
}

std::string findNode()
{
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/node";
            if (::access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

namespace {

// Everything readable from the descriptor until its writers are gone (at most a few bytes are
// kept: the status is short).
std::string readStatusText(int fd)
{
    std::string text;
    char buffer[64];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (text.size() < 64)
                text.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return text;
}

}  // namespace

namespace {

std::atomic<pid_t> g_bridge {0};
std::atomic<bool> g_cancelled {false};

}  // namespace

int bridgeTimeLimitMs(uint64_t drawingBytes)
{
    const uint64_t megabytes = drawingBytes / (1 << 20);
    return static_cast<int>(std::min<uint64_t>(300000, 30000 + 30000 * megabytes));
}

bool dwgBridgeRunning()
{
    return g_bridge.load() > 0;
}

void cancelDwgBridge()
{
    g_cancelled = true;
    const pid_t pid = g_bridge.load();
    if (pid > 0)
        ::kill(pid, SIGKILL);
}

DwgBridgeRun runDwgBridge(const std::string& drawing, const std::string& folder, const std::string& script,
                          std::string node, int timeLimitMs)
{
    DwgBridgeRun run;
    if (node.empty())
        node = findNode();
    std::error_code error;
    if (node.empty() || script.empty() || !fs::is_regular_file(script, error)) {
        run.outcome = DwgBridgeRun::Outcome::Missing;
        return run;
    }
    const int input = drawing::openRegularFile(drawing);
    if (input < 0) {
        run.outcome = DwgBridgeRun::Outcome::Unreadable;
        return run;
    }
    struct stat st {};
    const uint64_t size = ::fstat(input, &st) == 0 && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    if (!drawing::fitsInMemory(size)) {
        ::close(input);
        run.outcome = DwgBridgeRun::Outcome::TooLarge;
        return run;
    }
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        ::close(input);
        return run;
    }
    const std::string dxf = (fs::path(folder) / "drawing.dxf").string();
    platform::ChildProcess child;
    // The liftoff compiler alone: without it node lingers many seconds after the work, at
    // several times the memory. The drawing is descriptor 4 ("-"), the status goes to 3.
    const bool started = !g_cancelled &&
                         child.start(node, {"node", "--liftoff-only", script, "-", dxf}, {}, {status[1], input}, folder);
    ::close(status[1]);
    ::close(input);
    if (!started) {
        ::close(status[0]);
        run.outcome = g_cancelled ? DwgBridgeRun::Outcome::Cancelled : DwgBridgeRun::Outcome::Missing;
        return run;
    }
    g_bridge = child.pid();
    if (g_cancelled)
        ::kill(child.pid(), SIGKILL);
    const bool ended = child.waitForExit(timeLimitMs > 0 ? timeLimitMs : bridgeTimeLimitMs(size));
    g_bridge = 0;
    if (!ended || g_cancelled) {
        child.kill();
        ::close(status[0]);
        run.outcome = g_cancelled ? DwgBridgeRun::Outcome::Cancelled : DwgBridgeRun::Outcome::TimedOut;
        return run;
    }
    const int exitCode = child.exitCode();
    std::string text = readStatusText(status[0]);
    ::close(status[0]);
    run.status = exitCode == 0 ? parseBridgeStatus(text) : -1;
    const bool written = fs::is_regular_file(dxf, error) && fs::file_size(dxf, error) > 0;
    run.outcome = bridgeOutcome(run.status, written);
    if (run.outcome != DwgBridgeRun::Outcome::Failed)
        run.dxfPath = dxf;
    return run;
}

}  // namespace translator
