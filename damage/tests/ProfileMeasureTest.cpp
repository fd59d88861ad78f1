// The crush measured on a body: a box body whose front face is a grid, dented 5 in over its middle
// by an output step. Lines through the dent measure its depth, lines past it none; the box the
// extents give measures the free space in front of the body; the dent's crush energy.
#include "damage/ProfileMeasure.h"

#include "calc/CaVeDataNode.h"
#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"
#include "damage/DSImpulseData.h"
#include "damage/tests/BodyMeshTestSupport.h"
#include "model/VehicleNode.h"
#include "model/records/VeInfo.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace damageprofile {
namespace {

// A closed box body from x -100 to 100, y -40 to 40, z -30 (top) to 20 (bottom); its front face
// (x = 100) a grid of 10-unit cells, the other faces two triangles each.
struct DentedBody {
    DentedBody()
    {
        std::vector<float> positions;
        std::vector<int32_t> faces;
        auto vertex = [&positions](float x, float y, float z) {
            positions.insert(positions.end(), {x, y, z});
            return int32_t(positions.size() / 3 - 1);
        };
        const int ny = 8, nz = 5;
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= ny; ++i)
                vertex(100, -40.0f + 10.0f * float(i), -30.0f + 10.0f * float(j));
        auto grid = [ny](int i, int j) { return int32_t(j * (ny + 1) + i); };
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < ny; ++i)
                faces.insert(faces.end(), {grid(i, j), grid(i + 1, j), grid(i, j + 1), grid(i + 1, j), grid(i + 1, j + 1),
                                           grid(i, j + 1)});
        // The rest of the box from its eight corners.
        int32_t c[8];
        for (int k = 0; k < 8; ++k)
            c[k] = vertex(k & 4 ? 100.0f : -100.0f, k & 2 ? 40.0f : -40.0f, k & 1 ? 20.0f : -30.0f);
        const int32_t rest[] = {c[0], c[1], c[2], c[2], c[1], c[3],  // back
                                c[0], c[4], c[1], c[1], c[4], c[5],  // left
                                c[2], c[6], c[3], c[3], c[6], c[7],  // right
                                c[0], c[2], c[4], c[4], c[2], c[6],  // top
                                c[1], c[3], c[5], c[5], c[3], c[7]};  // bottom
        faces.insert(faces.end(), std::begin(rest), std::end(rest));
        const int32_t count = int32_t(positions.size() / 3);
        const std::vector<int32_t> flags(size_t(count), 0);
        mesh.setMesh(count, int32_t(faces.size() / 3), positions.data(), faces.data(), flags.data());

        // The dent: the front grid's vertices with |y| <= 10 pushed back to x = 95, from the
        // second step on; a record naming no vertex of the mesh is passed over.
        std::vector<std::vector<float>> dent;
        for (int j = 0; j <= nz; ++j)
            for (int i = 3; i <= 5; ++i)
                dent.push_back(bodymeshtest::record(1, float(grid(i, j)), 95, -40.0f + 10.0f * float(i),
                                                    -30.0f + 10.0f * float(j)));
        dent.push_back(bodymeshtest::record(1, 99999.0f, 0, 0, 0));
        for (float time : {0.0f, 0.01f, 0.02f}) {
            auto step = std::make_unique<CaVeOutputTrackNode>(
                bodymeshtest::crushStep(time, time > 0 ? dent : std::vector<std::vector<float>>()));
            track.append(std::move(step));
        }
        box.minimum.setValue(-100, -40, -30);
        box.maximum.setValue(100, 40, 20);
    }

    // A front profile of five rows (between the grid's lines) over the middle 60 units.
    static CollisionEntry frontProfile()
    {
        CollisionEntry e;
        e.word112 = Front;
        setHeadFloat(e, 48, 0.005f);
        setHeadFloat(e, 52, 0.018f);
        const float w = 60, offset = 0;
        std::memcpy(&e.words124[0], &w, 4);
        std::memcpy(&e.words124[1], &offset, 4);
        e.words124[5] = 5;
        e.words124[6] = 5;
        const float levels[5] = {-27, -13, 4, 12, 16};
        for (int r = 0; r < 5; ++r)
            setRowLevel(e, r, levels[r]);
        return e;
    }

    VeGeometry mesh;
    CaVeOutputTrackManager track;
    VehicleBox box;
};

