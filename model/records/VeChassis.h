/*
 * Lays out a vehicle's running gear as plain structs of fixed byte layout, whose member
 * initializers supply the starting values. VeWheelInfo gathers what belongs to one wheel, while
 * VeSteeringSystem, VeDrivetrain and VeBrakeSystem stand beside it as separate records. Data
 * enters and leaves through the transfer members, where one function serves both directions. Parts
 * without their own transfer, such as VeSpindle or VeESS, have to be carried by the record that
 * encloses them. The static_asserts pin sizes and offsets, so a field that shifts them stops the
 * build.
 */
#pragma once
// The running gear of a vehicle: wheels with suspension, tire and brake, the steering system,
// the drivetrain and the brake system.
#include "foundation/CBinFile.h"
#include "model/records/VeTireInfo.h"

#include <cstddef>
#include <cstdint>

struct VeWheelLoc {
    float loc[3] = {1, 1, -1};
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeWheelLoc) == 12, "wheel location image");

struct VeSpringsShocks {
    float ride = 2500;
    float rollStiffness = 15000;
    float rollCenter = 0;
    float spacing = 2;
    float damping = 0;
    float friction = 0.5f;
    float nullBand = 0.5f;
};
static_assert(sizeof(VeSpringsShocks) == 28, "springs image");

struct VeInertias {
    float weight = 200;
    float mass = 10;
    float inertia = 10;
};
static_assert(sizeof(VeInertias) == 12, "axle inertia image");

struct VeStop {
    // A new stop returns half the energy it takes (an estimate, as the steering stops do): an
    // energy ratio lies between 0 and 1.
    float maxDefl = 4, linDefl = 4, cubicDefl = 4, energy = 0.5f;
};
struct VeJounceRebound {
    int32_t flags = 0;
    VeStop stops[2];
};
static_assert(sizeof(VeJounceRebound) == 36, "jounce image");

struct VeSteerStop {
    float stopAngle = 0.6108652f;
    float stopStiffness = 687549376.0f;
    float stopDamping = 0.5f;
};
struct VeSpindle {
    float caster = 0;
    float kingPin = 0;
    float steering = 0;
    float stubAxleLength = 0;
    float toe = 0;
    float steerAxis[3] = {};
    float steerFriction = 300;
    int32_t currentStop = 0;
    VeSteerStop stop[2];

    // Being const, it can only return the length. A caller that wants it kept has to assign
    // stubAxleLength itself, before computeSteerAxis, which places its point by that field.
    float computeStubAxleLength(float camber, float tireRadius) const;
    // side 0 right, 1 left; the point lies stubAxleLength inboard of the wheel centre.
    void computeSteerAxis(float x, float y, float z, float camber, int side);
};
static_assert(sizeof(VeSpindle) == 64, "spindle image");
// The size check alone would miss members trading places, since the total stays 64. steerAxis
// follows five floats, 5 * 4 = 20, and stop follows ten four-byte values, 10 * 4 = 40.
static_assert(offsetof(VeSpindle, steerAxis) == 20, "spindle image");
static_assert(offsetof(VeSpindle, steerFriction) == 32, "spindle image");
static_assert(offsetof(VeSpindle, stop) == 40, "spindle image");

struct VeCamber {
    // The array below spells out 15 by itself, so a new row limit means changing both, along with
    // the default tableLength and the image size: 4 + 4 + 15 * 3 * 4 = 188.
    static constexpr int kMaxRows = 15;
    float solidCamber = 0;
    int32_t tableLength = 15;
    float curve[15][3];
    // curve has no initializer of its own, so its 45 floats are indeterminate unless this
    // constructor fills them.
    VeCamber();
};
static_assert(sizeof(VeCamber) == 188, "camber image");

struct VeAntiPitch {
    static constexpr int kMaxRows = 15;
    // Starts at the full table, the largest length the array can serve. A greater value would send
    // a loop over the rows past curve[14], which is why lengths that were read go through
    // tableLengthsValid.
    int32_t tableLength = 15;
    float curve[15][2];
    VeAntiPitch();
};
static_assert(sizeof(VeAntiPitch) == 124, "anti-pitch image");

