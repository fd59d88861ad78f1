#include "platform/PathMapping.h"

#include "platform/ShellFolders.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::string systemRootFolder()
{
    std::string roaming = shellFolder(ShellFolder::RoamingAppData);
    return roaming.empty() ? std::string("/tmp/veldra") : roaming + "/veldra";
}

std::string mapWindowsPath(const std::string& path)
{
    std::string result = path;
    bool driveRoot = result.size() >= 2 && std::isalpha(static_cast<unsigned char>(result[0])) && result[1] == ':';
    if (driveRoot) {
        result = result.substr(2);
        std::replace(result.begin(), result.end(), '\\', '/');
        while (!result.empty() && result.front() == '/')
            result.erase(result.begin());
        return systemRootFolder() + "/" + result;
    }
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string programFileName(const std::string& name)
{
    if (name.size() >= 4) {
        std::string tail = name.substr(name.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
        if (tail == ".exe")
            return name.substr(0, name.size() - 4);
    }
    return name;
}

std::string withTrailingSeparator(std::string folder)
{
    if (folder.empty())
        return folder;
    if (folder.back() == '\\')
        folder.back() = kPathSeparator;
    if (folder.back() != kPathSeparator)
        folder += kPathSeparator;
    return folder;
}

}  // namespace platform
