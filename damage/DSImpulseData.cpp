/*
 * Answers questions about a vehicle's collisions at a given time: velocity change, impulse, force,
 * moment, force direction, impulse centre, crush and damage energy. The collision table gives each
 * collision's time window and vertex set, and the output track gives the sampled forces,
 * accelerations and damage records. Samples are joined by straight lines and cut to the window,
 * while the damage records are summed step by step into a cache for each collision. Const queries
 * fill that cache, and the setters empty it because its entries are found by collision number
 * alone.
 */
#include "damage/DSImpulseData.h"

#include "calc/CaVeDataNode.h"
#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"
#include "damage/ProfileMeasure.h"
#include "model/VehicleNode.h"
#include "model/records/VeInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsimpulse {

namespace {

constexpr int kAccTotal = 18;  // kinematic: total acceleration
constexpr int kForce = 6;      // kinetic: impact force x, y, z, then the moment x, y, z

float headFloat(const CollisionEntry& e, int offset)
{
    // The offset is in bytes and must be a multiple of 4, since it is turned into a word index: 48
    // reads head[12]. The word's bits are copied, not converted.
    float v = 0;
    std::memcpy(&v, &e.head[offset / 4], sizeof v);
    return v;
}

// The vertex number of a deformed-vertex record (the float truncated); -1 for one that is no
// vertex number at all.
int32_t recordVertex(float value)
{
    // Compared as a double because a float cannot hold 2147483647 exactly. A NaN fails both
    // comparisons and gives -1, so the cast is reached by values an int32_t can hold.
    const double v = value;
    return v > -1.0 && v < 2147483647.0 ? int32_t(v) : -1;
}

}  // namespace

SbVec3f directionFromPdof(float azimuth, float zenith)
{
    const float level = std::cos(zenith);
    return SbVec3f(level * std::cos(azimuth), level * std::sin(azimuth), -std::sin(zenith));
}

void forceAngles(const SbVec3f& force, float angles[2])
{
    angles[0] = angles[1] = 0;
    if (force.length() == 0)
        return;
    // The half turn makes the angle point to where the force comes from: a force of (-1000, 0, 0)
    // gives π + π, folded to 0, straight ahead. The second angle keeps the sign of z, which
    // directionFromPdof negates, so that function returns the unit vector opposite to the force.
    double azimuth = std::atan2(double(force[1]), double(force[0])) + M_PI;
    if (azimuth > M_PI)
        azimuth -= 2 * M_PI;
    angles[0] = float(azimuth);
    angles[1] = float(std::atan2(double(force[2]), std::hypot(double(force[0]), double(force[1]))));
}

ImpulseData& ImpulseData::operator=(const ImpulseData& other)
{
    if (this != &other) {
        table_ = other.table_;
        steps_ = other.steps_;
        mesh_ = other.mesh_;
        vehicle_ = other.vehicle_;
        eventId_ = other.eventId_;
        cache_.clear();
    }
    return *this;
}

void ImpulseData::setTable(const RPT_COLLISION_VEH* table)
{
    table_ = table;
    cache_.clear();
}

void ImpulseData::setVehicle(const CaVeDataNode* vehicle, int32_t eventId)
{
    vehicle_ = vehicle;
    eventId_ = eventId;
    // Without a vehicle node the mesh is null while the track stays usable: forces and impulses
    // are still answered, but no vertex move can be measured and damageEnergy gives 0.
    if (!vehicle)
        setSteps(nullptr, nullptr);
    else
        setSteps(&vehicle->outputTrack, vehicle->hasVehicleNode() ? &vehicle->getVehicleNode().geometry : nullptr);
}

void ImpulseData::setSteps(const CaVeOutputTrackManager* steps, const VeGeometry* mesh)
{
    steps_ = steps;
    mesh_ = mesh;
    cache_.clear();
}

double lerpAt(double ta, double ya, double tb, double yb, double t)
{
    // Outside the segment the result is 0, not the nearer end's value, so callers must pick the
    // segment that holds t.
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
    // The trapezoid from ta to t, or to tb if that comes first: from 0 at time 0 to 10 at time 2,
    // the area up to time 1 is (5 + 0) × 0.5 × 1 = 2.5.
    return (lerpAt(ta, ya, tb, yb, e) + ya) * 0.5 * (e - ta);
}

double clippedArea(double ta, double ya, double tb, double yb, double ws, double we, double t)
{
    if (tb < ws || ta > we)
        return 0;
    // A segment that crosses an edge of the window starts or ends there at 0, so the sample
    // outside has no effect. From 8 at time 0 to 10 at time 2, with the window opening at 1, the
    // full area is 10 × 0.5 × 1 = 5.
    if (ta < ws)
        ta = ws, ya = 0;
    if (tb > we)
        tb = we, yb = 0;
    return areaUpTo(ta, ya, tb, yb, t);
}

