// The pickable shape, scene and environment kits, and plain geometry turned into pickable
// objects.
#include "kits/display/AxisKit.h"
#include "kits/display/CameraKit.h"
#include "kits/display/KitParts.h"
#include "kits/runtime/tests/SceneText.h"
#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/HumanJointKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/HumanSegmentKit.h"
#include "kits/scene/KitClasses.h"
#include "foundation/SceneReadScope.h"
#include "kits/scene/PickableConeKit.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableCylinderKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PickableTextKit.h"
#include "kits/scene/PlainGeometry.h"
#include "kits/scene/SceneKit.h"

#include <Inventor/SoDB.h>
#include <iterator>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// SetUp runs before each test and not once for the suite, so initKitClasses has to put up with
// being called again after the classes are registered.
class SceneKits : public ::testing::Test {
protected:
    void SetUp() override { initKitClasses(); }

    static std::string writeText(SoNode* node) { return sceneText(node); }

    // Reads a single node and returns it without a reference, so the caller must ref it before use
    // and unref it later. Null stands for a failed read as well as for input that holds no node.
    static SoNode* readBytes(const void* bytes, size_t size)
    {
        SoInput in;
        in.setBuffer(bytes, size);
        SoNode* node = nullptr;
        return SoDB::read(&in, node) ? node : nullptr;
    }

    // Goes through the raw child list instead of a part name, so the main switch has to be the
    // first child of the kit. The cast would not notice another node there.
    static SoSwitch* childSwitch(SoNode* kit)
    {
        return static_cast<SoSwitch*>((*kit->getChildren())[0]);
    }
};

TEST_F(SceneKits, NewPickableShapeWritesItsDefaults)
{
    auto* kit = new PickableShapeKit;
    kit->ref();
    // Defaults are not written, so a file names only what differs from asphalt.
    std::string text = writeText(kit);
    EXPECT_EQ(text.find("poFriction"), std::string::npos);
    EXPECT_EQ(kit->poName.getValue(), "Asphalt");
    // Runs in parallel with kSurfaceValueFields, so reordering either one alone makes the
    // comparison fail. Each value is looked up by field name, which also proves that the field
    // exists.
    const float expected[12] = {5000, 50000, 1000, 1000, 0, 1, 1000000, 0, 0, 0, 0, 0.025f};
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(static_cast<SoSFFloat*>(kit->getField(PickableShapeKit::kSurfaceValueFields[i]))->getValue(),
                        expected[i])
            << PickableShapeKit::kSurfaceValueFields[i];
    EXPECT_EQ(kit->poSurfaceType.getValue(), PickableShapeKit::EdTypeRoad);
    EXPECT_EQ(kit->poWaterDepth.getValue(), 0.0f);
    EXPECT_EQ(kit->poStaticWater.getValue(), 1);
    EXPECT_EQ(kit->bSignalKit.getValue(), 0);
    EXPECT_EQ(kit->getSignalId(), -1);
    // Shown and pickable.
    SoSwitch* mainSwitch = childSwitch(kit);
    EXPECT_EQ(mainSwitch->whichChild.getValue(), 0);
    EXPECT_EQ(kit->getPickMode(), 0);
    // What is set is not what is read: 1 comes back as 2. Code that saves a mode and restores it
    // later should not assume that the two numbers agree.
    kit->setPickMode(1);
    EXPECT_EQ(kit->getPickMode(), 2);
    // The switch was reached through the child list, so this shows that setMainSwitch drives that
    // very node: 0 shows the object, -1 hides it.
    kit->setMainSwitch(-1);
    EXPECT_EQ(mainSwitch->whichChild.getValue(), -1);
    EXPECT_EQ(kit->getLight(), nullptr);
    EXPECT_FALSE(kit->isLight());
    EXPECT_FALSE(kit->isGroup());
    kit->unref();
}

