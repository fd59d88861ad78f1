// Geometry import and export of the environment, and the converter programs it starts.
#include "CoinTestSetup.h"
#include "platform/tests/FileBytes.h"
#include "EnvironmentSceneFixtures.h"

#include "foundation/PathMgr.h"
#include "kits/scene/EnvironmentKit.h"
#include "model/EnvironmentGeometry.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Each test imports a small scene or drawing into an EnvironmentModel and looks at the resulting
// kits through pickables() and bounds(). The scene classes must be registered before a model is
// built, so SetUp does that first. Files a test writes go to folder_, which is deleted after each
// test.
class GeometryImport : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        initKitClasses();
        // The process id keeps test processes that run side by side out of each other's files.
        // Tests within one process get the same name again, which works because TearDown empties
        // it in between.
        folder_ = fs::temp_directory_path() / ("veldra-geometry-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The pickable objects of the environment, gathered into its lights part by setScene.
    static std::vector<PickableShapeKit*> pickables(EnvironmentModel& model)
    {
        // Kits from the lights part come first, then those in separators, each in scene order.
        // Tests that index the result rely on this order.
        std::vector<PickableShapeKit*> kits;
        // FALSE asks for the part without creating it, so a model that has none gives null and the
        // loop below doesn't run.
        auto* group = static_cast<SoGroup*>(model.environmentKit()->getPart("ekEnvLights", FALSE));
        for (int i = 0; group && i < group->getNumChildren(); ++i)
            if (group->getChild(i)->isOfType(PickableShapeKit::getClassTypeId()))
                kits.push_back(static_cast<PickableShapeKit*>(group->getChild(i)));
        // Imported shapes stand in object separators of the scene, as the 3-D editor keeps them.
        SoSeparator* root = model.sceneRoot();
        for (int i = 0; root && i < root->getNumChildren(); ++i) {
            SoNode* child = root->getChild(i);
            // Only the first child is looked at, so a separator that starts with a transform is
            // passed over. The count is tested first because getChild(0) needs a child to return.
            if (child->isOfType(SoSeparator::getClassTypeId()) && static_cast<SoSeparator*>(child)->getNumChildren() > 0 &&
                static_cast<SoSeparator*>(child)->getChild(0)->isOfType(PickableShapeKit::getClassTypeId()))
                kits.push_back(static_cast<PickableShapeKit*>(static_cast<SoSeparator*>(child)->getChild(0)));
        }
        // The pointers hold no reference of their own: they are good only while the model keeps
        // its scene.
        return kits;
    }

    // The action starts at the node itself, so transforms placed before it in its parents don't
    // count. A kit's box therefore shows the place stored inside that kit.
    static SbBox3f bounds(SoNode* node)
    {
        SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
        action.apply(node);
        return action.getBoundingBox();
    }

    // No child of this test process is left unreaped.
    static void expectNoChildren()
    {
        // waitpid fails with ECHILD only if there is no child at all. A child still running would
        // give 0, and a finished one not yet waited for would give its process id. errno is
        // cleared so that an older value can't satisfy the second check.
        errno = 0;
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }

    fs::path folder_;
};

