/*
 * Registers the vehicle kit classes with the Open Inventor type system in one call, which must
 * come after the node kit library's own initialisation and before any of these kits is created.
 */
#include "kits/vehicle/VehicleKitClasses.h"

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

// A valid type for VehicleKit stands for the whole set, so a repeated call does nothing.
// Registering VehicleKit alone beforehand would make this function skip all the others.
void initVehicleKitClasses()
{
    if (VehicleKit::getClassTypeId() != SoType::badType())
        return;
    // Order matters: a base class must be registered before classes derived from it, and parts
    // come before the kits built from them, as with wheels, then axles, then the hierarchy, then
    // VehicleKit.
    GenericShapeKit::initClass();
    PlaneKit::initClass();
    ContactPlaneGeometryKit::initClass();
    ContactPlanesKit::initClass();
    EngineKit::initClass();
    BrakePedalKit::initClass();
    SteeringWheelKit::initClass();
    TireOrWheelKit::initClass();
    TireAndWheelKit::initClass();
    WheelSystemKit::initClass();
    AxelKit::initClass();
    BeltAnchorKit::initClass();
    BeltKit::initClass();
    BeltSystemKit::initClass();
    AirbagKit::initClass();
    AirbagIconKit::initClass();
    VehicleBodyKit::initClass();
    VehicleHierarchyKit::initClass();
    VehicleKit::initClass();
    ConnectionKit::initClass();
    VehicleAnimationKit::initClass();
}
