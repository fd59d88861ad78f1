#include "kits/vehicle/VehicleFolders.h"

#include <stdexcept>
#include <sys/stat.h>

std::string vehicleFolder(int folderId)
{
    PathMgr& paths = thePathMgr();
    if (!paths.isInitialised())
        return std::string();
    try {
        return paths.getPath(folderId);
    } catch (const std::exception&) {
        return std::string();
    }
}

std::string existingVehicleFile(int folderId, const std::string& fileName)
{
    const std::string folder = vehicleFolder(folderId);
    if (folder.empty() || fileName.empty())
        return std::string();
    const std::string path = folder + fileName;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::string();
    return path;
}
