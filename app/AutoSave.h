#pragma once
// The files of the auto-save scheme in the temporary folder: the auto-save copy of the modified
// case ("Autosave - " + case name + ".tmp"), its dated backups ("Autosave - " + case name +
// "_%m-%d-%y_%H-%M-%S.qel", the ten newest of each case kept), and the recovery of a copy left by
// a program that did not end normally. The auto-save itself runs at a mode change when the
// timer has marked one as due and the case is modified.
#include <ctime>
#include <string>
#include <vector>

class CVELDRADoc;

constexpr const char* kAutoSavePrefix = "Autosave - ";
constexpr const char* kAutoSaveExtension = ".tmp";
constexpr const char* kRecoveredCasePrefix = "Recovered Case - ";
// Backups of one case kept before a new one is written.
constexpr int kBackupsKept = 10;

// The case name of a case path: its file name with every ".qel" removed; "Untitled" without a
// path.
std::string autoSaveCaseName(const std::string& casePath);
// "Autosave - " + case name + ".tmp" in the folder (ending with a separator).
std::string autoSavePath(const std::string& folder, const std::string& casePath);
// The backup of an auto-save file at a local time: the ".tmp" replaced by
// "_%m-%d-%y_%H-%M-%S.qel".
std::string backupPath(const std::string& autoSaveFile, const std::tm& local);
// True for a file name that is a backup of that auto-save file (its base, an underscore, the
// date and time form, ".qel").
bool isBackupOf(const std::string& fileName, const std::string& autoSaveFile);

// The auto-save files ("Autosave - *.tmp") in the folder, in the order the folder lists them.
std::vector<std::string> findAutoSaveFiles(const std::string& folder);
// Deletes every auto-save file of the folder except keep (when given).
void deleteAutoSaveFiles(const std::string& folder, const std::string& keep = std::string());

// The backup step: deletes the backups of this auto-save file that are older than the tenth
// newest of them (other files of the folder are left alone), then copies the auto-save file to
// its backup name of the given time. Failures are ignored. Returns the backup's path.
std::string rotateBackups(const std::string& autoSaveFile, int keep, const std::tm& local);

// The auto-save of the document into the folder at the given local time: nothing unless the
// case is modified; otherwise the case goes to its auto-save file with its title (the case's own
// path and title stay), the other auto-save files are removed once the new one is written, a
// backup is made, the case's folder is noted for a recovery, and the case stays modified.
// Returns the auto-save path, empty when nothing was saved.
std::string autoSaveCase(CVELDRADoc& document, const std::string& folder, const std::tm& local);

// The folder of the case an auto-save file was written for, kept in the application profile at
// each auto-save (the file's name only carries the case's name), so that the recovered case is
// offered its own folder. Empty when the profile names another auto-save file, the case had no
// folder, or the folder is gone.
std::string autoSavedCaseFolder(const std::string& autoSaveFile);

// The name a recovered case gets from its auto-save file: the file name, "Autosave - " dropped
// from its front, every ".tmp" turned into ".qel", "Recovered Case - " put in front and ".qel"
// at the end when missing.
std::string recoveredCaseName(const std::string& autoSaveFile);
