// Surface patches of the environment's scene and the records that carry them.
#include "CoinTestSetup.h"
#include "EnvironmentSceneFixtures.h"

#include "model/EnvironMesh.h"
#include "model/EnvironmentModel.h"
#include "model/EnvironmentScene.h"

#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

namespace {

class SurfacePatches : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        initKitClasses();
    }
    void TearDown() override { setSurfaceFilterSource(nullptr); }

    // Three road, one zone and two water triangles, each object named by its material.
    SoSeparator* mixedScene()
    {
        auto* root = new SoSeparator;
        root->addChild(makePickable(PickableShapeKit::EdTypeRoad,
                                    {flatTriangle(0, 0, 0), flatTriangle(20, 0, 0), flatTriangle(40, 0, 0)}, "Road"));
        root->addChild(makePickable(PickableShapeKit::EdTypeWater, {flatTriangle(0, 50, 1)}, "Pond"));
        root->addChild(makePickable(PickableShapeKit::EdTypeZone, {flatTriangle(0, 100, 2)}, "Grass"));
        root->addChild(makePickable(PickableShapeKit::EdTypeWater, {flatTriangle(0, 150, 3)}, "Lake"));
        // People, vehicles and other objects are no ground.
        root->addChild(makePickable(PickableShapeKit::EdTypeOther, {flatTriangle(0, 200, 4)}));
        root->addChild(makePickable(PickableShapeKit::EdTypeHuman, {flatTriangle(0, 250, 4)}));
        return root;
    }
};

