#pragma once
// The event-specific records of one vehicle in an event: positions, damage, payload, driver
// controls, collision pulse, tire blow-outs, tire-terrain springs, wheel damage, brake
// temperatures, accelerometers, belts, airbags and mesh options. Each part's image is the body
// of its own message (51..64); the set is never sent or stored as one block.
#include "calc/records/CollisionPulse.h"
#include "calc/records/DriverControls.h"
#include "calc/records/PositionRecords.h"
#include "foundation/CBinFile.h"
#include "model/records/VeChassis.h"
#include "model/records/VeInfo.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// The wheels of a vehicle as its records hold them: per axle the right, then the left wheel.
using VehicleWheels = VeWheelInfo[3][2];

// Turns a tire's size designation (of its category) into section width, rim radius and
// unloaded radius; the vehicle model's designation parser is the one used by the program.
using TireDimensionsParser =
    std::function<void(const VeTireDescription& tire, float& sectionWidth, float& rimRadius, float& unloadedRadius)>;

// Padding bytes are zero from construction on and nothing writes them, so the parts copy as
// plain values.

// --- tire blow-outs --------------------------------------------------------------------------
struct BlowOutTire {
    uint8_t isBlown;
    uint8_t autoStart;
    uint8_t pad2[2];
    float startTime;
    float duration;
    float stiffnessMult;
    float rollingMult;
    float value20;
    BlowOutTire();
};
struct BlowOutSide {
    int32_t selectedTire;
    BlowOutTire tires[2];
};
struct BlowOutAxle {
    int32_t selectedSide;
    BlowOutSide sides[2];
};
struct CaBlowOut {
    int32_t selectedAxle;
    BlowOutAxle axles[3];
    CaBlowOut();
    int ReadWrite(CBinFile& file, int direction);  // block version 1
};
static_assert(sizeof(BlowOutTire) == 24 && sizeof(BlowOutSide) == 52 && sizeof(BlowOutAxle) == 108 &&
              sizeof(CaBlowOut) == 328, "CaBlowOut image");

// --- tire-terrain contact --------------------------------------------------------------------
struct TireTerrainTire {
    int32_t contactModel;
    float table[70];
    float radialIncrement;
    float angularSpan;
    float angularIncrement;
    int32_t sidewallContact;
    int32_t bothSidewalls;
    int32_t curbOnly;
    int32_t numSprings;
    float radialDist[6];
    float lateralDist[6];
    float stiffness[6];
    float maxDeflection[6];
    float sidewallMu;
    TireTerrainTire();
};
struct TireTerrainSide {
    int32_t selectedTire;
    TireTerrainTire tires[2];
};
struct TireTerrainAxle {
    int32_t selectedSide;
    TireTerrainSide sides[2];
};
struct CaTireTerrainData {
    int32_t selectedAxle;
    TireTerrainAxle axles[3];
    CaTireTerrainData();
    int ReadWrite(CBinFile& file, int direction);  // block version 4
    // Sidewall springs from the tire dimensions. Axle, side and tire (0-based) all given: that
    // tire alone; any of them -1: every tire of the vehicle's axles, but only while the first
    // tire's springs are still unset.
    void initFromVehicle(const VeInfo& info, const VehicleWheels& wheels, const TireDimensionsParser& parse,
                         int axle = -1, int side = -1, int tire = -1);
};
static_assert(sizeof(TireTerrainTire) == 412 && offsetof(TireTerrainTire, radialIncrement) == 284 &&
              offsetof(TireTerrainTire, numSprings) == 308 && offsetof(TireTerrainTire, radialDist) == 312 &&
              offsetof(TireTerrainTire, sidewallMu) == 408, "tire-terrain tire image");
static_assert(sizeof(TireTerrainSide) == 828 && sizeof(TireTerrainAxle) == 1660 && sizeof(CaTireTerrainData) == 4984,
              "CaTireTerrainData image");

