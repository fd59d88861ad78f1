/*
 * Keeps the choices of a vehicle information dialog consistent with each other and with the
 * vehicle database. The lists form a chain: type narrows the makes, then models, years, styles and
 * finally the databases that hold the result. start fills the chain from the vehicle's own record;
 * later choose refills what lies below the changed list and reapplies the rules for enabling,
 * naming and deletion. The list selections are pushed to the shared catalog by tellCatalog before
 * its selected vehicle is read for defaults. accept and keyForSaveAs write the choices back into
 * the record.
 */
#include "editors/vehicle/VehicleInfoRules.h"

#include "foundation/QelManager.h"
#include "foundation/Resources.h"
#include "model/VdbCatalog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The position is the stored type code, so the order must not change.
constexpr const char* kTypeKeys[kVehicleTypeCount] = {
    "PassengerCar", "Pickup", "MultiPurpose", "Van", "Truck", "Trailer", "Dolly", "FixedBarrier", "MovableBarrier",
};
// The position is the drive code: 1 to 3 are single axles, 4 is axles 1 and 2, 5 is axles 2 and 3,
// and 6 is all of them.
constexpr const char* kDriveKeys[] = {"None", "VeAxle1", "VeAxle2", "VeAxle3", "VeAxle12", "VeAxle23", "VeAxleAll"};
constexpr const char* kAxleKeys[] = {"One", "Two", "Three"};
constexpr const char* kDriverKeys[] = {"None", "Left", "Center", "Right"};
constexpr const char* kEngineKeys[] = {"None", "Front", "Mid", "Rear"};
// The database list's only entry when no database holds the key.
constexpr const char* kUnknownKey = "Unknown";
// Delete works on the user's own database only.
constexpr const char* kUserDatabase = "User.DB";
// The same limit as the 30 characters setKeyText keeps, so a name that passes the check is not
// shortened by it.
constexpr size_t kLongestName = 30;

bool isFixedBarrier(int32_t type)
{
    return type == static_cast<int32_t>(VehicleType::FixedBarrier);
}

// Upper and lower case count the same and anything may follow: "Generic Sedan" passes, "Gen" does
// not.
bool beginsWithGeneric(const std::string& text)
{
    return text.size() >= 7 && strncasecmp(text.c_str(), "generic", 7) == 0;
}

// Text is cut at 30 characters or at size - 1, whichever is less, and the target is always
// terminated.
void setKeyText(char* target, size_t size, const std::string& text)
{
    std::snprintf(target, size, "%.30s", text.c_str());
}

}  // namespace

const char* vehicleTypeKey(int32_t type)
{
    return type >= 0 && type < kVehicleTypeCount ? kTypeKeys[type] : nullptr;
}

const char* driveAxleKey(int32_t code)
{
    return code >= 0 && code <= 6 ? kDriveKeys[code] : nullptr;
}

// Gives the codes in ascending order: one axle gives 0 and 1, two give 0, 1, 2 and 4, three give 0
// to 6. With two axles, code 4 therefore sits at position 3, so a list position must not be taken
// for a code.
std::vector<int32_t> driveCodesForAxles(int32_t axles)
{
    std::vector<int32_t> codes {0};
    if (axles >= 1)
        codes.push_back(1);
    if (axles >= 2)
        codes.push_back(2);
    if (axles == 3)
        codes.push_back(3);
    if (axles >= 2)
        codes.push_back(4);
    if (axles == 3) {
        codes.push_back(5);
        codes.push_back(6);
    }
    return codes;
}

int drivePositionForCode(int32_t code, int32_t axles)
{
    const std::vector<int32_t> codes = driveCodesForAxles(axles);
    const auto own = std::find(codes.begin(), codes.end(), code);
    if (own != codes.end())
        return static_cast<int>(own - codes.begin());
    // A code the axle count does not offer is used as a position and limited to the list: code 6
    // with two axles lands on position 3, which is code 4.
    return std::clamp(static_cast<int>(code), 0, static_cast<int>(codes.size()) - 1);
}

