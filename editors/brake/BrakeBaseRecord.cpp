#include "editors/brake/BrakeBaseRecord.h"

#include <cstring>

namespace {
const float kBaseSet0[29] = {1, 2.5f, 0.98f, 0, 13, 9, 0.7853982f, 0.7853982f, 0.375f, 0.375f,
                             0.5f, 0.5f, 0.5f, 1, 0.9f, 2, 2.5f, 0.0006f, 5.8f, 933.8f,
                             0.263f, 0.360278f, 0, 0.145f, 2334.5f, 0.094f, 0.360278f, 0, 15.6f};
const float kBaseSet1[29] = {0.75f, 0.75f, 0.75f, 100, 10, 1.75f, 2.268928f, 0.7853982f, 0.1745329f, 2.268928f,
                             0.7853982f, 0.1745329f, 4, 8, 4, 4, 1.5f, 0, 0, 0.25f,
                             0.25f, 5, 30, 18, 6, 0.5f, 0.2094395f, 0.2094395f, 2};
const float kBaseTemps[2][6] = {{0, 100, 200, 400, 600, 800}, {0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.35f}};
const float kBaseSpeeds[2][6] = {{0, 240, 480, 1200, 1300, 1400}, {1, 1, 1, 1, 1, 1}};
}  // namespace

VeBrakes baseBrakeRecord(int type)
{
    VeBrakes b;
    b.currentType = type;
    std::memcpy(b.data[0].var, kBaseSet0, sizeof kBaseSet0);
    std::memcpy(b.data[1].var, kBaseSet1, sizeof kBaseSet1);
    b.numLiningTemps = 4;
    std::memcpy(b.frictionTempData.var, kBaseTemps, sizeof kBaseTemps);
    b.numLiningVels = 1;
    std::memcpy(b.frictionVelData.var, kBaseSpeeds, sizeof kBaseSpeeds);
    return b;
}
