#include "foundation/DebugLog.h"

#include "platform/PathMapping.h"
#include "platform/ProfileFile.h"
#include "platform/ShellFolders.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

struct LogSettings {
    bool loaded = false;
    std::string path;  // empty: logging off
};

std::mutex g_logMutex;
LogSettings g_settings;

void loadSettings()
{
    g_settings.loaded = true;
    g_settings.path.clear();
    int level = platform::getProfileInt(platform::mapWindowsPath("C:\\veldra.ini"), "Debug", "LogFile", 0);
    if (level <= 0)
        return;
    std::string docs = platform::shellFolder(platform::ShellFolder::CommonDocuments);
    g_settings.path = docs.empty() ? platform::mapWindowsPath("C:\\QELLogFile.txt") : docs + "/QELLogFile.txt";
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
    std::FILE* file = std::fopen(g_settings.path.c_str(), "a");
    if (!file)
        return;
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
