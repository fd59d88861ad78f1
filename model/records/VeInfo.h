/*
 * Declares the fixed-layout records that describe a vehicle, from its header texts to its body
 * mesh. Member order and widths are the stored form, so the asserts stop the build when a size or
 * a checked offset changes. The transfer routines take a file and a direction, so one routine
 * serves reading and writing. Member initialisers give a new record its starting values.
 * VeGeometry differs: it owns growing arrays and hands out a separate fixed header image.
 */
#pragma once
// The body, mass and header records of a vehicle. Their images are formats: they make up the
// old raw vehicle image of case files and the bodies of the vehicle messages.
#include "foundation/CBinFile.h"
#include "model/records/VeMaterial.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct VeDescription {
    int32_t Type;  // 0 passenger car ... 9 other
    char Make[31];
    char Model[31];
    char Year[31];
    char Style[31];
    char ImageFilename[31];
    char VerNum[31];
    char DefString[31];
    char spare[9][31];
    char oldWheel[31];
    // Type and the 17 texts end at 4 + 17 x 31 = 531; this named byte fills the record to 532, a
    // multiple of the int32 alignment.
    char padding;

    VeDescription();
    // The default constructor runs first, so that whatever the assignment leaves out, such as
    // padding, has the value of a new record.
    VeDescription(const VeDescription& other) : VeDescription() { *this = other; }
    // Type and the 17 texts, each cut to 30 characters.
    VeDescription& operator=(const VeDescription& other);
    bool transfer(CBinFile& file, int direction);
    void terminateTexts();
};
static_assert(sizeof(VeDescription) == 532, "description image");
static_assert(offsetof(VeDescription, Make) == 4, "description image");
static_assert(offsetof(VeDescription, Model) == 35, "description image");
static_assert(offsetof(VeDescription, Year) == 66, "description image");
static_assert(offsetof(VeDescription, Style) == 97, "description image");
static_assert(offsetof(VeDescription, ImageFilename) == 128, "description image");
static_assert(offsetof(VeDescription, VerNum) == 159, "description image");
static_assert(offsetof(VeDescription, DefString) == 190, "description image");
static_assert(offsetof(VeDescription, spare) == 221, "description image");
static_assert(offsetof(VeDescription, oldWheel) == 500, "description image");

struct VeInfo {
    char name[32];
    VeDescription description;
    int32_t NumAxles = 2;
    int32_t DriverSide = 1;
    int32_t EngineLocation = 1;
    int32_t DriveAxle = 2;
    float headerVector[3] = {1, 0, 0};

    VeInfo();
    VeInfo(const VeInfo& other) : VeInfo() { *this = other; }
    VeInfo& operator=(const VeInfo& other);
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeInfo) == 592, "vehicle header image");
static_assert(offsetof(VeInfo, description) == 32, "vehicle header image");
static_assert(offsetof(VeInfo, NumAxles) == 564, "vehicle header image");
static_assert(offsetof(VeInfo, DriverSide) == 568, "vehicle header image");
static_assert(offsetof(VeInfo, EngineLocation) == 572, "vehicle header image");
static_assert(offsetof(VeInfo, DriveAxle) == 576, "vehicle header image");
static_assert(offsetof(VeInfo, headerVector) == 580, "vehicle header image");

// Distances from the centre of gravity to the faces of the vehicle.
struct CGToFront {
    // Forward is positive. The overall length, stored here and again in CGToRear, is the span
    // between the two faces: 90 - (-165) = 255. Changing one record does not update the other, so
    // the figures have to be changed together.
    float length = 90, overhang = 9, overallLen = 255;
    bool transfer(CBinFile& file, int direction);
};
struct CGToRear {
    float length = -165, overhang = 9, overallLen = 255;
    bool transfer(CBinFile& file, int direction);
};
struct CGToRightSide {
    // The right side is positive and the left negative, with the same overall width in both
    // records: 33.2 - (-33.2) = 66.4.
    float distance = 33.2f, overallWidth = 66.4f;
    bool transfer(CBinFile& file, int direction);
};
struct CGToLeftSide {
    float distance = -33.2f, overallWidth = 66.4f;
    bool transfer(CBinFile& file, int direction);
};
struct CGToTop {
    // Height counts downwards: the top lies at -35 and the bottom at +23, and 23 - (-35) gives the
    // 58 of overallHeight.
    float distance = -35, overallHeight = 58;
    bool transfer(CBinFile& file, int direction);
};
struct CGToBottom {
    float distance = 23, overallHeight = 58;
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(CGToFront) == 12 && sizeof(CGToRear) == 12, "extent image");
static_assert(sizeof(CGToRightSide) == 8 && sizeof(CGToLeftSide) == 8, "extent image");
static_assert(sizeof(CGToTop) == 8 && sizeof(CGToBottom) == 8, "extent image");

