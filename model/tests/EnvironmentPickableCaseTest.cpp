// Pickable objects and their overlays survive the environment section of a case file.
#include "CoinTestSetup.h"
#include "EnvironmentSceneFixtures.h"

#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "kits/scene/EnvironmentKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/EnvironmentScene.h"

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

namespace {

// Registering the kit classes in SetUp lets a test build a model before it has any pickable
// object; makePickable registers them again, so initKitClasses has to bear repeated calls.
class PickableCase : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        initKitClasses();
    }

    // Passing FALSE to getPart keeps the question from creating the part, so a model without
    // gathered objects gives 0 and stays unchanged.
    static int gathered(EnvironmentModel& model)
    {
        auto* group = static_cast<SoGroup*>(model.environmentKit()->getPart("ekEnvLights", FALSE));
        return group ? group->getNumChildren() : 0;
    }
};

TEST_F(PickableCase, ObjectsAndOverlaysSurviveWriteAndRead)
{
    EnvironmentHolder holder(false);
    EnvironmentModel& model = *holder.model();
    auto* root = new SoSeparator;
    // The road carries the label that is added as an overlay below, and each object has one
    // triangle, which gives one road patch and one water patch.
    PickableShapeKit* road = makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0)}, "Road");
    road->setLabel("Lanes");
    root->addChild(road);
    root->addChild(makePickable(PickableShapeKit::EdTypeWater, {flatTriangle(0, 20, 0)}, "Pond"));
    model.setScene(root, false);
    model.overlays().add("Lanes");
    ASSERT_EQ(gathered(model), 2);

    CBinFile out;
    out.openMemory(std::vector<char>(16, 'p'));  // the section is never first in a file
    // Moves behind the 16 filler bytes so that the section starts at offset 16, the offset handed
    // to read below.
    out.seek(0, CBinFile::end);
    ASSERT_EQ(holder.write(out), 0);
    // Writing leaves the objects gathered and the overlay of a label in the list.
    EXPECT_EQ(gathered(model), 2);
    // Both objects were the root's only children, so an empty root shows that writing took them
    // out again after storing them.
    EXPECT_EQ(model.sceneRoot()->getNumChildren(), 0);
    EXPECT_GE(model.overlays().indexOf("Lanes"), 0);

    CBinFile in;
    in.openMemory(out.memory());
    EnvironmentHolder back(false);
    // The two calls report success differently: write returns 0, read returns 1.
    ASSERT_EQ(back.read(in, 16, CaseFile::kNewestVersion), 1);
    EnvironmentModel& read = *back.model();
    EXPECT_EQ(gathered(read), 2);
    EXPECT_EQ(read.info().patches.roadCount, 1);
    EXPECT_EQ(read.info().patches.waterCount, 1);
    EXPECT_GE(read.overlays().indexOf("Lanes"), 0);
}

TEST_F(PickableCase, ThePatchesReadWithTheSceneAreKeptAsStored)
{
    EnvironmentHolder holder(false);
    EnvironmentModel& model = *holder.model();
    auto* root = new SoSeparator;
    root->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0)}, "Road"));
    root->addChild(makePickable(PickableShapeKit::EdTypeZone, {flatTriangle(0, 30, 0), flatTriangle(0, 60, 0)}, "Grass"));
    model.setScene(root, false);
    // Patches are counted per triangle, not per object: one from the road and two from the zone
    // make 3.
    ASSERT_EQ(model.info().patches.total(), 3);
    // Marked so that a patch collected again from the scene would show.
    model.info().patches.merged[2].corners[0][0] = 1234.5f;
    CBinFile out;
    out.openMemory(std::vector<char>());
    ASSERT_EQ(holder.write(out), 0);

    CBinFile in;
    in.openMemory(out.memory());
    EnvironmentHolder back(false);
    ASSERT_EQ(back.read(in, 0, CaseFile::kNewestVersion), 1);
    const EnPatchList& read = back.model()->info().patches;
    ASSERT_EQ(read.total(), 3);
    EXPECT_EQ(read.zoneCount, 2);
    EXPECT_EQ(read.roadCount, 1);
    // The triangles reach no coordinate above 70 (60 plus the size of 10), so 1234.5 can only come
    // from the stored patch list.
    EXPECT_FLOAT_EQ(read.merged[2].corners[0][0], 1234.5f);
    // Two objects, although they hold three patches: the group counts kits.
    EXPECT_EQ(gathered(*back.model()), 2);
}

