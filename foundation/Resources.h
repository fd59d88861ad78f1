#pragma once
// The language resource table: every user-visible text, the description of every numeric
// input field (unit type, typical and valid ranges, display format, caption), menu texts,
// messages and error codes, filled once at start-up from "language.rsc"; the unit-type and
// error-code lists read from "units.h" and "ErrorRet.h"; the display units and conversion
// factors of the user's unit system.
//
// Files live under the one root folder found at start-up, in "SupportFiles/sys/".
#include <cfloat>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Configuration;
class Resources;

// The entry kinds of the language file, by their opCode number.
enum class ResourceKind : int32_t {
    Numeric = 0,
    Calc = 1,
    Coord2 = 2,
    Coord3 = 3,
    Label = 4,
    Convert = 5,
    Menu = 6,
    Error = 7,
    Column = 8,
    Picture = 9,
};

// The kinds whose values carry a unit.
inline bool isNumericKind(ResourceKind kind)
{
    return kind == ResourceKind::Numeric || kind == ResourceKind::Calc || kind == ResourceKind::Coord2 ||
           kind == ResourceKind::Coord3 || kind == ResourceKind::Column;
}

// Message types of Error entries (the type letter W, E, F or Q of the file).
enum ResourceErrorType : int32_t { kErrorTypeWarning = 0, kErrorTypeError = 1, kErrorTypeFatal = 2, kErrorTypeQuestion = 3 };

// A value that is not given; it passes every unit conversion unchanged.
constexpr float kNoDataValue = 98989896.0f;
// "No limit" for maxima and minima ("*" in the language file); they pass conversions unchanged.
constexpr float kNoLimitMax = FLT_MAX;
constexpr float kNoLimitMin = -FLT_MAX;
// Status of a lookup whose label is empty or absent.
constexpr int kResourceNotFound = -600;

// Field capacities of an entry (characters, the terminator not counted).
constexpr size_t kMaxLabelLength = 31;      // program label, Convert unit names
constexpr size_t kLabelCompareLength = 30;  // lookups compare this many characters
constexpr size_t kMaxFormatLength = 9;      // printf conversion without its "%"
constexpr size_t kMaxTextLength = 120;      // texts, component names, picture words
constexpr size_t kMaxErrorTextLength = 200; // texts of Error entries

// The four limits of one component, in program units.
struct ResourceLimits {
    float typicalMin = 0.0f;
    float typicalMax = 0.0f;
    float validMin = 0.0f;
    float validMax = 0.0f;
};

// One entry of the language file. Which fields are filled depends on the kind.
class ResourceNode {
public:
    ResourceNode(ResourceKind kind, const std::string& label, const Resources* owner);

    ResourceKind kind;
    std::string label;  // program label; of a Convert entry its first unit name

    // Numeric, Calc, Column, Coord2, Coord3
    int32_t unitType = -1;     // index into the unit-type list
    ResourceLimits limits[3];  // component 0 for Numeric/Calc/Column; x, y (, z) for coordinates
    std::string format;        // printf conversion without its leading "%"
    std::string text;          // caption; also the text of Label, Menu and Error entries
    std::string text2;         // Column: second text
    std::string componentNames[3];  // Coord2, Coord3: names of x, y (, z)

    // Convert
    std::string secondUnit;
    float factor = 1.0f;

    // Menu: first character of the entry's third word
    char menuChar = 0;

    // Error: kErrorType...
    int32_t errorType = 0;

    // Picture
    std::string pictureLabel;
    std::string pictureWord1;
    std::string pictureWord2;

    // Number of components (3 for Coord3, 2 for Coord2, 1 for the other numeric kinds, 0 else).
    int componentCount() const;
    // True for Numeric, Calc, Coord2, Coord3 and Column entries.
    bool hasUnit() const;

    // toDisplay 1: program to display units; 0: display to program units.
    // 0 for entries that carry no unit type.
    float convert(float value, int toDisplay) const;
    // The display unit name of the entry's unit type; none for Label, Convert and Menu entries;
    // for Error and Picture entries a warning box and none.
    std::optional<std::string> unitName() const;
    // The display text by kind (Column: the first text); a warning box and "" for Convert,
    // Error and Picture entries.
    std::string realName() const;

private:
    const Resources* owner_;
};

// Status of a completed start-up.
constexpr int kStartUpOk = 0;
constexpr int kStartUpFailed = 1;

class Resources {
public:
    Resources();
    // Virtual so that tests may stand in a table of their own texts.
    virtual ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Which table this is, and how many entries it holds: what is looked up in a table gives
    // the same answers while both stay the same (entries are only ever added), so users may
    // keep what they worked out from it.
    uint64_t serial() const { return serial_; }
    size_t entryCount() const { return entries_.size(); }

    // The start-up sequence: finds the root folder, creates the global configuration, sets the
    // scene-graph kit's environment variables, reads "units.h", "ErrorRet.h", "language.rsc" and
    // the units file of the configured unit system, and computes the conversion factors.
    // Returns kStartUpOk, or kStartUpFailed after a failing load has shown its message
    // (the program then ends with that status).
    int startUp();

    // ---- Root folder and user files
    // Root folder from [QELFiles] QELRoot of "C:\qel.ini", else the common documents folder's
    // "VRK/QEL/" when it holds the language file, else the shipped root. Sets rootFolder().
    void findRootFolder();
    const std::string& rootFolder() const { return rootFolder_; }
    // Uses the folder as the root (ends with '/'); for tools and tests that load a given tree.
    void setRootFolder(const std::string& folder);
    // The folder of the resource files: rootFolder() + "SupportFiles/sys/".
    std::string sysFolder() const;
    // Path of the user settings file "qel.cfg" (folders created); empty when unknown.
    static std::string configFilePath();
    // Path of the key-results table file of the kind 0..7 (folders created); empty when unknown.
    static std::string keyResultsPath(int kind);