// Crush-code geometry, carried for the calculation methods.
struct VeCdcZone {
    float values[6] = {};
    bool transfer(CBinFile& file, int direction);
};
struct VeCdcExtent {
    float values[4][10] = {};
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeCdcZone) == 24 && sizeof(VeCdcExtent) == 160, "crush-code image");

// Thirteen consecutive floats that serve two readings. The named members are one; the accessors
// below give eight of the same words a three-dimensional meaning, so storing a value through one
// reading changes the other. a, b, kv, value3 and value11 have no second name.
struct VeCrushStiffness {
    float a = 335;
    float b = 56.7f;
    float kv = 100;
    float value3 = 0;
    // Doubles as convHeight(), so the default 0 marks the three-dimensional set of a new record as
    // never set up.
    float width = 0;
    float aPerWidth = 0;
    float bPerWidth = 0;
    float value7 = 0, value8 = 0, value9 = 0, value10 = 0, value11 = 0;
    float kvPerWidth = 0;

    // Valid indices are 0 to 12: words()[4] is width and words()[12] is kvPerWidth. This depends
    // on the members lying without gaps, which the size of 52 = 13 x 4 confirms.
    float* words() { return &a; }
    bool transfer(CBinFile& file, int direction);

    // The three-dimensional set, per unit of height: the conversion height it was derived with
    // (0 or less: never set up), the coefficients A, B, C, D and Kv, the saturation crush beyond
    // which the force stays constant and the maximum crush.
    float& convHeight() { return width; }
    // Returns a reference into the record, so a3d() = 5 stores 5 in aPerWidth at offset 20.
    float& a3d() { return aPerWidth; }
    float& b3d() { return bPerWidth; }
    float& c3d() { return value7; }
    float& d3d() { return value8; }
    float& satCrush() { return value9; }
    float& maxCrush() { return value10; }
    float& kv3d() { return kvPerWidth; }
    float convHeight() const { return width; }
    float a3d() const { return aPerWidth; }
    float b3d() const { return bPerWidth; }
    float c3d() const { return value7; }
    float d3d() const { return value8; }
    float satCrush() const { return value9; }
    float maxCrush() const { return value10; }
    float kv3d() const { return kvPerWidth; }
};
static_assert(sizeof(VeCrushStiffness) == 52, "crush stiffness image");
static_assert(offsetof(VeCrushStiffness, width) == 16, "crush stiffness image");
static_assert(offsetof(VeCrushStiffness, kvPerWidth) == 48, "crush stiffness image");

struct VeInertialData {
    // Weight and mass are stored separately and have to be changed together. The defaults give
    // 4870 / 12.603, about 386.4, the acceleration of gravity in inches per second squared.
    float weight = 4870;
    float mass = 12.603f;
    float inertia[3] = {2000, 3000, 40000};
    float xzProdInertia = 0;
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeInertialData) == 24, "inertial image");

struct VeTorsionData {
    float frameAxisZ = 0;
    float stiffness = 687549376.0f;
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeTorsionData) == 8, "torsion image");

struct VeConnection {
    int32_t frontType = 0;
    float frontPoint[3] = {100, 150, 200};
    int32_t rearType = 0;
    float rearPoint[3] = {100, 150, 200};
    float radius = 10;
    float friction = 0.3f;
    // The second and third defaults are pi / 9 and pi / 2, that is 20 and 90 degrees in radians.
    float maxArticulation[3] = {0, 0.34906584f, 1.5707964f};
    float freePlay = 0;
    float linearStiffness = 1000000;
    float angularStiffness = 68754936;
    float linearDamping = 99999.898f;
    float angularDamping = 687549.375f;
    float reserved = 0;
    float maxForce = 1000000;
    float maxTorque = 12000000;

