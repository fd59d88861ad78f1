#include "damage/DSImpulseData.h"

#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsimpulse {

namespace {

constexpr int kAccTotal = 18;  // kinematic: total acceleration
constexpr int kForce = 6;      // kinetic: impact force x, y, z, then the moment x, y, z

float headFloat(const CollisionEntry& e, int offset)
{
    float v = 0;
    std::memcpy(&v, &e.head[offset / 4], sizeof v);
    return v;
}

}  // namespace

double lerpAt(double ta, double ya, double tb, double yb, double t)
{
    if (t < ta || t > tb)
        return 0;
    if (ta == tb)
        return (ya + yb) / 2;
    return ya + (t - ta) / (tb - ta) * (yb - ya);
}

double areaUpTo(double ta, double ya, double tb, double yb, double t)
{
    if (t < ta)
        return 0;
    const double e = std::min(tb, t);
    return (lerpAt(ta, ya, tb, yb, e) + ya) * 0.5 * (e - ta);
}

double clippedArea(double ta, double ya, double tb, double yb, double ws, double we, double t)
{
    if (tb < ws || ta > we)
        return 0;
    if (ta < ws)
        ta = ws, ya = 0;
    if (tb > we)
        tb = we, yb = 0;
    return areaUpTo(ta, ya, tb, yb, t);
}

double windowLerp(double ta, double ya, double tb, double yb, double ws, double we, double t)
{
    if (ta < ws && ws < tb)
        return lerpAt(ws, 0, tb, yb, t);
    if (ta < we && we < tb)
        return lerpAt(ta, ya, we, 0, t);
    return lerpAt(ta, ya, tb, yb, t);
}

int ImpulseData::count() const
{
    return table_ ? std::clamp(table_->numCollisions, 0, RPT_COLLISION_VEH::kMaxCollisions) : 0;
}

double ImpulseData::startTime(int i) const
{
    return i >= 0 && i < count() ? headFloat(table_->collisions[i], 48) : 0;
}

double ImpulseData::endTime(int i) const
{
    return i >= 0 && i < count() ? headFloat(table_->collisions[i], 52) : 0;
}

bool ImpulseData::inWindow(double t, int i) const
{
    return i >= 0 && i < count() && startTime(i) <= t && t <= endTime(i);
}

int ImpulseData::impulseAt(double t) const
{
    for (int i = 0; i < count(); ++i)
        if (inWindow(t, i))
            return i;
    return -1;
}

std::string ImpulseData::cdcText(int i) const
{
    if (!table_)
        return "error";
    if (i < 0 || i >= count())
        return "None";
    const char* text = table_->collisions[i].text;
    const void* end = std::memchr(text, 0, sizeof table_->collisions[i].text);
    return std::string(text, end ? static_cast<const char*>(end) - text : sizeof table_->collisions[i].text);
}

bool ImpulseData::isImpulseVertex(int vertex, int i) const
{
    if (i < 0 || i >= count())
        return false;
    const std::vector<int32_t>& set = table_->collisions[i].listA;
    return std::find(set.begin(), set.end(), vertex) != set.end();
}

double ImpulseData::deltaVTotal(double t, int i) const
{
    if (!steps_ || !inWindow(t, i))
        return 0;
    const double ws = startTime(i), we = endTime(i);
    double total = 0, tPrev = 0, aPrev = 0;
    for (int s = 0; s < steps_->count(); ++s) {
        const CaVeOutputTrackNode* step = steps_->stepAt(s);
        total += clippedArea(tPrev, aPrev, step->time, step->kinematic[kAccTotal], ws, we, t);
        tPrev = step->time;
        aPrev = step->kinematic[kAccTotal];
    }
    return total;
}

SbVec3f ImpulseData::force(double t, int i) const
{
    if (!steps_ || !inWindow(t, i))
        return SbVec3f(0, 0, 0);
    const double ws = startTime(i), we = endTime(i);
    double tPrev = 0;
    float fPrev[3] = {0, 0, 0};
    for (int s = 0; s < steps_->count(); ++s) {
        const CaVeOutputTrackNode* step = steps_->stepAt(s);
        if (tPrev <= t && t <= step->time) {
            SbVec3f f;
            for (int k = 0; k < 3; ++k)
                f[k] = float(windowLerp(tPrev, fPrev[k], step->time, step->kinetic[kForce + k], ws, we, t));
            return f;
        }
        tPrev = step->time;
        std::memcpy(fPrev, &step->kinetic[kForce], sizeof fPrev);
    }
    return SbVec3f(0, 0, 0);
}

