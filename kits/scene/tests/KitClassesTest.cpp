// The registry of our scene-graph classes: the order and parents of the start-up table, and
// scene files that name our engines and kits.
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/runtime/tests/SceneText.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/RotatingCylinderKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The start-up registration order: class, registered parent.
const char* const kExpectedTable[][2] = {
    {"QELSelection", "Selection"},
    {"Coordinate3Manip", "Coordinate3"},
    {"Translate3Dragger", "DragPointDragger"},
    {"XRotDragger", "Dragger"},
    {"YRotDragger", "Dragger"},
    {"ZRotDragger", "Dragger"},
    {"TranslateRadialDragger", "Dragger"},
    {"TransformIntervalEngine", "Engine"},
    {"IntegerIntervalEngine", "Engine"},
    {"BeltEngine", "Engine"},
    {"ValuePickerEngine", "Engine"},
    {"BodyMeshEngine", "Engine"},
    {"VehicleLightEngine", "Engine"},
    {"SignalLightEngine", "Engine"},
    {"HeadlightIlluminationEngine", "Engine"},
    {"RotationInverterEngine", "Engine"},
    {"EnvironmentKit", "BaseKit"},
    {"VectorKit", "BaseKit"},
    {"VelocityVectorKit", "BaseKit"},
    {"AxisKit", "BaseKit"},
    {"GeometryKit", "BaseKit"},
    {"PickableObjectKit", "BaseKit"},
    {"PickableShapeKit", "BaseKit"},
    {"PickableSphereKit", "PickableShapeKit"},
    {"PickableTextKit", "PickableShapeKit"},
    {"PickableSurfaceKit", "PickableShapeKit"},
    {"PickableConeKit", "PickableShapeKit"},
    {"PickableCylinderKit", "PickableShapeKit"},
    {"PickableCubeKit", "PickableShapeKit"},
    {"PickableSignalKit", "PickableShapeKit"},
    {"PickableLightKit", "PickableShapeKit"},
    {"EllipsoidKit", "BaseKit"},
    {"ContactEllipsoidsKit", "BaseKit"},
    {"RotatingCylinderKit", "BaseKit"},
    {"CameraKit", "BaseKit"},
    {"BoolToSwitchEngine", "Engine"},
    {"OverlayKit", "BaseKit"},
    {"BitmapKit", "BaseKit"},
    {"SceneKit", "BaseKit"},
    {"HumanJointKit", "BaseKit"},
    {"HumanSegmentKit", "BaseKit"},
    {"HumanHierarchyKit", "BaseKit"},
    {"HumanKit", "BaseKit"},
    {"GenericShapeKit", "BaseKit"},
    {"PlaneKit", "BaseKit"},
    {"ContactPlaneGeometryKit", "GenericShapeKit"},
    {"ContactPlanesKit", "BaseKit"},
    {"EngineKit", "PickableObjectKit"},
    {"BrakePedalKit", "PickableObjectKit"},
    {"SteeringWheelKit", "PickableObjectKit"},
    {"TireOrWheelKit", "BaseKit"},
    {"TireAndWheelKit", "BaseKit"},
    {"WheelSystemKit", "BaseKit"},
    {"AxelKit", "BaseKit"},
    {"BeltAnchorKit", "PickableObjectKit"},
    {"BeltKit", "BaseKit"},
    {"BeltSystemKit", "BaseKit"},
    {"AirbagKit", "BaseKit"},
    {"AirbagIconKit", "PickableObjectKit"},
    {"VehicleBodyKit", "BaseKit"},
    {"VehicleHierarchyKit", "BaseKit"},
    {"VehicleKit", "BaseKit"},
    {"TransformEllipsoidKit", "BaseKit"},
    {"GenericHumanGeometryKit", "GeometryKit"},
    {"HumanAnimationKit", "BaseKit"},
    {"AllSkidsNode", "Shape"},
    {"ConnectionKit", "PickableObjectKit"},
    {"CylinderKit", "BaseKit"},
    {"TransformedLightbulbKit", "BaseKit"},
    {"VehicleAnimationKit", "BaseKit"},
    {"MarkerSphereKit", "BaseKit"},
    {"MarkersKit", "BaseKit"},
    {"DamageStudioSceneKit", "BaseKit"},
    {"DamageStudioViewKit", "BaseKit"},
    {"DamageStudioBoxKit", "BaseKit"},
    {"DamageStudioClippingKit", "BaseKit"},
    {"DamageStudioPhotoKit", "BaseKit"},
    {"PipeKit", "BaseKit"},
    {"CDCKit", "BaseKit"},
    {"ArrowheadKit", "BaseKit"},
    {"PDOFKit", "BaseKit"},
    {"AnnotationKit", "BaseKit"},
    {"CubeletKit", "BaseKit"},
    {"VectorHelperEngine", "Engine"},
    {"SkyDomeKit", "BaseKit"},
    {"SignalLightKit", "BaseKit"},
};