// Holds for a generic vehicle whose axle count is still the database's. Make, model and year must
// each begin with "generic", and barriers or a vehicle used by a calculated event are ruled out
// first.
bool wizardRuleHolds(int32_t type, int32_t chosenAxles, int32_t databaseAxles, const std::string& make,
                     const std::string& model, const std::string& year, bool usedByCalculatedEvent)
{
    if (usedByCalculatedEvent || type == static_cast<int32_t>(VehicleType::FixedBarrier) ||
        type == static_cast<int32_t>(VehicleType::MovableBarrier))
        return false;
    if (chosenAxles != databaseAxles)
        return false;
    if (!beginsWithGeneric(make) || !beginsWithGeneric(model) || !beginsWithGeneric(year))
        return false;
    // The types from passenger car to truck need two or three axles; trailer and dolly below may
    // also have one.
    if (type >= 0 && type <= 4)
        return chosenAxles == 2 || chosenAxles == 3;
    if (type == 5 || type == 6)
        return chosenAxles >= 1 && chosenAxles <= 3;
    return false;
}

// The length is tested first, so a long duplicate is reported as too long. With a manager, ownId
// goes along with the question; without one, only a blank name is refused.
VehicleNameCheck checkVehicleName(const std::string& name, const QelManager* vehicles, int32_t ownId)
{
    if (name.size() > kLongestName)
        return VehicleNameCheck::TooLong;
    if (vehicles ? !vehicles->isNameAvailable(name, ownId)
                 : name.find_first_not_of(" \t\n\r\f\v") == std::string::npos)
        return VehicleNameCheck::NotAvailable;
    return VehicleNameCheck::Ok;
}

const char* vehicleNameMessageKey(VehicleNameCheck check)
{
    switch (check) {
    case VehicleNameCheck::TooLong:
        return "ErVehicleNameTooLong";
    case VehicleNameCheck::NotAvailable:
        return "ErDupName";
    case VehicleNameCheck::Ok:
        break;
    }
    return "";
}

// ---- ChoiceList

std::string ChoiceList::selectedText() const
{
    return selected >= 0 && selected < static_cast<int>(items.size()) ? items[static_cast<size_t>(selected)].text
                                                                       : std::string();
}

// The fallback is returned when nothing is selected, which lets callers keep the value they
// already hold.
int32_t ChoiceList::selectedData(int32_t fallback) const
{
    return selected >= 0 && selected < static_cast<int>(items.size()) ? items[static_cast<size_t>(selected)].data
                                                                       : fallback;
}

// The enabled flag is left alone, so refilling a list does not unlock it.
void ChoiceList::clear()
{
    items.clear();
    selected = -1;
}

void ChoiceList::add(const std::string& text, int32_t data)
{
    items.push_back({text, data});
}

// The match is exact and the first of equal texts wins. A missing text is added at the end, so
// something is selected afterwards in either case.
void ChoiceList::selectOrAppend(const std::string& text)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].text == text) {
            selected = static_cast<int>(i);
            return;
        }
    add(text, static_cast<int32_t>(items.size()));
    selected = static_cast<int>(items.size()) - 1;
}

// A position outside the list goes to its nearest end: 5 in a list of four selects 3, and -1
// selects 0. An empty list gets -1.
void ChoiceList::selectLimited(int position)
{
    selected = items.empty() ? -1 : std::clamp(position, 0, static_cast<int>(items.size()) - 1);
}

// ---- VehicleInfoRules

VehicleInfoRules::VehicleInfoRules(const Setup& setup)
    : info_(setup.info), initFromVehicle_(setup.initFromVehicle), usedByCalculatedEvent_(setup.usedByCalculatedEvent),
      vehicleId_(setup.vehicleId)
{
}

VdbCatalog* VehicleInfoRules::catalog() const
{
    return theVdbCatalog();
}

