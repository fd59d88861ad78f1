/*
 * Builds the tire dialogs' titles and messages and turns the user's choices into the records that
 * a vehicle or the user database keeps. For a wheel, checkTireInfo and tireNameTaken come first,
 * chosenTire makes the record and storeTireInfo writes it to one or more wheels. For a save,
 * checkTireSaveSize reads the size and its section width goes on to tireToSave. The storing
 * functions do not repeat these checks, so the caller must run them first.
 */
#include "editors/tire/TireRules.h"

#include "editors/chassis/WheelRules.h"
#include "foundation/FormatText.h"
#include "foundation/QelManager.h"
#include "foundation/Resources.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/TireSizeDesignation.h"
#include "model/VehicleNode.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Cuts to 30 characters and always ends with a terminator, so a 31-byte field holds the longest
// result. Bytes after the terminator keep their old content.
void copyText30(char* target, size_t size, const std::string& text)
{
    std::snprintf(target, size, "%.30s", text.c_str());
}

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::string tireInfoTitle(const std::string& vehicleName, int axle, int side)
{
    return languageText("TireInformationTitle") + vehicleName + " " + " (" + languageText(axleTextKey(axle)) + ", " +
           languageText(sideTextKey(side)) + " Side)";
}

std::string tirePhysicalDataTitle(const VeTireInfo& tire)
{
    return tireDialogTitle("TirePhysicalDataTitle", tire);
}

std::string tireDialogTitle(const std::string& titleKey, const VeTireInfo& tire)
{
    // The record's fields are fixed arrays; strnlen stops at the field's end even when it holds no
    // terminator.
    auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
    const VeTireDescription& d = tire.description;
    return languageText(titleKey) + "  " + text(tire.name, sizeof tire.name) + "  (" +
           text(d.manufacturer, sizeof d.manufacturer) + "  " + text(d.model, sizeof d.model) + "  " +
           text(d.sizeDesignation, sizeof d.sizeDesignation) + ")";
}

// An unknown name gives 0, the number of PassengerCar, so the result alone does not tell whether
// the name was found.
int32_t tireCategoryOfName(const std::string& name)
{
    static const char* const names[] = {"PassengerCar", "LightTruck", "HeavyTruck", "MobileHome"};
    for (int32_t i = 0; i < 4; ++i)
        if (name == names[i])
            return i;
    return 0;
}

std::string tireCategoryText(int32_t category)
{
    static const char* const keys[] = {"TireCategoryPassengerCar", "TireCategoryLightTruck", "TireCategoryHeavyTruck",
                                       "TireCategoryMobileHome"};
    return category >= 0 && category < 4 ? languageText(keys[category]) : std::string();
}

std::string tireSizeMessage(int32_t code)
{
    // Codes -3 and 3 both look up ErPhys3. The entry is looked for first, so a code without one
    // gets the fixed sentence.
    const std::string key = formatText("ErPhys%d", static_cast<int>(std::abs(code)));
    Resources* resources = theResources();
    if (!resources || !resources->findNode(key))
        return "Bad or Incompatible Tire Data.";
    return languageText(key);
}

TireInfoCheck checkTireInfo(const TireInfoChoice& choice)
{
    TireInfoCheck check;
    // A blank name returns before the size is parsed, so sizeCode is then 0 whatever the size text
    // holds.
    if (isBlank(choice.name)) {
        check.refusal = TireInfoRefusal::BlankName;
        return check;
    }
    float width, rim, radius, tread, depth, pressure;
    check.sizeCode = parseTireSizeDesignation(choice.key.sizeDesignation, choice.key.category, width, rim, radius,
                                              tread, depth, pressure);
    if (check.sizeCode != 0)
        check.refusal = TireInfoRefusal::SizeDesignation;
    return check;
}

bool tireNameTaken(const TireManager* caseTires, const std::string& name)
{
    return caseTires && !caseTires->isNameAvailable(name, 0);
}