TEST_F(SceneKits, SurfaceTypesReadByName)
{
    // Pins both sides of the enumeration: the name, which scene files contain, and the number,
    // which code compares. Renaming or renumbering an entry would change how existing scenes are
    // read.
    struct Case {
        const char* name;
        int value;
    } cases[] = {{"EdTypeHuman", 0}, {"EdTypeVehicle", 1}, {"EdTypeRoad", 2}, {"EdTypeZone", 3},
                 {"EdTypeCurb", 4},  {"EdTypeWater", 5},   {"EdTypeOther", 6}};
    for (const Case& c : cases) {
        // The smallest readable scene. The header line is needed, as Inventor uses it to recognise
        // the format.
        std::string text = std::string("#Inventor V2.1 ascii\nPickableShapeKit { poSurfaceType ") + c.name + " }\n";
        SoNode* node = readBytes(text.data(), text.size());
        ASSERT_NE(node, nullptr) << c.name;
        node->ref();
        EXPECT_EQ(static_cast<PickableShapeKit*>(node)->poSurfaceType.getValue(), c.value) << c.name;
        node->unref();
    }
}

TEST_F(SceneKits, KitsSurviveABinaryScene)
{
    auto* root = new SoSeparator;
    root->ref();
    auto* kit = new PickableShapeKit;
    kit->setSurfaceType(PickableShapeKit::EdTypeCurb);
    // Curb, 0.7 and the label all differ from a new kit's values, so finding them again means that
    // they came from the file.
    kit->poFriction = 0.7f;
    kit->setLabel("Kerbs");
    root->addChild(kit);
    root->addChild(new EnvironmentKit);
    root->addChild(new SceneKit);
    // Every other kit of ours that scenes may hold reads back as well.
    const SoType others[] = {HumanKit::getClassTypeId(), HumanSegmentKit::getClassTypeId(),
                             HumanJointKit::getClassTypeId(), ContactEllipsoidsKit::getClassTypeId(),
                             CameraKit::getClassTypeId(), AxisKit::getClassTypeId()};
    for (const SoType& type : others)
        root->addChild(static_cast<SoNode*>(type.createInstance()));
    // The second argument selects the binary form.
    const std::string bytes = sceneText(root, true);
    SoNode* back = readBytes(bytes.data(), bytes.size());
    ASSERT_NE(back, nullptr);
    back->ref();
    auto* sep = static_cast<SoSeparator*>(back);
    // Three kits added by hand and six created by type make nine children. The check is fatal
    // because the lines below index them.
    ASSERT_EQ(sep->getNumChildren(), 3 + static_cast<int>(std::size(others)));
    ASSERT_TRUE(sep->getChild(0)->isOfType(PickableShapeKit::getClassTypeId()));
    auto* readKit = static_cast<PickableShapeKit*>(sep->getChild(0));
    EXPECT_EQ(readKit->poSurfaceType.getValue(), PickableShapeKit::EdTypeCurb);
    EXPECT_FLOAT_EQ(readKit->poFriction.getValue(), 0.7f);
    EXPECT_STREQ(readKit->getLabel(), "Kerbs");
    EXPECT_TRUE(sep->getChild(1)->isOfType(EnvironmentKit::getClassTypeId()));
    EXPECT_TRUE(sep->getChild(2)->isOfType(SceneKit::getClassTypeId()));
    for (size_t i = 0; i < std::size(others); ++i)
        EXPECT_EQ(sep->getChild(3 + static_cast<int>(i))->getTypeId(), others[i]) << others[i].getName().getString();
    back->unref();
    root->unref();
}

