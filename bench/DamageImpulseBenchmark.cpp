// The damage studio's impulse quantities, each side measured in the same run, alternately, its
// fastest round counting; "vs_plain" is ours over the plain side's time.
//   crush at time: `profileAtTime` of a front profile (5 rows x 10 points) on a body of 100k
//                  triangles dented at its front, beside a plain loop of the line-triangle
//                  intersection over the same straddling triangles of both bodies, for the same
//                  50 lines (goal: 1.3 x);
//   refresh:       the impulse centre, the force direction and the largest crush at a time, on
//                  2,000 steps of 2,000 deformed vertices each, beside one plain pass summing the
//                  same records (goal: 2 x). The first refresh sums the records once per step;
//                  each later one (another time) walks the kept sums.
#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"
#include "damage/DSImpulseData.h"
#include "damage/DamageProfileRules.h"
#include "damage/ProfileMeasure.h"
#include "model/VehicleBodyShape.h"
#include "model/records/VeInfo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 7;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A closed box body of 200 x 80 x 50 (x -100..100, y -40..40, z -30..20) whose six faces are
// grids of equal cells: 100k triangles in all.
struct GridBody {
    std::vector<float> positions;
    std::vector<int32_t> faces;
    int32_t frontFirst = 0, frontColumns = 0, frontRows = 0;

    void face(const float origin[3], const float u[3], const float v[3], int nu, int nv, bool front = false)
    {
        const int32_t first = int32_t(positions.size() / 3);
        if (front) {
            frontFirst = first;
            frontColumns = nu + 1;
            frontRows = nv + 1;
        }
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i)
                for (int k = 0; k < 3; ++k)
                    positions.push_back(origin[k] + u[k] * float(i) / float(nu) + v[k] * float(j) / float(nv));
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const int32_t a = first + j * (nu + 1) + i;
                faces.insert(faces.end(), {a, a + 1, a + nu + 1, a + 1, a + nu + 2, a + nu + 1});
            }
    }
    GridBody()
    {
        // Cells of about 1.1 units: 100k triangles over the 55,000 square units of the box.
        const float front[3] = {100, -40, -30}, back[3] = {-100, -40, -30};
        const float alongY[3] = {0, 80, 0}, alongZ[3] = {0, 0, 50}, alongX[3] = {200, 0, 0};
        const float top[3] = {-100, -40, -30}, bottom[3] = {-100, -40, 20};
        const float left[3] = {-100, -40, -30}, right[3] = {-100, 40, -30};
        face(front, alongY, alongZ, 75, 47, true);
        face(back, alongY, alongZ, 75, 47);
        face(top, alongX, alongY, 188, 75);
        face(bottom, alongX, alongY, 188, 75);
        face(left, alongX, alongZ, 188, 47);
        face(right, alongX, alongZ, 188, 47);
    }
    int32_t vertexCount() const { return int32_t(positions.size() / 3); }
    int32_t faceCount() const { return int32_t(faces.size() / 3); }
};

struct Best {
    double ours = 1e30, plain = 1e30;
    void report(const char* what, const char* goal) const
    {
        std::printf("%s: ours %.3f ms, plain %.3f ms, vs_plain %.2f (goal %s)\n", what, ours * 1e3, plain * 1e3,
                    ours / plain, goal);
    }
};

