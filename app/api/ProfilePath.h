#pragma once
// The application's profile: the settings the program keeps under its key "VRK" and its title
// "QEL" (window placement, the recent-file list, the toolbar state, the last choices of
// dialogs), stored as one INI file in the user's roaming settings folder. Dialogs of every
// folder keep their last choices there.
#include <string>

constexpr const char* kProfileKey = "VRK";
constexpr const char* kApplicationTitle = "QEL";

// "<roaming settings>/VRK/QEL/QEL.ini"; the folders are created. Empty when the roaming folder
// is unknown.
std::string applicationProfilePath();