TEST(ProfileMeasure, ADentMeasuresItsDepthAndALinePastItNone)
{
    DentedBody body;
    CollisionEntry e = DentedBody::frontProfile();
    ASSERT_TRUE(profileAtTime(e, body.box, body.mesh, body.track, 5, 0.01));
    // Points at y -30, -15, 0, 15, 30: the dent's slope half way out of it, none past it.
    const float expected[5] = {0, 2.5f, 5, 2.5f, 0};
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(e.pulses[r].first[i], expected[i], 1e-4) << "row " << r << " point " << i;
            EXPECT_NEAR(e.pulses[r].second[i], 0, 1e-4) << "the body fills its box";
        }

    // A box 2 units ahead of the body measures 2 of free space; the crush stays.
    body.box.maximum[0] = 102;
    ASSERT_TRUE(profileAtTime(e, body.box, body.mesh, body.track, 5, 0.01));
    EXPECT_NEAR(e.pulses[2].second[0], 2, 1e-4);
    EXPECT_NEAR(e.pulses[2].first[2], 5, 1e-4);
}

TEST(ProfileMeasure, TimesPointsAndSides)
{
    DentedBody body;
    struct Case {
        const char* what;
        double time;
        int points;
        float middleCrush;  // row 2, the middle of the width
    };
    const Case cases[] = {
        // Before the window the body is measured at the window's end (crushed), not at 0.
        {"before the window", 0.0, 5, 5},
        {"after the window", 1.0, 5, 5},
        {"inside the window", 0.01, 3, 5},
    };
    for (const Case& c : cases) {
        CollisionEntry e = DentedBody::frontProfile();
        ASSERT_TRUE(profileAtTime(e, body.box, body.mesh, body.track, c.points, c.time)) << c.what;
        EXPECT_EQ(e.words124[6], c.points) << c.what;
        EXPECT_NEAR(e.pulses[2].first[(c.points - 1) / 2], c.middleCrush, 1e-4) << c.what;
    }

    // Two points measure the two ends of the width only: both past the dent.
    CollisionEntry two = DentedBody::frontProfile();
    ASSERT_TRUE(profileAtTime(two, body.box, body.mesh, body.track, 2, 0.01));
    EXPECT_NEAR(two.pulses[1].first[0], 0, 1e-4);
    EXPECT_NEAR(two.pulses[1].first[1], 0, 1e-4);

    // Fewer than two points, or a side outside 0..5: nothing measured, the profile kept.
    for (int side : {0, 9}) {
        CollisionEntry refused = DentedBody::frontProfile();
        refused.word112 = side;
        refused.pulses[0].first[0] = 7;
        EXPECT_FALSE(profileAtTime(refused, body.box, body.mesh, body.track, side == 0 ? 1 : 5, 0.01));
        EXPECT_EQ(refused.pulses[0].first[0], 7);
        EXPECT_EQ(refused.words124[6], 5);
    }

    // A top profile cuts no triangle by level: its lines come from above the roof (10 units over
    // the box) and still meet it. A box 2 units over the roof gives 2 of free space.
    CollisionEntry top = DentedBody::frontProfile();
    top.word112 = Top;
    for (int r = 0; r < 5; ++r)
        setRowLevel(top, r, -20.0f + 10.0f * float(r));
    body.box.minimum[2] = -32;
    ASSERT_TRUE(profileAtTime(top, body.box, body.mesh, body.track, 5, 0.01));
    EXPECT_NEAR(top.pulses[1].second[2], 2, 1e-4);
    EXPECT_NEAR(top.pulses[1].first[2], 0, 1e-4) << "the roof did not move";
}

// The damage energy of the dent by the damage data's relation, with A 100 and B 50 in every zone:
// five points 15 apart with crush 0, 2.5, 5, 2.5, 0 give
// 15 x (2 x (50 x 6.25 / 6 + 100 x 1.25 + 100) + 2 x (50 x 43.75 / 6 + 100 x 3.75 + 100)) = 33,500.
// A row whose line misses the body (crush 0) averaged in: 0, 2, 4, 2, 0 give 26,000.
TEST(ProfileMeasure, TheCrushEnergyOfTheMeasuredProfile)
{
    DentedBody body;
    struct Case {
        const char* what;
        double time;
        bool lowRowOutside, othersUsed;
        double energy;
    };
    const Case cases[] = {
        {"inside the window", 0.01, false, false, 33500},
        {"before the window", 0.004, false, false, 0},
        {"after the window: measured at its end", 0.5, false, false, 33500},
        {"every row averaged, one of them outside", 0.01, true, false, 26000},
        {"the rows in use only", 0.01, true, true, 33500},
    };
    for (const Case& c : cases) {
        CollisionEntry e = DentedBody::frontProfile();
        if (c.lowRowOutside)
            setRowLevel(e, 4, 40);
        for (int r = 0; r < 4; ++r)
            e.pulses[r].flag = c.othersUsed ? 1 : 0;
        EXPECT_NEAR(profileCrushEnergy(e, body.box, body.mesh, body.track, 100, 50, c.time), c.energy, 0.5) << c.what;
        EXPECT_EQ(rowLevel(e, 0), -27.0f) << "the profile itself is left as it was";
    }
    CollisionEntry e = DentedBody::frontProfile();
    EXPECT_EQ(profileCrushEnergy(e, body.box, body.mesh, body.track, 100, 0, 0.01), 0) << "no B";
    e.words124[6] = 1;
    EXPECT_EQ(profileCrushEnergy(e, body.box, body.mesh, body.track, 100, 50, 0.01), 0) << "one point";
}

