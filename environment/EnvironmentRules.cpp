#include "environment/EnvironmentRules.h"

#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/PathMgr.h"
#include "model/LocationDatabase.h"
#include "model/SunPosition.h"
#include "model/records/EnInfo.h"
#include "platform/PathMapping.h"
#include "translator/DwgBridge.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// One number of a date: digits from the start, nothing else but what follows the last one.
bool readDatePart(const std::string& part, bool wholeText, int& value)
{
    if (part.empty() || !std::isdigit(static_cast<unsigned char>(part[0])))
        return false;
    size_t digits = 0;
    while (digits < part.size() && std::isdigit(static_cast<unsigned char>(part[digits])))
        ++digits;
    if (wholeText && digits != part.size())
        return false;
    if (digits > 9)
        return false;
    value = std::atoi(part.substr(0, digits).c_str());
    return true;
}

std::string lowerCased(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

std::string fixedText(const char* text, size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

}  // namespace

DateParts splitDate(const std::string& text, bool minusSeparates)
{
    DateParts parts;
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '/' || (minusSeparates && c == '-'))
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    if (pieces.size() != 3)
        return parts;
    // The month and the day are numbers alone; the year is read up to its first non-digit.
    if (!readDatePart(pieces[0], true, parts.first) || !readDatePart(pieces[1], true, parts.second) ||
        !readDatePart(pieces[2], false, parts.year))
        return parts;
    parts.ok = true;
    return parts;
}

std::string dateForDisplay(const std::string& stored, int dateStyle)
{
    const DateParts parts = splitDate(stored, true);
    if (!parts.ok)
        return stored;
    if (dateStyle == 1)
        return formatText("%02d/%02d/%d", parts.second, parts.first, parts.year);
    return formatText("%02d/%02d/%d", parts.first, parts.second, parts.year);
}

std::string dateForStorage(const std::string& typed, int dateStyle)
{
    if (dateStyle != 1)
        return typed;
    const DateParts parts = splitDate(typed, false);
    if (!parts.ok)
        return typed;
    return formatText("%d/%d/%d", parts.second, parts.first, parts.year);
}

void detectEnvironmentChanges(const EnInfo& working, const EnInfo& original, bool& terrainChanged,
                              bool& backgroundChanged)
{
    const EnTerrain& w = working.terrain;
    const EnTerrain& o = original.terrain;
    const auto samePath = [](const char* a, const char* b) { return std::strncmp(a, b, 201) == 0; };
    if (w.type == 1) {
        if (!samePath(w.mapPath, o.mapPath) || w.defaultSurfaceType != o.defaultSurfaceType || w.flipX != o.flipX ||
            w.scale != o.scale)
            terrainChanged = true;
    } else if (w.type == 2) {
        if (!samePath(w.aerialPath, o.aerialPath) || w.type != o.type ||
            !std::equal(std::begin(w.aerialBounds), std::end(w.aerialBounds), std::begin(o.aerialBounds)))
            terrainChanged = true;
    }
    // A change of type always reloads (for the map as well: its old scene is of another kind).
    if (w.type != o.type)
        terrainChanged = true;
    const EnSky& ws = working.sky;
    const EnSky& os = original.sky;
    if (!samePath(ws.imagePath, os.imagePath) || ws.useImage != os.useImage || ws.useSkyDome != os.useSkyDome ||
        (ws.useSkyDome && os.useSkyDome && ws.domeRotation != os.domeRotation))
        backgroundChanged = true;
}

void takeConfigurationDefaults(EnInfo& working, Configuration& configuration)
{
    const auto copyPath = [](char* to, const char* from) {
        std::strncpy(to, from, 200);
        to[200] = '\0';
    };
    working.terrain.type = configuration.defaultTerrainType();
    working.terrain.mapUseAsDefault = configuration.useTerrainMapDefault();
    if (working.terrain.mapUseAsDefault)
        copyPath(working.terrain.mapPath, configuration.terrainMapDefaultPath());
    working.terrain.aerialUseAsDefault = configuration.useAerialPhotoDefault();
    if (working.terrain.aerialUseAsDefault)
        copyPath(working.terrain.aerialPath, configuration.aerialPhotoDefaultPath());
    working.sky.useImage = configuration.defaultUseSkyImage();
    working.sky.useSkyDome = configuration.defaultUseSkyDome();
    working.sky.useAsDefault = configuration.useSkyImageDefault();
    if (working.sky.useAsDefault)
        copyPath(working.sky.imagePath, configuration.skyImageDefaultPath());
}

