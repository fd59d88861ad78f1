#pragma once
// The equipment icon of the engine icon: a cylinder lying across the vehicle on a block, with a pulley at its front.
#include "kits/display/PickableObjectKit.h"

class EngineKit : public PickableObjectKit {
    SO_KIT_HEADER(EngineKit);

public:
    static void initClass();
    EngineKit();
    // The icon's built-in scene.
    static const char* const kScene;

protected:
    ~EngineKit() override;
};
