#include "kits/scene/VehicleLightEngine.h"

#include "foundation/DebugLog.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/KitHost.h"

#include <Inventor/fields/SoSFInt32.h>

#include <string>

SO_ENGINE_SOURCE(VehicleLightEngine);

void VehicleLightEngine::initClass()
{
    SO_ENGINE_INIT_CLASS(VehicleLightEngine, SoEngine, "Engine");
}

VehicleLightEngine::VehicleLightEngine()
{
    SO_ENGINE_CONSTRUCTOR(VehicleLightEngine);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_ENGINE_ADD_INPUT(inputTime, (0.0f));
    SO_ENGINE_ADD_INPUT(inputTestingLights, (0));
    SO_ENGINE_ADD_INPUT(inputMode, (0));
    SO_ENGINE_ADD_OUTPUT(whichChild, SoSFInt32);
    connectToGlobalTime(inputTime);
    connectToGlobalSwitch(inputTestingLights, "vehicleModeTestingLights");
    connectToGlobalSwitch(inputMode, "qelMode");
}

VehicleLightEngine::~VehicleLightEngine() = default;

void VehicleLightEngine::evaluate()
{
    int value = 0;
    if (enabled_ == 0) {
        value = inputTestingLights.getValue();
    } else {
        float t = inputTime.getValue();
        if (inputMode.getValue() == 5) {
            t -= kitHost().eventPlaybackStartTime(eventId_);
            if (t < 0.0f)
                t = 0.0f;
        }
        const float* values = nullptr;
        int count = 0;
        const int found = kitHost().vehicleLightValues(eventId_, vehicleId_, t, values, count);
        if (found == KitHost::NoVehicleData) {
            // Asked on every time step: said once, and not to the user from inside a redraw.
            if (!reportedMissing_) {
                reportedMissing_ = true;
                logDebugLine("VehicleLightEngine::evaluate(): no data for vehicle " + std::to_string(vehicleId_) +
                             " in event " + std::to_string(eventId_));
            }
            return;
        }
        // A light not in use, or one beyond the step's values, has nothing to read.
        if (found != KitHost::LightValuesFound || !values || lightIndex_ < 0 || 5 * lightIndex_ + 2 >= count)
            return;
        value = static_cast<int>(values[5 * lightIndex_ + 2]);
    }
    const int32_t child = value != 0 ? 0 : -1;
    SO_ENGINE_OUTPUT(whichChild, SoSFInt32, setValue(child));
}
