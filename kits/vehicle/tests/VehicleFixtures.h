#pragma once
// Vehicles of the object model to build kits from: a few record fields set the way the tests
// need them, everything else at the records' defaults.
#include "model/VehicleNode.h"

#include <cstring>
#include <memory>
#include <string>

namespace vehicletest {

struct VehicleShape {
    const char* name = "Car";
    int axles = 2;
    bool dualRear = false;
    int driveAxle = 2;
    int driverSide = 1;
    int engineLocation = 1;
    int suspensionType = 1;
};

inline void setText(char* target, size_t size, const char* text)
{
    std::memset(target, 0, size);
    std::strncpy(target, text, size - 1);
}

// Axle a sits 100 behind the one before it, wheels 32 either side, 8 below the centre of
// gravity; tires P225/75R16 (radius 14.59 by its designation).
inline std::unique_ptr<VehicleNode> makeVehicle(const VehicleShape& shape, int32_t id = 0x2000001)
{
    auto vehicle = std::make_unique<VehicleNode>();
    vehicle->setId(id);
    vehicle->setName(shape.name);
    vehicle->info.NumAxles = shape.axles;
    vehicle->info.DriveAxle = shape.driveAxle;
    vehicle->info.DriverSide = shape.driverSide;
    vehicle->info.EngineLocation = shape.engineLocation;
    setText(vehicle->info.description.ImageFilename, sizeof vehicle->info.description.ImageFilename, "none");
    vehicle->info.headerVector[0] = 0.8f;
    vehicle->info.headerVector[1] = 0.1f;
    vehicle->info.headerVector[2] = 0.1f;
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            VeWheelInfo& w = vehicle->wheels[a][s];
            w.location.loc[0] = 60.0f - 100.0f * a;
            w.location.loc[1] = s == 0 ? 32.0f : -32.0f;
            w.location.loc[2] = 8.0f;
            w.suspension.type = shape.suspensionType;
            w.numTires = shape.dualRear && a > 0 ? 2 : 1;
            w.tireSpacing = 12;
            setText(w.tire.description.sizeDesignation, sizeof w.tire.description.sizeDesignation, "P225/75R16");
            w.tire.description.category = 0;
            w.tire.physical.unloadedRadius = 14.59f;
        }
    return vehicle;
}

}  // namespace vehicletest