// --- wheel damage ----------------------------------------------------------------------------
struct WheelDamageSide {
    uint8_t isDamaged;
    uint8_t useTorvex;
    uint8_t autoStart;
    uint8_t pad3;
    float startTime;
    float duration;
    float displacement[3];
    float camberChange;
    float torque;
    float initialForce;
    float forceRate;
    float forceMax;
    float initialMoment;
    float momentRate;
    float momentMax;
    WheelDamageSide();
    // The six force and moment values for an initial force F.
    void setForces(float f);
};
struct WheelDamageAxle {
    int32_t selectedSide;
    WheelDamageSide sides[2];
};
struct CaWheelDamage {
    int32_t selectedAxle;
    WheelDamageAxle axles[3];
    CaWheelDamage();
    int ReadWrite(CBinFile& file, int direction);  // block version 2
    // Forces from the vehicle's weight and each side's tire count; the other values reset.
    void initFromVehicle(const VeInertialData& inertia, const VehicleWheels& wheels);
};
static_assert(sizeof(WheelDamageSide) == 56 && offsetof(WheelDamageSide, initialForce) == 32 &&
              sizeof(WheelDamageAxle) == 116 && sizeof(CaWheelDamage) == 352, "CaWheelDamage image");

// --- brakes ----------------------------------------------------------------------------------
struct BrakeSide {
    float liningT0;
    float drumT0;
    float adjustSlack;
    int32_t isFailed;
    int32_t autoStart;
    float failureStart;
    float failureDuration;
    float failureExtent;
    BrakeSide();
};
struct BrakeAxle {
    int32_t selectedSide;
    BrakeSide sides[2];
};
struct CaBrakeData {
    int32_t selectedAxle;
    BrakeAxle axles[3];
    CaBrakeData();
    int ReadWrite(CBinFile& file, int direction);  // block version 1
};
static_assert(sizeof(BrakeSide) == 32 && sizeof(BrakeAxle) == 68 && sizeof(CaBrakeData) == 208, "CaBrakeData image");

// --- accelerometers, belts, airbags ----------------------------------------------------------
struct Accelerometer {
    uint8_t used;
    uint8_t pad1[3];
    float location[3];
    int32_t switchedOn;
};
struct CaAccelerometerData {
    int32_t selected;
    Accelerometer devices[5];
    CaAccelerometerData();
    int ReadWrite(CBinFile& file, int direction);  // block version 2
};
static_assert(sizeof(Accelerometer) == 20 && sizeof(CaAccelerometerData) == 104, "CaAccelerometerData image");

struct BeltSegment {
    uint8_t inUse;
    uint8_t pad1[3];
    int32_t attachedTo;
    float rightPoint[3];
    float leftPoint[3];
    float slack[2];
};
struct CaBeltRestraints {
    BeltSegment belts[9][2];
    CaBeltRestraints();
    int ReadWrite(CBinFile& file, int direction);  // block version 1
};
static_assert(sizeof(BeltSegment) == 40 && sizeof(CaBeltRestraints) == 720, "CaBeltRestraints image");

struct Airbag {
    uint8_t inUse;
    uint8_t autoStart;
    uint8_t pad2[2];
    float beginFill;
    float fillDuration;
    uint8_t contacts[45];  // segment-major: 15 segments × 3 ellipsoids
    uint8_t pad57[3];
};
struct CaAirbagRestraints {
    Airbag bags[9];
    CaAirbagRestraints();
    int ReadWrite(CBinFile& file, int direction);  // block version 1
};
static_assert(sizeof(Airbag) == 60 && offsetof(Airbag, contacts) == 12 && sizeof(CaAirbagRestraints) == 540,
              "CaAirbagRestraints image");

// --- mesh options ----------------------------------------------------------------------------
struct CaMeshData {
    int32_t tessellate;
    float maxSideLength;
    float weldDistance;
    int32_t value12;
    int32_t onlyTheseGroups;
    int32_t groups[7];
    float interVehicleMu[21];
    struct {
        float restitution;
        float relaxation;
    } interVehicle[21];
    int32_t value300;
    CaMeshData();
    int ReadWrite(CBinFile& file, int direction);  // block version 2
};
static_assert(sizeof(CaMeshData) == 304 && offsetof(CaMeshData, interVehicleMu) == 48 &&
              offsetof(CaMeshData, interVehicle) == 132 && offsetof(CaMeshData, value300) == 300,
              "CaMeshData image");

