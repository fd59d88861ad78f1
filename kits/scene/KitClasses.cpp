#include "kits/scene/KitClasses.h"

#include "foundation/SceneNames.h"
#include "foundation/SceneValidation.h"
#include "kits/display/AnnotationKit.h"
#include "kits/display/ArrowheadKit.h"
#include "kits/display/AxisKit.h"
#include "kits/display/BitmapKit.h"
#include "kits/display/CameraKit.h"
#include "kits/display/CubeletKit.h"
#include "kits/display/CylinderKit.h"
#include "kits/display/EllipsoidKit.h"
#include "kits/display/GeometryKit.h"
#include "kits/display/ImageBackground.h"
#include "kits/display/ImageFiles.h"
#include "kits/display/OverlayKit.h"
#include "kits/display/PickableObjectKit.h"
#include "kits/display/PipeKit.h"
#include "kits/display/SkyDomeKit.h"
#include "kits/display/TransformEllipsoidKit.h"
#include "kits/display/TransformedLightbulbKit.h"
#include "kits/display/Translate3Dragger.h"
#include "kits/display/TranslateRadialDragger.h"
#include "kits/display/VectorHelperEngine.h"
#include "kits/display/VectorKit.h"
#include "kits/display/VelocityVectorKit.h"
#include "kits/display/XRotDragger.h"
#include "kits/display/YRotDragger.h"
#include "kits/display/ZRotDragger.h"
#include "kits/runtime/BeltEngine.h"
#include "kits/runtime/BodyMeshEngine.h"
#include "kits/runtime/BoolToSwitchEngine.h"
#include "kits/runtime/IntegerIntervalEngine.h"
#include "kits/runtime/KitClassRegistration.h"
#include "kits/runtime/RotationInverterEngine.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/runtime/ValuePickerEngine.h"
#include "kits/scene/AllSkidsNode.h"
#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/GenericHumanGeometryKit.h"
#include "kits/scene/HeadlightIlluminationEngine.h"
#include "kits/scene/HumanAnimationKit.h"
#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanJointKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/HumanOccupantFigures.h"
#include "kits/scene/HumanSegmentKit.h"
#include "kits/scene/MarkerSphereKit.h"
#include "kits/scene/MarkersKit.h"
#include "kits/scene/PickableConeKit.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableCylinderKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PickableTextKit.h"
#include "kits/scene/QELSelection.h"
#include "kits/scene/RotatingCylinderKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/scene/SignalLightEngine.h"
#include "kits/scene/SignalLightKit.h"
#include "kits/scene/VehicleLightEngine.h"
#include "kits/vehicle/AirbagIconKit.h"
#include "kits/vehicle/AirbagKit.h"
#include "kits/vehicle/AxelKit.h"
#include "kits/vehicle/BeltAnchorKit.h"
#include "kits/vehicle/BeltKit.h"
#include "kits/vehicle/BeltSystemKit.h"
#include "kits/vehicle/BrakePedalKit.h"
#include "kits/vehicle/ConnectionKit.h"
#include "kits/vehicle/ContactPlaneGeometryKit.h"
#include "kits/vehicle/ContactPlanesKit.h"
#include "kits/vehicle/EngineKit.h"
#include "kits/vehicle/GenericShapeKit.h"
#include "kits/vehicle/PlaneKit.h"
#include "kits/vehicle/SteeringWheelKit.h"
#include "kits/vehicle/TireAndWheelKit.h"
#include "kits/vehicle/TireOrWheelKit.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/vehicle/WheelSystemKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Each parent before its children; a kit's part types are registered before the first kit is
// built, which happens only after all of them. Classes still to come have no function yet.
KitClassEntry kKitClasses[] = {
    {"QELSelection", "Selection", &registerClassOnce<QELSelection>},
    {"Coordinate3Manip", "Coordinate3", &registerClassOnce<Coordinate3Manip>},
    {"Translate3Dragger", "DragPointDragger", &registerClassOnce<Translate3Dragger>},
    {"XRotDragger", "Dragger", &registerClassOnce<XRotDragger>},
    {"YRotDragger", "Dragger", &registerClassOnce<YRotDragger>},
    {"ZRotDragger", "Dragger", &registerClassOnce<ZRotDragger>},
    {"TranslateRadialDragger", "Dragger", &registerClassOnce<TranslateRadialDragger>},
    {"TransformIntervalEngine", "Engine", &registerClassOnce<TransformIntervalEngine>},
    {"IntegerIntervalEngine", "Engine", &registerClassOnce<IntegerIntervalEngine>},
    {"BeltEngine", "Engine", &registerClassOnce<BeltEngine>},
    {"ValuePickerEngine", "Engine", &registerClassOnce<ValuePickerEngine>},
    {"BodyMeshEngine", "Engine", &registerClassOnce<BodyMeshEngine>},
    {"VehicleLightEngine", "Engine", &registerClassOnce<VehicleLightEngine>},
    {"SignalLightEngine", "Engine", &registerClassOnce<SignalLightEngine>},
    {"HeadlightIlluminationEngine", "Engine", &registerClassOnce<HeadlightIlluminationEngine>},
    {"RotationInverterEngine", "Engine", &registerClassOnce<RotationInverterEngine>},
    {"EnvironmentKit", "BaseKit", &registerClassOnce<EnvironmentKit>},
    {"VectorKit", "BaseKit", &registerClassOnce<VectorKit>},
    {"VelocityVectorKit", "BaseKit", &registerClassOnce<VelocityVectorKit>},
    {"AxisKit", "BaseKit", &registerClassOnce<AxisKit>},
    {"GeometryKit", "BaseKit", &registerClassOnce<GeometryKit>},
    {"PickableObjectKit", "BaseKit", &registerClassOnce<PickableObjectKit>},
    {"PickableShapeKit", "BaseKit", &registerClassOnce<PickableShapeKit>},
    {"PickableSphereKit", "PickableShapeKit", &registerClassOnce<PickableSphereKit>},
    {"PickableTextKit", "PickableShapeKit", &registerClassOnce<PickableTextKit>},
    {"PickableSurfaceKit", "PickableShapeKit", &registerClassOnce<PickableSurfaceKit>},
    {"PickableConeKit", "PickableShapeKit", &registerClassOnce<PickableConeKit>},
    {"PickableCylinderKit", "PickableShapeKit", &registerClassOnce<PickableCylinderKit>},
    {"PickableCubeKit", "PickableShapeKit", &registerClassOnce<PickableCubeKit>},
    {"PickableSignalKit", "PickableShapeKit", &registerClassOnce<PickableSignalKit>},
    {"PickableLightKit", "PickableShapeKit", &registerClassOnce<PickableLightKit>},
    {"EllipsoidKit", "BaseKit", &registerClassOnce<EllipsoidKit>},
    {"ContactEllipsoidsKit", "BaseKit", &registerClassOnce<ContactEllipsoidsKit>},
    {"RotatingCylinderKit", "BaseKit", &registerClassOnce<RotatingCylinderKit>},
    {"CameraKit", "BaseKit", &registerClassOnce<CameraKit>},
    {"BoolToSwitchEngine", "Engine", &registerClassOnce<BoolToSwitchEngine>},
    {"OverlayKit", "BaseKit", &registerClassOnce<OverlayKit>},
    {"BitmapKit", "BaseKit", &registerClassOnce<BitmapKit>},
    {"SceneKit", "BaseKit", &registerClassOnce<SceneKit>},
    {"HumanJointKit", "BaseKit", &registerClassOnce<HumanJointKit>},
    {"HumanSegmentKit", "BaseKit", &registerClassOnce<HumanSegmentKit>},
    {"HumanHierarchyKit", "BaseKit", &registerClassOnce<HumanHierarchyKit>},
    {"HumanKit", "BaseKit", &registerClassOnce<HumanKit>},
    {"GenericShapeKit", "BaseKit", &registerClassOnce<GenericShapeKit>},
    {"PlaneKit", "BaseKit", &registerClassOnce<PlaneKit>},
    {"ContactPlaneGeometryKit", "GenericShapeKit", &registerClassOnce<ContactPlaneGeometryKit>},
    {"ContactPlanesKit", "BaseKit", &registerClassOnce<ContactPlanesKit>},
    {"EngineKit", "PickableObjectKit", &registerClassOnce<EngineKit>},
    {"BrakePedalKit", "PickableObjectKit", &registerClassOnce<BrakePedalKit>},
    {"SteeringWheelKit", "PickableObjectKit", &registerClassOnce<SteeringWheelKit>},
    {"TireOrWheelKit", "BaseKit", &registerClassOnce<TireOrWheelKit>},
    {"TireAndWheelKit", "BaseKit", &registerClassOnce<TireAndWheelKit>},
    {"WheelSystemKit", "BaseKit", &registerClassOnce<WheelSystemKit>},
    {"AxelKit", "BaseKit", &registerClassOnce<AxelKit>},
    {"BeltAnchorKit", "PickableObjectKit", &registerClassOnce<BeltAnchorKit>},
    {"BeltKit", "BaseKit", &registerClassOnce<BeltKit>},
    {"BeltSystemKit", "BaseKit", &registerClassOnce<BeltSystemKit>},
    {"AirbagKit", "BaseKit", &registerClassOnce<AirbagKit>},
    {"AirbagIconKit", "PickableObjectKit", &registerClassOnce<AirbagIconKit>},
    {"VehicleBodyKit", "BaseKit", &registerClassOnce<VehicleBodyKit>},
    {"VehicleHierarchyKit", "BaseKit", &registerClassOnce<VehicleHierarchyKit>},
    {"VehicleKit", "BaseKit", &registerClassOnce<VehicleKit>},
    {"TransformEllipsoidKit", "BaseKit", &registerClassOnce<TransformEllipsoidKit>},
    {"GenericHumanGeometryKit", "GeometryKit", &registerClassOnce<GenericHumanGeometryKit>},
    {"HumanAnimationKit", "BaseKit", &registerClassOnce<HumanAnimationKit>},
    {"AllSkidsNode", "Shape", &registerClassOnce<AllSkidsNode>},
    {"ConnectionKit", "PickableObjectKit", &registerClassOnce<ConnectionKit>},
    {"CylinderKit", "BaseKit", &registerClassOnce<CylinderKit>},
    {"TransformedLightbulbKit", "BaseKit", &registerClassOnce<TransformedLightbulbKit>},
    {"VehicleAnimationKit", "BaseKit", &registerClassOnce<VehicleAnimationKit>},
    {"MarkerSphereKit", "BaseKit", &registerClassOnce<MarkerSphereKit>},
    {"MarkersKit", "BaseKit", &registerClassOnce<MarkersKit>},
    {"DamageStudioSceneKit", "BaseKit", nullptr},
    {"DamageStudioViewKit", "BaseKit", nullptr},
    {"DamageStudioBoxKit", "BaseKit", nullptr},
    {"DamageStudioClippingKit", "BaseKit", nullptr},
    {"DamageStudioPhotoKit", "BaseKit", nullptr},
    {"PipeKit", "BaseKit", &registerClassOnce<PipeKit>},
    {"CDCKit", "BaseKit", nullptr},
    {"ArrowheadKit", "BaseKit", &registerClassOnce<ArrowheadKit>},
    {"PDOFKit", "BaseKit", nullptr},
    {"AnnotationKit", "BaseKit", &registerClassOnce<AnnotationKit>},
    {"CubeletKit", "BaseKit", &registerClassOnce<CubeletKit>},
    {"VectorHelperEngine", "Engine", &registerClassOnce<VectorHelperEngine>},
    {"SkyDomeKit", "BaseKit", &registerClassOnce<SkyDomeKit>},
    {"SignalLightKit", "BaseKit", &registerClassOnce<SignalLightKit>},
};

