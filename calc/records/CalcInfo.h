#pragma once
// The description of an event that a calculation method receives (message 47) and that the
// event block stores: title, the objects taking part, simulation controls, method options,
// TORVEX options, surface look-up, curved-path display and the run stamp. The record is its own
// 2,276-byte little-endian image; padding bytes stay zero.
#include "foundation/CBinFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Block version 1, then the three 4-byte values of a 12-byte record.
int readWriteVec3(void* record, CBinFile& file, int direction);
// Block version 1, then the six 4-byte values of a 24-byte record.
int readWriteVec6(void* record, CBinFile& file, int direction);

// Copies a zero-terminated text into a fixed array, at most capacity - 1 characters, and clears
// the rest of the array.
void copyRecordText(char* to, const char* from, size_t capacity);

struct SimulationControls {
    float humanCollisionStep;
    float vehicleCollisionStep;
    float curbImpactStep;
    float vehicleSeparationStep;
    float vehicleTrajectoryStep;
    float outputInterval;
    float maxTime;
    float linearVelocity;
    float angularVelocity;
    int32_t maxBisections;
    float velocityConvergence;
    float velocityChangeLimit;
    float accelChangeLimit;

    SimulationControls();
    SimulationControls(const SimulationControls& other) = default;
    SimulationControls& operator=(const SimulationControls& other) = default;
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(SimulationControls) == 52, "SimulationControls image");

struct CalcMethodOptions {
    int32_t optionsSet;
    char optionNames[5][31];
    uint8_t pad159;
    int32_t switches[10];
    int32_t modes[10];
    float values[20];
    char optionFiles[5][260];

    CalcMethodOptions();
    CalcMethodOptions(const CalcMethodOptions& other);
    CalcMethodOptions& operator=(const CalcMethodOptions& other);
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(CalcMethodOptions) == 1620, "CalcMethodOptions image");
static_assert(offsetof(CalcMethodOptions, switches) == 160 && offsetof(CalcMethodOptions, modes) == 200 &&
              offsetof(CalcMethodOptions, values) == 240 && offsetof(CalcMethodOptions, optionFiles) == 320,
              "CalcMethodOptions image");

// Options of the TORVEX collision-mesh model. Unnamed words are model parameters that only the
// method interprets; they are kept by their offsets.
struct TorvexOptions {
    int32_t timeIntervalsApplied;  // 0
    int32_t useModel;              // 4
    float param8;                  // 8
    int32_t includeEnvironment;    // 12
    int32_t searchMode;            // 16
    float boxSize;                 // 20
    int32_t smoothing;             // 24
    int32_t params28[3];           // 28
    int32_t forceToXYPlane;        // 40
    int32_t param44;               // 44
    int32_t modelVersion;          // 48
    int32_t param52;               // 52
    int32_t params56[4];           // 56
    int32_t param72;               // 72
    float param76;                 // 76
    int32_t param80;               // 80
    char modelText[31];            // 84
    uint8_t pad115;
    int32_t useTimeIntervals;      // 116

    TorvexOptions();
    TorvexOptions(const TorvexOptions& other);
    TorvexOptions& operator=(const TorvexOptions& other);
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(TorvexOptions) == 120, "TorvexOptions image");
static_assert(offsetof(TorvexOptions, modelVersion) == 48 && offsetof(TorvexOptions, modelText) == 84 &&
              offsetof(TorvexOptions, useTimeIntervals) == 116, "TorvexOptions image");

struct SurfaceInfoOptions {
    int32_t searchMethod;
    int32_t direction;
    float zComponentLimit;
    SurfaceInfoOptions();
};
static_assert(sizeof(SurfaceInfoOptions) == 12, "SurfaceInfoOptions image");

struct ShowPathOptions {
    int32_t showCurvedPath;
    int32_t pathType;
    int32_t tangentTo;
    ShowPathOptions();
};
static_assert(sizeof(ShowPathOptions) == 12, "ShowPathOptions image");

struct RunStamp {
    char programTitle[31];
    char runTime[31];
    char runDate[31];

    RunStamp();
    RunStamp(const RunStamp& other);
    RunStamp& operator=(const RunStamp& other);
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(RunStamp) == 93, "RunStamp image");

struct CALC_INFO {
    static constexpr int32_t kMaxHumans = 20;
    static constexpr int32_t kMaxVehicles = 20;
    static constexpr int32_t kMaxOthers = 40;

    char eventTitle[31];
    uint8_t pad31;
    int32_t numHumans;
    int32_t humanIds[kMaxHumans];
    int32_t numVehicles;
    int32_t vehicleIds[kMaxVehicles];
    int32_t numOthers;
    int32_t otherIds[kMaxOthers];
    SimulationControls simControls;
    CalcMethodOptions methodOptions;
    TorvexOptions torvexOptions;
    SurfaceInfoOptions surfaceInfo;
    ShowPathOptions showPath;
    RunStamp runStamp;
    uint8_t pad2273[3];

    CALC_INFO();
    CALC_INFO(const CALC_INFO& other);
    CALC_INFO& operator=(const CALC_INFO& other);

    // Block version 4. Reading fails when a count lies outside its list.
    int ReadWrite(CBinFile& file, int direction);

    // The 2,276-byte image sent as message 47.
    std::vector<char> image() const;
};
static_assert(sizeof(CALC_INFO) == 2276, "CALC_INFO image");
static_assert(offsetof(CALC_INFO, numHumans) == 32 && offsetof(CALC_INFO, humanIds) == 36 &&
              offsetof(CALC_INFO, numVehicles) == 116 && offsetof(CALC_INFO, vehicleIds) == 120 &&
              offsetof(CALC_INFO, numOthers) == 200 && offsetof(CALC_INFO, otherIds) == 204 &&
              offsetof(CALC_INFO, simControls) == 364 && offsetof(CALC_INFO, methodOptions) == 416 &&
              offsetof(CALC_INFO, torvexOptions) == 2036 && offsetof(CALC_INFO, surfaceInfo) == 2156 &&
              offsetof(CALC_INFO, showPath) == 2168 && offsetof(CALC_INFO, runStamp) == 2180,
              "CALC_INFO image");
