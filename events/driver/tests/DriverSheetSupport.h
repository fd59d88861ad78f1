#pragma once
// A vehicle, an event and a working copy of driver controls for the sheet's tests.
#include "calc/CalcNode.h"
#include "calc/records/DriverControls.h"
#include "model/VehicleNode.h"

#include <cstring>
#include <initializer_list>
#include <memory>

namespace drivertest {

constexpr int kWot = 92, kTractive = 96, kTractFriction = 100, kPedal = 104, kWheel = 108, kFriction = 112,
              kWheelData = 116, kGear = 120, kSteerWheel = 124, kSteerTires = 128, kAckermann = 264, kLights = 272;

inline void acceptAll(CalcNode& event, std::initializer_list<int> offsets)
{
    for (int offset : offsets)
        event.header.setWord(offset, 1);
}

inline void acceptEveryControl(CalcNode& event)
{
    acceptAll(event, {kWot, kTractive, kTractFriction, kPedal, kWheel, kFriction, kWheelData, kGear, kSteerWheel,
                      kSteerTires, kAckermann, kLights});
}

// A two-axle car with a driver and an engine, driven on axle 2, the front axle steering, a
// five-gear manual transmission, a two-ratio differential, P215/65R15 tires, a headlight, a
// brake light and a turn signal.
inline std::unique_ptr<VehicleNode> makeCar(const char* name = "Sedan")
{
    auto v = std::make_unique<VehicleNode>(false);
    v->setName(name);
    v->info.NumAxles = 2;
    v->info.DriverSide = 1;
    v->info.EngineLocation = 1;
    v->info.DriveAxle = 2;
    v->steering.axles[0].isSteerable = 1;
    v->steering.axles[1].isSteerable = 0;
    v->drivetrain.transmission.Type = 5;
    v->drivetrain.transmission.trailing = 0;
    v->drivetrain.differential.numRatios = 2;
    for (auto& axle : v->wheels)
        for (auto& wheel : axle) {
            std::strcpy(wheel.tire.description.sizeDesignation, "P215/65R15");
            wheel.tire.description.category = 0;
        }
    const struct {
        const char* name;
        int type;
    } lights[] = {{"Head Left", 1}, {"Brake Left", 6}, {"Signal Left", 8}};
    for (const auto& l : lights) {
        VeLight light;
        std::strcpy(light.name, l.name);
        light.lightType = l.type;
        v->lights.entries.push_back(light);
    }
    v->lights.changeStamp = 7;
    return v;
}

inline std::unique_ptr<VehicleNode> makeTrailer()
{
    auto v = makeCar("Trailer");
    v->info.DriverSide = 0;
    v->info.EngineLocation = 0;
    v->info.DriveAxle = 0;
    v->steering.axles[0].isSteerable = 0;
    return v;
}

}  // namespace drivertest
