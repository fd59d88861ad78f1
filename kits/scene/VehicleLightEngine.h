#pragma once
// Drives the switch of one vehicle light ("QEL_LIGHTID_" + the light's name): child 0 while the
// light is on in the vehicle's light output track of the event at the global time, nothing while
// it is off. Disabled (vehicle mode), it follows the global testing-lights switch instead.
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>

#include <cstdint>

class VehicleLightEngine : public SoEngine {
    SO_ENGINE_HEADER(VehicleLightEngine);

public:
    SoSFFloat inputTime;
    SoSFInt32 inputTestingLights;
    SoSFInt32 inputMode;
    SoEngineOutput whichChild; // SoSFInt32: 0 on, -1 off

    static void initClass();
    // Connects the inputs to "time", "vehicleModeTestingLights" and "qelMode".
    VehicleLightEngine();

    // The event whose results are read, by its object id (0: none).
    void setEvent(int32_t eventId) { eventId_ = eventId; }
    void setVehicleId(int32_t vehicleId) { vehicleId_ = vehicleId; }
    // The light's position among the vehicle's lights in use; -1 (not in use) writes nothing.
    void setLightIndex(int index) { lightIndex_ = index; }
    void setEnabled(int enabled) { enabled_ = enabled; }
    int32_t event() const { return eventId_; }
    int32_t vehicleId() const { return vehicleId_; }
    int lightIndex() const { return lightIndex_; }
    int enabled() const { return enabled_; }

protected:
    ~VehicleLightEngine() override;
    void evaluate() override;

private:
    int32_t eventId_ = 0;
    int enabled_ = 1;
    int32_t vehicleId_ = -1;
    int lightIndex_ = -1;
    bool reportedMissing_ = false;
};
