#pragma once
// The application's own profile file: the settings the program keeps between runs that are not
// part of the user configuration (window placements and the like), in the user's roaming
// settings folder. Tests point it elsewhere.
#include <string>

namespace platform {

// "<roaming settings>/veldra/VELDRA.ini"; empty when the folder is unknown.
std::string applicationProfilePath();
// Uses the given file instead (empty: the default again).
void setApplicationProfilePath(const std::string& path);

}  // namespace platform