TEST_F(SurfacePatches, MergedInWaterCurbZoneRoadOrderAndSent)
{
    EnvironmentModel model;
    model.setScene(mixedScene(), false);
    const EnPatchList& list = model.info().patches;
    ASSERT_EQ(list.total(), 6);
    EXPECT_EQ(list.roadCount, 3);
    EXPECT_EQ(list.zoneCount, 1);
    EXPECT_EQ(list.curbCount, 0);
    EXPECT_EQ(list.waterCount, 2);
    const char* names[] = {"Pond", "Lake", "Grass", "Road", "Road", "Road"};
    int types[] = {5, 5, 3, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(list.merged[static_cast<size_t>(i)].material, names[i]) << i;
        EXPECT_EQ(list.merged[static_cast<size_t>(i)].surfaceType, types[i]) << i;
    }

    RecordingSender sender;
    ASSERT_TRUE(model.sendToProcess(sender));
    ASSERT_EQ(sender.types(), (std::vector<int32_t>{80, 81}));
    const std::vector<char>& calc = sender.messages[0].bytes;
    ASSERT_EQ(calc.size(), 164u);
    int32_t expected[5] = {6, 1, 3, 0, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(readAt<int32_t>(calc, 20 + 4 * static_cast<size_t>(i)), expected[i]) << i;
    EXPECT_EQ(readAt<float>(calc, 16), 386.4f);
    const std::vector<char>& polys = sender.messages[1].bytes;
    ASSERT_EQ(polys.size(), 6u * 148u);
    EXPECT_EQ(0, std::memcmp(polys.data(), list.merged.data(), polys.size()));
}

TEST_F(SurfacePatches, PatchBytesCarryCornersNormalMaterialAndWater)
{
    EnvironmentModel model;
    auto* root = new SoSeparator;
    PickableShapeKit* water = makePickable(PickableShapeKit::EdTypeWater, {flatTriangle(1, 2, 3, 4)}, "Pond");
    water->poStaticWater = 0;
    water->poWaterDepth = 12.5f;
    water->poFriction = 0.3f;
    root->addChild(water);
    model.setScene(root, false);
    RecordingSender sender;
    ASSERT_TRUE(model.sendToProcess(sender));
    const std::vector<char>& p = sender.messages.at(1).bytes;
    ASSERT_EQ(p.size(), 148u);
    float corners[9] = {1, 2, 3, 1, 6, 3, 5, 2, 3};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(readAt<float>(p, 4 * i), corners[i]) << i;
    // (second - first) x (third - first) = (0,4,0) x (4,0,0) = (0,0,-16)
    EXPECT_EQ(readAt<float>(p, 36), 0.0f);
    EXPECT_EQ(readAt<float>(p, 40), 0.0f);
    EXPECT_EQ(readAt<float>(p, 44), -16.0f);
    EXPECT_EQ(readAt<int32_t>(p, 48), 5);
    EXPECT_EQ(readAt<int32_t>(p, 52), 0);
    EXPECT_EQ(readAt<float>(p, 56), 12.5f);
    EXPECT_EQ(readAt<float>(p, 60), 1.0f);
    EXPECT_EQ(readAt<int32_t>(p, 64), 0);
    EXPECT_STREQ(p.data() + 68, "Pond");
    // The twelve values follow the 32-byte name: force constant first, friction sixth.
    EXPECT_EQ(readAt<float>(p, 68 + 32), 5000.0f);
    EXPECT_EQ(readAt<float>(p, 68 + 32 + 5 * 4), 0.3f);
    EXPECT_EQ(readAt<float>(p, 68 + 32 + 11 * 4), 0.025f);
}

TEST_F(SurfacePatches, NoPatchSendsCountsOnly)
{
    EnvironmentModel model;
    RecordingSender sender;
    ASSERT_TRUE(model.sendToProcess(sender));
    ASSERT_EQ(sender.types(), (std::vector<int32_t>{80}));
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(readAt<int32_t>(sender.messages[0].bytes, 20 + 4 * i), 0);
}

TEST_F(SurfacePatches, AFailedSendStopsAtOnce)
{
    EnvironmentModel model;
    model.setScene(mixedScene(), false);
    for (int failAt : {0, 1}) {
        RecordingSender sender;
        sender.failAt = failAt;
        EXPECT_FALSE(model.sendToProcess(sender)) << failAt;
        EXPECT_EQ(sender.messages.size(), static_cast<size_t>(failAt));
    }
}

TEST_F(SurfacePatches, FilterModesAndCurbs)
{
    // Per object: one triangle facing up, one facing down, one degenerate (zero normal).
    struct Case {
        const char* what;
        SurfaceFilter filter;
        int surfaceType;
        int expected;
    } cases[] = {
        {"road, filter on, limit 0", {true, 0.0f}, PickableShapeKit::EdTypeRoad, 1},
        {"road, filter off", {false, 0.0f}, PickableShapeKit::EdTypeRoad, 3},
        {"road, limit above the down normal", {true, 1000.0f}, PickableShapeKit::EdTypeRoad, 3},
        {"road, limit below the up normal", {true, -1000.0f}, PickableShapeKit::EdTypeRoad, 0},
        {"curb, filter on", {true, 0.0f}, PickableShapeKit::EdTypeCurb, 3},
        {"zone, filter on", {true, 0.0f}, PickableShapeKit::EdTypeZone, 1},
    };
    for (const Case& c : cases) {
        setSurfaceFilterSource([&] { return c.filter; });
        EnvironmentModel model;
        auto* root = new SoSeparator;
        Triangle degenerate{{{0, 0, 0}, {0, 0, 0}, {5, 5, 0}}};
        root->addChild(makePickable(c.surfaceType,
                                    {flatTriangle(0, 0, 0, 10, true), flatTriangle(0, 0, 0, 10, false), degenerate}));
        model.setScene(root, false);
        EXPECT_EQ(model.info().patches.total(), c.expected) << c.what;
    }
}

TEST_F(SurfacePatches, TransformedParentsGiveDisplayedPositions)
{
    EnvironmentModel model;
    auto* root = new SoSeparator;
    auto* group = new SoSeparator;
    auto* move = new SoTranslation;
    move->translation.setValue(100, 0, 0);
    auto* scale = new SoScale;
    scale->scaleFactor.setValue(2, 2, 2);
    auto* turn = new SoRotation;
    turn->rotation.setValue(SbVec3f(0, 0, 1), static_cast<float>(M_PI / 2));
    group->addChild(move);
    group->addChild(scale);
    group->addChild(turn);
    group->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(1, 0, -1, 1)}));
    root->addChild(group);
    model.setScene(root, false);
    ASSERT_EQ(model.info().patches.total(), 1);
    const EnSurfacePatch& p = model.info().patches.merged[0];
    // (1,0,-1) turned a quarter about z is (0,1,-1), doubled (0,2,-2), moved (100,2,-2).
    EXPECT_NEAR(p.corners[0][0], 100.0f, 1e-4);
    EXPECT_NEAR(p.corners[0][1], 2.0f, 1e-4);
    EXPECT_NEAR(p.corners[0][2], -2.0f, 1e-4);
    // (1,1,-1) -> (-1,1,-1) -> (-2,2,-2) -> (98,2,-2)
    EXPECT_NEAR(p.corners[1][0], 98.0f, 1e-4);
    EXPECT_NEAR(p.corners[1][1], 2.0f, 1e-4);

    EnvironMesh mesh;
    mesh.build(model.sceneRoot());
    ASSERT_EQ(mesh.vertexCount(), 3);
    EXPECT_NEAR(mesh.vertices()[0], 100.0f, 1e-4);
    EXPECT_NEAR(mesh.vertices()[3], 98.0f, 1e-4);
}

TEST_F(SurfacePatches, CollectingAgainFindsTheGatheredObjects)
{
    // Shown objects wait outside the root; collecting again (a new event, new surface
    // options) still finds them, placed as displayed, and every one only once.
    EnvironmentModel model;
    auto* root = new SoSeparator;
    auto* nested = new SoSeparator;
    nested->addChild(makePickable(PickableShapeKit::EdTypeZone, {flatTriangle(0, 100, 2)}, "Grass"));
    root->addChild(nested);
    root->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0)}, "Road"));
    model.setScene(root, false);
    ASSERT_EQ(model.info().patches.total(), 2);

    model.collectSurfacePatches();
    const EnPatchList& list = model.info().patches;
    ASSERT_EQ(list.total(), 2);
    EXPECT_EQ(list.roadCount, 1);
    EXPECT_EQ(list.zoneCount, 1);
    EXPECT_FLOAT_EQ(model.groundHeightAt(2, 2), 0.0f);
    EXPECT_FLOAT_EQ(model.groundHeightAt(2, 102), 2.0f);

    // A new scene without objects does not collect those of the scene it replaces.
    model.setScene(new SoSeparator, false);
    EXPECT_EQ(model.info().patches.total(), 0);
}

}  // namespace
