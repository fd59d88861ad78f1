#pragma once
// The rules of the wheel menu and the wheel location dialog, without windows: which wheel a
// picked part names, the pieces of the wheel dialogs' titles, which wheels an image command
// reaches, the steer-axis point that follows a wheel's location, and what OK of the location
// dialog checks and writes. The dialogs (editors/chassis/dialogs) only show and ask.
//
// Wheels: axle 0, 1, 2 from the front; side 0 the right wheel, 1 the left one. Vehicle y is
// positive to the right, so a mirrored wheel has its y negated.
#include "model/CgBasis.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class VehicleNode;
struct VeWheelInfo;

struct WheelPosition {
    int axle = 0;
    int side = 0;
    bool operator==(const WheelPosition& other) const { return axle == other.axle && side == other.side; }
};

// "1l" axle 0 left ... "3r" axle 2 right; any other code axle 0, right.
WheelPosition wheelOfCode(const std::string& code);

// The language keys of the title pieces: "VeAxle1".."VeAxle3" ("VeBadAxle" for any other index),
// "VeRightSide", "VeLeftSide" ("VeNoSide" for any other index).
const char* axleTextKey(int axle);
const char* sideTextKey(int side);
// The title of a wheel-level dialog: the title key's text, then "(", the axle's text, ", ", the
// side's text and ")", as "Wheel Location(Axle 1, Right)".
std::string wheelDialogTitle(const char* titleKey, int axle, int side);

// The wheel image commands of the wheel menu.
enum class WheelImageScope { ThisWheel, ThisAxle, AllWheels };
// The wheels a command of the scope reaches: the wheel; both wheels of its axle; both wheels of
// every axle the vehicle has (numAxles, at most 3).
std::vector<WheelPosition> wheelsOfImageScope(WheelImageScope scope, WheelPosition wheel, int numAxles);
// The longest image name a wheel keeps (bytes).
constexpr size_t kMaxWheelImageName = 30;
bool wheelImageNameFits(const std::string& name);
// The name given to every wheel of the scope (a name that does not fit is cut); an empty name
// clears them.
void setWheelImages(VehicleNode& vehicle, WheelImageScope scope, WheelPosition wheel, const std::string& name);
// The file dialog's filters in their order: description and patterns ("*.tif;*.rgb").
const std::vector<std::pair<std::string, std::string>>& wheelImageFilters();
// The same as the file chooser takes them: "All Image Files (*.tif *.rgb ...);;TIFF ...".
std::string wheelImageFilterText();

// The steer-axis point of a wheel from its location, its static camber and its side.
void updateSteerAxis(VeWheelInfo& wheel, int side);

// What OK of the wheel location dialog refuses, with its message key.
enum class WheelLocationRefusal { None, RightSide, LeftSide, AxleOrder };
const char* refusalMessageKey(WheelLocationRefusal refusal);

// The locations of one vehicle's wheels as the location dialog shows and takes them: made when
// the dialog opens, for the wheel edited, from the stored locations and the dimensions basis
// (Configuration::totalMassDimensions; 1 shows them from the total-mass centre of gravity, with
// the offset of BasisOffset::ofVehicle). Values in program units.
class WheelLocationRules {
public:
    WheelLocationRules(const VehicleNode& vehicle, WheelPosition wheel, float gravity, int32_t totalMassDimensions);

    // The edited wheel's location as shown (stored less the offset).
    std::array<float, 3> shownLocation() const;

    // The checks of OK after the range checks, in their order; the first refusal. entered is
    // the location typed (shown basis).
    WheelLocationRefusal check(const std::array<float, 3>& entered, bool copyToOtherSide) const;
    // A right wheel's y must be above 0 and above its left partner's; a left wheel's below 0 and
    // below its right partner's (the partner as shown).
    WheelLocationRefusal checkSide(float enteredY) const;
    // With more than one axle: no wheel ahead of the same-side wheel of the axle in front
    // (equal x is allowed). The edited wheel (and its partner when it is mirrored) at the entered
    // x, the others where they are stored.
    WheelLocationRefusal checkAxleOrder(float enteredX, bool copyToOtherSide) const;

    // Writes the locations of every wheel of the vehicle's axles after the checks passed: the
    // edited wheel at the entered location and, with copyToOtherSide, its partner mirrored (both
    // in the shown basis). In the total-mass basis the offset is solved for the new wheel
    // positions, so every other wheel keeps the location it was shown at; a location entered as
    // shown changes no stored byte. The vehicle is the one the rules were made of.
    void store(VehicleNode& vehicle, const std::array<float, 3>& entered, bool copyToOtherSide) const;

    int axleCount() const { return axles_; }
    WheelPosition wheel() const { return wheel_; }
    const BasisOffset& offset() const { return offset_; }

private:
    static int indexOf(int axle, int side) { return 2 * axle + side; }
    WheelPosition wheel_;
    BasisOffset offset_;
    bool totalMass_ = false;
    float gravity_;
    int axles_ = 1;
    // Per axis, per wheel (axle times 2 plus side): as stored and as shown.
    float stored_[3][6] = {};
    float shown_[3][6] = {};
};