class KitClasses : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
};

TEST_F(KitClasses, TheRegistryFollowsTheStartUpTable)
{
    size_t count = 0;
    const KitClassEntry* table = kitClassTable(count);
    ASSERT_EQ(count, std::size(kExpectedTable));
    for (size_t i = 0; i < count; ++i) {
        EXPECT_STREQ(table[i].name, kExpectedTable[i][0]) << "row " << i + 1;
        EXPECT_STREQ(table[i].parent, kExpectedTable[i][1]) << "row " << i + 1;
    }
}

TEST_F(KitClasses, EveryRegisteredClassHasItsParent)
{
    size_t count = 0;
    const KitClassEntry* table = kitClassTable(count);
    for (size_t i = 0; i < count; ++i) {
        const SoType type = SoType::fromName(table[i].name);
        // A class is registered exactly when the program has it: nothing registers on the side.
        EXPECT_EQ(type != SoType::badType(), table[i].registerClass != nullptr) << table[i].name;
        if (type == SoType::badType())
            continue;
        EXPECT_STREQ(type.getParent().getName().getString(), table[i].parent) << table[i].name;
        EXPECT_TRUE(type.canCreateInstance()) << table[i].name;
    }
}

TEST_F(KitClasses, RegisteringTwiceChangesNothing)
{
    const SoType before = SoType::fromName("TransformIntervalEngine");
    initKitClasses();
    EXPECT_EQ(SoType::fromName("TransformIntervalEngine"), before);
}

SoNode* readScene(const std::string& text)
{
    return readSceneText(text);
}

std::string writeScene(SoNode* root)
{
    return sceneText(root);
}

const char* const kOwnScene = R"(#Inventor V2.1 ascii
Separator {
  DEF cylinder RotatingCylinderKit { rotCylCylinder Cylinder { height 1.5 radius 0.2 } }
  EllipsoidKit { }
  GeometryKit { }
  TransformEllipsoidKit { }
  ContactEllipsoidsKit { }
  DEF shown Switch { whichChild = BoolToSwitchEngine { input 1 } . output }
  DEF inverted Rotation { rotation = RotationInverterEngine { input 0 1 0 0.5 } . output }
  DEF interval Switch { whichChild = IntegerIntervalEngine { inputValue 2 } . integerResult }
  DEF moved Translation { translation = TransformIntervalEngine { inputValue 0 } . translationResult }
  DEF sized Cylinder { radius = ValuePickerEngine { } . floatResult }
  DEF mesh Switch { whichChild = BodyMeshEngine { } . childNum }
  DEF belt Coordinate3 { point = BeltEngine { } . rightResult }
  DEF arrow Rotation { rotation = VectorHelperEngine { } . rotationResult }
  DEF roll XRotDragger { rotation 1 0 0 0.5 }
  YRotDragger { }
  ZRotDragger { }
  TranslateRadialDragger { translation 1 2 3 }
  Translate3Dragger { }
  DEF points Coordinate3Manip { point [ 0 0 0, 1 0 0, 1 1 0 ] editIndex 2 }
  VelocityVectorKit { }
  CylinderKit { }
  AxisKit { }
}
)";

template <typename T>
T* named(const char* name)
{
    return static_cast<T*>(SoNode::getByName(name));
}

