#pragma once
// The equipment icon of a belt anchor icon: a short pin on a small block; shown with the global field "beltAnchorsSwitch".
#include "kits/display/PickableObjectKit.h"

class BeltAnchorKit : public PickableObjectKit {
    SO_KIT_HEADER(BeltAnchorKit);

public:
    static void initClass();
    BeltAnchorKit();
    // The icon's built-in scene.
    static const char* const kScene;

protected:
    ~BeltAnchorKit() override;
};
