#pragma once
// The folders of the folder table that the vehicle kits read files from (vehicle geometry,
// wheel and axle textures). The file names come from vehicle records, that is from case and
// database files: a name is taken as a file of its folder (Windows separators mapped) and is
// refused when it would lead outside the folder.
#include "foundation/PathMgr.h"

#include <string>

// The folder of the id, ending in a separator (the folder table is built on first use); empty
// for an id the table does not have.
std::string vehicleFolder(int folderId);

enum class FolderFile { Found, Missing, Outside };
// The file of that name inside the folder: its resolved path when it exists as a regular file
// inside the folder (Found); Missing when there is no such file (or no folder); Outside when
// the name leads out of the folder ("..", an absolute path, a link pointing away).
FolderFile findFolderFile(int folderId, const std::string& fileName, std::string& path);

// The resolved path of an existing file of the folder; empty otherwise.
std::string existingVehicleFile(int folderId, const std::string& fileName);