// Classes of ours that stand in for classes the scene graph lacks; no part of the start-up table.
const KitClassEntry kOwnHelperClasses[] = {
    {"ImageBackground", "Node", &registerClassOnce<ImageBackground>},
};

} // namespace

bool setKitClassRegistration(const char* name, void (*registerClass)())
{
    for (KitClassEntry& entry : kKitClasses) {
        if (std::strcmp(entry.name, name) != 0)
            continue;
        entry.registerClass = registerClass;
        // Handed in after start-up: registered now, as the start would have.
        if (registerClass && SoDB::isInitialized())
            registerClass();
        return true;
    }
    return false;
}

const KitClassEntry* kitClassTable(size_t& count)
{
    count = std::size(kKitClasses);
    return kKitClasses;
}

namespace {

// A scene file naming a type we do not know must not make the reader load a library. Set while
// the program is loaded, before main: changing the environment later races with the threads the
// window system's library starts, which read it (a crash in getenv).
[[maybe_unused]] const bool g_noTypeLibraries = ::setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1) == 0;

}  // namespace

void initKitClasses()
{
    // The library's names come from the program's table (foundation/SceneNames.h): asked here,
    // so that every program with kits has it.
    (void)sceneNamesFromProgramTable();
    SoDB::init();
    // Pictures named by scenes are decoded by Qt first.
    installImageFileReader();
    // Names of pipes and devices in scenes are left out rather than opened.
    checkSceneFileNames();
    // Draggers, manipulators and node kits.
    SoInteraction::init();
    for (const KitClassEntry& entry : kOwnHelperClasses)
        entry.registerClass();
    for (const KitClassEntry& entry : kKitClasses)
        if (entry.registerClass)
            entry.registerClass();
    // The vehicle kits reach their occupants' human kits through this.
    setOccupantFigures(&humanOccupantFigures());
}
