#include "platform/ApplicationProfile.h"

#include "platform/ShellFolders.h"

#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_override;

}  // namespace

std::string applicationProfilePath()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.empty())
            return g_override;
    }
    const std::string roaming = shellFolder(ShellFolder::RoamingAppData);
    return roaming.empty() ? std::string() : roaming + "/veldra/VELDRA.ini";
}

void setApplicationProfilePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = path;
}

}  // namespace platform
