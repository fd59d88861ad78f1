// The pickable primitives (cone, cube, cylinder, sphere, text, light): defaults, the global
// switches that only the sphere follows, the text and sphere operations, and every one of them
// written and read back as text and in the binary format.
#include "kits/display/PickableObjectKit.h"
#include "kits/runtime/tests/SceneText.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableConeKit.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableCylinderKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/PickableTextKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTransform.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Inventor's global fields belong to the database, not to a test, so whatever one test writes into
// them is still there when the next one starts. The suite creates them once, and TearDown puts the
// two sphere switches back after each test.
class PickablePrimitives : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both calls must come before a kit is constructed or a global field looked up: Inventor
        // cannot build nodes of an unregistered class, and TearDown uses the looked-up fields
        // without a null check.
        initKitClasses();
        createGlobalFields();
    }
    void TearDown() override
    {
        // These are the values the Defaults test counts on: 0 keeps spheres shown, and a draw
        // switch left at -1 would make spheres in later tests vanish from their bounding boxes.
        static_cast<SoSFInt32*>(SoDB::getGlobalField("drawSphereSwitch"))->setValue(0);
        static_cast<SoSFInt32*>(SoDB::getGlobalField("pickSphereSwitch"))->setValue(-1);
    }
};

std::string written(SoNode* node, bool binary = false)
{
    return sceneText(node, binary);
}

// The root comes back with one reference held, which the caller has to release; null means the
// bytes could not be read. SoDB::readAll returns a lone top-level separator itself instead of
// wrapping it, so child indexes match those of the scene that was written.
SoSeparator* readBack(const std::string& bytes)
{
    SoInput in;
    // SoInput reads straight from this memory without copying it. A temporary string as the
    // argument is still fine, because reading is finished before the function returns.
    in.setBuffer(bytes.data(), bytes.size());
    SoSeparator* root = SoDB::readAll(&in);
    if (root)
        root->ref();
    return root;
}

// Visibility is judged by the bounding box: geometry under a switch set to -1 is not traversed, so
// it adds nothing and the box stays empty. A kit without geometry would count as not shown too.
bool shown(SoNode* kit)
{
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(kit);
    return !box.getBoundingBox().isEmpty();
}

TEST_F(PickablePrimitives, Defaults)
{
    // The light is the one kit here that starts as EdTypeOther; the five with geometry start as
    // road.
    struct {
        PickableShapeKit* kit;
        int surfaceType;
    } kits[] = {{new PickableConeKit, PickableShapeKit::EdTypeRoad},
                {new PickableCubeKit, PickableShapeKit::EdTypeRoad},
                {new PickableCylinderKit, PickableShapeKit::EdTypeRoad},
                {new PickableTextKit, PickableShapeKit::EdTypeRoad},
                {new PickableSphereKit, PickableShapeKit::EdTypeRoad},
                {new PickableLightKit, PickableShapeKit::EdTypeOther}};
    for (const auto& k : kits) {
        // A new node has no references, so the ref here and the unref at the end of the round
        // delete the kit. The table's pointers are dead after the loop, which is why the lamp
        // below is a fresh kit.
        k.kit->ref();
        const char* name = k.kit->getTypeId().getName().getString();
        // The sphere's pick switch follows "pickSphereSwitch", which starts at -1 (no style).
        EXPECT_EQ(k.kit->getPickMode(), k.kit->isOfType(PickableSphereKit::getClassTypeId()) ? 2 : 0) << name;
        EXPECT_EQ(k.kit->poSurfaceType.getValue(), k.surfaceType) << name;
        EXPECT_FALSE(k.kit->isLight()) << name << ": no light until one is set";
        k.kit->unref();
    }
    auto* lamp = new PickableLightKit;
    lamp->ref();
    // FALSE asks for the part only if it exists. With TRUE the query itself could create the light
    // kit and spoil the check.
    EXPECT_EQ(lamp->getPart("poLight", FALSE), nullptr);
    EXPECT_EQ(lamp->getShape(), nullptr) << "a light has no shape";
    auto* lightKit = new SoLightKit;
    lightKit->setPart("light", new SoPointLight);
    lamp->setLightKit(lightKit);
    EXPECT_TRUE(lamp->isLight());
    // Once a light is set, the kit's transform is that of the light kit, so moving the lamp moves
    // the light. The cast only brings both pointers to the same type for the comparison.
    EXPECT_EQ(static_cast<SoNode*>(lamp->getTransform()), lightKit->getPart("transform", FALSE));
    lamp->unref();
}

TEST_F(PickablePrimitives, OnlyTheSphereFollowsTheGlobalSwitches)
{
    auto* draw = static_cast<SoSFInt32*>(SoDB::getGlobalField("drawSphereSwitch"));
    auto* pick = static_cast<SoSFInt32*>(SoDB::getGlobalField("pickSphereSwitch"));
    auto* sphere = new PickableSphereKit;
    sphere->ref();
    auto* cone = new PickableConeKit;
    cone->ref();
    // The cone gets an explicit shape so that its bounding box surely has something in it.
    // Otherwise an empty box could not be told from a cone that wrongly follows the draw switch.
    static_cast<SoShapeKit*>(cone->getPart("poObject", TRUE))->setPart("shape", new SoCone);
    auto* icon = new PickableObjectKit;
    icon->ref();
    EXPECT_TRUE(shown(sphere));
    draw->setValue(-1);
    EXPECT_FALSE(shown(sphere));
    EXPECT_FALSE(shown(icon)) << "the pickable object kits follow it too";
    EXPECT_TRUE(shown(cone));
    draw->setValue(0);
    EXPECT_TRUE(shown(sphere));
    // The sphere's pick mode is 0 only with the switch at 1. With 0 it reads 2, as it does with
    // the initial -1, while the cone stays at 0 whatever the field holds.
    pick->setValue(1);
    EXPECT_EQ(sphere->getPickMode(), 0);
    pick->setValue(0);
    EXPECT_EQ(sphere->getPickMode(), 2);
    EXPECT_EQ(cone->getPickMode(), 0);
    icon->unref();
    cone->unref();
    sphere->unref();
}