// The program's readers read pickable kits without making the shape kit a file replaces; what
// they read is what the scene library reads by itself, in both forms, whether or not the file
// gives the shape kit, and for kits made as default parts of other kits.
TEST_F(SceneKits, KitsReadWhileTheirShapeKitIsHeldBackMatchAPlainRead)
{
    auto* root = new SoSeparator;
    root->ref();
    auto* road = new PickableShapeKit;
    road->setSurfaceType(PickableShapeKit::EdTypeRoad);
    auto* object = static_cast<SoShapeKit*>(road->getPart("poObject", TRUE));
    // Gives this kit's shape kit content that differs from the default, so it is written to the
    // file. The second shape kit is added untouched to cover the opposite case.
    static_cast<SoTransform*>(object->getPart("transform", TRUE))->translation.setValue(5, 6, 7);
    object->setPart("shape", new SoCube);
    root->addChild(road);
    root->addChild(new PickableShapeKit);
    // Instances made from the type alone, with no values set. The environment and human segment
    // kits are among them for the pickable kits that they may bring along as parts.
    const SoType kinds[] = {PickableLightKit::getClassTypeId(),    PickableSignalKit::getClassTypeId(),
                            PickableSphereKit::getClassTypeId(),   PickableCubeKit::getClassTypeId(),
                            PickableConeKit::getClassTypeId(),     PickableCylinderKit::getClassTypeId(),
                            PickableTextKit::getClassTypeId(),     PickableSurfaceKit::getClassTypeId(),
                            EnvironmentKit::getClassTypeId(),      HumanSegmentKit::getClassTypeId()};
    for (const SoType& type : kinds)
        root->addChild(static_cast<SoNode*>(type.createInstance()));
    // A kit whose file gives no shape kit at all, and one with nothing but its name.
    const std::string handWritten = "#Inventor V2.1 ascii\n\nSeparator {\n"
                                    "  PickableShapeKit { poName \"Gravel\" poMainSwitch Switch { whichChild 0 } }\n"
                                    "  PickableSphereKit { poFriction 0.4 }\n"
                                    "  PickableSurfaceKit { poName \"Pad\" }\n}\n";

    // Returns the node without a reference, like readBytes; the loop below takes one on each
    // result.
    auto readPlainly = [](const std::string& bytes) {
        SoInput in;
        in.setBuffer(bytes.data(), bytes.size());
        SoNode* node = nullptr;
        return SoDB::read(&in, node) ? node : nullptr;
    };
    auto readHeldBack = [&](const std::string& bytes) {
        // Holding back lasts as long as this object. It is destroyed after the read has produced
        // its result but before the caller gets it, so the kits are complete by the time they are
        // compared.
        SceneReadScope reading;
        return readPlainly(bytes);
    };
    // The same checks run on the scene in binary, on the scene as text, and on the hand-written
    // file whose kits give no shape kit.
    for (const std::string& bytes : {sceneText(root, true), sceneText(root, false), handWritten}) {
        SoNode* plain = readPlainly(bytes);
        SoNode* heldBack = readHeldBack(bytes);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(heldBack, nullptr);
        plain->ref();
        heldBack->ref();
        // Both results are written out again and compared as bytes, which takes in every written
        // field and part without naming them one by one.
        EXPECT_EQ(sceneText(heldBack), sceneText(plain));
        EXPECT_EQ(sceneText(heldBack, true), sceneText(plain, true));
        // Every pickable kit has its shape kit again.
        int kits = 0;
        // A std::function, because the lambda has to call itself. It follows getChildren, which
        // also reaches the inner nodes of kits, so pickable kits that are parts of other kits are
        // found too.
        std::function<void(SoNode*)> walk = [&](SoNode* node) {
            if (node->isOfType(PickableShapeKit::getClassTypeId())) {
                ++kits;
                // Asked with FALSE, so the check cannot create the missing part and then pass
                // because of it.
                EXPECT_NE(static_cast<PickableShapeKit*>(node)->getPart("poObject", FALSE), nullptr)
                    << node->getTypeId().getName().getString();
            }
            if (SoChildList* children = node->getChildren())
                for (int i = 0; i < children->getLength(); ++i)
                    walk((*children)[i]);
        };
        walk(heldBack);
        // Guards the walk itself: if it found no kits, the expectations inside it would never have
        // run and the test would pass for nothing.
        EXPECT_GT(kits, 1);
        heldBack->unref();
        plain->unref();
    }

    // A kit made during a read but not read itself gets its shape kit when the read ends (a
    // surface kit with its face set, coordinates, hints and transform).
    for (const SoType& type : {PickableShapeKit::getClassTypeId(), PickableSurfaceKit::getClassTypeId()}) {
        // The yardstick: an instance of the same type made with no read going on, which has its
        // shape kit from the start.
        auto* outside = static_cast<PickableShapeKit*>(type.createInstance());
        outside->ref();
        // Declared outside the block, since the kit has to be looked at again after the scope has
        // ended.
        PickableShapeKit* inside = nullptr;
        {
            SceneReadScope reading;
            inside = static_cast<PickableShapeKit*>(type.createInstance());
            inside->ref();
            // Proves that the shape kit really is held back. Without this the comparison
            // afterwards would also pass if the scope did nothing.
            EXPECT_EQ(inside->getPart("poObject", FALSE), nullptr);
        }
        // Nothing but the end of the block lies between the two checks, so it is the closing scope
        // that supplied the part.
        EXPECT_NE(inside->getPart("poObject", FALSE), nullptr);
        EXPECT_EQ(sceneText(inside), sceneText(outside)) << type.getName().getString();
        EXPECT_EQ(sceneText(inside, true), sceneText(outside, true)) << type.getName().getString();
        inside->unref();
        outside->unref();
    }
    root->unref();
}