struct VeRollSteer {
    float solidCoefficient = 0;
    float constant = 0;
    float linear = 1;
    float quadratic = 0;
    float cubic = 0;
};
static_assert(sizeof(VeRollSteer) == 20, "roll steer image");

struct VeSuspensionData {
    int32_t type = 1;  // 1 solid axle, 0 independent
    float interTandemLoad = 3.0f;
    float latLoadTransfer = 0.55f;
    // From here the parts lie back to back without padding, as they hold four-byte members
    // throughout: 12 + 28 + 12 + 36 + 64 + 188 + 124 + 20 = 484. Enlarging one part moves those
    // that follow it.
    VeSpringsShocks springs;
    VeInertias inertias;
    VeJounceRebound jounceRebound;
    VeSpindle spindle;
    VeCamber camber;
    VeAntiPitch antiPitch;
    VeRollSteer rollSteer;

    float staticCamber() const;
    // A table length read from a file is checked against the table; false when out of range.
    bool tableLengthsValid() const;
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeSuspensionData) == 484, "suspension image");
static_assert(offsetof(VeSuspensionData, springs) == 12, "suspension image");
static_assert(offsetof(VeSuspensionData, inertias) == 40, "suspension image");
static_assert(offsetof(VeSuspensionData, jounceRebound) == 52, "suspension image");
static_assert(offsetof(VeSuspensionData, spindle) == 88, "suspension image");
static_assert(offsetof(VeSuspensionData, camber) == 152, "suspension image");
static_assert(offsetof(VeSuspensionData, antiPitch) == 340, "suspension image");
static_assert(offsetof(VeSuspensionData, rollSteer) == 464, "suspension image");

struct VeBrakeDesignBlock {
    // The older layout lacks the 29th value, so its two blocks take 224 bytes instead of 232.
    // Members after data therefore lie 8 bytes later here, numLiningTemps at 260 rather than 252,
    // and an older image cannot be copied over VeBrakes in one piece.
    float var[29] = {};
};
struct VeBrakeTable {
    float var[2][6] = {};
};

struct VeBrakes {
    float lag = 10;
    float rise = 10;
    float pressure = 0.5f;
    float torque = 0;
    int32_t currentType = 0;
    float brakeFactor = 0;
    float actuationFactor = 0;
    VeBrakeDesignBlock data[2];
    // The count stands apart from its table, whose rows hold six values each, so it must stay
    // within 0 to 6 when it limits an index into them. The same holds for numLiningVels.
    int32_t numLiningTemps = 0;
    VeBrakeTable frictionTempData;
    int32_t numLiningVels = 0;
    VeBrakeTable frictionVelData;
    int32_t proportioningOn = 1;
    float pStart = 0;
    float ratio = 1.0f;
    int32_t antilockOn = 1;
    float effectiveness = 0.5f;
    float dtSample = 4.0f;
    float velWheelMin = 70.4f;
    float omegaDotWheelMin = 6.2831855f;
    float omegaDotDotWheelMin = -174.53291f;
    float omegaDotDotWheelMax = 52.359875f;
    float slipWheelMin = 0.05f;
    float slipWheelMax = 0.15f;
    float applyDelay = 0.05f;
    float applyRatePri = 5000;
    float applyRateSec = 500;
    float releaseDelay = 0.05f;
    float releaseRate = 10000;
    float other[3] = {};
    // Three of the six slots are in use, giving the points (0, 1.0), (2.0, 0.9) and (2.5, 0). The
    // zeros after them are filler; a longer curve must raise the length too, to six at most.
    int32_t auxCurveLength = 3;
    float auxCurveX[6] = {0, 2.0f, 2.5f, 0, 0, 0};
    float auxCurveY[6] = {1.0f, 0.9f, 0, 0, 0, 0};