TEST_F(PickablePrimitives, SphereRadiusAndText)
{
    auto* sphere = new PickableSphereKit;
    sphere->ref();
    EXPECT_FLOAT_EQ(sphere->getRadius(), 0.5f);
    // The box measures the real geometry and not just the stored number: radius 24 must give a
    // width of 2 * 24 = 48.
    sphere->setRadius(24);
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(sphere);
    EXPECT_NEAR(box.getBoundingBox().getMax()[0] - box.getBoundingBox().getMin()[0], 48.0f, 1e-3f);
    sphere->unref();

    auto* text = new PickableTextKit;
    text->ref();
    // The shape goes in first, so the text calls that follow have a SoText3 to work on.
    static_cast<SoShapeKit*>(text->getPart("poObject", TRUE))->setPart("shape", new SoText3);
    text->setText("TEXT");
    text->setTextHeight(120);
    EXPECT_EQ(text->getText(), "TEXT");
    EXPECT_FLOAT_EQ(text->getTextHeight(), 120);
    // SoText3 starts with only its front face and the test never sets parts, so ALL shows that the
    // kit switched on sides and back.
    EXPECT_EQ(static_cast<SoText3*>(text->getShape())->parts.getValue(), SoText3::ALL);
    text->unref();
}

// Every pickable kit, a few values away from the defaults.
SoSeparator* everyPickableKit()
{
    // The root is returned without a reference, so the caller must ref it. The order of the
    // children matters, as the round-trip test finds them by index: 0 is the water shape, 4 the
    // sphere and 6 the light.
    auto* root = new SoSeparator;
    auto* plain = new PickableShapeKit;
    plain->poSurfaceType = PickableShapeKit::EdTypeWater;
    plain->setWaterProperties(0, 1.5f);
    plain->setLabel("Pond");
    root->addChild(plain);
    auto* cone = new PickableConeKit;
    static_cast<SoShapeKit*>(cone->getPart("poObject", TRUE))->setPart("shape", new SoCone);
    cone->setPosition(1, 2, 3);
    root->addChild(cone);
    auto* cube = new PickableCubeKit;
    static_cast<SoShapeKit*>(cube->getPart("poObject", TRUE))->setPart("shape", new SoCube);
    root->addChild(cube);
    // Left without a shape of its own, so one kit goes through writing with nothing but what its
    // constructor made.
    root->addChild(new PickableCylinderKit);
    auto* sphere = new PickableSphereKit;
    sphere->setRadius(3);
    root->addChild(sphere);
    auto* text = new PickableTextKit;
    static_cast<SoShapeKit*>(text->getPart("poObject", TRUE))->setPart("shape", new SoText3);
    text->setText("TEXT");
    root->addChild(text);
    auto* lamp = new PickableLightKit;
    auto* lightKit = new SoLightKit;
    lightKit->setPart("light", new SoPointLight);
    lamp->setLightKit(lightKit);
    root->addChild(lamp);
    return root;
}

TEST_F(PickablePrimitives, WrittenAndReadBackAsTextAndBinary)
{
    SoSeparator* root = everyPickableKit();
    root->ref();
    // The writer names shared nodes; names read back keep their stem only, so the bytes settle
    // from the second writing on.
    SoSeparator* settled = readBack(written(root));
    ASSERT_NE(settled, nullptr);
    // The reference text has been through one write and read already. Each pass below makes one
    // trip in its own form and a second one as text, and must end at these same bytes.
    const std::string text = written(settled);
    settled->unref();
    for (bool binary : {false, true}) {
        SoSeparator* back = readBack(written(root, binary));
        ASSERT_NE(back, nullptr) << (binary ? "binary" : "text");
        // Fatal on purpose: the loop and the casts below index into back and would run past its
        // end if children were missing.
        ASSERT_EQ(back->getNumChildren(), root->getNumChildren());
        for (int i = 0; i < root->getNumChildren(); ++i)
            EXPECT_EQ(back->getChild(i)->getTypeId(), root->getChild(i)->getTypeId()) << i;
        auto* pond = static_cast<PickableShapeKit*>(back->getChild(0));
        EXPECT_EQ(pond->poSurfaceType.getValue(), PickableShapeKit::EdTypeWater);
        // A new kit has 1 here, so reading 0 proves that the value was really written and not just
        // defaulted.
        EXPECT_EQ(pond->poStaticWater.getValue(), 0);
        EXPECT_STREQ(pond->getLabel(), "Pond");
        EXPECT_TRUE(static_cast<PickableLightKit*>(back->getChild(6))->isLight());
        EXPECT_EQ(static_cast<PickableLightKit*>(back->getChild(6))->getShape(), nullptr) << "no default cube";
        EXPECT_FLOAT_EQ(static_cast<PickableSphereKit*>(back->getChild(4))->getRadius(), 3);
        // The second trip is text in the binary pass as well, so both forms are held against the
        // same reference.
        SoSeparator* again = readBack(written(back));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(written(again), text) << (binary ? "binary" : "text");
        again->unref();
        back->unref();
    }
    root->unref();
}

} // namespace
