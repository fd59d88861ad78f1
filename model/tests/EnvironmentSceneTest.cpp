// The environment's scene: sun, fog and sky, sky dome, pickable objects, textures, ground
// heights and overlays.
#include "CoinTestSetup.h"
#include "EnvironmentSceneFixtures.h"

#include "kits/display/SkyDomeKit.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/SceneKit.h"
#include "model/EnvironmentModel.h"
#include "model/EnvironmentScene.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class EnvironmentScene : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        initKitClasses();
    }

    // Finds the first node of the type in scene order, or null. Searching all reaches the children
    // that a switch hides, and the kit flag lets the search go down into the parts of node kits.
    // The path belongs to the action, so its tail is taken before the action ends; the node itself
    // stays owned by the scene.
    template <class T>
    static T* findFirst(SoNode* root)
    {
        SoSearchAction search;
        search.setType(T::getClassTypeId());
        search.setSearchingAll(TRUE);
        SoBaseKit::setSearchingChildren(TRUE);
        search.apply(root);
        return search.getPath() ? static_cast<T*>(search.getPath()->getTail()) : nullptr;
    }

    // The first child of the sun part is the switch that shows or hides the sun: 0 shows it, -1
    // hides it. The part is not created by asking, so a model without one gives null.
    static SoSwitch* sunSwitch(EnvironmentModel& model)
    {
        auto* sun = static_cast<SoGroup*>(model.environmentKit()->getPart("ekSun", FALSE));
        return sun ? static_cast<SoSwitch*>(sun->getChild(0)) : nullptr;
    }
};

TEST_F(EnvironmentScene, NewEnvironmentHasItsPartsAndAShownSun)
{
    EnvironmentModel model;
    EnvironmentKit* kit = model.environmentKit();
    ASSERT_NE(kit, nullptr);
    auto* info = static_cast<SoInfo*>(kit->getPart("ekInfoNode", FALSE));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->string.getValue(), "QEL VERSION 1.0 FILE");
    EXPECT_NE(kit->getPart("ekAxis", FALSE), nullptr);
    // A new sky record does not ask for a dome, so the part is absent until both of its flags are
    // set.
    EXPECT_EQ(kit->getPart("ekSkyDome", FALSE), nullptr);
    // The part is the scene root itself and not a copy, so changes to the root show in the kit at
    // once.
    EXPECT_EQ(kit->getPart("ekTheGoods", FALSE), model.sceneRoot());
    auto* sun = static_cast<SoGroup*>(kit->getPart("ekSun", FALSE));
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->getName(), "sunNode");
    // The sun vector (0, 0, -1) points up: the sun is above the horizon and shown.
    EXPECT_EQ(sunSwitch(model)->whichChild.getValue(), 0);
    auto* light = findFirst<SoDirectionalLight>(sun);
    ASSERT_NE(light, nullptr);
    // The light travels away from the sun, so its direction is the negated sun vector: (0, 0, -1)
    // becomes (0, 0, 1), which is downwards here.
    EXPECT_EQ(light->direction.getValue(), SbVec3f(0, 0, 1));
    // The sun stands 3000 units along its vector: (0, 0, -1) times 3000.
    EXPECT_EQ(findFirst<SoTranslation>(sun)->translation.getValue(), SbVec3f(0, 0, -3000));
    // The environment kit is the scene kit's main object.
    EXPECT_EQ(model.sceneKit()->mainObject(), kit);
    EXPECT_EQ(model.sceneKit()->child(0), kit);
}

TEST_F(EnvironmentScene, SunBelowTheHorizonIsHiddenAndStillShines)
{
    EnvironmentModel model;
    // z points down, so a positive z of 0.8 puts the sun below the horizon.
    float below[3] = {0.6f, 0.0f, 0.8f};
    std::memcpy(model.info().sun, below, sizeof below);
    // Changing the record alone moves nothing; placeSun carries the vector over to the switch and
    // the light.
    model.placeSun();
    EXPECT_EQ(sunSwitch(model)->whichChild.getValue(), -1);
    auto* light = findFirst<SoDirectionalLight>(model.environmentKit()->getPart("ekSun", FALSE));
    // The direction still follows the vector while the sun is hidden, so the light must be updated
    // whatever the switch shows.
    EXPECT_EQ(light->direction.getValue(), SbVec3f(-0.6f, 0.0f, -0.8f));
    float above[3] = {0.6f, 0.0f, -0.8f};
    std::memcpy(model.info().sun, above, sizeof above);
    model.placeSun();
    EXPECT_EQ(sunSwitch(model)->whichChild.getValue(), 0);
}