// Returns the catalog's current selection, so tellCatalog has to run after a list changes and
// before this is read. Null without a catalog.
const VeInfo* VehicleInfoRules::databaseVehicle() const
{
    VdbCatalog* c = catalog();
    return c ? &c->selectedVehicle() : nullptr;
}

void VehicleInfoRules::tellCatalog()
{
    VdbCatalog* c = catalog();
    if (!c)
        return;
    c->setSelectedType(typeIndex_);
    c->setSelectedMake(lists_[Make].selectedText());
    c->setSelectedModel(lists_[Model].selectedText());
    c->setSelectedYear(lists_[Year].selectedText());
    c->setSelectedStyle(lists_[Style].selectedText());
    c->setSelectedVehicleDatabase(databaseEntry());
    // Comes last, once the type, the four keys and the database are all set, so the summary is
    // that of the complete selection.
    c->applySelectedVehicleSummary();
}

void VehicleInfoRules::fillTypes()
{
    ChoiceList& types = lists_[Type];
    types.clear();
    VdbCatalog* c = catalog();
    // Types that no database holds are left out, so a position can differ from the type code; the
    // code travels as the item's data.
    for (int32_t t = 0; t < kVehicleTypeCount; ++t)
        if (c && c->hasVehicleType(t))
            types.add(languageText(kTypeKeys[t]), t);
    types.selectFirst();
    if (initFromVehicle_) {
        const int32_t own = info_.description.Type;
        auto found = std::find_if(types.items.begin(), types.items.end(),
                                  [own](const ChoiceList::Item& item) { return item.data == own; });
        if (found != types.items.end()) {
            types.selected = static_cast<int>(found - types.items.begin());
        } else if (vehicleTypeKey(own)) {
            // A type no database holds still shows the vehicle's own.
            types.add(languageText(kTypeKeys[own]), own);
            types.selected = static_cast<int>(types.items.size()) - 1;
        }
    }
    // If the list is empty the record's own type stays in force.
    typeIndex_ = types.selectedData(info_.description.Type);
}

// The query uses the selections of the lists above this one, so the lists must be filled in the
// order Make, Model, Year, Style.
void VehicleInfoRules::fillKeyList(List which)
{
    ChoiceList& list = lists_[which];
    list.clear();
    std::vector<std::string> texts;
    if (VdbCatalog* c = catalog()) {
        const std::string make = lists_[Make].selectedText(), model = lists_[Model].selectedText(),
                          year = lists_[Year].selectedText();
        switch (which) {
        case Make:
            c->listVehicleMakes(texts, typeIndex_);
            break;
        case Model:
            c->listVehicleModels(texts, typeIndex_, make);
            break;
        case Year:
            c->listVehicleYears(texts, typeIndex_, make, model);
            break;
        case Style:
            c->listVehicleStyles(texts, typeIndex_, make, model, year);
            break;
        default:
            break;
        }
    }
    for (const std::string& text : texts)
        list.add(text, static_cast<int32_t>(list.items.size()));
    // While the dialog opens, the vehicle's own text is selected, and added if no database lists
    // it. Later fills take the first entry.
    if (initFromVehicle_) {
        const VeDescription& d = info_.description;
        const char* own = which == Make ? d.Make : which == Model ? d.Model : which == Year ? d.Year : d.Style;
        list.selectOrAppend(own);
    } else {
        list.selectFirst();
    }
    if (!initFromVehicle_)
        selectionChangedSinceLoad_ = true;
}

void VehicleInfoRules::fillDatabases()
{
    ChoiceList& list = lists_[Database];
    list.clear();
    std::vector<std::string> names;
    if (VdbCatalog* c = catalog())
        c->listVehicleDatabases(names, typeIndex_, lists_[Make].selectedText(), lists_[Model].selectedText(),
                                lists_[Year].selectedText(), lists_[Style].selectedText());
    for (const std::string& name : names)
        list.add(databaseFileName(name), static_cast<int32_t>(list.items.size()));
    // The list is never left empty, so there is always an entry to select.
    if (list.items.empty())
        list.add(languageText(kUnknownKey), 0);
    list.selectFirst();
    if (!initFromVehicle_)
        selectionChangedSinceLoad_ = true;
}

