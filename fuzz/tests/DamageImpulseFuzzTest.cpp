// Damaged collision-impulse tables as a case or a method may hand them over (counts beyond ten,
// side codes and point counts out of range, vertex sets naming no vertex, windows and levels that
// are no numbers) read through the table's own reader, and then everything the damage studio
// works out of them: the impulse quantities at times around the window, a row's geometry, the
// centre, the grid, the zones resampled and the crush measured on a small body whose steps carry
// damaged deformed-vertex records. Nothing crashes or reads outside a table.
#include "FuzzSupport.h"

#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"
#include "damage/DSImpulseData.h"
#include "damage/DamageProfileRules.h"
#include "damage/ProfileMeasure.h"
#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"
#include "model/records/VeInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

namespace {

using namespace fuzz;

// A box body of 8 corners and 12 triangles, its front pushed back at the second step; the step's
// records also name vertices outside the mesh and positions that are no numbers.
struct SmallBody {
    SmallBody()
    {
        const damageprofile::BoxMesh shape(-100, -40, -30, 100, 40, 20);
        std::vector<float> positions;
        for (const SbVec3f& c : shape.corners)
            positions.insert(positions.end(), {c[0], c[1], c[2]});
        const std::vector<int32_t> flags(8, 0);
        mesh.setMesh(8, 12, positions.data(), shape.triangles, flags.data());
        const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
        const float records[][8] = {
            {1, 4, 95, -40, -30, -1, 0, 0}, {1, 7, 95, 40, 20, -1, 0, 0}, {1, 1e9f, 0, 0, 0, 1, 0, 0},
            {1, -7, 0, 0, 0, 1, 0, 0},      {1, nan, 0, 0, 0, 1, 0, 0},   {1, 5, nan, inf, 0, inf, 0, 0},
            {1, 6, 95, 40, -30, nan, 0, 0},
        };
        for (float time : {0.0f, 0.01f, 0.02f}) {
            auto step = std::make_unique<CaVeOutputTrackNode>();
            step->time = time;
            if (time > 0) {
                step->resizeDamage(int32_t(std::size(records)));
                for (size_t r = 0; r < std::size(records); ++r)
                    std::memcpy(&step->damage[r * 17], records[r], sizeof records[r]);
                step->damageCount = time > 0.015f ? 1000 : step->damageCount;  // a count beyond the records
            }
            track.append(std::move(step));
        }
        box.minimum.setValue(-100, -40, -30);
        box.maximum.setValue(100, 40, 20);
    }
    VeGeometry mesh;
    CaVeOutputTrackManager track;
    damageprofile::VehicleBox box;
};

RPT_COLLISION_VEH goodTable()
{
    RPT_COLLISION_VEH table;
    table.numCollisions = 2;
    for (int i = 0; i < 2; ++i) {
        CollisionEntry& e = table.collisions[i];
        e.head[0] = 0;
        const float window[2] = {0.005f + 0.01f * float(i), 0.018f + 0.01f * float(i)};
        std::memcpy(&e.head[12], window, sizeof window);
        const float centre[3] = {95, 0, -5};
        std::memcpy(&e.head[20], centre, sizeof centre);
        e.listA = {4, 5, 6, 7, 12};
        e.word112 = i;
        std::memcpy(e.text, "12FDEW3", 8);
        const float dims[4] = {60, 0, 40, -5};
        std::memcpy(e.words124, dims, sizeof dims);
        e.words124[5] = 5;
        e.words124[6] = 5;
        for (int r = 0; r < 5; ++r) {
            damageprofile::setRowLevel(e, r, -25.0f + 10.0f * float(r));
            for (int p = 0; p < 5; ++p)
                e.pulses[r].first[p] = float(p);
        }
    }
    return table;
}

void useTable(RPT_COLLISION_VEH& table, const SmallBody& body)
{
    const dsimpulse::ImpulseData data(&table, &body.track, &body.mesh);
    ASSERT_GE(data.count(), 0);
    ASSERT_LE(data.count(), 10);
    for (int i = -1; i <= 10; ++i) {
        for (double t : {-1.0, 0.0, 0.005, 0.01, 0.015, 0.02, 0.03, 1e30}) {
            float angles[2];
            data.pdofAngles(t, i, angles);
            (void)data.impulseCenter(t, i);
            (void)data.maxCrush(t, i);
            (void)data.deltaV(t, i, 0);
            (void)data.impulse(t, i);
            (void)data.moment(t, i, 2);
            (void)data.impulseAt(t);
            (void)data.impulseSoFar(t);
        }
        (void)data.cdcText(i);
        (void)data.damageWidth(i);
    }
    for (int i = 0; i < RPT_COLLISION_VEH::kMaxCollisions; ++i) {
        CollisionEntry& e = table.collisions[i];
        for (int row = -1; row <= 6; ++row)
            (void)damageprofile::computeProfileGeometry(e, row, body.box.minimum, body.box.maximum);
        (void)damageprofile::computeProfileCentre(e, body.box.minimum, body.box.maximum);
        const damageprofile::ProfileGrid grid = damageprofile::buildProfileGrid(e, body.box.minimum, body.box.maximum);
        for (int v : grid.triangles)
            ASSERT_LT(size_t(v), grid.vertices.size());
        CollisionEntry measured = e;
        for (int n : {-3, 1, 2, 5, 10, 11})
            damageprofile::profileAtTime(measured, body.box, body.mesh, body.track, n, 0.01);
        (void)damageprofile::profileCrushEnergy(e, body.box, body.mesh, body.track, 335, 56.7f, 0.01);
        CollisionEntry zones = e;
        damageprofile::resampleZones(zones, 3);
        ASSERT_EQ(zones.words124[6], 3);
        (void)damageprofile::checkCdc(damageprofile::codeText(e), "None");
    }
}

}  // namespace

