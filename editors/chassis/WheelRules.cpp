/*
 * Looks up wheel positions, title and message keys, spreads an image name over a scope's wheels,
 * and checks and writes wheel locations. WheelLocationRules copies all six wheel locations at
 * construction, as stored and as shown, and its later methods work from those copies. The
 * vehicle's locations must therefore stay unchanged from construction until store. store writes
 * without checking, so check has to pass first.
 */
#include "editors/chassis/WheelRules.h"

#include "foundation/FixedText.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <algorithm>

// The match is exact and case-sensitive. An unknown code gives the same position as "1r", so a
// caller cannot tell the two apart.
WheelPosition wheelOfCode(const std::string& code)
{
    static const struct {
        const char* code;
        WheelPosition wheel;
    } codes[] = {
        {"1l", {0, 1}}, {"1r", {0, 0}}, {"2l", {1, 1}}, {"2r", {1, 0}}, {"3l", {2, 1}}, {"3r", {2, 0}},
    };
    for (const auto& c : codes)
        if (code == c.code)
            return c.wheel;
    return WheelPosition {};
}

const char* axleTextKey(int axle)
{
    switch (axle) {
    case 0:
        return "VeAxle1";
    case 1:
        return "VeAxle2";
    case 2:
        return "VeAxle3";
    default:
        return "VeBadAxle";
    }
}

const char* sideTextKey(int side)
{
    switch (side) {
    case 0:
        return "VeRightSide";
    case 1:
        return "VeLeftSide";
    default:
        return "VeNoSide";
    }
}

std::string wheelDialogTitle(const char* titleKey, int axle, int side)
{
    return languageText(titleKey) + "(" + languageText(axleTextKey(axle)) + ", " + languageText(sideTextKey(side)) +
           ")";
}

// Only the AllWheels scope is held to the record range. The other two pass on the axle and side as
// given, so whoever indexes with the result checks them, as setWheelImages does.
std::vector<WheelPosition> wheelsOfImageScope(WheelImageScope scope, WheelPosition wheel, int numAxles)
{
    switch (scope) {
    case WheelImageScope::ThisWheel:
        return {wheel};
    case WheelImageScope::ThisAxle:
        return {{wheel.axle, 0}, {wheel.axle, 1}};
    case WheelImageScope::AllWheels:
        break;
    }
    std::vector<WheelPosition> wheels;
    // Two axles give (0,0), (0,1), (1,0), (1,1); a count of zero or less gives an empty list.
    for (int axle = 0; axle < std::clamp(numAxles, 0, 3); ++axle)
        for (int side = 0; side < 2; ++side)
            wheels.push_back({axle, side});
    return wheels;
}

bool wheelImageNameFits(const std::string& name)
{
    return name.size() <= kMaxWheelImageName;
}