void crushAtTime()
{
    GridBody body;
    VeGeometry mesh;
    const std::vector<int32_t> flags(size_t(body.vertexCount()), 0);
    mesh.setMesh(body.vertexCount(), body.faceCount(), body.positions.data(), body.faces.data(), flags.data());

    // The dent: the middle third of the front pushed back 5 units, from the second step on.
    CaVeOutputTrackManager track;
    auto first = std::make_unique<CaVeOutputTrackNode>();
    track.append(std::move(first));
    auto dented = std::make_unique<CaVeOutputTrackNode>();
    dented->time = 0.01f;
    std::vector<float> records;
    for (int j = 0; j < body.frontRows; ++j)
        for (int i = body.frontColumns / 3; i < 2 * body.frontColumns / 3; ++i) {
            const int32_t v = body.frontFirst + j * body.frontColumns + i;
            const float record[17] = {1, float(v), 95, body.positions[size_t(v) * 3 + 1], body.positions[size_t(v) * 3 + 2]};
            records.insert(records.end(), record, record + 17);
        }
    dented->resizeDamage(int32_t(records.size() / 17));
    std::copy(records.begin(), records.end(), dented->damage.begin());
    track.append(std::move(dented));

    CollisionEntry profile;
    profile.word112 = damageprofile::Front;
    const float window[2] = {0.0f, 0.02f}, width = 70, offset = 0;
    std::memcpy(&profile.head[12], &window[0], 4);
    std::memcpy(&profile.head[13], &window[1], 4);
    std::memcpy(&profile.words124[0], &width, 4);
    std::memcpy(&profile.words124[1], &offset, 4);
    profile.words124[5] = 5;
    for (int r = 0; r < 5; ++r)
        damageprofile::setRowLevel(profile, r, -27.3f + 11.1f * float(r));
    damageprofile::VehicleBox box;
    box.minimum.setValue(-100, -40, -30);
    box.maximum.setValue(100, 40, 20);

    // The plain side: the same straddling triangles of both bodies, cut beforehand, and the same
    // lines, each triangle intersected.
    std::vector<Vector3> undeformed = damageprofile::meshPositions(mesh), crushed = undeformed;
    damageprofile::applyStepPositions(crushed, track, 0.01f);
    std::vector<int32_t> cutU[5], cutD[5];
    for (int r = 0; r < 5; ++r) {
        const float z = damageprofile::rowLevel(profile, r);
        damageprofile::trianglesAtLevel(damageprofile::Front, z, undeformed, mesh.faces.data(), mesh.NumFaces, cutU[r]);
        damageprofile::trianglesAtLevel(damageprofile::Front, z, crushed, mesh.faces.data(), mesh.NumFaces, cutD[r]);
    }
    size_t straddling = 0;
    for (int r = 0; r < 5; ++r)
        straddling += cutU[r].size() / 3;

    Best best;
    double sink = 0, middle = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        CollisionEntry measured = profile;
        damageprofile::profileAtTime(measured, box, mesh, track, 10, 0.01);
        best.ours = std::min(best.ours, secondsSince(start));
        middle = measured.pulses[2].first[5];

        start = std::chrono::steady_clock::now();
        const Vector3 direction(-1, 0, 0);
        for (int r = 0; r < 5; ++r)
            for (int i = 0; i < 10; ++i) {
                const Vector3 point(110, -35.0f + float(i) * 70.0f / 9.0f, damageprofile::rowLevel(profile, r));
                for (const std::vector<int32_t>* cut : {&cutU[r], &cutD[r]}) {
                    const std::vector<Vector3>& vertices = cut == &cutU[r] ? undeformed : crushed;
                    for (size_t t = 0; t + 2 < cut->size(); t += 3) {
                        const Vector3 corners[3] = {vertices[size_t((*cut)[t])], vertices[size_t((*cut)[t + 1])],
                                                    vertices[size_t((*cut)[t + 2])]};
                        Vector3 hit;
                        if (intersectTriangleLine(corners, point, direction, hit))
                            sink += hit.x;
                    }
                }
            }
        best.plain = std::min(best.plain, secondsSince(start));
    }
    std::printf("crush at time on %d triangles (%zu straddling the five rows), middle crush %.2f (check %d)\n",
                mesh.NumFaces, straddling, middle, sink != 0);
    best.report("crush at time", "1.3");
}

void refresh()
{
    constexpr int kSteps = 2000, kRecords = 2000;
    VeGeometry mesh;
    std::vector<float> positions;
    for (int v = 0; v < kRecords; ++v)
        positions.insert(positions.end(), {float(v % 100), float(v / 100), 0});
    const std::vector<int32_t> flags(size_t(kRecords), 0);
    mesh.setMesh(kRecords, 0, positions.data(), nullptr, flags.data());
    RPT_COLLISION_VEH table;
    table.numCollisions = 1;
    const float window[2] = {0.5f, 1.5f};
    std::memcpy(&table.collisions[0].head[12], &window[0], 4);
    std::memcpy(&table.collisions[0].head[13], &window[1], 4);
    for (int v = 0; v < kRecords; ++v)
        table.collisions[0].listA.push_back(v);
    CaVeOutputTrackManager track;
    for (int s = 0; s < kSteps; ++s) {
        auto step = std::make_unique<CaVeOutputTrackNode>();
        step->time = 0.001f * float(s);
        step->kinetic[6] = -float(s % 300);
        step->kinetic[7] = float(s % 70);
        step->resizeDamage(kRecords);
        for (int r = 0; r < kRecords; ++r) {
            float* d = &step->damage[size_t(r) * 17];
            d[0] = 1;
            d[1] = float(r);
            d[2] = float(r % 100) - 0.001f * float(s);
            d[3] = float(r / 100);
            d[4] = 0.0005f * float(s);
            d[5] = 1.0f + float(r % 3);
        }
        track.append(std::move(step));
    }

    Best first, later;
    double sink = 0;
    for (int round = 0; round < kRounds; ++round) {
        const dsimpulse::ImpulseData data(&table, &track, &mesh);
        float angles[2];
        auto start = std::chrono::steady_clock::now();
        sink += data.impulseCenter(1.0, 0)[0];
        data.pdofAngles(1.0, 0, angles);
        sink += angles[0] + data.maxCrush(1.0, 0);
        first.ours = std::min(first.ours, secondsSince(start));

        start = std::chrono::steady_clock::now();
        sink += data.impulseCenter(1.2, 0)[0];
        data.pdofAngles(1.2, 0, angles);
        sink += angles[0] + data.maxCrush(1.2, 0);
        later.ours = std::min(later.ours, secondsSince(start));

        start = std::chrono::steady_clock::now();
        double sum[3] = {0, 0, 0};
        for (int s = 0; s < track.count(); ++s) {
            const CaVeOutputTrackNode* step = track.stepAt(s);
            for (int r = 0; r < step->damageCount; ++r) {
                const float* d = &step->damage[size_t(r) * 17];
                sum[0] += d[2];
                sum[1] += d[3];
                sum[2] += d[4];
            }
        }
        first.plain = std::min(first.plain, secondsSince(start));
        sink += sum[0] + sum[1] + sum[2];
    }
    later.plain = first.plain;
    std::printf("refresh on %d steps of %d records (check %.1f)\n", kSteps, kRecords, sink > 0 ? 1.0 : 0.0);
    first.report("first refresh (sums made)", "2");
    later.report("later refresh (sums kept)", "2");
}

}  // namespace

int main()
{
    crushAtTime();
    refresh();
    return 0;
}
