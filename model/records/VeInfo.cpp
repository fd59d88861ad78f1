/*
 * Copies, stores and sets up the records for a vehicle's description, dimensions, connections,
 * drag and geometry. The transfer functions share one pattern: a RecordIo bound to the file and
 * direction, a version, the fields, then ok(). One list of fields thus serves reading and writing,
 * and its order is the file format. VeInfo nests VeDescription as a record of its own, and
 * VeGeometry keeps its counts and vectors in step by changing them together.
 */
#include "model/records/VeInfo.h"

#include "foundation/FixedText.h"
#include "foundation/RecordIo.h"
#include "model/records/VeFlag.h"

#include <cmath>
#include <cstring>

namespace {
// The 17 texts in their stored order, each addressed by itself (they lie back to back, but one
// member's bounds do not reach into the next).
char* descriptionText(VeDescription& d, int i)
{
    // i must lie in 0 to 16, as the loops over the texts ensure. Slot 7 maps to spare[0] and 15 to
    // spare[8]. The numbering is also the file order, so renumbering a case would break stored
    // records.
    switch (i) {
    case 0:
        return d.Make;
    case 1:
        return d.Model;
    case 2:
        return d.Year;
    case 3:
        return d.Style;
    case 4:
        return d.ImageFilename;
    case 5:
        return d.VerNum;
    case 6:
        return d.DefString;
    case 16:
        return d.oldWheel;
    default:
        return d.spare[i - 7];  // 7 to 15
    }
}
const char* descriptionText(const VeDescription& d, int i)
{
    return descriptionText(const_cast<VeDescription&>(d), i);
}
}  // namespace

VeDescription::VeDescription()
{
    // Wipes the whole object, which works only while the members are plain data. A default other
    // than zero has to be set after this line.
    std::memset(this, 0, sizeof *this);
    std::strcpy(ImageFilename, "NONE");
    std::strcpy(DefString, "Default String");
}

VeDescription& VeDescription::operator=(const VeDescription& other)
{
    if (this == &other)
        return *this;
    Type = other.Type;
    for (int i = 0; i < 17; ++i)
        copyBoundedText(descriptionText(*this, i), descriptionText(other, i), 30);
    return *this;
}

void VeDescription::terminateTexts()
{
    // Cuts a text that runs past index 30 to 30 characters; a shorter one reads as before.
    for (int i = 0; i < 17; ++i)
        descriptionText(*this, i)[30] = '\0';
}

bool VeDescription::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.i32(Type);
    for (int i = 0; i < 17; ++i)
        t.text(descriptionText(*this, i), 31);
    return t.ok();
}

VeInfo::VeInfo()
{
    std::memset(name, 0, sizeof name);
}

VeInfo& VeInfo::operator=(const VeInfo& other)
{
    if (this == &other)
        return *this;
    copyBoundedText(name, other.name, 31);
    description = other.description;
    NumAxles = other.NumAxles;
    DriverSide = other.DriverSide;
    EngineLocation = other.EngineLocation;
    DriveAxle = other.DriveAxle;
    std::memcpy(headerVector, other.headerVector, sizeof headerVector);
    return *this;
}

bool VeInfo::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.text(name, 31).record(description);
    t.i32(NumAxles).i32(DriverSide).i32(EngineLocation).i32(DriveAxle).f32s(headerVector, 3);
    return t.ok();
}

// The remaining floats must follow the first member directly, with nothing between them, because
// f32s takes count values from one address. Adding a float to such a struct means raising its
// count below.
#define VE_FLOAT_RECORD(Type, first, count)                  \
    bool Type::transfer(CBinFile& file, int direction)       \
    {                                                        \
        RecordIo t(file, direction);                       \
        t.version(1);                                        \
        t.f32s(&first, count);                               \
        return t.ok();                                       \
    }

VE_FLOAT_RECORD(CGToFront, length, 3)
VE_FLOAT_RECORD(CGToRear, length, 3)
VE_FLOAT_RECORD(CGToRightSide, distance, 2)
VE_FLOAT_RECORD(CGToLeftSide, distance, 2)
VE_FLOAT_RECORD(CGToTop, distance, 2)
VE_FLOAT_RECORD(CGToBottom, distance, 2)
VE_FLOAT_RECORD(VeTorsionData, frameAxisZ, 2)
VE_FLOAT_RECORD(VeCdcZone, values[0], 6)
VE_FLOAT_RECORD(VeInertialData, weight, 6)
VE_FLOAT_RECORD(VeCrushStiffness, a, 13)

