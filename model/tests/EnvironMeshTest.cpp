// The welded terrain mesh and its messages.
#include "CoinTestSetup.h"
#include "EnvironmentSceneFixtures.h"

#include "kits/scene/EnvironmentKit.h"
#include "model/EnvironMesh.h"

#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <tuple>

namespace {

// Node and kit classes can only be registered once the scene database runs, so the base set-up,
// which starts it, comes before the kit classes. Every test here builds on that, even those that
// only weld plain numbers.
class TerrainMesh : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        initKitClasses();
    }
};

TEST_F(TerrainMesh, SharedEdgeGivesSharedVertices)
{
    EnvironMesh mesh;
    // One group of two triangles, nine floats each. Of the six corners, (10,0,0) and (0,10,0)
    // occur twice, so four vertices remain and the second face reads 1, 3, 2.
    mesh.weld({{0, 0, 0, 10, 0, 0, 0, 10, 0, /**/ 10, 0, 0, 10, 10, 0, 0, 10, 0}});
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.faceCount(), 2);
    EXPECT_EQ(mesh.faces(), (std::vector<int32_t>{0, 1, 2, 1, 3, 2}));
}

TEST_F(TerrainMesh, OneBitApartIsNotWelded)
{
    // The next float above 10: welding compares exact values, without a tolerance. That corner
    // gets its own index 3, while (0,10,0) still welds to index 2 although it lies in the other
    // group.
    float apart = std::nextafter(10.0f, 11.0f);
    EnvironMesh mesh;
    mesh.weld({{0, 0, 0, 10, 0, 0, 0, 10, 0}, {apart, 0, 0, 10, 10, 0, 0, 10, 0}});
    EXPECT_EQ(mesh.vertexCount(), 5);
    EXPECT_EQ(mesh.faces(), (std::vector<int32_t>{0, 1, 2, 3, 4, 2}));
    EXPECT_EQ(mesh.groupCount(), 2);
}

TEST_F(TerrainMesh, RandomMeshesWeldAsTheFirstEqualVertex)
{
    std::mt19937 random(1234);
    // Four values per axis give only 64 possible points, so that corners often coincide within and
    // across groups. Halves are exact in a float, so equal points compare equal.
    std::uniform_int_distribution<int> coordinate(0, 3);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<float>> groups(1 + round % 4);
        for (auto& g : groups) {
            int triangles = 1 + static_cast<int>(random() % 15);
            for (int i = 0; i < triangles * 9; ++i)
                g.push_back(static_cast<float>(coordinate(random)) * 0.5f);
        }
        // The reference: a vertex per distinct point, numbered in order of first sight.
        std::map<std::tuple<float, float, float>, int32_t> seen;
        std::vector<int32_t> faces;
        for (const auto& g : groups)
            for (size_t i = 0; i + 3 <= g.size(); i += 3) {
                auto key = std::make_tuple(g[i], g[i + 1], g[i + 2]);
                // For a known point emplace inserts nothing and returns the first entry. For a new
                // one the size is taken before the insertion, so the indices run 0, 1, 2 without
                // gaps.
                auto it = seen.emplace(key, static_cast<int32_t>(seen.size())).first;
                faces.push_back(it->second);
            }
        EnvironMesh mesh;
        mesh.weld(groups);
        EXPECT_EQ(mesh.vertexCount(), static_cast<int32_t>(seen.size())) << round;
        EXPECT_EQ(mesh.faces(), faces) << round;
        EXPECT_EQ(mesh.faceCount(), static_cast<int32_t>(faces.size() / 3));
        EXPECT_EQ(mesh.cornerCount(), static_cast<int32_t>(faces.size()));
        for (const auto& [point, index] : seen) {
            const float* v = &mesh.vertices()[static_cast<size_t>(index) * 3];
            EXPECT_EQ(std::make_tuple(v[0], v[1], v[2]), point);
        }
    }
}

TEST_F(TerrainMesh, BuiltFromTheEnvironmentKitWithoutItsOriginSphere)
{
    // The calculation builds the mesh from the environment kit: its objects lie under the goods,
    // and its origin sphere is a marker, no ground.
    auto* kit = new EnvironmentKit;
    // A new node has a count of zero; without this reference, a passing ref and unref during the
    // build could delete the kit.
    kit->ref();
    static_cast<SoSeparator*>(kit->getPart("ekTheGoods", TRUE))
        ->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0)}));
    EnvironMesh mesh;
    mesh.build(kit);
    EXPECT_EQ(mesh.faceCount(), 1);
    EXPECT_EQ(mesh.groupCount(), 1);
    kit->unref();
}

