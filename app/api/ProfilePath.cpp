#include "app/api/ProfilePath.h"

#include "platform/Files.h"
#include "platform/ShellFolders.h"

std::string applicationProfilePath()
{
    std::string roaming = platform::shellFolder(platform::ShellFolder::RoamingAppData);
    if (roaming.empty())
        return roaming;
    std::string folder = roaming + "/" + kProfileKey + "/" + kApplicationTitle;
    platform::makeDirectories(folder);
    return folder + "/" + kApplicationTitle + ".ini";
}
