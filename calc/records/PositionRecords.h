#pragma once
// The state of one object of an event at its key moments: position and velocity at each of the
// eight event positions, the damage description of a vehicle and the loads it carries. Each
// record is its own little-endian image (messages 51, 52 and 53).
#include "foundation/CBinFile.h"

#include <cstddef>
#include <cstdint>

// The eight event positions, in index order.
constexpr int kNumEventPositions = 8;
extern const char* const kEventPositionKeys[kNumEventPositions];

struct PosVel {
    uint8_t isUsed;
    uint8_t pad1[3];
    float xPos;
    float yPos;
    float zPos;
    float roll;
    float pitch;
    float yaw;
    uint8_t flag28;
    uint8_t pad29[3];
    float uVel;
    float vVel;
    float wVel;
    float sideslip;
    float totalVel;
    float rollRate;
    float pitchRate;
    float yawRate;
    float vector64[3];
    int32_t flag76;  // 1 for positions converted from the old human layout

    // All 0.
    PosVel();
    PosVel(const PosVel& other) = default;
    PosVel& operator=(const PosVel& other) = default;

    // Block version 2 (the word at 76 from version 2 on).
    int ReadWrite(CBinFile& file, int direction);
    void dump() const;
};
static_assert(sizeof(PosVel) == 80 && offsetof(PosVel, flag28) == 28 && offsetof(PosVel, uVel) == 32 &&
              offsetof(PosVel, vector64) == 64 && offsetof(PosVel, flag76) == 76, "PosVel image");

// Block version 1, then the eight positions of a vehicle.
int readWriteVehiclePositions(PosVel* positions, CBinFile& file, int direction);

// The positions of a human: position p, segment s at index p × 15 + s.
struct HumanPositions {
    static constexpr int kSegments = 15;
    PosVel positions[kNumEventPositions * kSegments];

    HumanPositions() = default;
    HumanPositions(const HumanPositions& other) = default;
    HumanPositions& operator=(const HumanPositions& other) = default;
    PosVel& at(int position, int segment) { return positions[position * kSegments + segment]; }
    const PosVel& at(int position, int segment) const { return positions[position * kSegments + segment]; }
    // int16 1, int16 1 again, then per position its 15 records.
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(HumanPositions) == 9600, "HumanPositions image");

// Block version 1, then nine float32.
int readWriteNine(float* values, CBinFile& file, int direction);

struct VehicleDamageData {
    uint8_t validCDC;
    uint8_t autocalcpdof;
    char CDC[10];
    float PDOF[3];
    float impulseCenter[3];
    float rest[3];
    float frict[3];
    int32_t basis;
    float ebs;
    float deltaVTot;
    float deltaVFwd;
    float deltaVLat;
    float deltaVAng;
    int32_t numZones;
    float width;
    float offset;
    float crushDepths[10];
    float zoneWidths[10];
    uint8_t useDepth;
    uint8_t useOffset;
    uint8_t useWidth;
    uint8_t usePdof;
    uint8_t useImpulse;
    uint8_t useEBS;
    uint8_t pad182[2];
    float stiffA[9];
    float stiffB[9];
    float energy;       // crush energy (the record's 65th word)
    float force;        // peak crush force (its 66th word)
    int32_t cdcEntered;  // 1 once a code was entered in the damage profile dialog

    VehicleDamageData();
    VehicleDamageData(const VehicleDamageData& other);
    VehicleDamageData& operator=(const VehicleDamageData& other);
    // Block version 2 (the word at 264 from version 2 on); CDC with capacity 8.
    int ReadWrite(CBinFile& file, int direction);
    void dump() const;
};
static_assert(sizeof(VehicleDamageData) == 268 && offsetof(VehicleDamageData, PDOF) == 12 &&
              offsetof(VehicleDamageData, basis) == 60 && offsetof(VehicleDamageData, numZones) == 84 &&
              offsetof(VehicleDamageData, crushDepths) == 96 && offsetof(VehicleDamageData, useDepth) == 176 &&
              offsetof(VehicleDamageData, stiffA) == 184 && offsetof(VehicleDamageData, stiffB) == 220 &&
              offsetof(VehicleDamageData, energy) == 256 && offsetof(VehicleDamageData, cdcEntered) == 264,
              "VehicleDamageData image");

struct PayloadEntry {
    uint8_t payloadExists;
    uint8_t pad1[3];
    float cg[3];
    float weight;
    float mass;
    float inertia[3];
    int32_t isShifted;
    int32_t autoStart;
    float tStart;
    float tDur;
    float delta[3];
    float value64;

    PayloadEntry();
};
static_assert(sizeof(PayloadEntry) == 68 && offsetof(PayloadEntry, isShifted) == 36 &&
              offsetof(PayloadEntry, value64) == 64, "PayloadEntry image");

struct CaPayloadData {
    static constexpr int kNumPayloads = 6;
    int32_t currPayload;
    PayloadEntry payloads[kNumPayloads];

    CaPayloadData();
    CaPayloadData(const CaPayloadData& other) = default;
    CaPayloadData& operator=(const CaPayloadData& other);
    // Block version 2 (the float at 64 of each entry from version 2 on).
    int ReadWrite(CBinFile& file, int direction);
    void dump() const;
};
static_assert(sizeof(CaPayloadData) == 412, "CaPayloadData image");