TEST_F(KitClasses, AnInventorTextNamingOurClassesReadsBackIntoWorkingObjects)
{
    SoNode* root = readScene(kOwnScene);
    ASSERT_NE(root, nullptr);

    auto* cylinder = named<RotatingCylinderKit>("cylinder");
    ASSERT_NE(cylinder, nullptr);
    ASSERT_TRUE(cylinder->isOfType(RotatingCylinderKit::getClassTypeId()));
    EXPECT_FLOAT_EQ(static_cast<SoCylinder*>(cylinder->getPart("rotCylCylinder", FALSE))->height.getValue(), 1.5f);

    EXPECT_EQ(named<SoSwitch>("shown")->whichChild.getValue(), 0);
    EXPECT_EQ(named<SoSwitch>("interval")->whichChild.getValue(), 0) << "no boundaries: the one model";
    SbVec3f axis;
    float angle;
    named<SoRotation>("inverted")->rotation.getValue().getValue(axis, angle);
    EXPECT_NEAR(angle * axis[1], -0.5f, 1e-5f);

    // The transform engine read from the file takes keys and drives its part.
    SoEngineOutput* output = nullptr;
    ASSERT_TRUE(named<SoTranslation>("moved")->translation.getConnectedEngine(output));
    auto* engine = static_cast<TransformIntervalEngine*>(output->getContainer());
    ASSERT_TRUE(engine->isOfType(TransformIntervalEngine::getClassTypeId()));
    engine->appendTransformValue(0, 0, 0, SbVec3f(0, 0, 0));
    engine->appendBoundaryValue(0);
    engine->appendTransformValue(0, 0, 0, SbVec3f(4, 0, 0));
    engine->appendBoundaryValue(2);
    engine->inputValue = 1;
    EXPECT_EQ(named<SoTranslation>("moved")->translation.getValue(), SbVec3f(2, 0, 0));

    // A dragger read with its rotation has its handle turned; a manipulator read with its points
    // has its dragger on the edited one.
    auto* roll = named<SoDragger>("roll");
    ASSERT_TRUE(roll->isOfType(SoType::fromName("XRotDragger")));
    SbVec3f t, s;
    SbRotation turned, orientation;
    roll->getMotionMatrix().getTransform(t, turned, s, orientation);
    EXPECT_TRUE(turned.equals(SbRotation(SbVec3f(1, 0, 0), 0.5f), 1e-5f));
    auto* points = named<Coordinate3Manip>("points");
    ASSERT_TRUE(points->isOfType(Coordinate3Manip::getClassTypeId()));
    const SbMatrix& onPoint = points->getDragger()->getMotionMatrix();
    EXPECT_EQ(SbVec3f(onPoint[3][0], onPoint[3][1], onPoint[3][2]), SbVec3f(1, 1, 0));

    // Written back, the scene names the same classes and reads again.
    const std::string written = writeScene(root);
    for (const char* type : {"RotatingCylinderKit", "EllipsoidKit", "GeometryKit", "TransformEllipsoidKit",
                             "ContactEllipsoidsKit", "BoolToSwitchEngine", "RotationInverterEngine",
                             "IntegerIntervalEngine", "TransformIntervalEngine", "ValuePickerEngine", "BodyMeshEngine",
                             "BeltEngine", "VectorHelperEngine", "XRotDragger", "YRotDragger", "ZRotDragger",
                             "TranslateRadialDragger", "Translate3Dragger", "Coordinate3Manip", "VelocityVectorKit",
                             "CylinderKit", "AxisKit"})
        EXPECT_NE(written.find(type), std::string::npos) << type;
    // Our classes are known to every reader: no field descriptions are written for them.
    EXPECT_EQ(written.find("fields ["), std::string::npos);
    EXPECT_EQ(written.find("inputs ["), std::string::npos);
    SoNode* again = readScene(written);
    ASSERT_NE(again, nullptr);
    again->unref();
    root->unref();
}

int countLoadedObjects()
{
    int count = 0;
    dl_iterate_phdr([](dl_phdr_info*, size_t, void* data) { return ++*static_cast<int*>(data), 0; }, &count);
    return count;
}

void quietReadError(const SoError*, void*) {}

TEST_F(KitClasses, AnUnknownTypeFailsWithoutLoadingALibrary)
{
    EXPECT_STREQ(std::getenv("COIN_NO_SOTYPE_DYNLOAD"), "1");
    // The handler in place comes back afterwards: a null one crashes the next read error.
    SoErrorCB* previous = SoReadError::getHandlerCallback();
    void* previousData = SoReadError::getHandlerData();
    SoReadError::setHandlerCallback(quietReadError, nullptr);
    const int before = countLoadedObjects();
    SoNode* root = readScene("#Inventor V2.1 ascii\nSeparator { NoSuchKitOfOurs { part Cube { } } }\n");
    EXPECT_EQ(root, nullptr);
    if (root)
        root->unref();
    EXPECT_EQ(SoType::fromName("NoSuchKitOfOurs"), SoType::badType());
    EXPECT_EQ(countLoadedObjects(), before);
    SoReadError::setHandlerCallback(previous, previousData);
}

} // namespace