struct MeshRegion {
    int32_t on;
    float centerX;
    float centerY;
    float radius;
    float fifth;  // super-tessellation: its maximum side length; cull region: stored value
};
struct CaAdvancedMeshOptions {
    MeshRegion superTess;
    MeshRegion cull;
    CaAdvancedMeshOptions();
    int ReadWrite(CBinFile& file, int direction);  // block version 2
};
static_assert(sizeof(CaAdvancedMeshOptions) == 40, "CaAdvancedMeshOptions image");

// --- the set ---------------------------------------------------------------------------------

// The set as the original laid it out in memory: the parts' images back to back, with 12 bytes
// between the payload and the driver controls. Only its size and offsets are used; each part is
// sent on its own.
struct VehicleCalcRecordsImage {
    PosVel positions[8];
    VehicleDamageData damage;
    CaPayloadData payload;
    uint8_t unused12[12];
    CaDriverControlsImage driver;
    CaCollisionPulseImage pulse;
    CaBlowOut blowOut;
    CaTireTerrainData tireTerrain;
    CaWheelDamage wheelDamage;
    CaBrakeData brakes;
    CaAccelerometerData accelerometers;
    CaBeltRestraints belts;
    CaAirbagRestraints airbags;
    CaMeshData mesh;
    CaAdvancedMeshOptions advancedMesh;
};
static_assert(sizeof(VehicleCalcRecordsImage) == 9524 && offsetof(VehicleCalcRecordsImage, damage) == 640 &&
              offsetof(VehicleCalcRecordsImage, payload) == 908 && offsetof(VehicleCalcRecordsImage, driver) == 1332 &&
              offsetof(VehicleCalcRecordsImage, pulse) == 1808 && offsetof(VehicleCalcRecordsImage, blowOut) == 1944 &&
              offsetof(VehicleCalcRecordsImage, tireTerrain) == 2272 &&
              offsetof(VehicleCalcRecordsImage, wheelDamage) == 7256 &&
              offsetof(VehicleCalcRecordsImage, brakes) == 7608 &&
              offsetof(VehicleCalcRecordsImage, accelerometers) == 7816 &&
              offsetof(VehicleCalcRecordsImage, belts) == 7920 && offsetof(VehicleCalcRecordsImage, airbags) == 8640 &&
              offsetof(VehicleCalcRecordsImage, mesh) == 9180 &&
              offsetof(VehicleCalcRecordsImage, advancedMesh) == 9484,
              "VehicleCalcRecords image");

class VehicleCalcRecords {
public:
    PosVel positions[kNumEventPositions];
    VehicleDamageData damage;
    CaPayloadData payload;
    CaDriverControls driver;
    CaCollisionPulse pulse;
    CaBlowOut blowOut;
    CaTireTerrainData tireTerrain;
    CaWheelDamage wheelDamage;
    CaBrakeData brakes;
    CaAccelerometerData accelerometers;
    CaBeltRestraints belts;
    CaAirbagRestraints airbags;
    CaMeshData mesh;
    CaAdvancedMeshOptions advancedMesh;

    VehicleCalcRecords() = default;
    VehicleCalcRecords(const VehicleCalcRecords& other) = default;
    VehicleCalcRecords& operator=(const VehicleCalcRecords& other) = default;

    // Block version 2 (the advanced mesh options from version 2 on).
    int ReadWrite(CBinFile& file, int direction);

    // What a vehicle added to an event starts with: the tire-terrain springs of all its tires,
    // the wheel-damage forces and the wheels' lock-up fractions.
    void initFromVehicle(const VeInfo& info, const VeInertialData& inertia, const VehicleWheels& wheels,
                         const TireDimensionsParser& parse);
};
