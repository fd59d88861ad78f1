#pragma once
// The one place where Windows path texts of the system's files are turned into paths here:
//   backslashes become slashes;
//   a drive root ("C:\") becomes the user's config folder for this program ($XDG_CONFIG_HOME/veldra),
//   so "C:\qel.ini" and "C:\veldra.ini" are files there;
//   the ".exe" suffix of a program name is dropped.
// File formats keep the texts they store; only opening a file goes through here.
#include <string>

namespace platform {

// The folder that stands for the system drive's root, without a trailing separator.
std::string systemRootFolder();

// A stored Windows path text as a path of this system.
std::string mapWindowsPath(const std::string& path);

// A program file name without its ".exe" suffix (any case).
std::string programFileName(const std::string& name);

// The folder separator written at the end of every folder text.
constexpr char kPathSeparator = '/';

// Appends the separator when the text does not end with one (a final backslash is replaced);
// the empty text (an unknown folder) stays empty.
std::string withTrailingSeparator(std::string folder);

}  // namespace platform
