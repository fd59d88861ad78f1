#pragma once
// The rules of the environment dialogs, kept apart from the windows: the date as shown and as
// stored, what an edit changed, file names and folders of the stored paths, the file types the
// terrain and sky pages accept, and the location database update.
#include "foundation/EnLoc.h"

#include <string>
#include <utility>
#include <vector>

class CMyArr;
class Configuration;
class EnInfo;

// ---- The date
// A date text split into its three numbers. The text is split at its separators ("/", and "-"
// when allowed), never read past its end; ok is false when it does not hold three numbers.
struct DateParts {
    bool ok = false;
    int first = 0;
    int second = 0;
    int year = 0;
};
DateParts splitDate(const std::string& text, bool minusSeparates);
// The stored date (month first) as the date box shows it: "%02d/%02d/%d", day first for date
// style 1. A date that cannot be split is shown as stored.
std::string dateForDisplay(const std::string& stored, int dateStyle);
// The typed date as stored: with date style 1 (day first) turned to month first "%d/%d/%d";
// otherwise, or when it cannot be split, the text as typed.
std::string dateForStorage(const std::string& typed, int dateStyle);

// ---- Change detection: whether the terrain or the sky image must be loaded again. A flag is
// only ever set, never cleared.
void detectEnvironmentChanges(const EnInfo& working, const EnInfo& original, bool& terrainChanged,
                              bool& backgroundChanged);

// ---- The user configuration's environment defaults
// A new environment takes the defaults of the configuration.
void takeConfigurationDefaults(EnInfo& working, Configuration& configuration);
// After OK: the configuration remembers the choices; for a new environment also the files
// marked "Use As Default" (paths of at most 200 characters).
void storeConfigurationDefaults(const EnInfo& stored, bool newEnvironment, Configuration& configuration);
// After OK: the values the calculation methods receive and the north angle, from the record.
void copyPhysicalToCalculation(EnInfo& info);

// ---- Stored paths
// The stored texts keep "\" between folder and name; a path chosen on this system has "/". Both
// separate. A path without a separator (or with one only in front) is all name and leaves the
// folder as it was.
void splitStoredPath(const std::string& path, std::string& folder, std::string& name);
// Folder, a "\" unless the folder is empty or ends with a separator, then the name.
std::string joinStoredPath(const std::string& folder, const std::string& name);
// Where a stored path is on this system's disk.
std::string diskPathOf(const std::string& stored);
bool storedFileExists(const std::string& stored);

// ---- File types, found anywhere in the lower-cased name (so "site.dxf.bak" is a drawing).
bool nameContains(const std::string& name, const char* extension);
bool isDxfName(const std::string& name);
bool isDwgName(const std::string& name);
bool isQ3dName(const std::string& name);
bool isTerrainMapName(const std::string& name);  // .q3d .wrl .dxf .iv .dwg
bool isImageName(const std::string& name);       // .bmp .tif .gif .rgb .jpg .jpeg
// The translator converts DWG drawings: the program (empty: drawconv in the translator's folder)
// and its DWG bridge script are there and node is on the PATH.
bool dwgConverterReady(const std::string& translator = std::string());

// The filters of the file dialogs, (text, patterns) in the order the current name asks for,
// "All Files" last.
using FileFilters = std::vector<std::pair<std::string, std::string>>;
FileFilters terrainMapFilters(const std::string& currentName);
FileFilters imageFilters(const std::string& currentName);
// The filters as a QFileDialog filter string ("Text (*.a);;...") and the first one.
std::string filterString(const FileFilters& filters);

// The check of a file chosen in an open dialog, in order: 31 characters or more, empty, not in
// the folder, not of an accepted type. The language key of the first failure, else empty.
std::string chosenFileRefusal(const std::string& folder, const std::string& name, bool image);

// ---- Location
// The angle of a latitude (kind 1) or longitude (kind 2) text in radians; below -999.8 when the
// text cannot be read.
float parseAngle(const std::string& text, int kind);
bool angleReadable(const std::string& text, int kind);
// The first record of the same name (byte compare) takes the location; none: it is appended.
void updateLocationDatabase(CMyArr& database, const EnLoc& location);
// The items of the location list: trimmed non-empty names with their database index, and the
// index among them of the environment's own location. A location the database lacks is listed
// first as it is (index -1), so it is kept rather than replaced by another; an unnamed one is
// not selected (-1).
struct LocationItem {
    std::string name;
    int databaseIndex = -1;
};
std::vector<LocationItem> locationItems(const CMyArr& database, const EnLoc& own, int& selected);
std::string trimmedName(const char* text, size_t capacity);

// ---- Terrain page
// The items of the Default Type list, as language keys; index = surface type.
extern const char* const kSurfaceTypeKeys[7];