void storeConfigurationDefaults(const EnInfo& stored, bool newEnvironment, Configuration& configuration)
{
    configuration.defaultTerrainType() = stored.terrain.type;
    configuration.defaultUseSkyImage() = stored.sky.useImage;
    configuration.defaultUseSkyDome() = stored.sky.useSkyDome;
    if (!newEnvironment)
        return;
    const auto remember = [](int32_t use, int32_t& flag, char* path, const char* from) {
        flag = use ? 1 : 0;
        if (use) {
            std::strncpy(path, from, 200);
            path[200] = '\0';
        }
    };
    remember(stored.terrain.mapUseAsDefault, configuration.useTerrainMapDefault(),
             configuration.terrainMapDefaultPath(), stored.terrain.mapPath);
    remember(stored.terrain.aerialUseAsDefault, configuration.useAerialPhotoDefault(),
             configuration.aerialPhotoDefaultPath(), stored.terrain.aerialPath);
    remember(stored.sky.useAsDefault, configuration.useSkyImageDefault(), configuration.skyImageDefaultPath(),
             stored.sky.imagePath);
}

void copyPhysicalToCalculation(EnInfo& info)
{
    info.northAngle = info.physical.northAngle;
    info.calcData.windSpeed = info.physical.windSpeed;
    info.calcData.windAngle = info.physical.windAngle;
    info.calcData.airPressure = info.physical.airPressure;
    info.calcData.airTemperature = info.physical.airTemperature;
    info.calcData.gravity = info.physical.gravity;
}

void splitStoredPath(const std::string& path, std::string& folder, std::string& name)
{
    size_t last = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i)
        if (isSeparator(path[i]))
            last = i;
    if (last == std::string::npos || last == 0) {
        name = last == 0 ? path.substr(1) : path;
        return;
    }
    folder = path.substr(0, last);
    name = path.substr(last + 1);
}

std::string joinStoredPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (isSeparator(folder.back()))
        return folder + name;
    // A folder of this system takes its own separator; a stored Windows folder keeps "\".
    const bool windowsFolder = folder.find('\\') != std::string::npos || (folder.size() >= 2 && folder[1] == ':');
    return folder + (windowsFolder ? "\\" : "/") + name;
}

std::string diskPathOf(const std::string& stored)
{
    return platform::mapWindowsPath(stored);
}

bool storedFileExists(const std::string& stored)
{
    std::error_code error;
    return !stored.empty() && std::filesystem::is_regular_file(diskPathOf(stored), error);
}

bool nameContains(const std::string& name, const char* extension)
{
    return lowerCased(name).find(extension) != std::string::npos;
}

bool isDxfName(const std::string& name)
{
    return nameContains(name, ".dxf");
}

bool isDwgName(const std::string& name)
{
    return nameContains(name, ".dwg");
}

bool dwgConverterReady(const std::string& translator)
{
    const std::string program =
        translator.empty() ? platform::programFileName(folderPath(DP_DXFCONVERTER) + "drawconv.exe") : translator;
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error))
        return false;
    return std::filesystem::is_regular_file(translator::bridgeScriptBeside(program), error) &&
           !translator::findNode().empty();
}

bool isQ3dName(const std::string& name)
{
    return nameContains(name, ".q3d");
}

bool isTerrainMapName(const std::string& name)
{
    for (const char* e : {".q3d", ".wrl", ".dxf", ".iv", ".dwg"})
        if (nameContains(name, e))
            return true;
    return false;
}

bool isImageName(const std::string& name)
{
    for (const char* e : {".bmp", ".tif", ".gif", ".rgb", ".jpg", ".jpeg"})
        if (nameContains(name, e))
            return true;
    return false;
}

FileFilters terrainMapFilters(const std::string& currentName)
{
    const std::pair<std::string, std::string> q3d {"QEL Geometry Files (*.q3d)", "*.q3d"};
    const std::pair<std::string, std::string> iv {"Inventor Files (*.iv)", "*.iv"};
    const std::pair<std::string, std::string> wrl {"VRML Files (*.wrl)", "*.wrl"};
    const std::pair<std::string, std::string> dxf {"DXF Files (*.dxf)", "*.dxf"};
    const std::pair<std::string, std::string> dwg {"DWG Files (*.dwg)", "*.dwg"};
    FileFilters filters;
    if (nameContains(currentName, ".dxf"))
        filters = {dxf, q3d, iv, wrl, dwg};
    else if (nameContains(currentName, ".dwg"))
        filters = {dwg, q3d, iv, wrl, dxf};
    else if (nameContains(currentName, ".iv"))
        filters = {iv, q3d, wrl, dxf, dwg};
    else if (nameContains(currentName, ".wrl"))
        filters = {wrl, iv, q3d, dxf, dwg};
    else
        filters = {q3d, iv, wrl, dxf, dwg};
    filters.emplace_back("All Files", "*.*");
    return filters;
}