// The impulse quantities take the energy of the vehicle's own body, track and front stiffness,
// its box from its centre of gravity in the event: the dent's 33,500 inside and after the window.
TEST(ProfileMeasure, TheDamageEnergyOfAnImpulseOfTheVehicle)
{
    DentedBody body;
    bodymeshtest::MeshCase c;
    VehicleNode& v = c.vehicle();
    v.geometry = body.mesh;
    v.cgToFront.length = 100;
    v.cgToRear.length = -100;
    v.cgToRightSide.distance = 40;
    v.cgToLeftSide.distance = -40;
    v.cgToTop.distance = -30;
    v.cgToBottom.distance = 20;
    v.crushStiffness[Front].a = 100;
    v.crushStiffness[Front].b = 50;
    c.data->storedOffsetFlag = 1;
    c.data->storedCGOffset = Vector3(0, 0, 0);
    for (int s = 0; s < body.track.count(); ++s)
        c.data->outputTrack.append(std::make_unique<CaVeOutputTrackNode>(*body.track.stepAt(s)));
    RPT_COLLISION_VEH table;
    table.numCollisions = 1;
    table.collisions[0] = DentedBody::frontProfile();
    dsimpulse::ImpulseData data;
    data.setTable(&table);
    data.setVehicle(c.data, c.event->id());
    EXPECT_NEAR(data.damageEnergy(0.01, 0), 33500, 0.5);
    EXPECT_NEAR(data.damageEnergy(0.012, 0), 33500, 0.5) << "the same step, kept";
    EXPECT_NEAR(data.damageEnergy(0.5, 0), 33500, 0.5);
    EXPECT_EQ(data.damageEnergy(0.004, 0), 0) << "before the window";
    EXPECT_EQ(data.damageEnergy(0.01, -1), 0);
    table.collisions[0].word112 = 7;
    data.clearCache();
    EXPECT_EQ(data.damageEnergy(0.01, 0), 0) << "no side";
}

TEST(ProfileMeasure, StepPositionsAndLevelCut)
{
    DentedBody body;
    std::vector<Vector3> positions = meshPositions(body.mesh);
    ASSERT_EQ(positions.size(), size_t(body.mesh.NumVerts));
    applyStepPositions(positions, body.track, 0.0f);
    EXPECT_EQ(positions[4].x, 100) << "the first step moves nothing";
    applyStepPositions(positions, body.track, 0.012f);
    EXPECT_EQ(positions[4].x, 95) << "the middle of the front's first row, dented";
    EXPECT_EQ(positions[0].x, 100);
    // After the last step there is no step: nothing changes.
    std::vector<Vector3> late = meshPositions(body.mesh);
    applyStepPositions(late, body.track, 5.0f);
    EXPECT_EQ(late[4].x, 100);

    // The grid row z -30..-20 and the side faces straddle z = -25; the top (z = -30 all) and the
    // bottom (z = 20 all) do not. For the top every triangle is kept.
    std::vector<int32_t> cut;
    const int straddling = trianglesAtLevel(Front, -25, positions, body.mesh.faces.data(), body.mesh.NumFaces, cut);
    EXPECT_EQ(straddling, 16 + 6);
    EXPECT_EQ(trianglesAtLevel(Top, -25, positions, body.mesh.faces.data(), body.mesh.NumFaces, cut),
              body.mesh.NumFaces);
    // A face naming a vertex outside the mesh is left out.
    const int32_t bad[3] = {0, 1, 1 << 30};
    EXPECT_EQ(trianglesAtLevel(Top, 0, positions, bad, 1, cut), 0);
}

TEST(ProfileMeasure, TheVehiclesBoxIsMeasuredFromItsCentreOfGravityInTheEvent)
{
    bodymeshtest::MeshCase c;
    VehicleNode& v = c.vehicle();
    v.cgToFront.length = 90;
    v.cgToRear.length = -160;
    v.cgToRightSide.distance = 35;
    v.cgToLeftSide.distance = -33;
    v.cgToTop.distance = -36;
    v.cgToBottom.distance = 20;
    c.data->storedOffsetFlag = 1;
    c.data->storedCGOffset = Vector3(10, 1, -2);
    const VehicleBox box = vehicleExtents(*c.event, *c.data);
    EXPECT_EQ(box.minimum, SbVec3f(-170, -34, -34));
    EXPECT_EQ(box.maximum, SbVec3f(80, 34, 22));
}

}  // namespace
}  // namespace damageprofile