double windowLerp(double ta, double ya, double tb, double yb, double ws, double we, double t)
{
    // The same ramps from and to 0 as in clippedArea, so that a force read at one time agrees with
    // the area summed there. A sample exactly on an edge keeps its own value.
    if (ta < ws && ws < tb)
        return lerpAt(ws, 0, tb, yb, t);
    if (ta < we && we < tb)
        return lerpAt(ta, ya, we, 0, t);
    return lerpAt(ta, ya, tb, yb, t);
}

double ImpulseData::recordWord(int i, int word) const
{
    if (i < 0 || i >= count())
        return 0;
    float v = 0;
    std::memcpy(&v, &table_->collisions[i].words124[word], sizeof v);
    return v;
}

int ImpulseData::count() const
{
    // Gives 0 without a table, so an index checked against count() also shows that table_ can be
    // read. The clamp keeps a wrong count in the record from reaching past the entries it can
    // hold.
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
    // Windows include both their ends, so where two of them share an instant the lower index is
    // returned.
    for (int i = 0; i < count(); ++i)
        if (inWindow(t, i))
            return i;
    return -1;
}

int ImpulseData::impulseSoFar(double t) const
{
    const int now = impulseAt(t);
    if (now >= 0)
        return now;
    int last = -1;
    // Between collisions the one that ended last counts, whatever its place in the table: with
    // ends at 0.5 and 0.2 and t = 0.7, index 0 is returned. Equal ends keep the lower index.
    for (int i = 0; i < count(); ++i)
        if (endTime(i) < t && (last < 0 || endTime(i) > endTime(last)))
            last = i;
    return last;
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

// The record's words from byte 124: width, width offset, height, height offset.
double ImpulseData::damageWidth(int i) const
{
    return recordWord(i, 0);
}

double ImpulseData::widthOffset(int i) const
{
    return recordWord(i, 1);
}

double ImpulseData::damageHeight(int i) const
{
    return recordWord(i, 2);
}

double ImpulseData::heightOffset(int i) const
{
    return recordWord(i, 3);
}

double ImpulseData::deltaVTotal(double t, int i) const
{
    // After the window the velocity change of all of it (clippedArea ends at its end): a
    // collision's delta-V lasts, as its impulse does.
    if (!steps_ || i < 0 || i >= count() || t < startTime(i))
        return 0;
    const double ws = startTime(i), we = endTime(i);
    // The track is taken to start from 0 at time 0, so the first step closes a segment from there.
    double total = 0, tPrev = 0, aPrev = 0;
    for (int s = 0; s < steps_->count(); ++s) {
        const CaVeOutputTrackNode* step = steps_->stepAt(s);
        total += clippedArea(tPrev, aPrev, step->time, step->kinematic[kAccTotal], ws, we, t);
        tPrev = step->time;
        aPrev = step->kinematic[kAccTotal];
    }
    return total;
}

double ImpulseData::deltaV(double t, int i, int k) const
{
    if (k < 0 || k > 2)
        return 0;
    // After the window, along the direction the force had when the window closed.
    float angles[2] = {0, 0};
    // Past the window pdofAngles would give two zeros, which directionFromPdof reads as straight
    // ahead, so the time is held at the window's end. The minus sign below is needed because the
    // angles point against the force.
    pdofAngles(i >= 0 && i < count() ? std::min(t, double(endTime(i))) : t, i, angles);
    return -deltaVTotal(t, i) * directionFromPdof(angles[0], angles[1])[k];
}

double ImpulseData::impulse(double t, int i) const
{
    // After the window the force integrated over all of it: clippedArea ends at its end.
    if (!steps_ || i < 0 || i >= count() || t < startTime(i))
        return 0;
    const double ws = startTime(i), we = endTime(i);
    double sum[3] = {0, 0, 0}, tPrev = 0, fPrev[3] = {0, 0, 0};
    for (int s = 0; s < steps_->count(); ++s) {
        const CaVeOutputTrackNode* step = steps_->stepAt(s);
        for (int k = 0; k < 3; ++k) {
            // Each axis is summed with its sign and the length is taken at the end, so areas of
            // 100 and -40 on one axis give 60, not 140.
            sum[k] += clippedArea(tPrev, fPrev[k], step->time, step->kinetic[kForce + k], ws, we, t);
            fPrev[k] = step->kinetic[kForce + k];
        }
        tPrev = step->time;
    }
    return std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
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
        // The moment follows the three force components, so axis z is read from kinetic[11].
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
            // Steps after t count as well, so the angles follow the largest force found in the
            // window, not the latest. For the segment that holds t, the value interpolated at t
            // stands in for the sample at its end.
            f.setValue(step->kinetic[kForce], step->kinetic[kForce + 1], step->kinetic[kForce + 2]);
            seen = true;
        }
        if (seen && f.length() > largest.length())
            largest = f;
        tPrev = step->time;
        std::memcpy(fPrev, &step->kinetic[kForce], sizeof fPrev);
    }
    forceAngles(largest, angles);
}