double ImpulseData::moment(double t, int i, int k) const
{
    if (!steps_ || !inWindow(t, i) || k < 0 || k > 2)
        return 0;
    const double ws = startTime(i), we = endTime(i);
    double tPrev = 0, mPrev = 0;
    for (int s = 0; s < steps_->count(); ++s) {
        const CaVeOutputTrackNode* step = steps_->stepAt(s);
        const double m = step->kinetic[kForce + 3 + k];
        if (tPrev <= t && t < step->time)
            return windowLerp(tPrev, mPrev, step->time, m, ws, we, t);
        tPrev = step->time;
        mPrev = m;
    }
    return 0;
}

void ImpulseData::pdofAngles(double t, int i, float angles[2]) const
{
    angles[0] = angles[1] = 0;
    if (!steps_ || !inWindow(t, i))
        return;
    const double ws = startTime(i), we = endTime(i);
    SbVec3f largest(0, 0, 0);
    double tPrev = 0;
    float fPrev[3] = {0, 0, 0};
    for (int s = 0; s < steps_->count(); ++s) {
        const CaVeOutputTrackNode* step = steps_->stepAt(s);
        SbVec3f f(0, 0, 0);
        bool seen = false;
        if (tPrev <= t && t <= step->time) {
            for (int k = 0; k < 3; ++k)
                f[k] = float(windowLerp(tPrev, fPrev[k], step->time, step->kinetic[kForce + k], ws, we, t));
            seen = true;
        } else if (ws <= step->time && step->time <= we) {
            f.setValue(step->kinetic[kForce], step->kinetic[kForce + 1], step->kinetic[kForce + 2]);
            seen = true;
        }
        if (seen && f.length() > largest.length())
            largest = f;
        tPrev = step->time;
        std::memcpy(fPrev, &step->kinetic[kForce], sizeof fPrev);
    }
    if (largest.length() == 0)
        return;
    double azimuth = std::atan2(double(largest[1]), double(largest[0])) + M_PI;
    if (azimuth > M_PI)
        azimuth -= 2 * M_PI;
    angles[0] = float(azimuth);
    angles[1] = float(std::atan2(double(largest[2]), std::hypot(double(largest[0]), double(largest[1]))));
}

SbVec3f ImpulseData::impulseCenter(double t, int i) const
{
    if (!steps_ || !inWindow(t, i))
        return SbVec3f(0, 0, 0);
    const double ws = startTime(i);
    double w = 0, sum[3] = {0, 0, 0}, tPrev = 0;
    SbVec3f centre(0, 0, 0), before(0, 0, 0);
    for (int s = 0; s < steps_->count(); ++s) {
        const CaVeOutputTrackNode* step = steps_->stepAt(s);
        const int records = std::min<int>(step->damageCount, int(step->damage.size() / 17));
        for (int r = 0; r < records; ++r) {
            const float* d = &step->damage[size_t(r) * 17];
            if (!std::isfinite(d[1]) || !isImpulseVertex(int(d[1]), i))
                continue;
            const double weight = std::sqrt(double(d[5]) * d[5] + double(d[6]) * d[6] + double(d[7]) * d[7]);
            if (!(weight > 0))
                continue;
            w += weight;
            for (int k = 0; k < 3; ++k)
                sum[k] += weight * d[2 + k];
        }
        before = centre;
        if (w > 0)
            centre.setValue(float(sum[0] / w), float(sum[1] / w), float(sum[2] / w));
        if (step->time >= t) {
            if (ws >= tPrev)
                return centre;
            SbVec3f out;
            for (int k = 0; k < 3; ++k)
                out[k] = float(lerpAt(tPrev, before[k], step->time, centre[k], t));
            return out;
        }
        tPrev = step->time;
    }
    return SbVec3f(0, 0, 0);
}

}  // namespace dsimpulse