bool VeCdcExtent::transfer(CBinFile& file, int direction)
{
    // The file order is values[0][0], values[1][0], values[2][0], values[3][0], then values[0][1]
    // and so on, 40 floats in total.
    RecordIo t(file, direction);
    t.version(1);
    // Stored by columns.
    for (int i = 0; i < 10; ++i)
        for (int row = 0; row < 4; ++row)
            t.f32(values[row][i]);
    return t.ok();
}

bool VeConnection::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.i32(frontType).f32s(frontPoint, 3).i32(rearType).f32s(rearPoint, 3).f32(radius).f32(friction);
    // The 3 x 3 block from offset 40 to 72, stored by columns.
    t.f32(maxArticulation[0]).f32(freePlay).f32(linearDamping);
    // Each triple begins with one articulation limit, so the array cannot be moved with a single
    // f32s call.
    t.f32(maxArticulation[1]).f32(linearStiffness).f32(angularDamping);
    t.f32(maxArticulation[2]).f32(angularStiffness).f32(reserved);
    t.f32(maxForce).f32(maxTorque);
    return t.ok();
}

void VeConnection::setOldRecordDefaults(float mass, float torsionStiffness, float gravity)
{
    // With mass 10 and gravity 4, w is 40, linearStiffness is 40 and linearDamping is 0.5 *
    // sqrt(1600 / 4) = 10. Zero gravity is split off below because it would divide by zero, and a
    // negative one has no real root. rearType must be set before the call.
    float w = mass * gravity;
    maxArticulation[0] = rearType == 6 ? 0.0f : 0.5235988f;
    maxArticulation[1] = 0.34906584f;
    freePlay = 0;
    linearStiffness = w;
    angularStiffness = torsionStiffness;
    linearDamping = gravity != 0 ? 0.5f * std::sqrt(w * w / gravity) : 0.0f;
    angularDamping = 120;
    reserved = -9999.9f;
}

VeDrag::VeDrag()
{
    sets[0].isUsed = 1;
    sets[0].airDrag = 0.4f;
    sets[0].Area = 1500;
}

bool VeDrag::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.i32(current);
    for (auto& s : sets)
        transferVeFlag(t, s.isUsed).f32s(&s.airDrag, 8);
    return t.ok();
}

void VeGeometry::allocate(int32_t numVerts, int32_t numFaces)
{
    // Clearing leaves BindTo alone. Negative counts become 0; 8 vertices and 12 faces give 8
    // default vertices and 36 zero indices.
    clear();
    NumVerts = numVerts > 0 ? numVerts : 0;
    NumFaces = numFaces > 0 ? numFaces : 0;
    vertices.assign(static_cast<size_t>(NumVerts), VeVertex());
    faces.assign(static_cast<size_t>(NumFaces) * 3, 0);
}

void VeGeometry::setMesh(int32_t numVerts, int32_t numFaces, const float* positions, const int32_t* faceIndices,
                         const int32_t* flags)
{
    // Empties the old vectors before the inputs are read, so positions, faceIndices and flags must
    // not point into this geometry.
    allocate(numVerts, numFaces);
    for (int32_t i = 0; i < NumVerts; ++i) {
        VeVertex& v = vertices[static_cast<size_t>(i)];
        for (int k = 0; k < 3; ++k)
            v.position[k] = v.position2[k] = positions ? positions[3 * i + k] : 0.0f;
        v.flag = flags ? flags[i] : 0;
    }
    // Without faceIndices the zeros from allocate remain. Otherwise 3 * NumFaces values are read,
    // and the empty test keeps a possibly null data() away from memcpy.
    if (faceIndices && !faces.empty())
        std::memcpy(faces.data(), faceIndices, faces.size() * sizeof(int32_t));
}

void VeGeometry::clear()
{
    NumVerts = 0;
    NumFaces = 0;
    vertices.clear();
    faces.clear();
}

VeGeometryImage VeGeometry::image() const
{
    // Carries the counts and BindTo, with 0 in the last two fields; the vertices and faces
    // themselves are not part of it.
    return VeGeometryImage{NumVerts, NumFaces, BindTo, 0u, 0u};
}