bool ImpulseData::Cache::smallNumbers() const
{
    // Bounds the table's size against the set it serves: 1000 vertices allow a largest number
    // below 64 × 1000 + 65536 = 129536. Beyond that, or from 4194304 up, member() falls back on a
    // binary search.
    return !sortedSet.empty() && sortedSet.back() < (1 << 22) &&
           size_t(std::max(sortedSet.back(), 0)) < 64 * sortedSet.size() + 65536;
}

bool ImpulseData::Cache::member(int32_t vertex) const
{
    if (byTable)
        return size_t(vertex) < inSet.size() && inSet[size_t(vertex)] != 0;
    return std::binary_search(sortedSet.begin(), sortedSet.end(), vertex);
}

ImpulseData::Cache& ImpulseData::sums(int i) const
{
    const std::vector<int32_t>& set = table_->collisions[i].listA;
    const int total = steps_ ? steps_->count() : 0;
    Cache* cache = nullptr;
    for (Cache& c : cache_)
        if (c.impulse == i)
            cache = &c;
    if (!cache) {
        cache_.emplace_back();
        cache = &cache_.back();
        cache->impulse = i;
    }
    // A cache of another vertex set, a track run again or one that lost steps is built afresh.
    const size_t kept = cache->steps.size();
    // A track that has just grown passes this test and keeps its sums, so the loop below adds the
    // new steps alone. Sets and steps are compared by address and not by content, so data changed
    // in place needs the cache cleared.
    if (cache->vertexSet != set.data() || cache->vertexSetSize != set.size() || int(kept) > total ||
        (kept > 0 && (steps_->stepAt(0) != cache->first || steps_->stepAt(int(kept) - 1) != cache->last))) {
        cache->steps.clear();
        cache->energies.clear();
        cache->vertexSet = set.data();
        cache->vertexSetSize = set.size();
        cache->sortedSet = set;
        std::sort(cache->sortedSet.begin(), cache->sortedSet.end());
        // Vertex numbers of a body mesh: a table by number answers at once.
        cache->inSet.clear();
        cache->byTable = cache->smallNumbers();
        if (cache->byTable) {
            cache->inSet.assign(size_t(std::max(cache->sortedSet.back(), 0)) + 1, 0);
            for (int32_t v : set)
                if (v >= 0)
                    cache->inSet[size_t(v)] = 1;
        }
    }
    const int vertices = mesh_ ? int(std::min<size_t>(size_t(std::max(mesh_->NumVerts, 0)), mesh_->vertices.size())) : 0;
    // The weight and sum run on from step to step, so entry s holds the totals of all steps up to
    // s and impulseCenter can read one entry instead of going through the records again.
    StepSums running = cache->steps.empty() ? StepSums() : cache->steps.back();
    for (int s = int(cache->steps.size()); s < total; ++s) {
        const CaVeOutputTrackNode* step = steps_->stepAt(s);
        double largestSquared = 0;
        const size_t records = std::min(size_t(std::max(step->damageCount, 0)), step->damage.size() / ve_out::kDamagePer);
        for (size_t r = 0; r < records; ++r) {
            const float* d = &step->damage[r * ve_out::kDamagePer];
            const int32_t vertex = recordVertex(d[1]);
            if (vertex < 0 || !cache->member(vertex))
                continue;
            // A position that is no number (an infinite or NaN part makes the sum so) is passed over.
            if (!std::isfinite(d[2] + d[3] + d[4]))
                continue;
            // The length of the vector in words 5 to 7 weighs the position in words 2 to 4. A
            // record of zero weight adds nothing to the centre, but its move is still measured
            // below.
            const float weight = std::sqrt(d[5] * d[5] + d[6] * d[6] + d[7] * d[7]);
            if (weight > 0 && std::isfinite(weight)) {
                running.weight += weight;
                for (int k = 0; k < 3; ++k)
                    running.sum[k] += double(weight) * d[2 + k];
            }
            // The move from the undeformed place; a number outside the mesh is passed over.
            if (vertex < vertices) {
                const float* at = mesh_->vertices[size_t(vertex)].position;
                const float dx = d[2] - at[0], dy = d[3] - at[1], dz = d[4] - at[2];
                const float squared = dx * dx + dy * dy + dz * dz;
                if (squared > largestSquared && std::isfinite(squared))
                    largestSquared = squared;
            }
        }
        // Unlike the totals, this is the largest move of the one step; maxCrush keeps the running
        // maximum itself.
        running.largestMove = std::sqrt(largestSquared);
        cache->steps.push_back(running);
    }
    if (total > 0) {
        cache->first = steps_->stepAt(0);
        cache->last = steps_->stepAt(total - 1);
    }
    return *cache;
}

