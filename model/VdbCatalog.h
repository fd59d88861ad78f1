#pragma once
// The index of the database files: compact summaries of the humans, vehicles and tires of every
// ".db" file of the database folder, merged into sorted arrays that the selection dialogs ask,
// the user's current selection, and the loading of the selected object from its file. Also the
// build of a basic database from single-object library files.
#include "model/records/HuRecords.h"
#include "model/records/VeInfo.h"
#include "model/records/VeTireInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CaseFile;
class HumanNode;
class VehicleNode;

// The key bits of a human: one bit each of sex, age class, weight and height percentile class.
int32_t humanKeyBits(const HuInfo& info);
constexpr int32_t kHumanSexBits = 1 | 2;
constexpr int32_t kHumanAgeBits = 4 | 8 | 16 | 32 | 64;
constexpr int32_t kHumanWeightBits = 128 | 256 | 512;
constexpr int32_t kHumanHeightBits = 1024 | 2048 | 4096 | 8192 | 16384;
// The weight and height percentile classes of a human record (its weightClass and heightClass).
int32_t humanWeightCode(const HuInfo& info);
int32_t humanHeightCode(const HuInfo& info);

// The names of vehicle types and tire categories; "Unknown" outside the tables.
const char* vehicleTypeName(int32_t type);
const char* tireCategoryName(int32_t category);

struct VdbHumanSummary {
    int32_t keyBits = 0;
    std::string databaseTitle;
    std::string databasePath;
    int32_t offset = 0;
    HuInfo info;  // name (at most 29 characters), location and the four codes
};

struct VdbVehicleSummary {
    std::string databaseTitle;
    std::string databasePath;
    int32_t offset = 0;
    VeInfo info;  // name, description, the four codes and the trailing vector
    // The header could not be read: the entry is listed as type "Other", its make the text of
    // "VdbUnreadableEntry", its model the name from the file's directory.
    bool unreadable = false;
};

struct VdbTireSummary {
    std::string databaseTitle;
    std::string databasePath;
    int32_t offset = 0;  // of the tire's record (its id)
    char name[31] = {};
    VeTireDescription description;
};

// The summaries of one database file.
class VdbSet {
public:
    VdbSet() = default;
    virtual ~VdbSet();

    // Reads the headers of the file; false when it cannot be opened or holds no version text.
    bool load(const std::string& path);

    std::string title;  // at most 120 characters
    std::string path;   // at most 200 characters
    std::vector<VdbHumanSummary> humans;
    std::vector<VdbVehicleSummary> vehicles;
    std::vector<VdbTireSummary> tires;
};

class VdbCatalog {
public:
    // Appends copies of the set's summaries and keeps each array sorted. Vehicles of the generic
    // database are named by their description text.
    void merge(const VdbSet& set, bool generic);
    // Drops every summary and the selection texts.
    void clear();

    bool hasTireCategory(int32_t category) const;
    bool hasVehicleType(int32_t type) const;
    int32_t availableSexes() const;
    // The age (weight 128..512, height 1024..16384) bits of the humans whose key holds every
    // bit of the mask.
    int32_t availableAgeClasses(int32_t mask) const;
    int32_t availableWeightPercentiles(int32_t mask) const;
    int32_t availableHeightPercentiles(int32_t mask) const;

    // The first human whose key equals the info's (or the flags) exactly, read whole from its
    // database; null when there is none or it cannot be read.
    std::unique_ptr<HumanNode> loadHumanByInfo(const HuInfo& info);
    std::unique_ptr<HumanNode> loadHumanByFlags(int32_t keyBits);

    // The distinct values of one key column for the given earlier keys, appended to the list.
    void listTireManufacturers(std::vector<std::string>& list, int32_t category) const;
    void listTireModels(std::vector<std::string>& list, int32_t category, const std::string& manufacturer) const;
    void listTireSizes(std::vector<std::string>& list, int32_t category, const std::string& manufacturer,
                       const std::string& model) const;
    // The database file name of every tire with all four keys.
    void listTireDatabases(std::vector<std::string>& list, int32_t category, const std::string& manufacturer,
                           const std::string& model, const std::string& size) const;
    void listVehicleMakes(std::vector<std::string>& list, int32_t type) const;
    void listVehicleModels(std::vector<std::string>& list, int32_t type, const std::string& make) const;
    void listVehicleYears(std::vector<std::string>& list, int32_t type, const std::string& make,
                          const std::string& model) const;
    void listVehicleStyles(std::vector<std::string>& list, int32_t type, const std::string& make,
                           const std::string& model, const std::string& year) const;
    // The database file name of every vehicle with all five keys.
    void listVehicleDatabases(std::vector<std::string>& list, int32_t type, const std::string& make,
                              const std::string& model, const std::string& year, const std::string& style) const;

