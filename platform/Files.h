#pragma once
// Small file-system services.
#include <string>

namespace platform {

bool fileExists(const std::string& path);
bool directoryExists(const std::string& path);

// Creates the folder (not its parents); true when it exists afterwards.
bool makeDirectory(const std::string& path);

// Creates the folder and every missing parent; true when it exists afterwards.
bool makeDirectories(const std::string& path);

// The folder of the running executable, without a trailing separator.
std::string executableDir();

// The process's current working folder, without a trailing separator.
std::string currentDir();

}  // namespace platform
