#pragma once
// The user settings kept in "qel.cfg" from one run to the next: display switches, unit system,
// grid, playback, video, print and render options, user preferences, the default location and
// the last choices of several dialogs. One global instance; the file is binary and versioned
// (written at the newest version, older versions read with defaults for what they lack).
#include "foundation/PlaybackStep.h"
#include "foundation/EnLoc.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CBinFile;

// The preferences of the "User Preferences" dialog. Stored field by field (35 bytes).
struct UserPrefs {
    int32_t diagLevel = 0;  // 0 to 3
    int32_t coordSystem = 1;
    uint8_t autoBackup = 1;
    int16_t dateStyle = 0;  // 0 "mm/dd/yy", 1 "dd/mm/yy"
    float skidMarkDelta = 0.3f;
    float backColor[3] = {0.07f, 0.54f, 0.84f};
    float monitorWidth = 15.0f;  // inches
    int32_t autoSaveMinutes = 5;
};

// Rendering options. Stored field by field (36 bytes).
struct RenderOptions {
    int32_t humanNature = 0;  // 0 or 1
    int32_t vehNature = 0;    // 0 or 1
    int32_t humanDrag = 0;
    int32_t vehDrag = 0;
    int32_t shadingType = 0;
    int32_t objComplexity = 0;
    uint8_t lightSourcesOn = 1;
    uint8_t smoothingOn = 1;
    float renderQuality = 0.5f;
    float textureQuality = 1.0f;
    int16_t antiAliasLevel = 1;
};

// Print options, stored as their 188-byte memory image.
struct PrintOptions {
    uint8_t portrait;
    uint8_t printToFile;
    uint8_t padding1[2];
    int32_t fileType;
    float imagex;
    float imagey;
    float dpi;
    int32_t vtLPP;
    int32_t hzLPP;
    uint8_t pageHeaders;
    uint8_t padding2[3];
    int32_t fontSize;
    char font[31];
    char file[121];

    PrintOptions() { setDefaults(); }
    void setDefaults();
};

static_assert(sizeof(PrintOptions) == 188, "PrintOptions is a 188-byte file image");
static_assert(offsetof(PrintOptions, fileType) == 4, "PrintOptions layout");
static_assert(offsetof(PrintOptions, pageHeaders) == 28, "PrintOptions layout");
static_assert(offsetof(PrintOptions, fontSize) == 32, "PrintOptions layout");
static_assert(offsetof(PrintOptions, font) == 36, "PrintOptions layout");
static_assert(offsetof(PrintOptions, file) == 67, "PrintOptions layout");

class Configuration {
public:
    static constexpr int32_t kEntryType = 1020;
    static constexpr int16_t kVersion = 31;
    static constexpr int16_t kOldestVersion = 8;
    static constexpr size_t kCaseFolderLimit = 260;
    static constexpr size_t kTextCapacity = 201;

    // dataRoot: the root folder of the language resources (ends with a separator).
    explicit Configuration(const std::string& dataRoot = std::string());

    // Every stored member back to its default; the case folder, the reserved choice, the reserved
    // folder and the eight reserved values stay.
    void setDefaults();

    // Reads the settings from an open file; false when the file is not a settings file of a known
    // version, is short, or holds an invalid value (the caller then reverts to defaults).
    bool read(CBinFile& file);
    // Writes the settings at the newest version; false after a file error (with its message).
    bool write(CBinFile& file);

    // The case folder is stored when the text is shorter than 260 characters.
    const char* setCaseFolder(const char* text);
    void setExportFormatFolder(const std::string& text);
    void setExportOutputFolder(const std::string& text);
    void setEnvironmentText1(const std::string& text);
    void setEnvironmentText2(const std::string& text);
    void setEnvironmentText3(const std::string& text);

    // Store the flag and set the global scene switch "showOverlaySkidmarks", "showOverlayTracks" or "showTargets"
    // (when it exists) to 0 for on and -1 for off.
    int32_t setSkidmarks(int32_t flag);
    int32_t setTracks(int32_t flag);
    int32_t setShowTargets(int32_t flag);

    // Stores a changed unit system and, when the language resources exist, reloads the units file
    // of that system and the conversion factors; the same value changes nothing.
    void setUnitSystem(int16_t system);
    void setDateStyle(int16_t style) { userPrefs.dateStyle = style; }
    int16_t getDateStyle() const { return userPrefs.dateStyle; }

    // Transparency types of the scene render areas.
    int32_t getTransparencyType() const { return 4; }
    int32_t getDamageStudioTransparencyType() const { return 7; }

