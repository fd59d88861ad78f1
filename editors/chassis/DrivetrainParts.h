#pragma once
// The rules of the drivetrain's other parts, each edited on a copy by its own dialog from the
// drivetrain dialog: the transmission's gear ratios per gear count (GearTable), the
// differential's ratios per number of speeds (DifferentialTable) and the stability systems'
// switches and thresholds (stability::). No display is needed.
#include "model/records/VeChassis.h"

#include <string>
#include <vector>

// The transmission: `table` row g holds the ratios of a transmission of g + 2 forward gears,
// element 0 neutral (always stored 0), 1 reverse, k + 1 gear k. A grid shows reverse and the
// forward gears of the count chosen, one row each.
class GearTable {
public:
    static constexpr int kMinGears = 2, kMaxGears = 12;

    // The gear count shown: a Type below 2 shows 2; one above 12 (a damaged file) shows 12 and
    // clamped() says so, as OK then stores 12.
    explicit GearTable(const VeTransmissionData& record);

    const VeTransmissionData& record() const { return work_; }
    int gears() const { return gears_; }
    bool clamped() const { return clamped_; }

    // The language key of a grid row's gear name: 1 reverse, 2 first gear ... 13 the twelfth.
    static std::string gearNameKey(int row);
    // The ratios the grid shows for a gear count: reverse, then the forward gears.
    std::vector<float> ratios(int gears) const;
    // The first ratio of the wrong sign (reverse above 0, a forward gear below 0), as its grid
    // row from 1; 0 when every sign is right.
    static int firstWrongSign(const std::vector<float>& ratios);
    // The ratios of the gear count shown stored, neutral 0, when every sign is right; nothing is
    // stored otherwise and the refused row is answered (as firstWrongSign).
    int store(const std::vector<float>& ratios);
    // The ratios shown stored (as store), then the other gear count shown; the refused row when
    // a sign was wrong, the count then unchanged.
    int choose(int gears, const std::vector<float>& shownRatios);
    // What OK writes besides the ratios: the gear count, the type and, for an automatic
    // transmission, the two shift points (a standard transmission keeps those it had).
    // shiftPoints: speed, upshift and downshift of point 1, then of point 2, program units.
    void finish(bool automatic, const float shiftPoints[6]);

    // The six shift-point values of a record in the order of `finish`.
    static void shiftPointsOf(const VeTransmissionData& record, float values[6]);

private:
    VeTransmissionData work_;
    int gears_ = kMinGears;
    bool clamped_ = false;
};

// The differential: `table` row n - 1 holds the ratios of a differential of n speeds (high,
// then medium or low, then low).
class DifferentialTable {
public:
    // numRatios outside 1 to 3 (a damaged file) shows one speed, and reset() says so.
    explicit DifferentialTable(const VeDifferentialData& record);

    const VeDifferentialData& record() const { return work_; }
    int speeds() const { return speeds_; }
    bool reset() const { return reset_; }

    // The language keys of the speed names for n speeds.
    static std::vector<std::string> speedNameKeys(int speeds);
    // The ratios shown for the number of speeds.
    std::vector<float> ratios(int speeds) const;
    // The ratios shown stored into the row of the speeds shown (the cells of its unused speeds
    // keep what they held), then the other number shown.
    void choose(int speeds, const std::vector<float>& shownRatios);
    // OK: the ratios shown stored, numRatios the speeds shown and the type (0 standard,
    // 1 limited slip, 2 locked; another stored value kept while no button is chosen: -1).
    void finish(const std::vector<float>& shownRatios, int type);

private:
    void storeShown(const std::vector<float>& ratios);

    VeDifferentialData work_;
    int speeds_ = 1;
    bool reset_ = false;
};

namespace stability {

// The nine fields in the order of the record and of the dialog, top to bottom.
enum Field { MinVelocity, YawVelocityError, SpinVelocityError, WheelDifference, AxleDifference,
             DriveTorque, BrakePressure, DriveTorqueRate, BrakePressureRate, kFields };

const char* languageKey(Field field);
float& valueOf(VeESS& record, Field field);
// Whether a field's row can be edited with the systems checked.
bool enabled(Field field, bool tractionControl, bool yawControl);
// The fields OK checks, in their order: the yaw control's five, the axle-to-axle difference of
// the traction control, then the three of either system.
std::vector<Field> fieldsToCheck(bool tractionControl, bool yawControl);
// Whether the threshold and rate groups can be edited.
inline bool groupsEnabled(bool tractionControl, bool yawControl) { return tractionControl || yawControl; }

}  // namespace stability