    bool transfer(CBinFile& file, int direction);
    // The image of the older layouts, whose designer blocks hold 28 values: `bytes` of it,
    // from lag on, are taken (the 29th value of each block keeps its value).
    void fromImage28(const char* image, int bytes);
};
static_assert(sizeof(VeBrakes) == 496, "brake image");
static_assert(offsetof(VeBrakes, data) == 28, "brake image");
static_assert(offsetof(VeBrakes, numLiningTemps) == 260, "brake image");
static_assert(offsetof(VeBrakes, frictionTempData) == 264, "brake image");
static_assert(offsetof(VeBrakes, numLiningVels) == 312, "brake image");
static_assert(offsetof(VeBrakes, frictionVelData) == 316, "brake image");
static_assert(offsetof(VeBrakes, proportioningOn) == 364, "brake image");
static_assert(offsetof(VeBrakes, antilockOn) == 376, "brake image");
static_assert(offsetof(VeBrakes, dtSample) == 384, "brake image");
static_assert(offsetof(VeBrakes, applyDelay) == 412, "brake image");
static_assert(offsetof(VeBrakes, other) == 432, "brake image");
static_assert(offsetof(VeBrakes, auxCurveLength) == 444, "brake image");
static_assert(offsetof(VeBrakes, auxCurveX) == 448, "brake image");
static_assert(offsetof(VeBrakes, auxCurveY) == 472, "brake image");

struct VeWheelInfo {
    VeWheelLoc location;
    VeSuspensionData suspension;
    int32_t numTires = 1;
    float tireSpacing = 12;
    // Takes the 2348 bytes between offsets 504 and 2852, so a change in the size of VeTireInfo
    // shows up as a failed assertion below.
    VeTireInfo tire;
    VeBrakes brake;
    char wheelImage[32] = {};

    VeWheelInfo() = default;
    // Delegates to the default constructor first, so the assignment works on an initialised object
    // and a field it leaves alone holds its default. Because operator= is user-defined, a new
    // member is not copied until it is added there.
    VeWheelInfo(const VeWheelInfo& other) : VeWheelInfo() { *this = other; }
    VeWheelInfo& operator=(const VeWheelInfo& other);
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeWheelInfo) == 3380, "wheel image");
static_assert(offsetof(VeWheelInfo, suspension) == 12, "wheel image");
static_assert(offsetof(VeWheelInfo, numTires) == 496, "wheel image");
static_assert(offsetof(VeWheelInfo, tireSpacing) == 500, "wheel image");
static_assert(offsetof(VeWheelInfo, tire) == 504, "wheel image");
static_assert(offsetof(VeWheelInfo, brake) == 2852, "wheel image");
static_assert(offsetof(VeWheelInfo, wheelImage) == 3348, "wheel image");

struct VeBrakeSystemData {
    float ratio = 10;
    float cylDiam[2] = {1, 1};
    float boosterDiam[2] = {1, 8};
    float boosterVol = 50;
    float compressorRate = 55;
    float other[3] = {};
};
static_assert(sizeof(VeBrakeSystemData) == 40, "brake system data image");

struct VeAbsData {
    int32_t method = 0;
    int32_t tSampleMethod = 2;
    float dtSample = 4.0f;
    int32_t tDelayMethod = 2;
    float applyDelay = 0.05f;
    float releaseDelay = 0.05f;
    float pressMin = 10;
    float velMin = 70.4f;
    float muThreshold[2] = {0.35f, 0.95f};
    float otherFloat[3] = {};
    int32_t sourceVeh = 1;
    int32_t otherInt[2] = {};
};
static_assert(sizeof(VeAbsData) == 64, "abs image");

struct VeBrakeSystem {
    int32_t brakeSystemType = 0;  // 1 air brakes
    int32_t systemFlags[4] = {};
    VeBrakeSystemData data[4];
    int32_t hasABS = 0;
    VeAbsData abs;

    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeBrakeSystem) == 248, "brake system image");
static_assert(offsetof(VeBrakeSystem, data) == 20, "brake system image");
static_assert(offsetof(VeBrakeSystem, hasABS) == 180, "brake system image");
static_assert(offsetof(VeBrakeSystem, abs) == 184, "brake system image");
static_assert(offsetof(VeBrakeSystem, abs) + offsetof(VeAbsData, sourceVeh) == 236, "brake system image");

