#pragma once
// The files of the auto-save scheme in the temporary folder: the auto-save copy of the modified
// case ("Autosave - " + case name + ".tmp"), its dated backups, and the recovery of a copy left
// by a program that did not end normally.
#include <string>
#include <vector>

constexpr const char* kAutoSavePrefix = "Autosave - ";
constexpr const char* kAutoSaveExtension = ".tmp";

// The auto-save files ("Autosave - *.tmp") in the folder (ending with a separator), in the
// order the folder lists them.
std::vector<std::string> findAutoSaveFiles(const std::string& folder);
// Deletes every auto-save file of the folder.
void deleteAutoSaveFiles(const std::string& folder);