    void setSelectedType(int32_t type) { selectedVehicle_.description.Type = type; }
    void setSelectedMake(const std::string& text);
    void setSelectedModel(const std::string& text);
    void setSelectedYear(const std::string& text);
    void setSelectedStyle(const std::string& text);
    void setSelectedVehicleDatabase(const std::string& fileName) { selectedVehicleDatabase_ = fileName; }
    void setSelectedTireCategory(int32_t category) { selectedTire_.description.category = category; }
    void setSelectedTireManufacturer(const std::string& text);
    void setSelectedTireModel(const std::string& text);
    void setSelectedTireSize(const std::string& text);
    void setSelectedTireDatabase(const std::string& fileName);
    void setSelectedHuman(const HuInfo& info) { selectedHuman_ = info; }

    // The index of the selected vehicle's summary (key and database file name); -1 when none.
    int32_t findSelectedVehicle() const;
    // Copies name, description, codes and vector of that summary into the selected key.
    void applySelectedVehicleSummary();
    // The selected vehicle's database version (10 x its version number); -1 when none.
    int32_t selectedDatabaseVersion() const;
    // Reads the selected vehicle whole from its database, in that database's layout. The
    // container (the open case), when given, carries the database's version during the read
    // and gets its own back afterwards. Null when there is none or it cannot be read.
    std::unique_ptr<VehicleNode> loadSelectedVehicle(CaseFile* container = nullptr);
    // The index of the first tire matching the selected tire's description; -1 when none.
    int32_t findSelectedTire() const;
    // Reads the selected tire's record from its database into the selection; the summary index,
    // or -1.
    int32_t loadSelectedTire();
    // The selected tire, its size-derived values filled from the designation when missing.
    void getSelectedTire(VeTireInfo& out);

    const std::vector<VdbHumanSummary>& humans() const { return humans_; }
    const std::vector<VdbVehicleSummary>& vehicles() const { return vehicles_; }
    const std::vector<VdbTireSummary>& tires() const { return tires_; }
    const std::string& lastTitle() const { return lastTitle_; }
    const std::string& lastPath() const { return lastPath_; }
    const VeInfo& selectedVehicle() const { return selectedVehicle_; }
    const std::string& selectedVehicleDatabase() const { return selectedVehicleDatabase_; }
    const std::string& selectedTireDatabase() const { return selectedTireDatabase_; }
    const VeTireInfo& selectedTire() const { return selectedTire_; }
    const HuInfo& selectedHuman() const { return selectedHuman_; }

private:
    std::vector<VdbHumanSummary> humans_;
    std::vector<VdbVehicleSummary> vehicles_;
    std::vector<VdbTireSummary> tires_;
    std::string lastTitle_;
    std::string lastPath_;
    std::string selectedTireDatabase_;
    std::string selectedVehicleDatabase_;
    HuInfo selectedHuman_;
    VeInfo selectedVehicle_;
    VeTireInfo selectedTire_;
};

// The file part of a path: the text after its last separator ('/' or '\'), else the whole.
std::string databaseFileName(const std::string& path);

// The catalogue of the open document; null before one is created.
VdbCatalog* theVdbCatalog();
// Replaces the global catalogue with a new one and loads it.
bool createDatabaseCatalog(int32_t mode, const std::string& path);
// Mode 0: indexes the given (generic) database and every other ".db" of the database folder
// into the global catalogue. Mode 1: builds a basic database at path from the library files.
bool loadDatabaseCatalog(int32_t mode, const std::string& path);
// Mode 0 with the generic database.
bool loadGenericDatabase();
// The database folder + "generic.DB".
std::string genericDatabasePath();

// Builds a basic database at target from the human, tire and vehicle library files of the
// given folders. An existing target is replaced only after the user agreed and only when the new
// file was written whole. True when a database was written.
bool buildBasicDatabase(const std::string& target, const std::string& humanFolder, const std::string& tireFolder,
                        const std::string& vehicleFolder);
