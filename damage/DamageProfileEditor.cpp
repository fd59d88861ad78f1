/*
 * Carries the user's edits of a vehicle's damage into its record, has crushcode analyse them, and
 * works out the points of the top view. A typed code is tried on a copy of the record and reaches
 * the real one only when the analysis succeeds. The use flags steer the two ways in: a new code
 * raises them, typed values lower some of them before the analysis runs. side_ follows the
 * record's code and has to be read again whenever that code changes.
 */
#include "damage/DamageProfileEditor.h"

#include "calc/records/PositionRecords.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace damageprofile {

namespace {

// The record's code holds at most eight characters with its terminator.
constexpr size_t kCodeCapacity = 8;

std::string upper(std::string text)
{
    // The cast matters: toupper is undefined for a negative char, which accented letters can be.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string recordCode(const VehicleDamageData& record)
{
    // The length is bounded by the array, so a code that fills it without a terminator is still
    // read correctly.
    return std::string(record.CDC, strnlen(record.CDC, sizeof record.CDC));
}

void setRecordCode(VehicleDamageData& record, const std::string& text)
{
    // Cleared first so that nothing of a longer old code remains and the text ends in a zero. At
    // most seven characters are copied; a text of nine keeps its first seven.
    std::memset(record.CDC, 0, sizeof record.CDC);
    std::memcpy(record.CDC, text.data(), std::min(text.size(), kCodeCapacity - 1));
}

DamagedSide sideOfCode(const VehicleDamageData& record)
{
    // A negative result means no side. Other results are cast directly, so the enumerators of
    // DamagedSide must keep the numbers crushcode uses.
    const int side = crushcode::damagedSideOfCode(record.CDC, int(sizeof record.CDC));
    return side < 0 ? DamagedSide::None : DamagedSide(side);
}

// The vehicle keeps its sides as front, right, back, left.
SideStiffness stiffnessOf(const VehicleStiffness& stiffness, DamagedSide side)
{
    switch (side) {
    case DamagedSide::Front: return stiffness[0];
    case DamagedSide::Right: return stiffness[1];
    case DamagedSide::Back: return stiffness[2];
    case DamagedSide::Left: return stiffness[3];
    case DamagedSide::None: break;
    }
    return {};
}

// The clock direction of a code's first two characters; 0 when they are no number.
int clockOfCode(const std::string& code)
{
    // The size is tested before the characters are read. "02RDEW3" gives 0 * 10 + 2 = 2; "2R"
    // gives 0. The range is not checked here, so "45" gives 45.
    return code.size() >= 2 && std::isdigit(static_cast<unsigned char>(code[0])) &&
                   std::isdigit(static_cast<unsigned char>(code[1]))
               ? (code[0] - '0') * 10 + (code[1] - '0')
               : 0;
}

// What a new code puts into the record before it is analysed.
void takeCode(VehicleDamageData& record, const std::string& text, const VehicleStiffness& stiffness)
{
    // Must come first: the side and the clock direction below are read back from the record, and
    // so from the shortened code.
    setRecordCode(record, text);
    const DamagedSide side = sideOfCode(record);
    record.PDOF[0] = crushcode::clockToPdof(clockOfCode(recordCode(record)));
    const SideStiffness sideStiffness = stiffnessOf(stiffness, side);
    // Fills every zone, not just the three set below, so a later rise in the zone count finds the
    // side's stiffness there.
    for (int i = 0; i < crushcode::kMaxZones; ++i) {
        record.stiffA[i] = sideStiffness.a;
        record.stiffB[i] = sideStiffness.b;
    }
    record.numZones = 3;
    record.useDepth = record.useOffset = record.useWidth = record.usePdof = record.useImpulse = record.useEBS = 1;
    record.validCDC = 1;
    record.cdcEntered = 1;
}

}  // namespace

ControlStates controlStates(bool validCode, int basis, bool newtonsLaw)
{
    ControlStates s;
    if (!validCode)
        return s;
    // Basis 1 works from the crush profile and opens its table and measures; any other basis opens
    // the ebs control instead. The force direction can be edited only on the profile basis with
    // Newton's law off.
    const bool profile = basis == 1;
    s.impulseCentre = s.newtonsLaw = true;
    s.basisRadios = s.results = true;
    s.ebs = !profile;
    s.table = s.zones = s.width = s.offset = s.stiffness = profile;
    s.pdof = profile && !newtonsLaw;
    return s;
}

DamageProfileEditor::DamageProfileEditor(VehicleDamageData& record, const CdcVehicleData& vehicle,
                                         const VehicleStiffness& stiffness, std::string noneText)
    : record_(record), vehicle_(vehicle), stiffness_(stiffness), noneText_(std::move(noneText))
{
    side_ = sideOfCode(record_);
}

void DamageProfileEditor::setVehicleExtents(const CdcVehicleData& vehicle)
{
    // The new extents replace the whole vehicle data, so the yaw inertia is saved and put back
    // around the assignment.
    const float yaw = vehicle_.yawInertia;
    vehicle_ = vehicle;
    vehicle_.yawInertia = yaw;
}

bool DamageProfileEditor::isNoneText(const std::string& text) const
{
    return upper(text) == upper(noneText_);
}

bool DamageProfileEditor::open()
{
    record_.useDepth = 0;
    side_ = sideOfCode(record_);
    // Without a valid code, or on another basis, there is nothing to analyse and opening succeeds.
    // False therefore means that an analysis ran and failed.
    if (!record_.validCDC || record_.basis != 1)
        return true;
    return crushcode::computeCrushFromCdc(vehicle_, record_, &analysis_) == 0;
}

CodeOutcome DamageProfileEditor::applyCode(const std::string& text, const std::function<bool()>& confirmReplace)
{
    // Clearing asks for no confirmation. The question below comes only when the record already
    // holds a code, and an empty confirmReplace counts as consent.
    if (text.empty() || isNoneText(text)) {
        clearDamage();
        return CodeOutcome::Cleared;
    }
    if (!isNoneText(recordCode(record_)) && confirmReplace && !confirmReplace())
        return CodeOutcome::KeptOld;
    // The code tried on a copy first, as it will be analysed: the record stays as it was when
    // the code cannot be read or gives no result.
    VehicleDamageData trial = record_;
    takeCode(trial, text, stiffness_);
    // A clock direction outside 1 to 12 gives no force direction: the code cannot be read.
    if (trial.PDOF[0] == crushcode::kNoPdof)
        return CodeOutcome::Unreadable;
    trial.basis = 1;
    // Run without analysis_, so the results of the old code stay in place if this one is refused.
    const int result = crushcode::computeCrushFromCdc(vehicle_, trial);
    if (result == crushcode::kUnreadableCode)
        return CodeOutcome::Unreadable;
    if (result != 0)
        return CodeOutcome::NotAnalysable;
    // The code is taken again into the real record, and setBasis repeats the analysis there, this
    // time filling analysis_. ebs is copied last, so that it takes deltaVTot as it stands after
    // that run.
    takeCode(record_, text, stiffness_);
    side_ = sideOfCode(record_);
    setBasis(1);
    record_.ebs = record_.deltaVTot;
    return CodeOutcome::Applied;
}

void DamageProfileEditor::clearDamage()
{
    // Only the flags, the code and the side change; depths, stiffness and force direction keep
    // their old values. Without a side, crushProfileLines returns nothing.
    record_.validCDC = 0;
    record_.cdcEntered = 0;
    setRecordCode(record_, noneText_);
    side_ = DamagedSide::None;
}

int DamageProfileEditor::computeAndShow()
{
    return crushcode::computeCrushFromCdc(vehicle_, record_, &analysis_);
}

bool DamageProfileEditor::setBasis(int basis)
{
    if (basis != 0 && basis != 1)
        return false;
    record_.basis = basis;
    // True only says that the basis was accepted; the result of the analysis is not passed on.
    if (basis == 1)
        computeAndShow();
    return true;
}

void DamageProfileEditor::keepTypedValues()
{
    // useImpulse is not among these and keeps its value.
    record_.useEBS = record_.usePdof = record_.useWidth = record_.useOffset = record_.useDepth = 0;
}

int DamageProfileEditor::analyseTypedValues()
{
    keepTypedValues();
    return computeAndShow();
}

// ---- the top view

DiagramPoint toDiagram(const CdcVehicleData& vehicle, float vehicleX, float vehicleY)
{
    // The rear and left distances are negative, so these differences are the full extents. With
    // the front at 90 and the rear at -110, s is 740 / 200 = 3.7: the front lands at y = 370, the
    // rear at -370 and the centre of gravity at 37. Length and width scale separately, so
    // proportions are not kept. A zero extent gives scale 0, which avoids the division and puts
    // all points on one line.
    const float length = vehicle.cgToFront - vehicle.cgToRear;
    const float width = vehicle.cgToRight - vehicle.cgToLeft;
    const float s = length != 0 ? 740.0f / length : 0.0f;
    const float r = width != 0 ? 380.0f / width : 0.0f;
    DiagramPoint p;
    p.y = 370.0f - vehicle.cgToFront * s + s * vehicleX;
    p.x = 190.0f - vehicle.cgToRight * r + r * vehicleY;
    return p;
}

CrushProfileLines crushProfileLines(const VehicleDamageData& record, const CdcVehicleData& vehicle, DamagedSide side)
{
    CrushProfileLines lines;
    const int n = record.numZones;
    // n zones have n + 1 stations, and as many depths are read below, so a count out of range
    // gives empty lists.
    if (side == DamagedSide::None || n < 1 || n > crushcode::kMaxZones)
        return lines;
    // With width 60, offset 10 and three zones the spacing is 20, and the stations lie at -20, 0,
    // 20 and 40.
    const float spacing = record.width / float(n);
    for (int i = 0; i <= n; ++i) {
        // Along the damaged side from station 0 at offset - width / 2.
        const float along = record.offset - record.width / 2 + float(i) * spacing;
        const float depth = record.crushDepths[i];
        float sx = 0, sy = 0, cx = 0, cy = 0;  // vehicle coordinates of the station and its crushed point
        // Crush goes inward: the depth is subtracted at the front and right, where coordinates are
        // positive, and added at the back and left.
        switch (side) {
        case DamagedSide::Front: sx = vehicle.cgToFront, sy = along, cx = sx - depth, cy = sy; break;
        case DamagedSide::Back: sx = vehicle.cgToRear, sy = along, cx = sx + depth, cy = sy; break;
        case DamagedSide::Right: sx = along, sy = vehicle.cgToRight, cx = sx, cy = sy - depth; break;
        case DamagedSide::Left: sx = along, sy = vehicle.cgToLeft, cx = sx, cy = sy + depth; break;
        case DamagedSide::None: break;
        }
        lines.stations.push_back(toDiagram(vehicle, sx, sy));
        lines.crushed.push_back(toDiagram(vehicle, cx, cy));
    }
    return lines;
}

// The keys are string literals, so the caller frees nothing; no side gives an empty string, not
// null.
const char* sideKey(DamagedSide side)
{
    switch (side) {
    case DamagedSide::Front: return "Front";
    case DamagedSide::Back: return "Back";
    case DamagedSide::Right: return "RightSide";
    case DamagedSide::Left: return "LeftSide";
    case DamagedSide::None: break;
    }
    return "";
}

}  // namespace damageprofile