TEST(FileTypes, FromExtension)
{
    // Case doesn't matter (Q3D), and the text after the last dot decides (a.b.iv). A name without
    // a dot is taken whole as the extension, so "iv" gives 6, while "name." has an empty one and
    // gives -1.
    struct Case {
        const char* name;
        int type;
    } cases[] = {{"site.Q3D", 0}, {"a.b.iv", 6}, {"x.wrl", 7}, {"plan.DXF", 1}, {"mesh.obj", 2}, {"sky.rgb", 8},
                 {"photo.tif", -1}, {"scene.rib", -1}, {"iv", 6}, {"", -1}, {"name.", -1}, {"a.xxx", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(fileTypeFromExtension(c.name), c.type) << c.name;
    EXPECT_EQ(fileTypeFromExtension(nullptr), -1);
    EXPECT_EQ(fileTypeIsGeometry(0), 1);
    // Type 8 is a known extension (rgb) but no geometry, so knowing a type isn't enough to import
    // it. The -1 for an unknown extension can be passed on as it is.
    EXPECT_EQ(fileTypeIsGeometry(8), 0);
    EXPECT_EQ(fileTypeIsGeometry(18), 0);
    EXPECT_EQ(fileTypeIsGeometry(-1), 0);
}

TEST_F(GeometryImport, PlainSceneShapesBecomePickableObjects)
{
    EnvironmentModel model;
    // Set before the import, since the new kits take their surface type from it as they are made.
    model.info().terrain.defaultSurfaceType = 3;
    ASSERT_TRUE(model.importGeometry(VELDRA_TEST_DATA "/plain.iv", 0, 1.0f));
    std::vector<PickableShapeKit*> kits = pickables(model);
    ASSERT_EQ(kits.size(), 2u);
    for (PickableShapeKit* kit : kits)
        EXPECT_EQ(kit->poSurfaceType.getValue(), 3);
    EXPECT_EQ(kits[0]->getName(), "Lane");
    EXPECT_EQ(kits[1]->getName(), "Marker");
    // Zones: the lane's two triangles and the two of the cube's top that face up.
    EXPECT_EQ(model.info().patches.zoneCount, 4);
    EXPECT_EQ(model.info().geometryFile.enabled, 1);
    // The cube keeps its place.
    SbBox3f box = bounds(kits[1]);
    EXPECT_NEAR(box.getCenter()[1], 10.0f, 1e-4);
    EXPECT_NEAR(box.getCenter()[2], 5.0f, 1e-4);
}

TEST_F(GeometryImport, ACaseWithAnImportedSceneKeepsItsBytesOverLoadAndSave)
{
    // A drawing translated to a scene shares materials and objects, named and unnamed.
    const std::string scene = (folder_ / "shared.iv").string();
    // The stream is a temporary: it is closed at the end of this statement, so the whole text is
    // on disk before the import reads it.
    std::ofstream(scene) << "#Inventor V2.1 ascii\n"
                            "Separator {\n"
                            "  DEF _+0 Material { diffuseColor 0.8 0.1 0.1 }\n"
                            "  DEF Post Separator { USE _+0 Cube { width 2 } }\n"
                            "  DEF Lane Separator {\n"
                            "    DEF _+1 Coordinate3 { point [ 0 0 0, 0 10 0, 10 0 0 ] }\n"
                            "    IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n"
                            "  }\n"
                            "  Separator { Translation { translation 20 0 0 } USE Post }\n"
                            "  Separator { USE _+1 USE _+0 IndexedFaceSet { coordIndex [ 2, 1, 0, -1 ] } }\n"
                            "}\n";
    // A CaseFile can give an EnvironmentHolder only once the section is registered, so this comes
    // before the first container. The registration is shared by the process and is taken back at
    // the end.
    registerEnvironmentSection();
    std::vector<std::string> saved;
    {
        CaseFile container(false);
        auto* holder = container.sectionAs<EnvironmentHolder>(CaseSection::Environment);
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(holder->model()->importGeometry(scene.c_str(), 0, 1.0f));
        saved.push_back((folder_ / "case0.qel").string());
        ASSERT_TRUE(container.saveAs(saved.back(), "Imported"));
    }
    // Each round loads the newest file and saves it under a new name, then compares the last two.
    // Round 1 sets case1 against case0, written straight from the import; round 2 sets case2
    // against case1, both written from loaded cases.
    for (int round = 1; round <= 2; ++round) {
        CaseFile loaded(false);
        ASSERT_TRUE(loaded.load(saved.back(), false));
        saved.push_back((folder_ / ("case" + std::to_string(round) + ".qel")).string());
        ASSERT_TRUE(loaded.saveAs(saved.back(), "Imported"));
        EXPECT_EQ(fileBytes(saved.back()), fileBytes(saved[saved.size() - 2])) << "round " << round;
    }
    registerCaseSection(CaseSection::Environment, nullptr);
}

TEST_F(GeometryImport, FlipAndScale)
{
    EnvironmentModel model;
    ASSERT_TRUE(model.importGeometry(VELDRA_TEST_DATA "/plain.iv", 1, 1.0f));
    // The half turn about x changes the sign of y and z: the cube's centre goes from (10, 5) to
    // (-10, -5). Scaling by 2 below gives (20, 10) instead.
    SbBox3f box = bounds(pickables(model).at(1));
    EXPECT_NEAR(box.getCenter()[1], -10.0f, 1e-4);
    EXPECT_NEAR(box.getCenter()[2], -5.0f, 1e-4);

    EnvironmentModel scaled;
    ASSERT_TRUE(scaled.importGeometry(VELDRA_TEST_DATA "/plain.iv", 0, 2.0f));
    box = bounds(pickables(scaled).at(1));
    EXPECT_NEAR(box.getCenter()[1], 20.0f, 1e-4);
    EXPECT_NEAR(box.getCenter()[2], 10.0f, 1e-4);
}

TEST_F(GeometryImport, ExportThenImportGivesTheSameObjects)
{
    EnvironmentModel model;
    ASSERT_TRUE(model.importGeometry(VELDRA_TEST_DATA "/plain.iv", 0, 1.0f));
    std::vector<PickableShapeKit*> before = pickables(model);
    // Both values are changed after the import, so the second model can get them only from the
    // exported file.
    before[0]->poFriction = 0.55f;
    before[1]->setSurfaceType(PickableShapeKit::EdTypeWater);
    std::string path = (folder_ / "out.iv").string();
    ASSERT_EQ(model.exportScene(path.c_str()), 0);
    // The objects stay where they were after the export: the mark and two object separators.
    EXPECT_EQ(pickables(model).size(), 2u);
    EXPECT_EQ(model.sceneRoot()->getNumChildren(), 3);

    EnvironmentModel again;
    // The exported objects are pickable already. Two kits with their values kept show that the
    // import takes them as they are and doesn't wrap them again.
    ASSERT_TRUE(again.importGeometry(path.c_str(), 0, 1.0f));
    std::vector<PickableShapeKit*> after = pickables(again);
    ASSERT_EQ(after.size(), 2u);
    // In their order, with what was set on them.
    EXPECT_EQ(after[0]->getName(), "Lane");
    EXPECT_EQ(after[1]->getName(), "Marker");
    EXPECT_FLOAT_EQ(after[0]->poFriction.getValue(), 0.55f);
    EXPECT_EQ(after[1]->poSurfaceType.getValue(), PickableShapeKit::EdTypeWater);
    EXPECT_EQ(again.info().patches.total(), model.info().patches.total());
}

TEST_F(GeometryImport, ExportToAFolderThatDoesNotExistFails)
{
    EnvironmentModel model;
    // The folder isn't created for the caller; the failure comes back as -1, where success is 0.
    EXPECT_EQ(model.exportScene((folder_ / "missing" / "out.iv").string().c_str()), -1);
}

TEST_F(GeometryImport, UnreadableOrUnsupportedFilesGiveFalse)
{
    EnvironmentModel model;
    // This file exists and has a known extension, so it fails on its content. The others fail
    // because they are absent or, for the rgb name, aren't geometry. The dxf and obj names belong
    // to converters, hence the check for children after the loop.
    std::ofstream(folder_ / "junk.iv") << "this is no scene";
    for (std::string path : {(folder_ / "none.iv").string(), (folder_ / "junk.iv").string(),
                             (folder_ / "image.rgb").string(), (folder_ / "none.dxf").string(),
                             (folder_ / "none.obj").string()})
        EXPECT_FALSE(model.importGeometry(path.c_str(), 0, 1.0f)) << path;
    expectNoChildren();
}

TEST_F(GeometryImport, DrawingThroughTheConverter)
{
    EnvironmentModel model;
    // A drawing has z up: flipped about x its faces face up in the scene.
    ASSERT_TRUE(model.importGeometry(VELDRA_SOURCE_ROOT "/methods/converters/tests/data/site.dxf", 1, 1.0f));
    std::vector<PickableShapeKit*> kits = pickables(model);
    // The road layer's face set and the markings' line set.
    ASSERT_EQ(kits.size(), 2u);
    EXPECT_EQ(kits[0]->getName(), "ROAD_1");
    EXPECT_EQ(model.info().patches.roadCount, 3);
    expectNoChildren();
}

TEST_F(GeometryImport, AWholePathReachesTheConverterAsOneArgument)
{
    // A shell would split this name at the spaces and run the parts after the semicolon, in $( )
    // and in backticks. Each part would create a file of its own name, so a failure tells which
    // one was run.
    fs::path odd = folder_ / "a b; touch pwned $(touch pwned2) `touch pwned3`.dxf";
    fs::copy_file(VELDRA_SOURCE_ROOT "/methods/converters/tests/data/site.dxf", odd);
    fs::path cwd = fs::current_path();
    // The touch commands use relative names, so their files would appear in the current folder,
    // where the loop below looks.
    fs::current_path(folder_);
    EnvironmentModel model;
    // The result is kept and checked only after the old folder is restored: an ASSERT here would
    // leave the test with the process still inside a folder that TearDown deletes.
    bool imported = model.importGeometry(odd.string().c_str(), 0, 1.0f);
    fs::current_path(cwd);
    EXPECT_TRUE(imported);
    EXPECT_EQ(pickables(model).size(), 2u);
    for (const char* name : {"pwned", "pwned2", "pwned3"})
        EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    expectNoChildren();
}

TEST_F(GeometryImport, MeshThroughTheConverterOnStandardInput)
{
    fs::path odd = folder_ / "pad $(touch pwned) ;x.obj";
    fs::copy_file(VELDRA_SOURCE_ROOT "/methods/converters/tests/data/pad.obj", odd);
    EnvironmentModel model;
    ASSERT_TRUE(model.importGeometry(odd.string().c_str(), 1, 1.0f));
    // The whole mesh becomes one object, unlike the drawing, which gives one per shape.
    ASSERT_EQ(pickables(model).size(), 1u);
    EXPECT_EQ(model.info().patches.total(), 4);
    EXPECT_FALSE(fs::exists(folder_ / "pwned"));
    expectNoChildren();
}

TEST_F(GeometryImport, ConverterReadsMatchAFileOfTheirOwnText)
{
    SoSeparator* scene = readSceneFromConverter(1, VELDRA_SOURCE_ROOT "/methods/converters/tests/data/site.dxf");
    ASSERT_NE(scene, nullptr);
    // A new Coin node has a count of zero. Taking a reference before use keeps it alive, and the
    // unref below then frees the whole scene.
    scene->ref();
    EXPECT_EQ(scene->getNumChildren(), 2);  // one separator per layer
    scene->unref();
    // A type with no converter gives null, just as a converter that can't read its file does.
    EXPECT_EQ(readSceneFromConverter(3, "x"), nullptr);
    EXPECT_EQ(readSceneFromConverter(1, (folder_ / "none.dxf").string()), nullptr);
    expectNoChildren();
}

}  // namespace