struct VeSteeringAxle {
    int32_t isSteerable = 1;
    float ratio = 1.0f;
    float column = 0;
    float linkage = 0;
    float powerAssistRatio[4] = {};
    float columnFriction = 50;
    float columnInertia = 0;
    float linkageMass = 0;
    float linkageDamping = 0;
    float frictionLag = 0.075f;
    float linkagePlay[2] = {};
};
static_assert(sizeof(VeSteeringAxle) == 60, "steering axle image");
static_assert(offsetof(VeSteeringAxle, columnFriction) == 32, "steering axle image");

struct VeSteeringSystem {
    int32_t currentAxle = 0;
    VeSteeringAxle axles[3];

    // Departs from the VeSteeringAxle defaults for the third axle alone. It needs a constructor
    // because the initializer inside VeSteeringAxle is shared by the three axles.
    VeSteeringSystem() { axles[2].linkage = -0.2121f; }
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeSteeringSystem) == 184, "steering image");

struct VeEngineCurve {
    // Eight of the 15 rows count by default, so a loop has to run to tableLen and not to the array
    // size. A length above 15 would leave the array.
    int32_t tableLen = 8;
    float rows[15][3] = {};  // speed, power, torque
};
static_assert(sizeof(VeEngineCurve) == 184, "engine curve image");

struct VeEngineData {
    int32_t leading = 0;
    char name[32] = {};
    VeEngineCurve table[2];
    float idleSpeed = 83.7758f;

    VeEngineData();
};
static_assert(sizeof(VeEngineData) == 408, "engine image");
static_assert(offsetof(VeEngineData, table) == 36, "engine image");
static_assert(offsetof(VeEngineData, idleSpeed) == 404, "engine image");

struct VeTransmissionData {
    int32_t Type = 12;
    // No initializer here, unlike the neighbouring members: the constructor has to give the 11 *
    // 14 = 154 floats their values before anything reads them. They take 616 bytes, which puts
    // trailing at 4 + 616 = 620.
    float table[11][14];
    int32_t trailing = 1;
    float groups[2][4] = {};  // shift values filled by the old-file conversion

    VeTransmissionData();
};
static_assert(sizeof(VeTransmissionData) == 656, "transmission image");
static_assert(offsetof(VeTransmissionData, trailing) == 620, "transmission image");
static_assert(offsetof(VeTransmissionData, groups) == 624, "transmission image");

struct VeDifferentialData {
    int32_t numRatios = 1;
    float table[3][3];
    int32_t trailing = 1;

    VeDifferentialData();
};
static_assert(sizeof(VeDifferentialData) == 44, "differential image");

struct VeESS {
    int32_t hasTCS = 0;
    int32_t hasYSC = 0;
    int32_t hasESP = 0;
    float minVel = 176;
    float yawVelErrorThresh = 0.08726646f;
    float spinVelErrorThresh = 1.7453293f;
    float wheelDiff = 1.7453293f;
    float axleDiff = 1.7453293f;
    float driveTqMin = 240;
    float brakePressMin = 20;
    float driveTqRate = 0.28647891f;
    float brakePressRate = 85.943672f;
    float last = -999.9f;
};
static_assert(sizeof(VeESS) == 52, "stability systems image");

// The parts are nested by value and hold no pointers, so plain assignment copies the whole
// drivetrain: 408 + 656 + 44 + 4 + 52 = 1164 bytes.
struct VeDrivetrain {
    VeEngineData engine;
    VeTransmissionData transmission;
    VeDifferentialData differential;
    float inertia = 6.5f;
    VeESS ess;

    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeDrivetrain) == 1164, "drivetrain image");
static_assert(offsetof(VeDrivetrain, transmission) == 408, "drivetrain image");
static_assert(offsetof(VeDrivetrain, differential) == 1064, "drivetrain image");
static_assert(offsetof(VeDrivetrain, inertia) == 1108, "drivetrain image");
static_assert(offsetof(VeDrivetrain, ess) == 1112, "drivetrain image");