// Selects nothing: until fillAxleAndDriveLists makes the selection, chosenAxles answers with the
// record's count.
void VehicleInfoRules::fillAxles()
{
    ChoiceList& list = lists_[Axles];
    list.clear();
    if (isFixedBarrier(typeIndex_)) {
        list.add(languageText("None"), 0);
    } else {
        for (int i = 0; i < 3; ++i)
            list.add(languageText(kAxleKeys[i]), i + 1);
    }
}

int32_t VehicleInfoRules::chosenAxles() const
{
    const ChoiceList& list = lists_[Axles];
    if (list.selected < 0)
        return info_.NumAxles;
    // A fixed barrier's only entry means 0 axles, so position and count agree. Otherwise position
    // 0 is one axle.
    return isFixedBarrier(typeIndex_) ? list.selected : list.selected + 1;
}

void VehicleInfoRules::fillAxleAndDriveLists()
{
    tellCatalog();
    const VeInfo* database = databaseVehicle();
    // The vehicle's own record is the source while the dialog opens or when there is no catalog;
    // after that the database vehicle gives the defaults.
    const VeInfo& source = initFromVehicle_ || !database ? info_ : *database;
    const int32_t n = source.NumAxles;
    lists_[Axles].selectLimited(isFixedBarrier(typeIndex_) ? n : n - 1);
    // The drive list is built for the count actually selected, which selectLimited may have
    // changed: a stored count of 5 is shown as 3.
    const int32_t shown = chosenAxles();
    ChoiceList& drive = lists_[Drive];
    drive.clear();
    for (int32_t code : driveCodesForAxles(shown))
        drive.add(languageText(kDriveKeys[code]), code);
    drive.selectLimited(drivePositionForCode(source.DriveAxle, shown));
}

void VehicleInfoRules::fillLocationLists()
{
    tellCatalog();
    const VeInfo* database = databaseVehicle();
    const VeInfo& source = initFromVehicle_ || !database ? info_ : *database;
    ChoiceList& driver = lists_[Driver];
    ChoiceList& engine = lists_[Engine];
    driver.clear();
    engine.clear();
    for (int i = 0; i < 4; ++i) {
        driver.add(languageText(kDriverKeys[i]), i);
        engine.add(languageText(kEngineKeys[i]), i);
    }
    driver.selectLimited(source.DriverSide);
    engine.selectLimited(source.EngineLocation);
}

// The suggestion is remembered beside the name, so that a later key change can tell an untouched
// suggestion from a name the user typed.
void VehicleInfoRules::suggestName()
{
    tellCatalog();
    const VeInfo* database = databaseVehicle();
    lastSuggestedName_ = database ? std::string(database->name).substr(0, 50) : std::string();
    name_ = lastSuggestedName_;
}

void VehicleInfoRules::start()
{
    selectionChangedSinceLoad_ = false;
    fillTypes();
    for (List key : {Make, Model, Year, Style})
        fillKeyList(key);
    fillDatabases();
    fillAxles();
    fillAxleAndDriveLists();
    fillLocationLists();
    // From here on a refill takes its defaults from the database instead of the vehicle, so this
    // must follow the initial fills.
    initFromVehicle_ = false;
    // The lists filled as the dialog opens are no change of the selection.
    selectionChangedSinceLoad_ = false;
    // A name the vehicle already has is kept. strnlen stops at the end of the array even if no
    // terminator is there.
    if (info_.name[0] != '\0')
        name_ = std::string(info_.name, strnlen(info_.name, sizeof info_.name));
    else
        suggestName();
    lastReadName_ = name_;
    applyDeleteRule();
    applyTypeRules();
    applyDriverLocationRule();
    // Must follow the type and driver rules, which set enabled themselves and would unlock lists
    // again. Once locked, choose returns early and does not run them.
    applyLock();
    applyWizardRule();
}

