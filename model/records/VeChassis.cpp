/*
 * Moves the wheel, suspension, brake, steering and drivetrain records of a vehicle to and from a
 * binary file, fills their default tables and derives some wheel geometry. Each transfer runs one
 * list of calls for both directions, so the order of calls is the file format. Calls that take a
 * first member and a number run on through the members after it, which makes member order part of
 * the format too. Nested records and blocks carry version numbers of their own.
 */
#include "model/records/VeChassis.h"

#include "foundation/FixedText.h"
#include "foundation/Rotation.h"
#include "foundation/RecordIo.h"
#include "model/records/VeFlag.h"

#include <algorithm>

#include <cmath>
#include <cstring>


bool VeWheelLoc::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.f32s(loc, 3);
    return t.ok();
}

// Solves for the length from king pin angle, camber and tire radius, without storing it. At zero
// camber it is steering + tan(kingPin) * tireRadius: 1 + 0.2 * 14 = 3.8. The denominator vanishes
// when camber and king pin are at right angles; the stored length is then returned.
float VeSpindle::computeStubAxleLength(float camber, float tireRadius) const
{
    float tk = std::tan(kingPin);
    float denominator = tk * std::sin(camber) + std::cos(camber);
    if (denominator == 0)
        return stubAxleLength;
    return (steering - (std::sin(camber) - tk * std::cos(camber)) * tireRadius) / denominator;
}

// Uses the stored stubAxleLength, so a newly computed length must be stored first. Side 1 shifts y
// upwards and any other side downwards: y = -30 with length 4 and no camber gives -26 on side 1.
void VeSpindle::computeSteerAxis(float x, float y, float z, float camber, int side)
{
    float s = side == 1 ? 1.0f : -1.0f;
    steerAxis[0] = x;
    steerAxis[1] = y + s * stubAxleLength * std::cos(camber);
    steerAxis[2] = z + stubAxleLength * std::sin(camber);
}

VeCamber::VeCamber()
{
    for (int i = 0; i < kMaxRows; ++i) {
        curve[i][0] = 10.0f * i;
        curve[i][1] = 5.0f * i;
        curve[i][2] = 2.0f * i;
    }
}

VeAntiPitch::VeAntiPitch()
{
    for (int i = 0; i < kMaxRows; ++i) {
        curve[i][0] = static_cast<float>(i);
        curve[i][1] = 2.5f * i;
    }
}

// Type 1 has a fixed camber; other types read the curve's second column at 0 in the first. The
// clamped length keeps the copy loop inside the two local arrays.
float VeSuspensionData::staticCamber() const
{
    if (type == 1)
        return camber.solidCamber;
    int n = camber.tableLength;
    if (n < 0)
        n = 0;
    if (n > VeCamber::kMaxRows)
        n = VeCamber::kMaxRows;
    float xs[VeCamber::kMaxRows], ys[VeCamber::kMaxRows];
    for (int i = 0; i < n; ++i) {
        xs[i] = camber.curve[i][0];
        ys[i] = camber.curve[i][1];
    }
    float slope = 0;
    return interpolateTable(n, xs, ys, 0.0f, &slope);
}

bool VeSuspensionData::tableLengthsValid() const
{
    return camber.tableLength >= 0 && camber.tableLength <= VeCamber::kMaxRows && antiPitch.tableLength >= 0 &&
           antiPitch.tableLength <= VeAntiPitch::kMaxRows;
}

// The curves go whole, 45 and 30 values, whatever their table lengths say. Dropping one of the
// version calls would shift everything stored after it.
bool VeSuspensionData::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.i32(type).f32(interTandemLoad).f32(latLoadTransfer);
    t.version(1);
    t.f32s(&springs.ride, 7);
    t.version(1);
    t.f32s(&inertias.weight, 3);
    t.version(1);
    t.words(&jounceRebound, 9);
    t.version(1);
    t.words(&spindle, 16);
    t.version(1);
    t.f32(camber.solidCamber).count(camber.tableLength, VeCamber::kMaxRows).f32s(&camber.curve[0][0], 45);
    t.version(1);
    t.count(antiPitch.tableLength, VeAntiPitch::kMaxRows).f32s(&antiPitch.curve[0][0], 30);
    t.version(1);
    t.f32s(&rollSteer.solidCoefficient, 5);
    return t.ok();
}

bool VeBrakes::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    int16_t version = t.version(2);
    // Version 1 stored 28 designer values per block; the 29th keeps its value.
    int perBlock = version < 2 ? 28 : 29;
    t.words(&lag, 7);
    t.f32s(data[0].var, perBlock).f32s(data[1].var, perBlock);
    t.i32(numLiningTemps).f32s(&frictionTempData.var[0][0], 12);
    t.i32(numLiningVels).f32s(&frictionVelData.var[0][0], 12);
    transferVeFlag(t, proportioningOn).f32(pStart).f32(ratio);
    transferVeFlag(t, antilockOn).f32(effectiveness);
    t.f32s(&dtSample, 12).f32s(other, 3);
    t.i32(auxCurveLength).f32s(auxCurveX, 6).f32s(auxCurveY, 6);
    return t.ok();
}

