// Maintenance passes over the brake-designer data of the six wheels.
#include "model/VehicleNode.h"

#include <cstring>

namespace {
// Base values copied over var[0] to var[28] by position. Entries 0 and 28 here, and 28 of
// kDesign1, satisfy designDataValid and are not changed to failing values afterwards, so a
// repaired wheel is left alone by the next pass.
const float kDesign0[29] = {1, 2.5f, 0.98f, 0, 13, 9, 0.7853982f, 0.7853982f, 0.375f, 0.375f,
                            0.5f, 0.5f, 0.5f, 1, 0.9f, 2, 2.5f, 0.0006f, 5.8f, 933.8f,
                            0.263f, 0.360278f, 0, 0.145f, 2334.5f, 0.094f, 0.360278f, 0, 15.6f};
const float kDesign1[29] = {0.75f, 0.75f, 0.75f, 100, 10, 1.75f, 2.268928f, 0.7853982f, 0.1745329f, 2.268928f,
                            0.7853982f, 0.1745329f, 4, 8, 4, 4, 1.5f, 0, 0, 0.25f,
                            0.25f, 5, 30, 18, 6, 0.5f, 0.2094395f, 0.2094395f, 2};
// Both rows are copied whole, although the stored counts are set to 4 for this table and 1 for the
// next.
const float kLiningTemps[2][6] = {{0, 100, 200, 400, 600, 800}, {0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.35f}};
const float kLiningVels[2][6] = {{0, 240, 480, 1200, 1300, 1400}, {1, 1, 1, 1, 1, 1}};

bool designDataValid(const VeBrakes& b)
{
    // Truncated to whole numbers; values far out of range (or NaN) are invalid before any cast.
    float k = b.data[0].var[0], i = b.data[1].var[28], w = b.data[0].var[28];
    if (!(k > -10 && k < 10) || !(i > -10 && i < 10))
        return false;
    int kind = static_cast<int>(k);
    int index = static_cast<int>(i);
    return kind >= 1 && kind <= 3 && index >= 0 && index <= 6 && w >= 10 && w <= 30;
}
}  // namespace

// Judges each wheel on its own: valid data is kept, anything else is replaced whole by the base
// set and then adjusted for brake system, trailer and axle. On loading, it runs after
// upgradeBrakeData, which fills two of the three values tested here for old records.
void VehicleNode::repairBrakeDesignData()
{
    const bool trailer = info.description.Type == 5 || info.description.Type == 6;
    const bool air = brakeSystem.brakeSystemType == 1;
    for (int axle = 0; axle < 3; ++axle) {
        const bool front = axle == 0;
        for (auto& wheel : wheels[axle]) {
            VeBrakes& b = wheel.brake;
            if (designDataValid(b))
                continue;
            float* d0 = b.data[0].var;
            float* d1 = b.data[1].var;
            std::memcpy(d0, kDesign0, sizeof kDesign0);
            std::memcpy(d1, kDesign1, sizeof kDesign1);
            b.numLiningTemps = 4;
            std::memcpy(b.frictionTempData.var, kLiningTemps, sizeof kLiningTemps);
            b.numLiningVels = 1;
            std::memcpy(b.frictionVelData.var, kLiningVels, sizeof kLiningVels);
            // These overrides must follow the copies above. In each variant d1[13] is twice
            // d1[12], and d1[14] and d1[15] equal d1[12], as with 6.75 and 13.5.
            if (air) {
                if (trailer) {
                    d1[4] = 16.5f;
                    d1[5] = 7;
                    d1[12] = 7.5f;
                    d1[13] = 15;
                    d1[14] = 7.5f;
                    d1[15] = 7.5f;
                    d1[21] = 5;
                    d1[22] = 30;
                } else {
                    d1[4] = front ? 15 : 16.5f;
                    d1[5] = front ? 4 : 7;
                    d1[12] = front ? 6.75f : 7.5f;
                    d1[13] = front ? 13.5f : 15;
                    d1[14] = d1[15] = front ? 6.75f : 7.5f;
                    d1[21] = front ? 3 : 5;
                    d1[22] = front ? 20 : 30;
                }
                d0[3] = 5;
                d0[4] = 17.08f;
                d0[5] = 10.75f;
                d0[6] = d0[7] = 0.5235988f;
                d0[10] = d0[11] = 1.18f;
                d0[13] = 1.77f;
                d1[28] = 2;
                d1[23] = 18;
            } else {
                d0[12] = 0.375f;
                if (trailer) {
                    d1[4] = 10;
                    d1[5] = 3;
                    d1[12] = 4;
                    d1[13] = 8;
                    d1[14] = 4;
                    d1[15] = 4;
                } else {
                    d1[4] = front ? 10 : 7;
                    d1[5] = front ? 3 : 1.75f;
                    d1[12] = d1[14] = d1[15] = front ? 4 : 2.75f;
                    d1[13] = front ? 8 : 5.5f;
                }
                // Applies to trailers as well, so their first axle differs from the others here.
                d0[1] = front ? 2.5f : 1.75f;
                d0[4] = front ? 13 : 10;
                d0[5] = front ? 9 : 6;
                d0[13] = front ? 1 : 0.5f;
            }
        }
    }
    // The first wheel decides for all: if its curve is empty, every wheel gets a new one. This
    // comes after the repair because the points use the repaired values; with the base set they
    // are (0, 1), (2, 0.9) and (2.5, 0).
    if (wheels[0][0].brake.auxCurveLength == 0) {
        for (auto& axle : wheels)
            for (auto& wheel : axle) {
                VeBrakes& b = wheel.brake;
                b.auxCurveLength = 3;
                b.auxCurveX[0] = 0;
                b.auxCurveX[1] = b.data[0].var[15];
                b.auxCurveX[2] = b.data[0].var[16];
                b.auxCurveY[0] = 1;
                b.auxCurveY[1] = b.data[0].var[14];
                b.auxCurveY[2] = 0;
            }
    }
}

// Converts records older than version 11 and must run just once per load, since the increment at
// the end would add up.
void VehicleNode::upgradeBrakeData()
{
    for (auto& axle : wheels)
        for (auto& wheel : axle) {
            float* d0 = wheel.brake.data[0].var;
            float* d1 = wheel.brake.data[1].var;
            // Entries 10, 11 and 13 are filled from 8, 9 and 12, overwriting what was read.
            d0[10] = d0[8];
            d0[11] = d0[9];
            d0[13] = d0[12];
            d0[28] = 15.6f;
            d1[23] = 18;
            d1[28] = 2;
            // A stored 4 becomes 5, while 1 or less stays as it is.
            if (d1[21] > 1)
                d1[21] += 1;
        }
}
