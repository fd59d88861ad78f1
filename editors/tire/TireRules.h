#pragma once
// The rules of the tire dialogs without windows: the titles, what OK of the tire selection
// checks and then writes into the vehicle, the key and checks of a save to the user database,
// and the tire's mass shown as a weight. The dialogs (editors/tire/dialogs) only show and ask.
//
// Wheels: axle 0, 1, 2 from the front; side 0 the right wheel, 1 the left one.
#include "model/records/VeTireInfo.h"

#include <cstdint>
#include <string>

class TireManager;
class VehicleNode;
struct VeWheelInfo;

// "Tire Information : <vehicle> (Axle 1, Right Side)" from the language texts.
std::string tireInfoTitle(const std::string& vehicleName, int axle, int side);
// "<title>  <name>  (<manufacturer>  <model>  <size>)".
std::string tirePhysicalDataTitle(const VeTireInfo& tire);
// The same with the text of another title key (the tire table dialogs).
std::string tireDialogTitle(const std::string& titleKey, const VeTireInfo& tire);

// Category numbers of the category names "PassengerCar" .. "MobileHome" (exact); 0 otherwise.
int32_t tireCategoryOfName(const std::string& name);
// The category as the lists show it ("Passenger Car", from the language file); "" for a number
// outside 0 to 3.
std::string tireCategoryText(int32_t category);

// The text of a size designation's refusal: the text of "ErPhys<code>" (the code without its
// sign), or "Bad or Incompatible Tire Data." without that entry.
std::string tireSizeMessage(int32_t code);

// What the user chose in the tire selection when OK was pressed.
struct TireInfoChoice {
    std::string name;           // the name box
    VeTireDescription key;      // category and the three texts of the lists
    std::string database;       // the Source Database text: the database's file name, as stored
    bool dual = false;
    float spacing = 12;         // program units
    bool copyToOtherSide = false;
    bool copyToOtherAxles = false;
};

// What stops OK, in the order it is checked. A blank name is refused (the name box takes the
// focus); a size designation that does not parse gives its code.
enum class TireInfoRefusal { None, BlankName, SizeDesignation };
struct TireInfoCheck {
    TireInfoRefusal refusal = TireInfoRefusal::None;
    int32_t sizeCode = 0;
};
TireInfoCheck checkTireInfo(const TireInfoChoice& choice);
// True when the name is taken by a tire of the case's list (its first 31 characters).
bool tireNameTaken(const TireManager* caseTires, const std::string& name);

// The tire the wheel gets: the dialog's tire under the chosen key, name and database.
VeTireInfo chosenTire(const VeTireInfo& tire, const TireInfoChoice& choice);
// OK after every check passed: the wheel's tire count, spacing and tire (the slot too); the
// other side's wheel with the tire, count and spacing; every axle's wheels with the tire only.
void storeTireInfo(VehicleNode& vehicle, int axle, int side, VeWheelInfo& slot, const VeTireInfo& tire,
                   const TireInfoChoice& choice);

// A save to the user database: the key the user typed over the lists' texts.
struct TireSaveKey {
    int32_t category = 0;
    std::string manufacturer;
    std::string model;
    std::string size;
    std::string name;
};
// The size designation of the key read: 0, or the parser's code; width and rim radius in inches.
int32_t checkTireSaveSize(const TireSaveKey& key, float& sectionWidth, float& rimRadius);
// The tire as the user database stores it: the typed texts (cut to 30 characters; the size in
// upper case, as the database is searched), the name, "user.DB" as its database and the
// designation's section width as its maximum width. Its category, version and data stay as given.
VeTireInfo tireToSave(const VeTireInfo& tire, const TireSaveKey& key, float sectionWidth);

// The weight shown for the stored mass, and the mass stored for a weight typed, with the case's
// gravity. A gravity of 0 (or not finite) keeps the stored mass.
double tireWeightOfMass(float mass, float gravity);
float tireMassOfWeight(double weight, float gravity, float storedMass);
