/*
 * Defines the tire record as nested fixed-size structs, with tables of friction, lateral force and
 * roll-off inside it. The tables store their key counts beside arrays of full size, so the image
 * length does not depend on the counts. Constructors and member initialisers fill a new tire with
 * starting values, and transfer reads or writes the fields in order. The asserts tie sizes and
 * offsets to the stored image, which turns a layout change into a build error.
 */
#pragma once
// The record of one tire: the same 2348-byte image in every wheel of a vehicle and in every
// tire object of a case or a tire database.
#include "foundation/CBinFile.h"

#include <cstddef>
#include <cstdint>

struct VeTireDescription {
    int32_t category;  // 0 passenger car, 1 light truck, 2 heavy truck, 3 mobile home
    char manufacturer[31];
    char model[31];
    char sizeDesignation[31];
    char databaseName[31];
    char spareText[31];
    // 4 + 5 x 31 = 159 bytes come before it; the byte brings the record to a multiple of 4.
    char padding;

    VeTireDescription();
    // Starts from a cleared record because the assignment skips padding.
    VeTireDescription(const VeTireDescription& other) : VeTireDescription() { *this = other; }
    VeTireDescription& operator=(const VeTireDescription& other);
    // The database key: category, manufacturer, model and size, exact and case-sensitive.
    bool matches(const VeTireDescription& key) const;
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeTireDescription) == 160, "tire description image");
static_assert(offsetof(VeTireDescription, manufacturer) == 4, "tire description image");
static_assert(offsetof(VeTireDescription, model) == 35, "tire description image");
static_assert(offsetof(VeTireDescription, sizeDesignation) == 66, "tire description image");
static_assert(offsetof(VeTireDescription, databaseName) == 97, "tire description image");
static_assert(offsetof(VeTireDescription, spareText) == 128, "tire description image");

struct VeTirePhysicalData {
    // The file and the older image both rely on this order. The first 14 floats, up to minSkidFz,
    // are in both images; maxWidth and the three after it exist only in the newer one.
    float unloadedRadius = 0;
    float deflRate1 = 0;
    float deflRate2 = 0;
    float defl2 = 0;
    float deflMax = 0;
    float pneumaticTrail = 0;
    float torqueCoef = 0;
    float polarInertia = 0;
    float value8 = 0;
    float mass = 0;
    float steerInertia = 250;
    float rollConst = 0.01f;
    float rollLinear = 0.001f;
    float minSkidFz = 942;
    float maxWidth = 0;
    float treadWidth = 0;
    float treadDepth = 0;
    float nominalPressure = 0;

    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeTirePhysicalData) == 72, "tire physical image");

struct VeTireFrictionEntry {
    // Transferred as five floats starting here, so the members must stay adjacent and in this
    // order.
    float muxPeak = 0.95f;
    float muyPeak = 0.95f;
    float muSlide = 0.7f;
    float slipMuxPeak = 0.15f;
    float longStiffness = 5000;
};
static_assert(sizeof(VeTireFrictionEntry) == 20, "friction entry image");

struct VeTireFrictionData {
    int32_t numLoads = 1;
    float loads[3] = {100, 200, 300};
    int32_t numSpeeds = 1;
    float speeds[3] = {0, 20, 40};
    float inUse = 1.0f;
    // Nine entries of 20 bytes follow 36 bytes of keys: 36 + 180 = 216.
    VeTireFrictionEntry entries[3][3];

    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeTireFrictionData) == 216, "tire friction image");
static_assert(offsetof(VeTireFrictionData, entries) == 36, "tire friction image");

struct VeTireCurve {
    int32_t numPoints = 9;
    // Pairs of angle and force. Like stiffness they have no initialiser here; the VeFyTable
    // constructor fills them for the curves of a table.
    float points[9][2];
    float stiffness;
};
static_assert(sizeof(VeTireCurve) == 80, "tire curve image");

// Lateral force against slip angle or camber angle, per load and speed.
struct VeFyTable {
    int32_t numLoads = 1;
    float loads[3] = {100, 200, 300};
    int32_t numSpeeds = 1;
    // Has no initialiser because slip and camber tables start with different speeds, which the
    // constructor sets.
    float speeds[3];
    float inUse = 1.0f;
    VeTireCurve curves[3][3];

    bool transfer(CBinFile& file, int direction);

protected:
    // Protected, so that a new table is built through a derived type that supplies the starting
    // values.
    VeFyTable(float speed1, float speed2, float force, float stiffness);
};
static_assert(sizeof(VeFyTable) == 756, "lateral force table image");
static_assert(offsetof(VeFyTable, curves) == 36, "lateral force table image");

struct VeFyVsSlipAngle : VeFyTable {
    // The speeds become 0, 20 and 40, and every point starts with a force of 100.
    VeFyVsSlipAngle() : VeFyTable(20, 40, 100, 8594.37f) {}
};
struct VeFyVsCamberAngle : VeFyTable {
    VeFyVsCamberAngle() : VeFyTable(50, 100, 10, 0) {}
};
static_assert(sizeof(VeFyVsSlipAngle) == 756 && sizeof(VeFyVsCamberAngle) == 756, "lateral force table image");

struct VeSlipVsRollOff {
    int32_t numLongSlips = 1;
    float longSlips[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    int32_t numSlipAngles = 1;
    float slipAngles[6] = {0, 2, 4, 6, 8, 10};
    float extraValue = 1.0f;
    // One pair of factors for each of the 6 x 6 key combinations, 72 floats or 288 bytes, all
    // started at 1.
    float entries[6][6][2];  // [long slip][slip angle]: longRollOff, latRollOff

    VeSlipVsRollOff();
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeSlipVsRollOff) == 348, "roll-off image");
static_assert(offsetof(VeSlipVsRollOff, numSlipAngles) == 28, "roll-off image");
static_assert(offsetof(VeSlipVsRollOff, entries) == 60, "roll-off image");

struct VeTireInfo {
    // The parts add up without gaps: 32 + 160 + 8 + 72 + 216 + 756 + 756 + 348 = 2348.
    char name[32];
    VeTireDescription description;
    int32_t dual;  // obsolete, carried
    float tireSpacing;  // obsolete, carried
    VeTirePhysicalData physical;
    VeTireFrictionData friction;
    VeFyVsSlipAngle fyVsSlip;
    VeFyVsCamberAngle fyVsCamber;
    VeSlipVsRollOff rollOff;

    VeTireInfo();
    // Copies everything except dual and tireSpacing, which the target keeps.
    VeTireInfo(const VeTireInfo& other) : VeTireInfo() { *this = other; }
    VeTireInfo& operator=(const VeTireInfo& other);
    bool transfer(CBinFile& file, int direction);

    // The older 2332-byte image: the physical data end after 14 values.
    static constexpr int kLegacyImageSize = 2332;
    // Fills the record from an older image; the last four physical values keep theirs.
    void fromLegacyImage(const char* image);
};
static_assert(sizeof(VeTireInfo) == 2348, "tire image");
static_assert(offsetof(VeTireInfo, description) == 32, "tire image");
static_assert(offsetof(VeTireInfo, dual) == 192, "tire image");
static_assert(offsetof(VeTireInfo, tireSpacing) == 196, "tire image");
static_assert(offsetof(VeTireInfo, physical) == 200, "tire image");
static_assert(offsetof(VeTireInfo, friction) == 272, "tire image");
static_assert(offsetof(VeTireInfo, fyVsSlip) == 488, "tire image");
static_assert(offsetof(VeTireInfo, fyVsCamber) == 1244, "tire image");
static_assert(offsetof(VeTireInfo, rollOff) == 2000, "tire image");
