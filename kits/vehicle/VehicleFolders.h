#pragma once
// The folders of the folder table that the vehicle kits read files from (vehicle geometry,
// wheel and axle textures), asked for without failing when the table is not built (a program
// or test without a root folder simply finds no files).
#include "foundation/PathMgr.h"

#include <string>

// The folder of the id, ending in a separator; empty when the folder table is not built.
std::string vehicleFolder(int folderId);
// The path of the file in that folder when it exists as a regular file; empty otherwise.
std::string existingVehicleFile(int folderId, const std::string& fileName);