void VehicleInfoRules::refillBelow(List which)
{
    // Relies on Make, Model, Year and Style following Type in the enum: a new model refills Year
    // and Style, a new type all four.
    for (int below = which + 1; below <= Style; ++below)
        fillKeyList(static_cast<List>(below));
    fillDatabases();
}

void VehicleInfoRules::afterKeyChange(bool typeChanged)
{
    fillAxleAndDriveLists();
    fillLocationLists();
    // A name the user has changed is not overwritten by a new suggestion.
    if (name_ == lastSuggestedName_)
        suggestName();
    applyDeleteRule();
    if (typeChanged)
        applyTypeRules();
    applyDriverLocationRule();
    applyWizardRule();
}

void VehicleInfoRules::choose(List list, int position)
{
    ChoiceList& chosen = lists_[list];
    // A disabled list ignores the choice, and so does a position outside the list; nothing is
    // refilled then.
    if (position < 0 || position >= static_cast<int>(chosen.items.size()) || !chosen.enabled)
        return;
    chosen.selected = position;
    switch (list) {
    case Type:
        // typeIndex_ has to be updated before the refills, since the catalog queries and the axle
        // list depend on it.
        typeIndex_ = chosen.selectedData(typeIndex_);
        refillBelow(Type);
        fillAxles();
        afterKeyChange(true);
        break;
    case Make:
    case Model:
    case Year:
    case Style:
        refillBelow(list);
        afterKeyChange(false);
        break;
    case Database:
        tellCatalog();
        suggestName();
        applyDeleteRule();
        break;
    // The drive list is rebuilt for the new count without fillAxleAndDriveLists, which would set
    // the axles back to the database's count.
    case Axles: {
        const int32_t n = chosenAxles();
        ChoiceList& drive = lists_[Drive];
        drive.clear();
        for (int32_t code : driveCodesForAxles(n))
            drive.add(languageText(kDriveKeys[code]), code);
        const VeInfo* database = databaseVehicle();
        // With no axles or no catalog the first entry, no driven axle, is selected.
        drive.selectLimited(n == 0 || !database ? 0 : drivePositionForCode(database->DriveAxle, n));
        applyDriverLocationRule();
        applyWizardRule();
        break;
    }
    case Driver:
        applyDriverLocationRule();
        break;
    case Engine:
    case Drive:
    case ListCount:
        break;
    }
}

void VehicleInfoRules::applyDeleteRule()
{
    // Letter case does not matter, so "user.db" also enables Delete.
    deleteEnabled_ = strcasecmp(databaseEntry().c_str(), kUserDatabase) == 0;
}

bool VehicleInfoRules::typeAllowsEngine() const
{
    switch (static_cast<VehicleType>(typeIndex_)) {
    case VehicleType::FixedBarrier:
    case VehicleType::Trailer:
    case VehicleType::Dolly:
    case VehicleType::MovableBarrier:
        return false;
    default:
        return true;
    }
}

// For engine and drive this is the type's part of the decision; applyDriverLocationRule runs
// afterwards and also disables them when there is no driver.
void VehicleInfoRules::applyTypeRules()
{
    const bool fixed = isFixedBarrier(typeIndex_);
    lists_[Axles].enabled = !fixed;
    lists_[Driver].enabled = !fixed;
    lists_[Engine].enabled = typeAllowsEngine();
    lists_[Drive].enabled = typeAllowsEngine();
}

void VehicleInfoRules::applyDriverLocationRule()
{
    // No driver: no engine and no driven axle. A type without them keeps both disabled.
    const bool noDriver = lists_[Driver].selected == 0;
    if (noDriver) {
        // The selections are reset as well as disabled, because accept reads them from disabled
        // lists too.
        lists_[Engine].selectFirst();
        lists_[Drive].selectFirst();
    }
    lists_[Engine].enabled = !noDriver && typeAllowsEngine();
    lists_[Drive].enabled = !noDriver && typeAllowsEngine();
}

