#include "platform/ShellFolders.h"

#include "platform/Environment.h"
#include "platform/Files.h"

namespace platform {

namespace {

std::string home()
{
    auto value = getEnv("HOME");
    return value ? *value : std::string();
}

std::string xdg(const char* variable, const char* fallbackBelowHome)
{
    auto value = getEnv(variable);
    if (value && !value->empty())
        return *value;
    std::string h = home();
    return h.empty() ? std::string() : h + fallbackBelowHome;
}

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

std::string shellFolder(ShellFolder which)
{
    std::string result;
    switch (which) {
    case ShellFolder::Profile:
        result = home();
        break;
    case ShellFolder::RoamingAppData:
        result = xdg("XDG_CONFIG_HOME", "/.config");
        break;
    case ShellFolder::LocalAppData:
        result = xdg("XDG_DATA_HOME", "/.local/share");
        break;
    case ShellFolder::CommonAppData: {
        std::string data = xdg("XDG_DATA_HOME", "/.local/share");
        result = data.empty() ? data : withoutTrailingSlash(data) + "/veldra-common";
        break;
    }
    case ShellFolder::CommonDocuments: {
        std::string h = home();
        result = h.empty() ? h : withoutTrailingSlash(h) + "/Public/Documents";
        break;
    }
    case ShellFolder::ProgramFiles: {
        std::string exe = executableDir();
        auto slash = exe.find_last_of('/');
        result = (slash == std::string::npos || slash == 0) ? std::string("/") : exe.substr(0, slash);
        break;
    }
    }
    return withoutTrailingSlash(result);
}

}  // namespace platform