// The draw switch connected to the field it is connected from already keeps its one connection;
// connected to another field it follows that one only; connected to none it keeps its value.
TEST_F(SceneKits, TheDrawSwitchConnectedAgainFollowsOneField)
{
    auto* kit = new PickableShapeKit;
    kit->ref();
    // Free-standing fields with opposite values, so the value of the switch tells which one it
    // follows. They are declared after the kit is made, but the kit is released before they go out
    // of scope.
    SoSFInt32 shown, hidden;
    shown.setValue(0);
    hidden.setValue(-1);
    auto* sw = anyPartOf<SoSwitch>(kit, "poMainSwitch");
    // The second round repeats the connection that already exists; the count has to stay at 1
    // instead of growing.
    for (int round = 0; round < 2; ++round) {
        kit->connectDrawSwitch(&shown);
        EXPECT_EQ(sw->whichChild.getNumConnections(), 1);
        SoField* master = nullptr;
        EXPECT_TRUE(sw->whichChild.getConnectedField(master));
        EXPECT_EQ(master, &shown);
    }
    // Changed both ways to show that the connection is live and did not merely copy the value when
    // it was made.
    shown.setValue(-1);
    EXPECT_EQ(sw->whichChild.getValue(), -1);
    shown.setValue(0);
    EXPECT_EQ(sw->whichChild.getValue(), 0);
    kit->connectDrawSwitch(&hidden);
    EXPECT_EQ(sw->whichChild.getNumConnections(), 1);
    EXPECT_EQ(sw->whichChild.getValue(), -1);
    // The two fields now swap values. A switch still tied to the former field would read -1, one
    // that follows the new field reads 0.
    shown.setValue(-1);
    hidden.setValue(0);
    EXPECT_EQ(sw->whichChild.getValue(), 0);
    kit->connectDrawSwitch(nullptr);
    EXPECT_FALSE(sw->whichChild.isConnected());
    // The switch held 0 when it was disconnected, so moving the field to -1 shows that the value
    // stays and nothing is passed on any more.
    hidden.setValue(-1);
    EXPECT_EQ(sw->whichChild.getValue(), 0);
    kit->unref();
}

