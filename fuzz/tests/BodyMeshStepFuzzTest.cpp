// Damaged deformed-vertex records: vehicle steps with crush as a method sends them, mutated
// (counts, vertex numbers, flags, positions that are no numbers), parsed and applied to a body
// mesh, and steps whose count and records disagree. Nothing crashes, a crushed copy is added for
// each applied step, and the live body keeps finite positions.
#include "FuzzSupport.h"

#include "calc/records/OutputTracks.h"
#include "damage/tests/BodyMeshTestSupport.h"
#include "damage/tests/GeneratedBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace fuzz;
using namespace bodymeshtest;

bool finiteBody(const VehicleBodyMesh& mesh)
{
    for (int s = 0; s < mesh.getShapeCount(); ++s) {
        const SoCoordinate3* c = mesh.coordinates(s);
        for (int i = 0; i < c->point.getNum(); ++i)
            for (int k = 0; k < 3; ++k)
                if (!std::isfinite(c->point[i][k]))
                    return false;
    }
    return true;
}

}  // namespace

TEST(BodyMeshStepFuzz, DamagedCrushRecordsAreAppliedOrPassedOver)
{
    ShippedLanguage language;
    MeshCase c;
    SoSeparator* body = generatedbody::scene(generatedbody::shapes(8, 6, 2));
    body->ref();
    VehicleKit* kit = c.kitShowing(body);
    VehicleBodyMesh mesh;
    mesh.generateBodyMeshInfo(c.vehicle(), kit->getBodyDrawSwitch(), *c.event);
    const int32_t vertices = mesh.getUniqueVertexCount();
    ASSERT_GT(vertices, 10);

    // A step with four records: two valid, one past the last vertex, one with its flag 0.
    Bytes good(size_t(output_wire::kVehicleStepFixed), 0);
    auto putWord = [](Bytes& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    putWord(good, 584, 0);
    putWord(good, 588, 4);
    putWord(good, 592, 1);
    const float records[4][17] = {{1, 0, 1, 2, 3}, {1, float(vertices - 1), 4, 5, 6}, {1, float(vertices), 0, 0, 0},
                                  {0, 2, 7, 7, 7}};
    for (const auto& r : records)
        good.insert(good.end(), reinterpret_cast<const char*>(r), reinterpret_cast<const char*>(r) + sizeof r);
    VehicleStepWireRules rules;
    rules.damageValues = true;
    CaVeOutputTrackNode check;
    std::string why;
    ASSERT_TRUE(parseVehicleStep(good.data(), int32_t(good.size()), rules, check, why)) << why;

    MutationPlan plan;
    plan.seed = 91;
    plan.truncations = 40;
    plan.flips = 150;
    plan.words = 250;
    for (size_t at : {584u, 588u, 592u, 5912u, 5916u, 5920u, 5980u, 5984u, 6052u, 6120u, 6124u})
        plan.hotSpots.push_back(at);
    int applied = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        CaVeOutputTrackNode step;
        std::string reason;
        if (!parseVehicleStep(m.bytes.data(), int32_t(m.bytes.size()), rules, step, reason))
            return;
        if (kit->getBodyGeometryCount() > 60)
            mesh.clearCrushedMeshes(kit);
        const int before = kit->getBodyGeometryCount();
        mesh.addCrushedMesh(step, kit);
        mesh.addMeshTime(step.time, kit);
        EXPECT_EQ(kit->getBodyGeometryCount(), before + 1) << m.what;
        EXPECT_TRUE(finiteBody(mesh)) << m.what;
        ++applied;
    });
    EXPECT_GT(applied, 100);

    // Steps whose count and records disagree, and records of every odd kind.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> odd = {nan, -inf, inf, -1, -0.5f, 1e9f, -1e9f, float(vertices), 3.99f};
    Random random(7);
    for (int round = 0; round < 200; ++round) {
        CaVeOutputTrackNode step;
        const int32_t stored = int32_t(random.below(6));
        step.damage.assign(size_t(stored) * ve_out::kDamagePer, 0.0f);
        for (float& v : step.damage)
            v = random.below(3) == 0 ? odd[random.below(odd.size())] : float(random.below(size_t(vertices) + 2));
        const int32_t counts[] = {stored, stored + 3, -1, 0, std::numeric_limits<int32_t>::max()};
        step.damageCount = counts[random.below(5)];
        step.time = odd[random.below(odd.size())];
        if (kit->getBodyGeometryCount() > 60)
            mesh.clearCrushedMeshes(kit);
        mesh.addCrushedMesh(step, kit);
        mesh.addMeshTime(step.time, kit);
        ASSERT_TRUE(finiteBody(mesh)) << "round " << round;
    }
    body->unref();
}