// Starts from a copy, so the physical data and tables come along unchanged. choice.spacing is not
// used here; storeTireInfo puts it on the wheel.
VeTireInfo chosenTire(const VeTireInfo& tire, const TireInfoChoice& choice)
{
    VeTireInfo chosen = tire;
    chosen.dual = choice.dual ? 1 : 0;
    chosen.tireSpacing = tire.tireSpacing;
    VeTireDescription& d = chosen.description;
    d.category = choice.key.category;
    copyText30(d.manufacturer, sizeof d.manufacturer, choice.key.manufacturer);
    copyText30(d.model, sizeof d.model, choice.key.model);
    copyText30(d.sizeDesignation, sizeof d.sizeDesignation, choice.key.sizeDesignation);
    copyText30(d.databaseName, sizeof d.databaseName, choice.database);
    // copyText30 writes no further than its terminator; zeroing first removes the tail of a longer
    // earlier name.
    std::memset(chosen.name, 0, sizeof chosen.name);
    copyText30(chosen.name, sizeof chosen.name, choice.name);
    return chosen;
}

namespace {

void giveTire(VeWheelInfo& wheel, const VeTireInfo& tire)
{
    wheel.tire = tire;
    wheel.tire.dual = tire.dual;
}

}  // namespace

void storeTireInfo(VehicleNode& vehicle, int axle, int side, VeWheelInfo& slot, const VeTireInfo& tire,
                   const TireInfoChoice& choice)
{
    if (axle < 0 || axle > 2 || side < 0 || side > 1)
        return;
    slot.numTires = choice.dual ? 2 : 1;
    slot.tireSpacing = choice.spacing;
    giveTire(slot, tire);
    // The slot is filled first and then copied whole, so whatever else the caller keeps in it
    // reaches the vehicle's wheel too.
    vehicle.wheels[axle][side] = slot;
    vehicle.wheels[axle][side].tire.dual = slot.tire.dual;
    const int other = 1 - side;
    if (choice.copyToOtherSide) {
        VeWheelInfo& partner = vehicle.wheels[axle][other];
        giveTire(partner, tire);
        partner.numTires = slot.numTires;
        partner.tireSpacing = slot.tireSpacing;
    }
    // The edited axle is passed again, which gives it the same tire once more. The other axles
    // keep their own numTires and tireSpacing.
    if (choice.copyToOtherAxles) {
        int axles = vehicle.info.NumAxles;
        // Held to 1 to 3 because it limits the index into wheels: a NumAxles of 5 covers axles 0
        // to 2, and 0 still covers the front one.
        axles = axles < 1 ? 1 : (axles > 3 ? 3 : axles);
        for (int i = 0; i < axles; ++i) {
            giveTire(vehicle.wheels[i][side], tire);
            if (choice.copyToOtherSide)
                giveTire(vehicle.wheels[i][other], tire);
        }
    }
}

int32_t checkTireSaveSize(const TireSaveKey& key, float& sectionWidth, float& rimRadius)
{
    // Parses the same 30-character cut that tireToSave stores; of a 35-character text the last
    // five are ignored.
    char size[31] = {};
    copyText30(size, sizeof size, key.size);
    TireSizeValues values;
    const int32_t code = parseTireSizeDesignation(size, key.category, values);
    // Both results are written even when the code is not 0, so look at the code before using them.
    sectionWidth = values.sectionWidth;
    rimRadius = values.rimRadius;
    return code;
}

VeTireInfo tireToSave(const VeTireInfo& tire, const TireSaveKey& key, float sectionWidth)
{
    VeTireInfo saved = tire;
    saved.dual = tire.dual;
    saved.tireSpacing = tire.tireSpacing;
    VeTireDescription& d = saved.description;
    copyText30(d.manufacturer, sizeof d.manufacturer, key.manufacturer);
    copyText30(d.model, sizeof d.model, key.model);
    // The size as the database is searched: in upper case, as the size check reads it.
    std::string size = key.size;
    for (char& c : size)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    copyText30(d.sizeDesignation, sizeof d.sizeDesignation, size);
    copyText30(d.databaseName, sizeof d.databaseName, "user.DB");
    std::memset(saved.name, 0, sizeof saved.name);
    copyText30(saved.name, sizeof saved.name, key.name);
    saved.physical.maxWidth = sectionWidth;
    return saved;
}

double tireWeightOfMass(float mass, float gravity)
{
    return static_cast<double>(mass) * gravity;
}

float tireMassOfWeight(double weight, float gravity, float storedMass)
{
    // Dividing by such a gravity would lose the mass, so the stored one is returned unchanged.
    if (gravity == 0 || !std::isfinite(gravity))
        return storedMass;
    return static_cast<float>(weight / gravity);
}