TEST_F(EnvironmentScene, FogSkyAndSkyDomeFollowTheSkyRecord)
{
    EnvironmentModel model;
    EnSky& sky = model.info().sky;
    sky.ambientIntensity = 0.25f;
    sky.visibility = 900.0f;
    sky.fogType = 2;
    sky.skyColor[0] = 0.1f;
    sky.skyColor[1] = 0.2f;
    sky.skyColor[2] = 0.3f;
    // Fog and ambient light are copied from the record by this call, so it has to come after the
    // values are set.
    model.applyFogAndSky();
    auto* env = static_cast<SoEnvironment*>(model.environmentKit()->getPart("ekFogAndSky", FALSE));
    EXPECT_EQ(env->ambientIntensity.getValue(), 0.25f);
    EXPECT_EQ(env->fogVisibility.getValue(), 900.0f);
    EXPECT_EQ(env->fogType.getValue(), 2);
    // One sky colour serves both the fog and the ambient light.
    EXPECT_EQ(env->fogColor.getValue(), SbColor(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(env->ambientColor.getValue(), SbColor(0.1f, 0.2f, 0.3f));

    // The dome needs both flags.
    std::strcpy(sky.imagePath, "/no/such/sky image.rgb");
    sky.useSkyDome = 1;
    EXPECT_EQ(model.environmentKit()->getPart("ekSkyDome", FALSE), nullptr);
    // No apply call follows, unlike for the fog: asking the kit for the dome part is enough to
    // make it agree with the flags of that moment.
    sky.useImage = 1;
    sky.domeRotation = 90.0f;
    auto* dome = static_cast<SkyDomeKit*>(model.environmentKit()->getPart("ekSkyDome", FALSE));
    ASSERT_NE(dome, nullptr);
    auto* texture = static_cast<SoTexture2*>(dome->getPart("sdTex", FALSE));
    // The path contains a space and has to reach the field whole.
    EXPECT_EQ(texture->filename.getValue(), "/no/such/sky image.rgb");
    sky.useSkyDome = 0;
    // Clearing one flag is enough to take an existing dome away, even though the image flag is
    // still 1.
    EXPECT_EQ(model.environmentKit()->getPart("ekSkyDome", FALSE), nullptr);
}

TEST_F(EnvironmentScene, SetSceneMarksTheFileItWasBuiltFrom)
{
    // A texture path wins over content: with "ground.rgb" the scene has a child and yet only the
    // texture is marked. Without a path, content marks the geometry file, and an empty root marks
    // neither.
    struct Case {
        const char* texturePath;
        bool content;
        uint8_t geometryEnabled;
        uint8_t textureEnabled;
    } cases[] = {{"", true, 1, 0}, {"ground.rgb", true, 0, 1}, {"", false, 0, 0}};
    for (const Case& c : cases) {
        // Each case gets a new model, so a flag set by one case cannot pass for the result of the
        // next.
        EnvironmentModel model;
        std::strcpy(model.info().textureFile.path, c.texturePath);
        auto* root = new SoSeparator;
        if (c.content)
            root->addChild(new SoSeparator);
        model.setScene(root, false);
        EXPECT_EQ(model.info().geometryFile.enabled, c.geometryEnabled) << c.texturePath;
        EXPECT_EQ(model.info().textureFile.enabled, c.textureEnabled) << c.texturePath;
    }
}

TEST_F(EnvironmentScene, GatherAndRestorePickableObjects)
{
    EnvironmentModel model;
    auto* root = new SoSeparator;
    PickableShapeKit* a = makePickable(2, {flatTriangle(0, 0, 0)});
    PickableShapeKit* b = makePickable(3, {flatTriangle(0, 0, 0)});
    PickableShapeKit* c = makePickable(5, {flatTriangle(0, 0, 0)});
    // The plain node stands between pickable ones, so removing the objects shifts the indexes
    // during gathering; it must be the only child left.
    auto* plain = new SoSeparator;
    root->addChild(a);
    root->addChild(plain);
    root->addChild(b);
    root->addChild(c);
    // Setting the scene also gathers its pickable objects, so no separate call is needed before
    // the checks.
    model.setScene(root, false);
    // The objects leave the root for the environment-lights part, in order.
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(root->getChild(0), plain);
    auto* group = static_cast<SoGroup*>(model.environmentKit()->getPart("ekEnvLights", FALSE));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getNumChildren(), 3);
    EXPECT_EQ(group->getChild(0), a);
    EXPECT_EQ(group->getChild(1), b);
    EXPECT_EQ(group->getChild(2), c);

    // Back at the head of the root in reverse order; the part is emptied.
    EXPECT_EQ(model.sceneRootWithLights(), root);
    ASSERT_EQ(root->getNumChildren(), 4);
    EXPECT_EQ(root->getChild(0), c);
    EXPECT_EQ(root->getChild(1), b);
    EXPECT_EQ(root->getChild(2), a);
    EXPECT_EQ(root->getChild(3), plain);
    EXPECT_EQ(model.environmentKit()->getPart("ekEnvLights", FALSE), nullptr);

    // Gathering without removal leaves the root as it is; clearing drops the group only.
    model.gatherPickableObjects(false);
    EXPECT_EQ(root->getNumChildren(), 4);
    // Clearing does not put the objects back, unlike sceneRootWithLights. They are still in the
    // root here, so putting them back would place each one twice.
    model.clearPickableGroup();
    EXPECT_EQ(root->getNumChildren(), 4);
    EXPECT_EQ(model.environmentKit()->getPart("ekEnvLights", FALSE), nullptr);
}

TEST_F(EnvironmentScene, GroundHeightFromThePatches)
{
    // Every patch is kept, so downward-wound ones reach the height search.
    setSurfaceFilterSource([] { return SurfaceFilter{false, 0.0f}; });
    EnvironmentModel model;
    auto* root = new SoSeparator;
    // A level road at z = -5 over x, y in 0..10 (both windings), and a sloped zone beside it.
    root->addChild(makePickable(2, {flatTriangle(0, 0, -5, 10, true), flatTriangle(20, 0, -5, 10, false)}));
    // Sloped: z = -x / 10 over x in 40..50, wound so that the normal faces up.
    root->addChild(makePickable(3, {Triangle{{{40, 0, -4}, {40, 10, -4}, {50, 0, -5}}},
                                    Triangle{{{60, 0, -6}, {70, 0, -7}, {60, 10, -6}}}}));
    // The patches are collected here, while the filter source is set. The heights below come from
    // the stored patches, so the source can be removed straight afterwards, before an ASSERT could
    // return and leave it set.
    model.setScene(root, false);
    setSurfaceFilterSource(nullptr);
    ASSERT_EQ(model.info().patches.total(), 4);

    // The third value is the expected height, and 0 stands for no patch found. On the slope z
    // falls by 0.1 per unit of x from -4 at x = 40, so x = 42 gives -4.2. The first level patch
    // covers x + y up to 10: (10, 10) sums to 20 and is outside, while (5, 5) sums to exactly 10
    // and must still count. At (62, 2) the downward slope would give -6.2, but it is passed over.
    struct Case {
        float x, y, z;
    } cases[] = {
        {2, 2, -5},         // inside the level patch
        {22, 2, -5},        // a level patch counts whatever its winding
        {42, 2, -4.2f},     // on the slope
        {62, 2, 0},         // a slope wound downwards never gives a height
        {100, 100, 0},      // outside every patch
        {10, 10, 0},        // beyond the level patch's hypotenuse
        {5, 5, -5},         // on the hypotenuse: one edge function is 0, the others negative
    };
    for (const Case& c : cases)
        EXPECT_NEAR(model.groundHeightAt(c.x, c.y), c.z, 1e-5) << c.x << "," << c.y;
}

TEST_F(EnvironmentScene, OverlaysConnectToTheObjectsLabels)
{
    EnvironmentModel model;
    auto* root = new SoSeparator;
    // No model takes this root, so the test's own reference keeps it and the kit alive through the
    // calls and until the checks are done.
    root->ref();
    PickableShapeKit* kit = makePickable(2, {flatTriangle(0, 0, 0)});
    kit->setLabel("Trees");
    root->addChild(kit);
    // A scene without pickable objects connects nothing. The call stands before the capture, so
    // its output does not mix with the text compared below.
    EXPECT_EQ(model.ConnectOverlaysToScene(new SoSeparator), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(model.ConnectOverlaysToScene(root), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ConnectOverlaysToScene:\n\nfound 1 nodes\nConnecting overlay Trees\n\t\tappending to overlay list\n");
    EXPECT_GE(model.overlays().indexOf("Trees"), 0);
    // The overlay's field is looked up by the label alone. Setting it to -1 must reach the kit's
    // switch through the connection, without touching the kit directly.
    SoSFInt32* field = showOverlayField("Trees");
    ASSERT_NE(field, nullptr);
    field->setValue(-1);
    // The kit's first child is its main switch.
    auto* sw = static_cast<SoSwitch*>((*kit->getChildren())[0]);
    ASSERT_TRUE(sw->isOfType(SoSwitch::getClassTypeId()));
    EXPECT_EQ(sw->whichChild.getValue(), -1);
    root->unref();
}

TEST_F(EnvironmentScene, EmbeddedTexturesNameNoFile)
{
    EnvironmentModel model;
    auto* root = new SoSeparator;
    auto* texture = new SoTexture2;
    unsigned char pixels[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Naming a file makes the texture node try to read that file, so the pixels are set once more
    // after the filename to leave a known image in the node.
    texture->image.setValue(SbVec2s(2, 2), 3, pixels);
    texture->filename.setValue("ground.rgb");
    texture->image.setValue(SbVec2s(2, 2), 3, pixels);
    root->addChild(texture);
    model.setScene(root, false);
    model.embedTextures();
    EXPECT_EQ(texture->filename.getValue(), "");
    SbVec2s size;
    int components = 0;
    const unsigned char* data = texture->image.getValue(size, components);
    ASSERT_EQ(size, SbVec2s(2, 2));
    ASSERT_EQ(components, 3);
    // All 12 bytes are compared, 2 by 2 pixels of 3 components, so embedding may drop the name but
    // must not alter the image.
    EXPECT_EQ(0, std::memcmp(data, pixels, sizeof pixels));
}

TEST_F(EnvironmentScene, TexturesOfHiddenObjectsAreEmbeddedToo)
{
    EnvironmentModel model;
    auto* root = new SoSeparator;
    std::vector<SoTexture2*> textures;
    // Makes a one-pixel texture whose first byte is its place in the list counted from 1, so the
    // check at the end can tell the textures apart: textures[0] starts with 1 and textures[2] with
    // 3.
    auto texture = [&](const char* file) {
        auto* t = new SoTexture2;
        unsigned char pixels[3] = {static_cast<unsigned char>(textures.size() + 1), 7, 9};
        t->image.setValue(SbVec2s(1, 1), 3, pixels);
        t->filename.setValue(file);
        t->image.setValue(SbVec2s(1, 1), 3, pixels);
        textures.push_back(t);
        return t;
    };
    // A switch showing nothing, one showing another child, and a pickable object of a hidden
    // overlay whose texture sits inside the kit.
    auto* off = new SoSwitch;
    off->whichChild = SO_SWITCH_NONE;
    off->addChild(texture("hidden.rgb"));
    // Child 0 is shown and is empty; the texture lies under child 1, which an ordinary traversal
    // would skip.
    auto* other = new SoSwitch;
    other->whichChild = 0;
    other->addChild(new SoSeparator);
    auto* unchosen = new SoSeparator;
    unchosen->addChild(texture("unchosen.rgb"));
    other->addChild(unchosen);
    // Adds two obstacles at once: the texture is a part inside a nested shape kit, and the kit's
    // own switch hides it.
    PickableShapeKit* kit = makePickable(2, {flatTriangle(0, 0, 0)});
    auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
    object->setPart("texture2", texture("overlay.rgb"));
    static_cast<SoSwitch*>((*kit->getChildren())[0])->whichChild = SO_SWITCH_NONE;  // its main switch
    root->addChild(off);
    root->addChild(other);
    root->addChild(kit);
    // The same texture twice.
    root->addChild(textures.front());
    model.setScene(root, false);
    model.embedTextures();
    for (size_t i = 0; i < textures.size(); ++i) {
        EXPECT_EQ(textures[i]->filename.getValue(), "") << i;
        SbVec2s size;
        int components = 0;
        const unsigned char* data = textures[i]->image.getValue(size, components);
        ASSERT_EQ(size, SbVec2s(1, 1)) << i;
        ASSERT_EQ(components, 3) << i;
        // Had an image been lost or swapped with another texture's, this first byte would no
        // longer match the index.
        EXPECT_EQ(data[0], i + 1) << i;
    }
}

}  // namespace

namespace {

TEST_F(EnvironmentScene, EditedSceneIsTakenWithItsObjectsLeftInPlaceWhileTheEditorIsOpen)
{
    EnvironmentModel model;
    auto* objects = new SoGroup;
    objects->ref();
    // The five leading separators do not reach the scene: of the group's six children the kit
    // becomes child 0 of the root.
    for (int i = 0; i < 5; ++i)
        objects->addChild(new SoSeparator);
    PickableShapeKit* kit = makePickable(2, {flatTriangle(0, 0, 0)});
    objects->addChild(kit);

    model.takeEditedScene();  // no editor: nothing changes
    EXPECT_EQ(model.sceneRoot()->getNumChildren(), 0);

    // With both sources set the same call now takes the group. They are removed straight after it
    // and before the first ASSERT, so that a failure cannot leave them set.
    setEditedObjectsSource([objects] { return objects; });
    setEditorOpenSource([] { return true; });
    model.takeEditedScene();
    setEditedObjectsSource(nullptr);
    setEditorOpenSource(nullptr);
    // The editor still shows its objects: they are gathered but stay in the root.
    ASSERT_EQ(model.sceneRoot()->getNumChildren(), 2);
    EXPECT_EQ(model.sceneRoot()->getChild(0), kit);
    // Taking the edited scene also collects its patches; surface type 2 counts as road, and one
    // triangle gives one patch.
    EXPECT_EQ(model.info().patches.roadCount, 1);
    auto* group = static_cast<SoGroup*>(model.environmentKit()->getPart("ekEnvLights", FALSE));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getChild(0), kit);
    objects->unref();
}

TEST_F(EnvironmentScene, FilePathsAndBackgroundFlag)
{
    EnvironmentModel model;
    std::strcpy(model.info().geometryFile.path, "/data/site.q3d");
    std::strcpy(model.info().backgroundFile.path, "/data/photo.rgb");
    EXPECT_EQ(model.geometryFilePath(), "/data/site.q3d");
    EXPECT_EQ(model.backgroundImagePath(), "/data/photo.rgb");
    // The answer follows the enabled flag and not the path, which is already set at this point.
    EXPECT_EQ(model.hasBackgroundImage(), 0);
    model.info().backgroundFile.enabled = 1;
    EXPECT_EQ(model.hasBackgroundImage(), 1);
}

TEST_F(EnvironmentScene, SignalHeadsGiveTheirValuesToTheirRecords)
{
    EnvironmentModel model;
    TrafficSignalTable& table = model.info().signals;
    // The value returned is used as the id of the added record, both on the source signal and in
    // the later lookups.
    const int known = table.addSignals(1);
    ASSERT_GE(known, 0);
    TrafficSignal source;
    // Layout 6 has four lights, so index 3 used below is the last one. The layout is set before
    // the names are made and a light is touched.
    source.setLayout(6);
    source.type = 2;
    source.object = 31;
    source.id = known;
    source.makeLightNames();
    source.lights[3].primary.colour = 2;

    auto* root = new SoSeparator;
    auto* listed = new PickableSignalKit;
    listed->buildFromSignal(source);
    // This id ties the head to the record added above, which is still without the head's values
    // until the signals are attached.
    listed->setSignalId(known);
    root->addChild(listed);
    // Another head deeper in the scene, with an id the table does not know.
    auto* holder = new SoSeparator;
    auto* unknown = new PickableSignalKit;
    TrafficSignal other;
    other.setLayout(1);
    other.id = 900;
    other.makeLightNames();
    // The second head differs in layout, 1 instead of 6, so values landing in the wrong record
    // would show.
    unknown->buildFromSignal(other);
    unknown->setSignalId(900);
    holder->addChild(unknown);
    root->addChild(holder);
    model.setScene(root, false);

    // Walks the heads at every depth used here: one is a child of the root, the other lies inside
    // a separator. A head with a known id fills that record; one without gets a new record.
    model.attachSignalsToKits();
    // One record was there before and one was added for the head with id 900.
    ASSERT_EQ(table.count(), 2);
    const TrafficSignal* first = table.findById(known);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->layout, 6);
    EXPECT_EQ(first->lightCount, 4);
    EXPECT_EQ(first->type, 2);
    EXPECT_EQ(first->object, 31);
    EXPECT_EQ(first->lights[3].primary.colour, 2);
    // The unknown head got a record of its own and that record's id.
    EXPECT_NE(unknown->getSignalId(), 900);
    const TrafficSignal* second = table.findById(unknown->getSignalId());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->layout, 1);
    EXPECT_EQ(second->lightCount, 2);
    // Attached again: the same two records.
    model.attachSignalsToKits();
    // The second head now carries the id of its own record, so it is found this time and nothing
    // is added.
    EXPECT_EQ(table.count(), 2);
}

}  // namespace