TEST(DamageImpulseFuzz, DamagedImpulseTablesAreReadOrRefusedAndUsedSafely)
{
    MessageRecorder messages;
    const SmallBody body;
    RPT_COLLISION_VEH good = goodTable();
    useTable(good, body);

    CBinFile out;
    out.openMemory();
    ASSERT_EQ(good.ReadWrite(out, kTransferWrite), 1);
    const Bytes bytes = out.memory();
    // The first entry's place in the block: where its code lies, less the code's offset.
    size_t first = 0;
    for (size_t at = 0; at + 7 <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, "12FDEW3", 7) == 0) {
            first = at - 116;
            break;
        }
    ASSERT_GT(first, 0u);

    MutationPlan plan;
    plan.seed = 99;
    plan.truncations = 120;
    plan.flips = 200;
    plan.words = 400;
    // The count, then of the first entry: the window, the vertex set's count, the side, the row
    // and point counts and the first row's level and depths.
    plan.hotSpots = {0, 2, 4, first + 48, first + 52, first + 92, first + 112, first + 144, first + 148,
                     first + 1596, first + 1600};
    int used = 0;
    forEachMutant(bytes, plan, [&](const Mutant& m) {
        CBinFile in;
        in.openMemory(m.bytes);
        RPT_COLLISION_VEH read;
        int r = 0;
        try {
            r = read.ReadWrite(in, kTransferRead);
        } catch (const CFileException&) {
            r = 0;
        }
        // What a failed read left is what the window would hold as well: it is used either way.
        useTable(read, body);
        used += r == 1;
    });
    EXPECT_GT(used, 0);

    // Counts and codes written straight into a table, as the damage studio's own records hold them.
    for (int32_t count : {-5, 0, 11, std::numeric_limits<int32_t>::max()}) {
        RPT_COLLISION_VEH odd = goodTable();
        odd.numCollisions = count;
        odd.collisions[0].words124[5] = count;
        odd.collisions[0].words124[6] = count;
        odd.collisions[1].word112 = count;
        std::memset(odd.collisions[1].text, 'Z', sizeof odd.collisions[1].text);
        useTable(odd, body);
    }
}
