/*
 * Turns the brake system dialogs' choices into indexes, enable flags and record values. The
 * two-dimensional designer loads a TwoDBrakeDesign from a wheel's record and writes it back, and
 * its chamber item is translated to the S-cam designer's position on the way. Storing also reruns
 * the torque model when the wheel's brake is an S-cam. Apart from the constant tables, nothing is
 * kept between calls: the state lives in the records passed in.
 */
#include "editors/brake/BrakeSystemRules.h"

#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeDesignerFrame.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "model/records/VeChassis.h"
#include "model/VehicleNode.h"

std::vector<std::string> brakeSystemAxleKeys(int axleCount)
{
    static const char* const keys[3] = {"NumberOne", "NumberTwo", "NumberThree"};
    const int n = axleCount < 1 ? 1 : axleCount > 3 ? 3 : axleCount;
    return std::vector<std::string>(keys, keys + n);
}

int brakeSystemOpeningAxle(const VeBrakeSystem& system, int axleCount)
{
    const int n = axleCount < 1 ? 1 : axleCount > 3 ? 3 : axleCount;
    const int stored = system.systemFlags[0];
    // A stored axle beyond the vehicle falls back to its last one: with two axles, a stored 2
    // opens axle 1.
    return stored < 0 ? 0 : stored >= n ? n - 1 : stored;
}

void setBrakeSystemAssemblyType(VeBrakeSystem& system, int axle, bool drum)
{
    brakeSystemAssemblyType(system, axle) = drum ? 1 : 0;
}

int axleWithDifferentBrakeTypes(const VehicleNode& vehicle)
{
    for (int axle = 0; axle < brakeAxleCount(vehicle); ++axle)
        if (vehicle.wheels[axle][0].brake.currentType != vehicle.wheels[axle][1].brake.currentType)
            return axle;
    return -1;
}

bool absGeneralEnabled(const AbsSystemState& state)
{
    return state.thisVehicle;
}

bool absCycleRateEnabled(const AbsSystemState& state)
{
    return state.thisVehicle && state.controlMethod == 0;
}

bool absDelaysEnabled(const AbsSystemState& state)
{
    return state.thisVehicle && state.delayMethod == 0;
}

namespace {

int twoDParameterSet(int brakeType)
{
    return brakeType == kBrakeDisc ? 0 : 1;
}

}  // namespace

const char* twoDChamberKey(int item)
{
    // Position 2 (18 in^2) is skipped, so items from 2 up sit one below their position. The table
    // in chamberPositionOfTwoDItem must stay identical, or the label shown and the position stored
    // would differ.
    static const int positions[kTwoDChamberCount] = {0, 1, 3, 4, 5, 6};
    return item >= 0 && item < kTwoDChamberCount ? chamberTypeKey(positions[item]) : nullptr;
}

int chamberPositionOfTwoDItem(int item)
{
    static const int positions[kTwoDChamberCount] = {0, 1, 3, 4, 5, 6};
    return item >= 0 && item < kTwoDChamberCount ? positions[item] : -1;
}

int twoDChamberItem(float storedPosition)
{
    // The negated test also turns away NaN, which fails both comparisons, before the cast to int.
    if (!(storedPosition >= 0.0f && storedPosition < 7.0f))
        return -1;
    const int position = static_cast<int>(storedPosition);
    // Position 3 (20 in^2) matches item 2, while position 2 (18 in^2) matches no item and gives
    // -1.
    for (int item = 0; item < kTwoDChamberCount; ++item)
        if (nominalChamberArea(chamberPositionOfTwoDItem(item)) == nominalChamberArea(position))
            return item;
    return -1;
}

TwoDBrakeDesign twoDBrakeDesignOf(const VeBrakes& brakes, int brakeType)
{
    const float* set = brakes.data[twoDParameterSet(brakeType)].var;
    TwoDBrakeDesign design;
    design.chamberItem = twoDChamberItem(set[21]);
    design.slackAdjusterLength = set[24];
    design.sCamRadius = set[25];
    design.drumDiameter = set[4];
    design.maxStroke = brakes.data[0].var[16];
    return design;
}

void storeTwoDBrakeDesign(VeBrakes& brakes, int brakeType, const TwoDBrakeDesign& design, float temperature)
{
    float* set = brakes.data[twoDParameterSet(brakeType)].var;
    const int position = chamberPositionOfTwoDItem(design.chamberItem);
    // With item -1 both position and area stay as stored; otherwise they change together, so the
    // area fits the chamber.
    if (position >= 0) {
        set[21] = static_cast<float>(position);
        set[22] = nominalChamberArea(position);
    }
    set[24] = design.slackAdjusterLength;
    set[25] = design.sCamRadius;
    set[4] = design.drumDiameter;
    brakes.data[0].var[16] = design.maxStroke;
    // The parameter set follows the brakeType argument, but this test reads the record's own type;
    // other types keep their earlier results.
    if (brakes.currentType != kBrakeSCam)
        return;
    // Runs after the writes above, since the model reads its geometry from the record.
    const BrakeModelResult results = evaluateBrake(brakes, temperature, brakes.data[1].var[3]);
    if (brakeResultDefined(results.brakeFactor))
        brakes.brakeFactor = results.brakeFactor;
    if (brakeResultDefined(results.actuationFactor))
        brakes.actuationFactor = results.actuationFactor;
    if (brakeResultDefined(results.torque))
        brakes.torque = results.torque;
}

bool twoDBrakeDesignerAllowed(int vehicleType)
{
    return vehicleType == 4 || vehicleType == 5 || vehicleType == 6;
}

void copyTwoDBrakes(VehicleNode& vehicle, int axle, int side, const VeBrakes& brakes, bool otherSide, bool otherAxles)
{
    // An axle outside 0..2 or a side outside 0..1 copies nothing.
    if (axle < 0 || axle > 2 || side < 0 || side > 1)
        return;
    for (const WheelRef& wheel : brakeCopyTargets(axle, side, brakeAxleCount(vehicle), otherSide, otherAxles))
        vehicle.wheels[wheel.axle][wheel.side].brake = brakes;
}