    // ---- Loading
    // Reads the first enumeration of a C header: member names and values.
    bool parseEnumHeader(const std::string& path, std::vector<std::string>& names, std::vector<int32_t>& values);
    // Reads "language.rsc" from the sys folder into the entry list.
    bool loadLanguageFile();
    // Same, from the given file.
    bool loadLanguageFile(const std::string& path);
    // Unit-type names (their positions are the unit types) and error codes.
    void setUnitTypes(const std::vector<std::string>& names);
    void setErrorCodes(const std::vector<std::string>& names, const std::vector<int32_t>& values);

    // ---- Lookups
    // The first non-Convert entry whose label equals the label in its first 30 characters.
    // 0 and the entry, or kResourceNotFound (-600) with the entry untouched.
    int findNode(const std::string& label, ResourceNode*& node) const;
    ResourceNode* findNode(const std::string& label) const;
    bool hasLabel(const std::string& label) const;
    // The display text of the label; "!!!ERROR!!!! Translation Not found for '...'" when absent.
    virtual std::string getText(const std::string& label) const;
    // The message and type of a numeric error code of a calculation method.
    std::string errorText(int32_t code, int32_t& type) const;
    const std::vector<std::unique_ptr<ResourceNode>>& entries() const { return entries_; }

    // ---- Unit types
    int unitTypeCount() const { return static_cast<int>(unitTypes_.size()); }
    const std::vector<std::string>& unitTypeNames() const { return unitTypes_; }
    // Position in the unit-type list (exact comparison), -1 when absent.
    int unitTypeIndex(const std::string& name) const;
    // Records the program unit of the type unless one is recorded already.
    void setProgramUnit(int unitType, const std::string& unitName);
    std::string programUnitName(int unitType) const;
    // The display unit name; empty for an index outside the list.
    std::string displayUnitName(int unitType) const;
    float conversionFactorOf(int unitType) const;

    // ---- Units and conversion
    // Reads the display units of the configured unit system (1 SI "units.si", 2 "units.custom",
    // else "units.us") from the sys folder.
    bool loadUnitsFile();
    // Same, from the given file.
    bool loadUnitsFile(const std::string& path);
    // The units file name of a unit system.
    static std::string unitsFileName(int unitSystem);
    // Recomputes the factor of every unit type (always true).
    bool computeConversionFactors();
    // Factor from the first unit to the second, from the Convert entries (1 when unknown,
    // 0 for the special conversions of temperatures and in/sec2 <-> g).
    float conversionFactor(const std::string& first, const std::string& second) const;
    // toDisplay 1: program to display units; 0: display to program units. The no-data value and
    // the no-limit values pass unchanged. Throws std::invalid_argument for an unknown unit type.
    float convertUnits(int unitType, float value, int toDisplay) const;
    // Sets the weight entry's four limits to the mass entry's limits times the gravity.
    // 0, or kResourceNotFound when either entry is missing.
    int setWeightLimitsFromMass(const std::string& weightLabel, const std::string& massLabel);

private:
    friend class LanguageFileLoader;

    // The first entry, in file order, whose label agrees with the label in its first 30
    // characters, Convert entries (and, with skipPictures, Picture entries) passed over.
    const ResourceNode* firstLabelled(const std::string& label, bool skipPictures) const;
    const ResourceNode* findLabelled(const std::string& label, bool skipPictures) const;
    // Files the entries by the first 30 characters of their labels; done after every read of a
    // language file, so that lookups do not walk the whole table.
    void indexLabels();
    // Appends an entry (its label fixed from now on) and files it in the index.
    ResourceNode& addEntry(std::unique_ptr<ResourceNode> entry);

    std::string rootFolder_;
    std::vector<std::unique_ptr<ResourceNode>> entries_;
    std::unordered_map<std::string, std::vector<const ResourceNode*>> labelIndex_;
    std::vector<const ResourceNode*> conversions_;  // the indexed Convert entries, in file order
    size_t indexedEntries_ = 0;
    uint64_t serial_ = nextSerial();
    static uint64_t nextSerial();
    std::vector<std::string> unitTypes_;
    std::vector<std::string> programUnits_;
    std::vector<std::string> displayUnits_;
    std::vector<float> factors_;
    std::vector<std::string> errorNames_;
    std::vector<int32_t> errorValues_;
    std::unique_ptr<Configuration> configuration_;  // the global configuration made by startUp
};

// A unit's name as people read it ("Farenheit" of the unit files spelled right).
std::string shownUnitName(const std::string& unitName);

// Conversions that no factor describes: temperatures and in/sec2 <-> g (with the gravity of the
// open case).
float convertSpecialUnits(const std::string& from, const std::string& to, float value);

// A function told of every entry that a lookup of a label (a text, a field's entry) finds, in
// the order they are looked up; the help's control tables learn from it which entries a window
// reads. Returns the observer set before; null: none (the usual case).
using ResourceLookupObserver = void (*)(const ResourceNode& entry);
ResourceLookupObserver setResourceLookupObserver(ResourceLookupObserver observer);

// The one table of the process; null before start-up.
Resources* theResources();
void setTheResources(Resources* table);

// The display text of a label from the global table; the label itself while there is none.
std::string languageText(const std::string& label);

// The root folder found at start-up (ends with '/'); empty before.
const std::string& applicationRootFolder();