    // Members in the order of the settings, with their defaults.
    uint8_t aviCompressionOptions[44] = {};
    char m_AviCompressionName[30] = {};
    std::string caseFolder;
    int32_t currentMode = 0;
    int32_t uiFontSize = 10;
    int32_t viewing = 0;
    int32_t spinning = 0;
    int32_t keyResState = 0;
    int32_t axesState = 0;
    int32_t contactsState = 0;
    int32_t beltAnchorsState = 1;
    int32_t motionVectorsState = 0;
    int32_t skidmarksState = 0;
    int32_t tracksState = 0;
    int32_t targetsState = 0;
    int32_t connectionsState = 1;
    int16_t autopositionIsOn = 1;
    int16_t unitSystem = 0;  // 0 US, 1 SI, 2 custom
    int16_t gridOn = 0;
    float gridSize = 120.0f;
    int16_t gridSnapOn = 0;
    int16_t pointSnapOn = 0;
    UserPrefs userPrefs;
    RenderOptions renderOptions;
    EnLoc defaultLocation;
    int32_t defImport = 0;
    PrintOptions printOptions;
    // The settings table's 0.0333 through the playback rule: 1/30 s, so the time steps by whole
    // frames and does not drift.
    float playbackInterval = playbackoptions::stepForInterval(playbackoptions::kDefaultPlaybackInterval).interval;
    int32_t bUseTorvexIntervals = 1;
    float TORVEXVehTrajDef = 0.001f;
    float TORVEXOutputInterval = 0.02f;
    int32_t reservedChoice = 1;
    char reservedFolder[260] = {};
    int32_t reservedValues[8] = {};
    int32_t keyResultsSource = 0;  // 0 default, 1 previous, 2 custom
    int32_t copyKeyResultsToVariableOutput = 0;
    int32_t totalMassDimensions = 0;
    int32_t bodyDataChoices[3] = {0, 1, 1};
    int32_t headlightOn = 1;
    int32_t editorViewerLayout = 4;  // 3 after a reset
    int32_t stiffnessViewChoice = 0;
    int32_t videoFormat = 0;  // 0 AVI, 1 MPEG, 2 single frames
    int32_t videoCompressorIndex = 0;
    float videoFrameRate = 30.0f;
    int32_t mpegCompressionRatio = 0;
    // The defaults of new environments: terrain type, whether the terrain map, the aerial photo
    // and the sky image of the last new environment are used again (with their paths), and
    // whether new environments use a sky image and the sky dome.
    int32_t& defaultTerrainType() { return environmentValues[0]; }
    int32_t& useTerrainMapDefault() { return environmentFlags[0]; }
    int32_t& useAerialPhotoDefault() { return environmentFlags[1]; }
    int32_t& defaultUseSkyImage() { return environmentValues[1]; }
    int32_t& defaultUseSkyDome() { return environmentValues[2]; }
    int32_t& useSkyImageDefault() { return environmentFlags[2]; }
    char* terrainMapDefaultPath() { return environmentTexts[0]; }
    char* aerialPhotoDefaultPath() { return environmentTexts[1]; }
    char* skyImageDefaultPath() { return environmentTexts[2]; }
    int32_t environmentValues[3] = {};
    int32_t environmentFlags[3] = {};
    char environmentTexts[3][201] = {};
    int32_t reservedValues2[3] = {};
    char exportFormatFolder[201] = {};
    char exportOutputFolder[201] = {};
    int32_t exportOption = 0;
    // Values of other subsystems held while the program runs; never stored.
    int32_t runtimeValues[4] = {};

private:
    void transferFields(CBinFile& file, int direction, int version);
    void logSettings(int32_t entryType, int16_t version) const;
};

// The one configuration of the process; null before start-up.
Configuration* theConfiguration();
void setTheConfiguration(Configuration* configuration);

// Replaces the reload of a unit system's unit file and conversion factors that a change of unit
// system triggers (by default the language resources' own, when they exist); null restores it.
using UnitSystemReloader = void (*)(int16_t system);
void setUnitSystemReloader(UnitSystemReloader reloader);

// Reads "qel.cfg" at path into the configuration. Missing: false, no message. Present but
// unreadable: false (the caller shows the "corrupt" message and reverts to defaults).
enum class ConfigLoadResult { Loaded, Missing, Corrupt };
ConfigLoadResult loadConfiguration(Configuration& configuration, const std::string& path);

// Start-up: reads the file; a corrupt file shows "Configuration information corrupt! Reverting to
// defaults."; whenever the read did not succeed the defaults apply and currentMode becomes 1.
bool loadConfigurationOrDefaults(Configuration& configuration, const std::string& path);

// Writes the settings to path so that a failure at any point leaves the previous file whole;
// false (after its message) when the file cannot be written.
bool saveConfiguration(Configuration& configuration, const std::string& path);
