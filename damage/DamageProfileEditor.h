#pragma once
// What the damage data dialog does with its record, without widgets: a new deformation code taken
// (the damaged side's stiffness, three zones, every value derived from the code, the basis set to
// the profile and the EBS to the computed delta-V), "None" clearing the damage, the analysis run
// again after Apply, the states of the controls, and the top view's geometry.
//
// The editor works on the caller's copy of the record, in program units; the dialog converts what
// it shows and reads. It never shows a message: each operation answers what happened and the
// dialog says it.
#include "damage/CrushCode.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

struct VehicleDamageData;

namespace damageprofile {

// The dialog's numbering of the damaged side, as the stiffness dialogs name them.
enum class DamagedSide : int { None = -1, Front = 0, Back = 1, Right = 2, Left = 3 };

// A side's crush stiffness coefficients (program units).
struct SideStiffness {
    float a = 0, b = 0;
};
// The vehicle's four sides in the order the vehicle keeps them: front, right, back, left.
using VehicleStiffness = std::array<SideStiffness, 4>;

// What became of a code the analyst typed.
enum class CodeOutcome {
    Applied,     // the code's profile and results are in the record
    Cleared,     // "None" (or nothing): the damage was cleared
    KeptOld,     // the analyst did not want the old code replaced
    Unreadable,  // the code cannot be read, its clock direction outside 1 to 12 too ("ErBadCDCCode");
                 // the record is unchanged
    NotAnalysable,  // readable, but the vehicle's data give no result ("ErInvalidCDC"); unchanged
};

// Which controls take input.
struct ControlStates {
    bool pdof = false, impulseCentre = false, newtonsLaw = false, ebs = false;
    bool table = false, zones = false, width = false, offset = false, stiffness = false;
    bool basisRadios = false, results = false;
};
// With a valid code: the impulse centre and the check box always; EBS with the EES basis; the
// profile's controls (table, zones, width, offset, stiffness) with the profile basis; PDOF with
// the profile basis unless Newton's third law gives it. Without one, none of them.
ControlStates controlStates(bool validCode, int basis, bool newtonsLaw);

class DamageProfileEditor {
public:
    // noneText: the language's word for no damage ("None").
    DamageProfileEditor(VehicleDamageData& record, const CdcVehicleData& vehicle, const VehicleStiffness& stiffness,
                        std::string noneText);

    VehicleDamageData& record() { return record_; }
    const VehicleDamageData& record() const { return record_; }
    const CdcVehicleData& vehicle() const { return vehicle_; }
    // The vehicle again (its extents read afresh; the yaw inertia stays the one computed at opening).
    void setVehicleExtents(const CdcVehicleData& vehicle);
    DamagedSide damagedSide() const { return side_; }
    const crushcode::CrushAnalysis& lastAnalysis() const { return analysis_; }

    // The dialog opens: the depths are not derived from the code again (they are what was stored
    // or typed); a valid code with the profile basis is analysed. False when that analysis fails
    // ("ErInvalidCDC").
    bool open();

    // A code typed into the code box. confirmReplace asks whether an existing code may be
    // replaced (called only when the record has one and the new text is not "None").
    CodeOutcome applyCode(const std::string& text, const std::function<bool()>& confirmReplace);
    // No damage: the code "None", no valid code.
    void clearDamage();
    // The analysis on the record (results, and the profile values the use flags derive); 0 or the
    // analysis's error, the record then unchanged.
    int computeAndShow();
    // 0 EES, 1 damage profile (analysed at once); false for any other basis ("ErBadPosition").
    bool setBasis(int basis);
    // After Apply: width, offset, depths, PDOF and EBS stay as typed from now on; the impulse
    // centre is derived again unless the analyst typed it.
    void keepTypedValues();
    // What Apply and OK do with the typed values: they stay typed (keepTypedValues) and the
    // analysis runs on them; 0 or the analysis's error (the results then as they were).
    int analyseTypedValues();

    bool isNoneText(const std::string& text) const;

private:
    VehicleDamageData& record_;
    CdcVehicleData vehicle_;
    VehicleStiffness stiffness_;
    std::string noneText_;
    DamagedSide side_ = DamagedSide::None;
    crushcode::CrushAnalysis analysis_;
};

// ---- The top view: vehicle coordinates (x forward, y right, from the centre of gravity) in
// diagram units, front up. The vehicle's extents span -370..370 up and -190..190 across.
struct DiagramPoint {
    float x = 0, y = 0;
};
DiagramPoint toDiagram(const CdcVehicleData& vehicle, float vehicleX, float vehicleY);

// The crush profile in diagram units: the undamaged stations on the damaged side's extent line
// and the crushed points moved inward by their depths, numZones + 1 of each. Empty for no side
// or no zones.
struct CrushProfileLines {
    std::vector<DiagramPoint> stations;
    std::vector<DiagramPoint> crushed;
};
CrushProfileLines crushProfileLines(const VehicleDamageData& record, const CdcVehicleData& vehicle, DamagedSide side);

// The language key of the side's stiffness dialogs caption ("Front", "Back", "RightSide",
// "LeftSide"); empty for none.
const char* sideKey(DamagedSide side);

}  // namespace damageprofile