// Works on a copy of the present record, so the 29th values and whatever a short image does not
// reach keep their current contents. A full older image is 8 bytes shorter than the record.
void VeBrakes::fromImage28(const char* image, int bytes)
{
    // The older image is this record without the 29th value of each designer block.
    char full[sizeof(VeBrakes)];
    std::memcpy(full, this, sizeof full);
    const int head = static_cast<int>(offsetof(VeBrakes, data));
    const int block28 = 28 * 4;
    int pos = 0;
    auto take = [&](int dest, int n) {
        int k = std::min(n, bytes - pos);
        if (k > 0)
            std::memcpy(full + dest, image + pos, static_cast<size_t>(k));
        // Advances by the full piece even when the image ran out, so the later pieces find nothing
        // left and are skipped.
        pos += n;
    };
    take(0, head);
    take(head, block28);
    // Blocks are 116 bytes apart here but 112 in the image, hence separate target and source
    // positions.
    take(head + 29 * 4, block28);
    int rest = static_cast<int>(sizeof(VeBrakes)) - (head + 2 * 29 * 4);
    take(head + 2 * 29 * 4, rest);
    std::memcpy(this, full, sizeof full);
}

VeWheelInfo& VeWheelInfo::operator=(const VeWheelInfo& other)
{
    if (this == &other)
        return *this;
    location = other.location;
    suspension = other.suspension;
    brake = other.brake;
    numTires = other.numTires;
    tireSpacing = other.tireSpacing;
    tire = other.tire;
    copyBoundedText(wheelImage, other.wheelImage, 31);
    return *this;
}

bool VeWheelInfo::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.record(location).record(suspension).i32(numTires).f32(tireSpacing).record(tire).record(brake);
    t.text(wheelImage, 31);
    return t.ok();
}

bool VeBrakeSystem::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    int16_t version = t.version(2);
    t.i32(brakeSystemType);
    if (version >= 2) {
        t.i32s(systemFlags, 4);
    } else if (t.ok()) {
        systemFlags[0] = 0;
        systemFlags[1] = systemFlags[2] = systemFlags[3] = 1;
    }
    t.f32s(&data[0].ratio, 40);
    t.i32(hasABS).words(&abs, 16);
    return t.ok();
}

bool VeSteeringSystem::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.i32(currentAxle);
    for (auto& a : axles)
        transferVeFlag(t, a.isSteerable).f32s(&a.ratio, 14);
    return t.ok();
}

// Row 2 of the first table is 15, 1200 and 1200 / 15 = 80. The second table starts at speed 0,
// hence its test before dividing. Eight rows are filled here, while the transfer sends fifteen.
VeEngineData::VeEngineData()
{
    // Rows of speed, power and torque; the torque is the power over the speed (none at speed 0).
    for (int i = 0; i < 8; ++i) {
        const float s0 = 13.0f + i, p0 = 1000.0f + 100.0f * i;
        table[0].rows[i][0] = s0;
        table[0].rows[i][1] = p0;
        table[0].rows[i][2] = p0 / s0;
        const float s1 = static_cast<float>(i), p1 = 2000.0f + 100.0f * i;
        table[1].rows[i][0] = s1;
        table[1].rows[i][1] = p1;
        table[1].rows[i][2] = s1 != 0 ? p1 / s1 : 0.0f;
    }
}

VeTransmissionData::VeTransmissionData()
{
    for (auto& row : table)
        for (int j = 0; j < 14; ++j)
            row[j] = 0.1f * j;
}

VeDifferentialData::VeDifferentialData()
{
    for (auto& row : table) {
        row[0] = 0.02f;
        row[1] = 0.12f;
        row[2] = 0.22f;
    }
}

// The first version number is the drivetrain's, the second the engine block's; inertia comes after
// the differential and before the last block.
bool VeDrivetrain::transfer(CBinFile& file, int direction)
{
    RecordIo t(file, direction);
    t.version(1);
    t.version(1);
    t.i32(engine.leading).text(engine.name, 31);
    for (auto& curve : engine.table)
        t.count(curve.tableLen, 15).f32s(&curve.rows[0][0], 45);
    t.f32(engine.idleSpeed);
    t.version(1);
    t.i32(transmission.Type).f32s(&transmission.table[0][0], 154).words(&transmission.trailing, 9);
    t.version(1);
    t.i32(differential.numRatios).f32s(&differential.table[0][0], 9).i32(differential.trailing);
    t.f32(inertia);
    t.version(1);
    t.words(&ess, 13);
    return t.ok();
}