SbVec3f ImpulseData::impulseCenter(double t, int i) const
{
    if (!steps_ || !inWindow(t, i))
        return SbVec3f(0, 0, 0);
    const Cache& cache = sums(i);
    auto centreAfter = [&cache](int s) {
        if (s < 0 || !(cache.steps[size_t(s)].weight > 0))
            return SbVec3f(0, 0, 0);
        const StepSums& k = cache.steps[size_t(s)];
        // The weighted mean position: weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3.
        return SbVec3f(float(k.sum[0] / k.weight), float(k.sum[1] / k.weight), float(k.sum[2] / k.weight));
    };
    const double ws = startTime(i);
    double tPrev = 0;
    for (int s = 0; s < steps_->count(); ++s) {
        const double time = steps_->stepAt(s)->time;
        if (time >= t) {
            const SbVec3f centre = centreAfter(s);
            // In the segment where the window opens, the previous step lies at or before the
            // start, so its centre, possibly still (0, 0, 0), is not blended in.
            if (ws >= tPrev)
                return centre;
            const SbVec3f before = centreAfter(s - 1);
            SbVec3f out;
            for (int k = 0; k < 3; ++k)
                out[k] = float(lerpAt(tPrev, before[k], time, centre[k], t));
            return out;
        }
        tPrev = time;
    }
    return SbVec3f(0, 0, 0);
}

double ImpulseData::maxCrush(double t, int i) const
{
    if (!steps_ || i < 0 || i >= count())
        return 0;
    const Cache& cache = sums(i);
    const double ws = startTime(i);
    double tPrev = 0, before = 0;
    for (int s = 0; s < steps_->count(); ++s) {
        const double time = steps_->stepAt(s)->time;
        const double g = cache.steps[size_t(s)].largestMove;
        if (tPrev <= t && t <= time) {
            if (g <= before)
                return before;
            // Rising from the window's start when it opens between the steps; a crush does not
            // go back at the window's end.
            const double from = tPrev < ws && ws < time ? ws : tPrev;
            // With 4 before, 10 at time 0.20 and the window opening at 0.15, time 0.175 gives 7.
            // Up to the opening the earlier crush is returned, where lerpAt would give 0.
            return t <= from ? before : lerpAt(from, before, time, g, t);
        }
        before = std::max(before, g);
        tPrev = time;
    }
    // After the last step the largest crush stays.
    return t > tPrev ? before : 0;
}

double ImpulseData::damageEnergy(double t, int i) const
{
    // Nothing is measured without a body (a vehicle sent without its mesh).
    if (!steps_ || !mesh_ || mesh_->NumFaces <= 0 || !vehicle_ || !vehicle_->hasVehicleNode() || i < 0 ||
        i >= count() || t < startTime(i))
        return 0;
    const CollisionEntry& entry = table_->collisions[i];
    const int side = entry.word112;
    if (side < 0 || side > 5)
        return 0;
    // The body as the step measured gives it: the one nearest to the time, or to the window's
    // end once it has closed (as profileAtTime measures).
    const double start = startTime(i), end = endTime(i);
    const CaVeOutputTrackNode* step = steps_->findStepAtTime(float(start < t && t < end ? t : end));
    // Fetched before the energies are searched because sums() empties them when the track or
    // vertex set has changed. Energies are kept by step, so all times that lead to the same step
    // share one measurement.
    Cache& cache = sums(i);
    for (const auto& kept : cache.energies)
        if (kept.first == step)
            return kept.second;
    const VeCrushStiffness& stiffness = vehicle_->getVehicleNode().crushStiffness[side];
    const double energy = damageprofile::profileCrushEnergy(
        entry, damageprofile::vehicleExtents(eventId_, *vehicle_), *mesh_, *steps_, stiffness.a, stiffness.b, t);
    cache.energies.emplace_back(step, energy);
    return energy;
}

}  // namespace dsimpulse
