// The animation keys of a vehicle kit, kept in time order for its engines.
#include "kits/vehicle/VehicleAnimationKeys.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoSwitch.h>

VehicleAnimationKeys& VehicleKit::animationKeys()
{
    if (!animation_)
        animation_ = std::make_unique<VehicleAnimationKeys>();
    return *animation_;
}

const VehicleAnimationKeys& VehicleKit::animationKeys() const
{
    return const_cast<VehicleKit*>(this)->animationKeys();
}

void VehicleKit::appendTransformKey(float time, float roll, float pitch, float yaw, float x, float y, float z)
{
    animationKeys().transforms.push_back({time, roll, pitch, yaw, x, y, z});
}

void VehicleKit::appendVelocityKey(float time, float vx, float vy, float vz)
{
    animationKeys().velocities.push_back({time, vx, vy, vz});
}

void VehicleKit::appendWheelKey(int axle, int side, float time, float spin, float steer, float camber, float x, float y,
                                float z)
{
    animationKeys().wheels.push_back({axle, side, time, spin, steer, camber, x, y, z});
}

void VehicleKit::appendAirbagSizeKey(int airbag, float time, float size)
{
    if (airbag >= 0 && airbag < VehicleAnimationKeys::kAirbags)
        animationKeys().airbagSizes.push_back({airbag, time, size});
}

void VehicleKit::appendAirbagPositionKey(int airbag, float time, float x, float y, float z)
{
    if (airbag >= 0 && airbag < VehicleAnimationKeys::kAirbags)
        animationKeys().airbagPositions.push_back({airbag, time, x, y, z});
}

void VehicleKit::clearAnimation()
{
    animationKeys() = VehicleAnimationKeys();
}

void VehicleKit::clearBeltKeys() {}

void VehicleKit::clearAirbagKeys()
{
    animationKeys().airbagSizes.clear();
    animationKeys().airbagPositions.clear();
}

void VehicleKit::connectVisibilityToShowTargets()
{
    auto* visibility = static_cast<SoSwitch*>(getAnyPart("vehVisibilitySwitch", TRUE));
    if (!visibility)
        return;
    if (visibility->whichChild.isConnected())
        visibility->whichChild.disconnect();
    SoField* global = SoDB::getGlobalField(SbName("showTargets"));
    if (global && global->isOfType(SoSFInt32::getClassTypeId()))
        visibility->whichChild.connectFrom(global);
}

void VehicleKit::updateConnectionTranslations() {}

void VehicleKit::detachBeltSensors() {}

void VehicleKit::connectBodyMeshToTime() {}