TEST_F(SceneKits, SceneKitKeepsItsMainObjectAtTheHead)
{
    auto* scene = new SceneKit;
    scene->ref();
    auto* other = new SoSeparator;
    // Added before there is a main object, so setMainObject has to insert at the front and not
    // just append.
    scene->addChild(other);
    auto* first = new EnvironmentKit;
    scene->setMainObject(first);
    ASSERT_EQ(scene->numChildren(), 2);
    EXPECT_EQ(scene->child(0), first);
    auto* second = new EnvironmentKit;
    // Needs a reference of its own, as it is removed from the scene further down and inserted
    // again. Without one the removal would delete it.
    second->ref();
    // The former main object is replaced and not pushed back, so the count remains 2 and the
    // unrelated child keeps its place behind it.
    scene->setMainObject(second);
    ASSERT_EQ(scene->numChildren(), 2);
    EXPECT_EQ(scene->child(0), second);
    EXPECT_TRUE(scene->hasChild(other));
    // Removed through the ordinary child call, yet mainObject must notice and return null instead
    // of the node that has left.
    scene->removeChild(second);
    EXPECT_EQ(scene->mainObject(), nullptr);
    scene->insertFirstChild(second);
    EXPECT_EQ(scene->child(0), second);
    scene->clear();
    EXPECT_EQ(scene->numChildren(), 0);
    second->unref();
    scene->unref();
}

TEST_F(SceneKits, PlainShapesBecomePickableObjectsInPlace)
{
    auto* scene = new SoSeparator;
    scene->ref();
    // A typical piece of plain geometry: a named separator with a translation ahead of the shape.
    // Name, placement and shape each have to end up in the kit.
    auto* named = new SoSeparator;
    named->setName("Kiosk");
    auto* move = new SoTranslation;
    move->translation.setValue(5, 6, 7);
    named->addChild(move);
    named->addChild(new SoCube);
    scene->addChild(named);
    auto* existing = new PickableShapeKit;
    existing->setSurfaceType(PickableShapeKit::EdTypeWater);
    scene->addChild(existing);

    auto* result = new SoSeparator;
    result->ref();
    // The objects go into result, and the last argument is the surface type for shapes that are
    // newly wrapped.
    convertPlainGeometry(scene, result, PickableShapeKit::EdTypeZone);
    ASSERT_EQ(result->getNumChildren(), 2);
    auto* converted = static_cast<PickableShapeKit*>(result->getChild(0));
    ASSERT_TRUE(converted->isOfType(PickableShapeKit::getClassTypeId()));
    // The name moves from the separator to the kit, so looking the object up by name still works
    // after the conversion.
    EXPECT_EQ(converted->getName(), "Kiosk");
    EXPECT_EQ(converted->poSurfaceType.getValue(), PickableShapeKit::EdTypeZone);
    EXPECT_TRUE(converted->getShape()->isOfType(SoCube::getClassTypeId()));
    // The separate translation node has been folded into the kit's own transform, where the
    // editing code expects the position.
    SbVec3f t = converted->getTransform()->translation.getValue();
    EXPECT_EQ(t, SbVec3f(5, 6, 7));
    // An object that is pickable already is kept as it is, not wrapped again.
    EXPECT_EQ(result->getChild(1), existing);
    result->unref();
    scene->unref();
}

