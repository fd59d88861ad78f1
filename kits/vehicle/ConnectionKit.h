#pragma once
// The equipment icon of a connection (hitch) point icon: a yellow ellipsoid; shown with the global field "connectionsSwitch".
#include "kits/display/PickableObjectKit.h"

class ConnectionKit : public PickableObjectKit {
    SO_KIT_HEADER(ConnectionKit);

public:
    static void initClass();
    ConnectionKit();
    // The icon's built-in scene.
    static const char* const kScene;

protected:
    ~ConnectionKit() override;
};
