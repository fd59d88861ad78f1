#pragma once
// The vehicle information dialog without its widgets: its ten lists (type, make, model, year,
// style and database of the database key; number of axles, driver location, engine location and
// driven axles), how a choice in one list refills the lists below it from the database catalogue,
// which lists are enabled, the name the dialog suggests and the check of the typed name, and the
// VeInfo an OK gives. The dialog shows the lists as they stand here and hands every choice back.
//
// The catalogue is the program's (theVdbCatalog), asked at each use: a save into or a deletion
// from the user database indexes it again. "Telling the catalogue the selection" sets its
// selected key and database and takes the summary of that vehicle, whose name, axles and codes
// the rules read as the database vehicle's.
#include "model/records/VeInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class QelManager;
class VdbCatalog;

// The vehicle types of VeDescription::Type.
enum class VehicleType : int32_t {
    PassengerCar = 0,
    Pickup = 1,
    SportUtility = 2,
    Van = 3,
    Truck = 4,
    Trailer = 5,
    Dolly = 6,
    FixedBarrier = 7,
    MovableBarrier = 8,
};
constexpr int32_t kVehicleTypeCount = 9;

// The driven-axle codes of VeInfo::DriveAxle.
enum class DriveAxleCode : int32_t { None = 0, Axle1 = 1, Axle2 = 2, Axle3 = 3, Axles12 = 4, Axles23 = 5, All = 6 };

// The language key of a type's list text ("MultiPurpose" for the sport-utility); null outside
// the nine types.
const char* vehicleTypeKey(int32_t type);
// The language key of a driven-axle code; null outside 0 to 6.
const char* driveAxleKey(int32_t code);
// The codes the drive list offers for n axles, in list order: None, then every code whose axles
// the vehicle has (n = 2: None, axle 1, axle 2, axles 1 and 2).
std::vector<int32_t> driveCodesForAxles(int32_t axles);
// The list position that shows a code for n axles: its own entry, else the last entry when the
// code lies beyond the list (a database code 6 with two axles shows axles 1 and 2).
int drivePositionForCode(int32_t code, int32_t axles);

// Whether a wizard can build the vehicle: not a barrier, the chosen number of axles is the
// database vehicle's, make, model and year all begin with "generic" (any letter case), two or
// three axles for types 0 to 4, one to three for a trailer or dolly; never for a vehicle of a
// calculated event.
bool wizardRuleHolds(int32_t type, int32_t chosenAxles, int32_t databaseAxles, const std::string& make,
                     const std::string& model, const std::string& year, bool usedByCalculatedEvent);

// The check of a typed vehicle name.
enum class VehicleNameCheck { Ok, TooLong, NotAvailable };
// 31 characters or more are too long; an empty or blank name, or one another vehicle of the list
// has (its first 31 characters, letter case counting), is not available. ownId: the edited
// vehicle's id (0 for a new one), whose own name passes.
VehicleNameCheck checkVehicleName(const std::string& name, const QelManager* vehicles, int32_t ownId);
// "ErVehicleNameTooLong", "ErDupName", or empty for Ok.
const char* vehicleNameMessageKey(VehicleNameCheck check);

// One list of the dialog: item texts, the value each item stands for, the selection and whether
// the list is enabled.
struct ChoiceList {
    struct Item {
        std::string text;
        int32_t data = 0;  // type index, drive code, or the position
    };
    std::vector<Item> items;
    int selected = -1;
    bool enabled = true;

    std::string selectedText() const;
    int32_t selectedData(int32_t fallback) const;
    void clear();
    void add(const std::string& text, int32_t data);
    // Selects the item of the text, appending it when no item has it.
    void selectOrAppend(const std::string& text);
    void selectFirst() { selected = items.empty() ? -1 : 0; }
    // Selects the position, limited to the list.
    void selectLimited(int position);
};

class VehicleInfoRules {
public:
    enum List { Type, Make, Model, Year, Style, Database, Axles, Driver, Engine, Drive, ListCount };

    struct Setup {
        VeInfo info;                         // the working copy (a new vehicle: defaults)
        bool initFromVehicle = false;        // the lists start from info (editing)
        bool usedByCalculatedEvent = false;  // only the name may change
        int32_t vehicleId = 0;               // excluded from the name check
    };

    explicit VehicleInfoRules(const Setup& setup);

    // Fills every list as the dialog opens: the key lists from info when editing (values in no
    // database appended), else the catalogue's first entries; the name (or a suggestion) and the
    // enabled states.
    void start();

    // A choice in a list, with every refill and rule it brings.
    void choose(List list, int position);

    const ChoiceList& list(List which) const { return lists_[which]; }
    bool deleteEnabled() const { return deleteEnabled_; }
    // The wizard rule as it stands (the dialog also needs a wizard to offer).
    bool wizardRuleHolds() const { return wizardRule_; }
    bool selectionChangedSinceLoad() const { return selectionChangedSinceLoad_; }

    // The name box: what it holds now (the dialog writes it back after each edit), and what the
    // rules put into it themselves.
    const std::string& name() const { return name_; }
    void setName(const std::string& text) { name_ = text; }
    const std::string& lastSuggestedName() const { return lastSuggestedName_; }
    // The name check of OK (and of the wizard); the text it checked is kept as the name last read.
    VehicleNameCheck checkName(const QelManager* vehicles);

    int32_t typeIndex() const { return typeIndex_; }
    // The number of axles the axle list shows (the Fixed Barrier's "None" is 0).
    int32_t chosenAxles() const;
    // The database file name selected ("Unknown" when no database holds the key).
    std::string databaseEntry() const { return lists_[Database].selectedText(); }

    // OK after a passed name check: the working copy with the chosen key, layout and name; the
    // catalogue told the selection.
    VeInfo accept();

    // What the save dialog starts from: the working copy with the chosen type and key, its
    // version text from the database vehicle; the catalogue told the selection.
    VeInfo keyForSaveAs();
    // After a save: the key lists refilled from the catalogue's selection, the Delete rule.
    void refillFromCatalogSelection();

private:
    VdbCatalog* catalog() const;
    // Sets the catalogue's selected key and database and takes that vehicle's summary.
    void tellCatalog();
    const VeInfo* databaseVehicle() const;

    void fillTypes();
    void fillKeyList(List which);
    void fillDatabases();
    void fillAxles();
    void fillAxleAndDriveLists();
    void fillLocationLists();
    void refillBelow(List which);
    void suggestName();
    void afterKeyChange(bool typeChanged);

    void applyDeleteRule();
    void applyTypeRules();
    void applyDriverLocationRule();
    void applyLock();
    void applyWizardRule();
    bool typeAllowsEngine() const;

    ChoiceList lists_[ListCount];
    VeInfo info_;
    bool initFromVehicle_;
    bool usedByCalculatedEvent_;
    int32_t vehicleId_;
    int32_t typeIndex_ = 0;
    std::string name_;
    std::string lastSuggestedName_;
    std::string lastReadName_;
    bool selectionChangedSinceLoad_ = false;
    bool deleteEnabled_ = false;
    bool wizardRule_ = false;
};
