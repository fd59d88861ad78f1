#pragma once
// Scene files shipped in the system-files folder ("SupportFiles/sys/" under the root folder),
// such as the surface kit's direction arrow "arrow.iv".
#include <string>

class SoSeparator;

// The system-files folder (ends with '/'); empty before start-up found a root folder.
std::string systemFilesFolder();

// Reads the named scene file from the system-files folder with the program's checked scene
// reader: its root, referenced; null after "Cannot open file <name>" or "Problem reading file"
// went to the kits' diagnostics.
SoSeparator* readSystemSceneFile(const std::string& name);