void setWheelImages(VehicleNode& vehicle, WheelImageScope scope, WheelPosition wheel, const std::string& name)
{
    const std::string kept = name.substr(0, kMaxWheelImageName);
    for (const WheelPosition& w : wheelsOfImageScope(scope, wheel, vehicle.info.NumAxles)) {
        // A position given for ThisWheel or ThisAxle arrives here unchecked, so one outside the
        // three axles and two sides is skipped before it is used as an index.
        if (w.axle < 0 || w.axle > 2 || w.side < 0 || w.side > 1)
            continue;
        char* image = vehicle.wheels[w.axle][w.side].wheelImage;
        // The size is taken from the array member, because sizeof image would give the size of a
        // pointer.
        copyBoundedText(image, sizeof vehicle.wheels[w.axle][w.side].wheelImage, kept);
    }
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<std::pair<std::string, std::string>>& wheelImageFilters()
{
    static const std::vector<std::pair<std::string, std::string>> filters = {
        {"All Image Files(*.tif;*.rgb;*.jpg;*.jpeg;*.gif;*.bmp;*.bw)", "*.tif;*.rgb;*.jpg;*.jpeg;*.gif;*.bmp;*.bw"},
        {"TIFF Image Files(*.tiff;*.tif)", "*.tiff;*.tif"},
        {"RGB Image Files(*.rgb)", "*.rgb"},
        {"JPEG Image Files(*.jpg;*.jpeg)", "*.jpg;*.jpeg"},
        {"GIF Image Files(*.gif)", "*.gif"},
        {"Black & White Image File(*.bw)", "*.bw"},
        {"Bitmap Image Files(*.bmp)", "*.bmp"},
    };
    return filters;
}

std::string wheelImageFilterText()
{
    // The file chooser reads the patterns from the parentheses at the end, separated by blanks.
    std::string text;
    for (const auto& [description, patterns] : wheelImageFilters()) {
        if (!text.empty())
            text += ";;";
        std::string spaced = patterns;
        std::replace(spaced.begin(), spaced.end(), ';', ' ');
        // The description's own parentheses are cut off and rebuilt with blanks: "TIFF Image
        // Files(*.tiff;*.tif)" becomes "TIFF Image Files (*.tiff *.tif)".
        text += description.substr(0, description.find('(')) + " (" + spaced + ")";
    }
    return text;
}

// The point depends on the location and the static camber, so it has to be computed again after
// either changes. WheelLocationRules::store writes locations only and leaves this point as it was.
void updateSteerAxis(VeWheelInfo& wheel, int side)
{
    const float* loc = wheel.location.loc;
    wheel.suspension.spindle.computeSteerAxis(loc[0], loc[1], loc[2], wheel.suspension.staticCamber(), side);
}

const char* refusalMessageKey(WheelLocationRefusal refusal)
{
    switch (refusal) {
    case WheelLocationRefusal::RightSide:
        return "ErBadWheelLocRightSide";
    case WheelLocationRefusal::LeftSide:
        return "ErBadWheelLocLeftSide";
    case WheelLocationRefusal::AxleOrder:
        return "ErBadWheelLocAxle";
    case WheelLocationRefusal::None:
        break;
    }
    return "";
}

WheelLocationRules::WheelLocationRules(const VehicleNode& vehicle, WheelPosition wheel, float gravity,
                                       int32_t totalMassDimensions)
    : wheel_(wheel),
      offset_(BasisOffset::ofVehicle(vehicle, gravity, totalMassDimensions)),
      totalMass_(totalMassDimensions == 1),
      gravity_(gravity),
      axles_(std::clamp(vehicle.info.NumAxles, 1, 3))
{
    // The position becomes an array index, and 1 - side has to name the partner, so both parts are
    // clamped before first use.
    wheel_.axle = std::clamp(wheel_.axle, 0, 2);
    wheel_.side = std::clamp(wheel_.side, 0, 1);
    // Every wheel record exists; the vehicle's axles are the ones checked and written.
    for (int axis = 0; axis < 3; ++axis) {
        for (int axle = 0; axle < 3; ++axle) {
            for (int side = 0; side < 2; ++side) {
                const float stored = vehicle.wheels[axle][side].location.loc[axis];
                stored_[axis][indexOf(axle, side)] = stored;
                shown_[axis][indexOf(axle, side)] = offset_.shown(axis, stored);
            }
        }
    }
}

std::array<float, 3> WheelLocationRules::shownLocation() const
{
    const int k = indexOf(wheel_.axle, wheel_.side);
    return {shown_[0][k], shown_[1][k], shown_[2][k]};
}

// Only x and y are examined; z is accepted as entered.
WheelLocationRefusal WheelLocationRules::check(const std::array<float, 3>& entered, bool copyToOtherSide) const
{
    const WheelLocationRefusal side = checkSide(entered[1]);
    if (side != WheelLocationRefusal::None)
        return side;
    return checkAxleOrder(entered[0], copyToOtherSide);
}

WheelLocationRefusal WheelLocationRules::checkSide(float enteredY) const
{
    // With the left partner shown at -30, a right wheel entered at 30 passes. One entered at 0 is
    // refused, since equality is not enough, and a NaN is refused too because it fails both
    // comparisons.
    const float partner = shown_[1][indexOf(wheel_.axle, 1 - wheel_.side)];
    if (wheel_.side == 0)
        return enteredY > 0.0f && enteredY > partner ? WheelLocationRefusal::None : WheelLocationRefusal::RightSide;
    return enteredY < 0.0f && enteredY < partner ? WheelLocationRefusal::None : WheelLocationRefusal::LeftSide;
}

WheelLocationRefusal WheelLocationRules::checkAxleOrder(float enteredX, bool copyToOtherSide) const
{
    if (axles_ < 2)
        return WheelLocationRefusal::None;
    // Compared where the wheels are stored: the entered x goes back to the stored basis.
    float x[6];
    std::copy(stored_[0], stored_[0] + 6, x);
    const float storedX = offset_.stored(0, enteredX);
    x[indexOf(wheel_.axle, wheel_.side)] = storedX;
    if (copyToOtherSide)
        x[indexOf(wheel_.axle, 1 - wheel_.side)] = storedX;
    // Larger x is further forward. With the front axle at 50, a second-axle wheel entered at 55 is
    // refused and one at 50 passes. Every neighbouring pair is compared, not just those with the
    // edited wheel, so a pair out of order elsewhere refuses the entry too.
    for (int axle = 0; axle + 1 < axles_; ++axle)
        for (int side = 0; side < 2; ++side)
            if (x[indexOf(axle + 1, side)] > x[indexOf(axle, side)])
                return WheelLocationRefusal::AxleOrder;
    return WheelLocationRefusal::None;
}

void WheelLocationRules::store(VehicleNode& vehicle, const std::array<float, 3>& entered, bool copyToOtherSide) const
{
    const int edited = indexOf(wheel_.axle, wheel_.side);
    const int partner = indexOf(wheel_.axle, 1 - wheel_.side);
    // The vehicle's axles, and the edited wheel's should it lie beyond them.
    const int wheels = 2 * std::max(axles_, wheel_.axle + 1);
    for (int axis = 0; axis < 3; ++axis) {
        float before[6], after[6];
        // Both arrays start as exact copies of the shown values, so an entry left untouched
        // compares equal below bit for bit.
        std::copy(shown_[axis], shown_[axis] + 6, before);
        std::copy(shown_[axis], shown_[axis] + 6, after);
        after[edited] = entered[axis];
        if (copyToOtherSide)
            after[partner] = axis == 1 ? -entered[axis] : entered[axis];
        // The total-mass centre of gravity moves with the wheels: the offset of the new
        // positions is the old one plus its change (the conversion's direction 0 gives the
        // offset negated), so positions left as shown keep their stored bytes.
        float change = 0.0f;
        if (totalMass_) {
            int32_t statusBefore = kCgBasisOk, statusAfter = kCgBasisOk;
            const float sprungBefore = convertVehicleCGBasis(vehicle, axis, 0, before, statusBefore, gravity_);
            const float sprungAfter = convertVehicleCGBasis(vehicle, axis, 0, after, statusAfter, gravity_);
            // If the offset goes from 1.0 to 1.5, the two results are -1.0 and -1.5, and their
            // difference is the change, 0.5. If either conversion fails, the change stays 0 and
            // the old offset is kept.
            if (statusBefore == kCgBasisOk && statusAfter == kCgBasisOk)
                change = sprungBefore - sprungAfter;
        }
        for (int k = 0; k < wheels; ++k) {
            // An unmoved wheel starts from its stored value, since going through the shown basis
            // and back could round it. With the offset going from 1.0 to 1.5, a wheel stored at 10
            // and shown at 9 is written as 10.5, which still shows as 9. A moved wheel gets the
            // same change so that it shows where it was entered.
            const float value = after[k] == before[k] ? stored_[axis][k] + change
                                                      : offset_.stored(axis, after[k]) + change;
            // Undoes indexOf: k = 3 is axle 1, side 1.
            vehicle.wheels[k / 2][k % 2].location.loc[axis] = value;
        }
    }
}