TEST_F(SceneKits, LightsBecomeEditableLightKitsInPlace)
{
    struct {
        const char* what;
        SoLight* light;
        // For the point and spot light this is the light's own (5, 0, 0) plus the scene's
        // translation (0, 0, -100). A directional light has no location, so only the translation
        // counts.
        SbVec3f where;   // world place of the light
        SbVec3f points;  // world direction it shines; (0, 0, 0): everywhere
    } cases[] = {
        {"point light", new SoPointLight, {5, 0, -100}, {0, 0, 0}},
        {"directional light", new SoDirectionalLight, {0, 0, -100}, {1, 0, 0}},
        {"spot light", new SoSpotLight, {5, 0, -100}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        auto* scene = new SoSeparator;
        scene->ref();
        auto* move = new SoTranslation;
        move->translation.setValue(0, 0, -100);
        scene->addChild(move);
        if (c.light->isOfType(SoPointLight::getClassTypeId()))
            static_cast<SoPointLight*>(c.light)->location.setValue(5, 0, 0);
        if (c.light->isOfType(SoDirectionalLight::getClassTypeId()))
            static_cast<SoDirectionalLight*>(c.light)->direction.setValue(1, 0, 0);
        if (c.light->isOfType(SoSpotLight::getClassTypeId())) {
            static_cast<SoSpotLight*>(c.light)->location.setValue(5, 0, 0);
            static_cast<SoSpotLight*>(c.light)->direction.setValue(0, 1, 0);
        }
        scene->addChild(c.light);
        auto* result = new SoSeparator;
        result->ref();
        // Road is requested, but the check below expects EdTypeOther: the requested type applies
        // to shapes and not to lights.
        convertPlainGeometry(scene, result, PickableShapeKit::EdTypeRoad);
        ASSERT_EQ(result->getNumChildren(), 1) << c.what;
        ASSERT_TRUE(result->getChild(0)->isOfType(PickableLightKit::getClassTypeId())) << c.what;
        auto* kit = static_cast<PickableLightKit*>(result->getChild(0));
        EXPECT_TRUE(kit->isLight()) << c.what;
        // Compared by pointer: the kit takes over the existing node, so colour and other settings
        // need no copying.
        EXPECT_EQ(kit->getLight(), c.light) << c.what << ": the light node itself";
        EXPECT_EQ(kit->poSurfaceType.getValue(), PickableShapeKit::EdTypeOther) << c.what;
        SoGetMatrixAction matrix(SbViewportRegion(100, 100));
        // Applied to the transform alone, so the matrix contains nothing from the scene around it.
        // The kit's transform must therefore hold the light's complete world placement.
        matrix.apply(kit->getTransform());
        SbVec3f at;
        matrix.getMatrix().multVecMatrix(SbVec3f(0, 0, 0), at);
        EXPECT_TRUE(at.equals(c.where, 1e-4f)) << c.what << ": at " << at[0] << " " << at[1] << " " << at[2];
        // The zero vector marks the point light, which has no direction to check.
        if (c.points.length() > 0) {
            SbVec3f shines;
            // Inventor's directional and spot lights shine along -z by default, so turning (0, 0,
            // -1) by the kit's transform gives the direction the light should end up with.
            matrix.getMatrix().multDirMatrix(SbVec3f(0, 0, -1), shines);
            EXPECT_TRUE(shines.equals(c.points, 1e-5f)) << c.what;
        }
        result->unref();
        scene->unref();
    }
}

TEST_F(SceneKits, EditedSceneTakesTheObjectsFromTheSixthOnAndTheMarker)
{
    auto* objects = new SoGroup;
    objects->ref();
    // Seven objects have the indexes 0 to 6. The first five are left out, so 5 and 6 remain, and
    // with the marker the scene has three children.
    for (int i = 0; i < 7; ++i)
        objects->addChild(new SoSeparator);
    SoSeparator* scene = buildEditedScene(objects);
    scene->ref();
    ASSERT_EQ(scene->getNumChildren(), 3);
    // The same nodes and not copies: they now hang under both groups, and an edit made in the
    // scene changes the original object.
    EXPECT_EQ(scene->getChild(0), objects->getChild(5));
    EXPECT_EQ(scene->getChild(1), objects->getChild(6));
    ASSERT_TRUE(scene->getChild(2)->isOfType(SoInfo::getClassTypeId()));
    // The marker comes after the objects, and its text is compared character for character, so any
    // change of wording or spacing fails here.
    EXPECT_EQ(static_cast<SoInfo*>(scene->getChild(2))->string.getValue(), "QEL VERSION 1.0 FILE");
    scene->unref();
    objects->unref();
}

}  // namespace
