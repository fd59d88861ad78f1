#include "foundation/DebugLog.h"

#include "platform/Environment.h"
#include "platform/PathMapping.h"
#include "platform/ProfileFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct LogSettings {
    bool loaded = false;
    std::string path;  // empty: logging off
};

std::mutex g_logMutex;
LogSettings g_settings;

// The user's own state folder for the program, made owner-only when it is created. The log
// stays out of shared folders: it holds paths and data of the user's cases.
std::string logFolder()
{
    std::string base = platform::getEnv("XDG_STATE_HOME").value_or(std::string());
    if (base.empty() || base[0] != '/') {
        std::string home = platform::getEnv("HOME").value_or(std::string());
        if (home.empty())
            return std::string();
        base = home + "/.local/state";
    }
    // Parents as the user's umask gives them; the program's own folder owner-only.
    std::string partial;
    for (size_t at = 1; at <= base.size(); ++at) {
        if (at == base.size() || base[at] == '/') {
            partial = base.substr(0, at);
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return std::string();
        }
    }
    const std::string folder = base + "/veldra";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return folder;
}

void loadSettings()
{
    g_settings.loaded = true;
    g_settings.path.clear();
    int level = platform::getProfileInt(platform::mapWindowsPath("C:\\veldra.ini"), "Debug", "LogFile", 0);
    if (level <= 0)
        return;
    std::string folder = logFolder();
    g_settings.path = folder.empty() ? platform::mapWindowsPath("C:\\QELLogFile.txt") : folder + "/QELLogFile.txt";
}

// A log past the cap is kept once as "<log>.1" and a new one begun.
void rotateWhenFull(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && info.st_size >= kDebugLogSizeCap)
        std::rename(path.c_str(), (path + ".1").c_str());
}

}  // namespace

void logDebugLine(const std::string& text)
{
    // Threads of the process link log too.
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (!g_settings.loaded)
        loadSettings();
    if (g_settings.path.empty())
        return;
    rotateWhenFull(g_settings.path);
    const int fd = ::open(g_settings.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        ::close(fd);
        return;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    std::fprintf(file, "%02u:%02u:%02u:%03u - %s\n", static_cast<unsigned>(utc.tm_hour),
                 static_cast<unsigned>(utc.tm_min), static_cast<unsigned>(utc.tm_sec),
                 static_cast<unsigned>(millis), text.c_str());
    std::fclose(file);
}

void reloadDebugLogSettings()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    loadSettings();
}

std::string debugLogPath()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (!g_settings.loaded)
        loadSettings();
    return g_settings.path;
}