void VehicleInfoRules::applyLock()
{
    if (!usedByCalculatedEvent_)
        return;
    for (ChoiceList& list : lists_)
        list.enabled = false;
}

void VehicleInfoRules::applyWizardRule()
{
    const VeInfo* database = databaseVehicle();
    // The -1 stands for no database vehicle. It matches no entry of the axle list, so the rule
    // then fails.
    wizardRule_ = ::wizardRuleHolds(typeIndex_, chosenAxles(), database ? database->NumAxles : -1,
                                    lists_[Make].selectedText(), lists_[Model].selectedText(),
                                    lists_[Year].selectedText(), usedByCalculatedEvent_);
}

VehicleNameCheck VehicleInfoRules::checkName(const QelManager* vehicles)
{
    // The name is remembered whether or not it passes the check; keyForSaveAs uses it later.
    lastReadName_ = name_;
    return checkVehicleName(name_, vehicles, vehicleId_);
}

// Writes into the held record and returns a copy, so fields the dialog does not touch survive. A
// list without a selection leaves its field as it was.
VeInfo VehicleInfoRules::accept()
{
    VeDescription& d = info_.description;
    setKeyText(d.Make, sizeof d.Make, lists_[Make].selectedText());
    setKeyText(d.Model, sizeof d.Model, lists_[Model].selectedText());
    setKeyText(d.Year, sizeof d.Year, lists_[Year].selectedText());
    setKeyText(d.Style, sizeof d.Style, lists_[Style].selectedText());
    tellCatalog();
    if (lists_[Axles].selected >= 0)
        info_.NumAxles = chosenAxles();
    info_.DriverSide = lists_[Driver].selectedData(info_.DriverSide);
    info_.EngineLocation = lists_[Engine].selectedData(info_.EngineLocation);
    // The code is the item's own, whatever its text reads.
    info_.DriveAxle = lists_[Drive].selectedData(info_.DriveAxle);
    setKeyText(info_.name, sizeof info_.name, name_);
    d.Type = typeIndex_;
    return info_;
}

// Fills in the type, the four key texts and the version, but leaves axles, drive, driver, engine
// and name as they were.
VeInfo VehicleInfoRules::keyForSaveAs()
{
    tellCatalog();
    VeDescription& d = info_.description;
    d.Type = typeIndex_;
    setKeyText(d.Make, sizeof d.Make, lists_[Make].selectedText());
    setKeyText(d.Model, sizeof d.Model, lists_[Model].selectedText());
    setKeyText(d.Year, sizeof d.Year, lists_[Year].selectedText());
    setKeyText(d.Style, sizeof d.Style, lists_[Style].selectedText());
    if (const VeInfo* database = databaseVehicle())
        setKeyText(d.VerNum, sizeof d.VerNum, database->description.VerNum);
    // The name last checked now counts as a suggestion, so if it is still in place at the next key
    // change, a new suggestion replaces it.
    lastSuggestedName_ = lastReadName_;
    return info_;
}

void VehicleInfoRules::refillFromCatalogSelection()
{
    VdbCatalog* c = catalog();
    if (!c)
        return;
    // A copy is taken so that the wanted texts stay put while the fills below query the catalog.
    const VeDescription selected = c->selectedVehicle().description;
    const char* wanted[] = {selected.Make, selected.Model, selected.Year, selected.Style};
    for (List key : {Make, Model, Year, Style}) {
        fillKeyList(key);
        ChoiceList& list = lists_[key];
        // Each key is selected before the next list is filled, because that list is narrowed by
        // it. A text not found leaves the first entry that fillKeyList selected.
        const std::string text = wanted[key - Make];
        for (size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i].text == text)
                list.selected = static_cast<int>(i);
    }
    fillDatabases();
    applyDeleteRule();
}
