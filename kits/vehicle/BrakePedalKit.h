#pragma once
// The equipment icon of the brake pedal icon: a pivot with its arm and pedal plate.
#include "kits/display/PickableObjectKit.h"

class BrakePedalKit : public PickableObjectKit {
    SO_KIT_HEADER(BrakePedalKit);

public:
    static void initClass();
    BrakePedalKit();
    // The icon's built-in scene.
    static const char* const kScene;

protected:
    ~BrakePedalKit() override;
};
