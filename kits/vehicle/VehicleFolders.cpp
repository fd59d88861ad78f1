/*
 * Turns a folder id and a file name from a record into a resolved path. findFolderFile maps and
 * joins the name, resolves links and "..", then accepts a regular file below the resolved folder.
 * vehicleFolder and existingVehicleFile answer failure with an empty string.
 */
#include "kits/vehicle/VehicleFolders.h"

#include "platform/PathMapping.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace {
std::string resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}
}  // namespace

std::string vehicleFolder(int folderId)
{
    try {
        return folderPath(folderId);
    } catch (const std::exception&) {
        return std::string();
    }
}

FolderFile findFolderFile(int folderId, const std::string& fileName, std::string& path)
{
    // Cleared first, so every result but Found leaves the path empty.
    path.clear();
    const std::string folder = vehicleFolder(folderId);
    if (folder.empty() || fileName.empty())
        return FolderFile::Missing;
    const std::string name = platform::mapWindowsPath(fileName);
    if (name.empty() || name[0] == '/')
        return FolderFile::Outside;
    const std::string root = resolved(folder);
    if (root.empty())
        return FolderFile::Missing;
    const std::string file = resolved(folder + name);
    if (file.empty())
        return FolderFile::Missing;
    // The slash matters: with root /a/geo, the file /a/geo2/x starts with the same letters yet
    // lies outside.
    if (file.compare(0, root.size() + 1, root + "/") != 0)
        return FolderFile::Outside;
    struct stat st;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return FolderFile::Missing;
    path = file;
    return FolderFile::Found;
}

std::string existingVehicleFile(int folderId, const std::string& fileName)
{
    std::string path;
    return findFolderFile(folderId, fileName, path) == FolderFile::Found ? path : std::string();
}