TEST_F(TerrainMesh, BuiltFromRoadZoneAndCurbOnlyAndSent)
{
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0), flatTriangle(10, 0, 0)}));
    root->addChild(makePickable(PickableShapeKit::EdTypeWater, {flatTriangle(0, 50, 0)}));
    // Two equal corners leave no area. Were this triangle kept, there would be a fourth face and
    // (5,5,0) as a seventh vertex.
    Triangle degenerate{{{0, 0, 0}, {0, 0, 0}, {5, 5, 0}}};
    root->addChild(makePickable(PickableShapeKit::EdTypeCurb, {flatTriangle(0, 10, 0, 10, false), degenerate}));
    root->addChild(makePickable(PickableShapeKit::EdTypeOther, {flatTriangle(0, 90, 0)}));

    EnvironMesh mesh;
    EXPECT_TRUE(mesh.isDirty());
    mesh.build(root);
    EXPECT_TRUE(mesh.isBuilt());
    EXPECT_FALSE(mesh.isDirty());
    // Road: (0,0) (0,10) (10,0) and (10,0) (10,10) (20,0); curb: (0,10) (10,10) (0,20).
    EXPECT_EQ(mesh.faceCount(), 3);
    EXPECT_EQ(mesh.vertexCount(), 6);
    EXPECT_EQ(mesh.groupCount(), 2);  // the road and the curb object

    RecordingSender sender;
    ASSERT_TRUE(mesh.sendToProcess(sender));
    // Three counts go first (vertices, faces and a third that is 0 here), then the vertex array
    // and the face array. The assertion stops the test before the indexing below could run past
    // the messages.
    ASSERT_EQ(sender.types(), (std::vector<int32_t>{84, 85, 86, 82, 83}));
    EXPECT_EQ(readAt<int32_t>(sender.messages[0].bytes, 0), 6);
    EXPECT_EQ(readAt<int32_t>(sender.messages[1].bytes, 0), 3);
    EXPECT_EQ(readAt<int32_t>(sender.messages[2].bytes, 0), 0);
    const std::vector<char>& verts = sender.messages[3].bytes;
    ASSERT_EQ(verts.size(), 6u * 104u);
    // A vertex record takes 104 bytes: the point at 0, its copy at 12 and the material name at 24.
    // Vertex 1 is (0,10), so its y stands at 104 + 4 and again at 104 + 16.
    EXPECT_EQ(readAt<float>(verts, 104 + 4), 10.0f);   // second vertex y
    EXPECT_EQ(readAt<float>(verts, 104 + 16), 10.0f);  // and its copy
    EXPECT_STREQ(verts.data() + 24, "Asphalt");
    EXPECT_EQ(sender.messages[4].bytes.size(), 3u * 12u);
    EXPECT_EQ(readAt<int32_t>(sender.messages[4].bytes, 12), 2);  // second face shares (10,0)

    // Built and clean: a second build changes nothing; dirty: rebuilt from the scene.
    root->removeChild(0);
    // The road is gone from the scene, yet the three faces stay until markDirty; after that only
    // the curb's one valid triangle is left.
    mesh.build(root);
    EXPECT_EQ(mesh.faceCount(), 3);
    mesh.markDirty();
    mesh.build(root);
    EXPECT_EQ(mesh.faceCount(), 1);
    root->unref();
}

TEST_F(TerrainMesh, EmptyMeshSendsZeroCounts)
{
    EnvironMesh mesh;
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(makePickable(PickableShapeKit::EdTypeWater, {flatTriangle(0, 0, 0)}));
    mesh.build(root);
    RecordingSender sender;
    ASSERT_TRUE(mesh.sendToProcess(sender));
    // With nothing to send, the two array messages are left out and only the counts go.
    EXPECT_EQ(sender.types(), (std::vector<int32_t>{84, 85, 86}));
    // Each of the three count messages fails in turn, and each failure must reach the caller as
    // false.
    for (int failAt : {0, 1, 2}) {
        RecordingSender failing;
        failing.failAt = failAt;
        EXPECT_FALSE(mesh.sendToProcess(failing));
    }
    root->unref();
}

}  // namespace
