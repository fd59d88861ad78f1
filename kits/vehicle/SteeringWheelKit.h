#pragma once
// The equipment icon of the steering wheel icon: a flattened rim on a column.
#include "kits/display/PickableObjectKit.h"

class SteeringWheelKit : public PickableObjectKit {
    SO_KIT_HEADER(SteeringWheelKit);

public:
    static void initClass();
    SteeringWheelKit();
    // The icon's built-in scene.
    static const char* const kScene;

protected:
    ~SteeringWheelKit() override;
};
