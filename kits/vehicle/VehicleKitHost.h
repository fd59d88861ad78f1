#pragma once
// What the vehicle kits ask of the layers above them: the events whose occupants the belts
// follow, the ground under a vehicle and its attitude fit, the position/velocity window that
// draggers report to, and the error console. The application installs its implementation;
// without one the defaults answer as a program with no case, no event and no windows does.
#include <cstdint>
#include <string>

class HumanKit;

// What the attitude fit of a unit over its wheels is given (wheels in pairs per axle, right
// wheel first): ground heights, tire radii and wheel positions, n axles (1 to 3).
struct VehicleAttitudeInput {
    bool isTrailer = false;
    float hitch[3] = {};       // the towing unit's connection point (trailers)
    float connection[3] = {};  // the unit's own front connection point (trailers)
    int axles = 0;
    float ground[6] = {};
    float radius[6] = {};
    float x[6] = {}, y[6] = {}, z[6] = {};
};

class VehicleKitHost {
public:
    virtual ~VehicleKitHost() = default;

    // Events (belt occupants). The count of the event's objects, -1 when there is no such event.
    virtual int eventObjectCount(int32_t /*eventId*/) const { return -1; }
    virtual int32_t eventObjectId(int32_t /*eventId*/, int /*index*/) const { return 0; }
    // 0 human, 1 vehicle, 2 other.
    virtual int objectType(int32_t /*objectId*/) const { return 2; }
    // The seating position of a human of the case (0-8 seats, 9 pedestrian); -1 when unknown.
    virtual int humanLocation(int32_t /*humanId*/) const { return -1; }
    // The event's kit of the human at the position (0-7); null when any of them is unknown.
    virtual HumanKit* eventHumanKit(int32_t /*eventId*/, int32_t /*humanId*/, int /*position*/) const
    {
        return nullptr;
    }

    // Ground of the open case's environment under a world point (0 without one).
    virtual float groundHeightAt(float /*x*/, float /*y*/) const { return 0.0f; }
    // Height, roll and pitch of a unit over its wheels; 0, or -5411 (an angle beyond 20 degrees)
    // or -5412 (a height beyond 100000) with the outputs set all the same.
    virtual int fitVehicleAttitude(const VehicleAttitudeInput& input, float& height, float& roll,
                                   float& pitch) const;

    // Position/velocity window: a dragged rotation (kind 0 roll, 1 pitch, 2 yaw, angle in
    // radians) and a dragged position.
    virtual void draggerRotated(int /*kind*/, float /*angle*/) {}
    virtual void draggerTranslated(float /*x*/, float /*y*/, float /*z*/) {}

    // Errors that must not interrupt the user (the error console).
    virtual void reportError(const std::string& /*text*/) {}
};

VehicleKitHost& vehicleKitHost();
// Installs the host (not owned); null restores the defaults. Returns the previous one.
VehicleKitHost* setVehicleKitHost(VehicleKitHost* host);