FileFilters imageFilters(const std::string& currentName)
{
    FileFilters all = {{"BMP Images (*.bmp)", "*.bmp"},
                       {"TIF Images (*.tif)", "*.tif"},
                       {"GIF Images (*.gif)", "*.gif"},
                       {"RGB Images (*.rgb)", "*.rgb"},
                       {"JPEG Images (*.jpg;*.jpeg)", "*.jpg;*.jpeg"}};
    const struct {
        const char* extension;
        size_t index;
    } firsts[] = {{".tif", 1}, {".gif", 2}, {".rgb", 3}, {".jpg", 4}, {".jpeg", 4}};
    for (const auto& f : firsts) {
        if (nameContains(currentName, f.extension)) {
            std::rotate(all.begin(), all.begin() + static_cast<long>(f.index), all.begin() + static_cast<long>(f.index) + 1);
            break;
        }
    }
    all.emplace_back("All Files", "*.*");
    return all;
}

std::string filterString(const FileFilters& filters)
{
    std::string text;
    for (const auto& [label, patterns] : filters) {
        if (!text.empty())
            text += ";;";
        std::string spaced = patterns;
        std::replace(spaced.begin(), spaced.end(), ';', ' ');
        const size_t open = label.find(" (");
        text += (open == std::string::npos ? label : label.substr(0, open)) + " (" + spaced + ")";
    }
    return text;
}

std::string chosenFileRefusal(const std::string& folder, const std::string& name, bool image)
{
    if (name.size() >= 31)
        return "ErNameTooLong";
    if (name.empty())
        return "ErNoFileSpecified";
    if (!storedFileExists(joinStoredPath(folder, name)))
        return "ErFileDoesNotExist";
    if (!(image ? isImageName(name) : isTerrainMapName(name)))
        return "ErEnInfoUnsupportedFileType";
    return std::string();
}

float parseAngle(const std::string& text, int kind)
{
    return parseAngleDMS(text, kind);
}

bool angleReadable(const std::string& text, int kind)
{
    return parseAngle(text, kind) >= -999.8f;
}

void updateLocationDatabase(CMyArr& database, const EnLoc& location)
{
    for (size_t i = 0; i < database.size(); ++i) {
        EnLoc* record = database.at(i);
        if (std::strncmp(record->name, location.name, sizeof record->name) == 0) {
            *record = location;
            return;
        }
    }
    database.add(location);
}

std::string trimmedName(const char* text, size_t capacity)
{
    std::string name = fixedText(text, capacity);
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!name.empty() && blank(name.back()))
        name.pop_back();
    size_t start = 0;
    while (start < name.size() && blank(name[start]))
        ++start;
    return name.substr(start);
}

std::vector<LocationItem> locationItems(const CMyArr& database, const EnLoc& own, int& selected)
{
    std::vector<LocationItem> items;
    for (size_t i = 0; i < database.size(); ++i) {
        std::string name = trimmedName(database.at(i)->name, sizeof database.at(i)->name);
        if (!name.empty())
            items.push_back({name, static_cast<int>(i)});
    }
    // The list is sorted, as the user reads it.
    std::stable_sort(items.begin(), items.end(), [](const LocationItem& a, const LocationItem& b) {
        return lowerCased(a.name) < lowerCased(b.name);
    });
    const std::string ownName = lowerCased(fixedText(own.name, sizeof own.name));
    selected = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (lowerCased(items[i].name) == ownName) {
            selected = static_cast<int>(i);
            break;
        }
    }
    // An unnamed location stays unselected: it shows and keeps its own coordinates rather than
    // taking the first place of the list.
    if (selected < 0) {
        const std::string name = trimmedName(own.name, sizeof own.name);
        if (!name.empty()) {
            items.insert(items.begin(), LocationItem {name, -1});
            selected = 0;
        }
    }
    return items;
}

const char* const kSurfaceTypeKeys[7] = {"EdTypeHuman", "EdTypeVehicle", "EdTypeRoad", "EdTypeZone",
                                         "EdTypeCurb",  "EdTypeWater",   "EdTypeOther"};