    bool transfer(CBinFile& file, int direction);
    // Defaults for records written before the coupling data existed, from the vehicle's
    // mass, its frame torsion stiffness and the gravitational constant.
    void setOldRecordDefaults(float mass, float torsionStiffness, float gravity);
};
static_assert(sizeof(VeConnection) == 84, "connection image");
static_assert(offsetof(VeConnection, rearType) == 16, "connection image");
static_assert(offsetof(VeConnection, radius) == 32, "connection image");
static_assert(offsetof(VeConnection, maxArticulation) == 40, "connection image");
static_assert(offsetof(VeConnection, freePlay) == 52, "connection image");
static_assert(offsetof(VeConnection, angularStiffness) == 60, "connection image");
static_assert(offsetof(VeConnection, reserved) == 72, "connection image");
static_assert(offsetof(VeConnection, maxTorque) == 80, "connection image");

struct VeDragSet {
    int32_t isUsed = 0;
    float airDrag = 0;
    float rollResist = 0;
    float rollConst = 0;
    float Cl = 0;
    float Area = 0;
    float press[3] = {};
};
static_assert(sizeof(VeDragSet) == 36, "drag set image");

struct VeDrag {
    int32_t current = 0;
    // Eight sets of 36 bytes after the 4-byte current give 4 + 8 x 36 = 292. VeDragSet has no
    // transfer of its own.
    VeDragSet sets[8];

    VeDrag();
    bool transfer(CBinFile& file, int direction);
};
static_assert(sizeof(VeDrag) == 292, "drag image");

struct VeVertex {
    float position[3] = {};
    float position2[3] = {};
    // The constructor of VeMaterial fills in the vehicle defaults, so a new vertex already carries
    // a material. Its 80 bytes put flag at offset 24 + 80 = 104.
    VeMaterial material;
    int32_t flag = 0;
};
static_assert(sizeof(VeVertex) == 108, "vertex image");
static_assert(offsetof(VeVertex, material) == 24, "vertex image");

// The 20-byte file image of the geometry header: the two array words of the original
// 32-bit image are written as 0 and ignored on reading.
struct VeGeometryImage {
    int32_t NumVerts;
    int32_t NumFaces;
    int32_t BindTo;
    uint32_t verticesSlot;
    uint32_t facesSlot;
};
static_assert(sizeof(VeGeometryImage) == 20, "geometry header image");

// The body mesh as the calculation methods see it; the arrays are owned.
struct VeGeometry {
    // The counts are kept beside the arrays and have to agree with them: vertices holds NumVerts
    // elements and faces 3 x NumFaces, so 12 faces need 36 indices and face f starts at faces[3 *
    // f].
    int32_t NumVerts = 0;
    int32_t NumFaces = 0;
    int32_t BindTo = 0;
    std::vector<VeVertex> vertices;
    std::vector<int32_t> faces;  // NumFaces x 3 vertex indices

    void allocate(int32_t numVerts, int32_t numFaces);
    void setMesh(int32_t numVerts, int32_t numFaces, const float* positions, const int32_t* faceIndices,
                 const int32_t* flags);
    void clear();
    VeGeometryImage image() const;
};

struct VeSteadyStateHandling {
    float understeer[8] = {};
    float rollFlexibility = 0;
    float latAccelGain = 0;
    float rollCoupleDist = -1;
    float weightDist = 0.55f;
    float tireLoad[2] = {1000, 1000};
};
static_assert(sizeof(VeSteadyStateHandling) == 56, "handling image");
static_assert(offsetof(VeSteadyStateHandling, rollFlexibility) == 32, "handling image");
static_assert(offsetof(VeSteadyStateHandling, rollCoupleDist) == 40, "handling image");
static_assert(offsetof(VeSteadyStateHandling, tireLoad) == 48, "handling image");