TEST_F(PickableCase, ReadingASectionDropsTheObjectsOfTheSceneItReplaces)
{
    // A section whose scene holds no pickable object.
    EnvironmentHolder empty(false);
    CBinFile out;
    out.openMemory(std::vector<char>());
    ASSERT_EQ(empty.write(out), 0);

    EnvironmentHolder holder(false);
    EnvironmentModel& model = *holder.model();
    auto* root = new SoSeparator;
    root->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0)}, "Road"));
    model.setScene(root, false);
    ASSERT_EQ(gathered(model), 1);

    CBinFile in;
    in.openMemory(out.memory());
    ASSERT_EQ(holder.read(in, 0, CaseFile::kNewestVersion), 1);
    // The old scene's objects are neither shown nor put into the new root.
    EXPECT_EQ(gathered(model), 0);
    // This call moves gathered objects back into the root before returning it, so 0 children rules
    // out leftovers in the group as well as in the root.
    EXPECT_EQ(model.sceneRootWithLights()->getNumChildren(), 0);
}

TEST_F(PickableCase, WritingTakesTheSceneOfTheOpenEditorAndLeavesItsObjectsInPlace)
{
    EnvironmentHolder holder(false);
    EnvironmentModel& model = *holder.model();
    auto* objects = new SoGroup;
    // The test owns this group through its own reference; the source set below hands out the bare
    // pointer, so the group must live until the last use.
    objects->ref();
    for (int i = 0; i < 5; ++i)
        objects->addChild(new SoSeparator);
    PickableShapeKit* kit = makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0)}, "Road");
    objects->addChild(kit);
    // These two sources play the part of the editor: one supplies the objects, the other says that
    // the editor is open. With both set, write takes this group as the scene.
    setEditedObjectsSource([objects] { return objects; });
    setEditorOpenSource([] { return true; });

    CBinFile out;
    out.openMemory(std::vector<char>());
    // The result is kept and checked later, because a failing ASSERT returns at once and would
    // leave both sources set for the tests that follow.
    int written = holder.write(out);
    // The editor still shows its objects: gathered, yet kept in the root.
    int kept = model.sceneRoot()->findChild(kit);
    setEditedObjectsSource(nullptr);
    setEditorOpenSource(nullptr);
    ASSERT_EQ(written, 0);
    // findChild gives -1 for a node that is not a child, so any index from 0 up means the object
    // is still in the root.
    EXPECT_GE(kept, 0);
    EXPECT_EQ(gathered(model), 1);

    CBinFile in;
    in.openMemory(out.memory());
    EnvironmentHolder back(false);
    ASSERT_EQ(back.read(in, 0, CaseFile::kNewestVersion), 1);
    EXPECT_EQ(gathered(*back.model()), 1);
    EXPECT_EQ(back.model()->info().patches.roadCount, 1);
    objects->unref();
}

TEST_F(PickableCase, ScenesOfFilesBefore62LoseTheSoilValuesOfEveryObject)
{
    // Both rounds write the same scene; only the version given to readScene differs. 61 is the
    // last version whose soil values are cleared, 62 the first whose values are kept.
    for (int version : {61, 62}) {
        SCOPED_TRACE(version);
        EnvironmentModel model;
        auto* root = new SoSeparator;
        // One object lies a level below the root and one directly in it, so clearing only the
        // root's own children would leave the nested values at 3, 4 and 5.
        auto* nested = new SoSeparator;
        PickableShapeKit* inner = makePickable(PickableShapeKit::EdTypeZone, {flatTriangle(0, 50, 0)}, "Grass");
        PickableShapeKit* direct = makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0)}, "Road");
        for (PickableShapeKit* kit : {inner, direct}) {
            kit->poBekkerConst = 3;
            kit->poKc = 4;
            kit->poKphi = 5;
        }
        nested->addChild(inner);
        root->addChild(nested);
        root->addChild(direct);
        model.setScene(root, false);
        // setScene moved the road out of the root. It is put back here because writeScene is
        // called directly, without the holder's write around it.
        model.restorePickableObjects();
        CBinFile out;
        out.openMemory(std::vector<char>());
        ASSERT_EQ(model.writeScene(out), 0);

        EnvironmentModel back;
        CBinFile in;
        in.openMemory(out.memory());
        ASSERT_TRUE(back.readScene(in, version));
        SoSeparator* read = back.sceneRootWithLights();
        ASSERT_EQ(read->getNumChildren(), 2);
        // The restored road stands at the head of the root, so it is child 0 and the separator
        // with the zone is child 1, the reverse of the order in which they were added.
        auto* first = static_cast<PickableShapeKit*>(read->getChild(0));
        auto* second = static_cast<PickableShapeKit*>(static_cast<SoSeparator*>(read->getChild(1))->getChild(0));
        float kept = version < 62 ? 0.0f : 4.0f;
        for (PickableShapeKit* kit : {first, second}) {
            EXPECT_EQ(kit->poKc.getValue(), kept);
            EXPECT_EQ(kit->poBekkerConst.getValue(), version < 62 ? 0.0f : 3.0f);
            EXPECT_EQ(kit->poKphi.getValue(), version < 62 ? 0.0f : 5.0f);
        }
    }
}

}  // namespace
