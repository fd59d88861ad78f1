#pragma once
// Everything the environment shows in 3-D: sky dome, sun, the gathered pickable objects, the
// axis triad, fog and sky, and the environment's own scene graph (the goods).
#include <Inventor/nodekits/SoBaseKit.h>

class EnvironmentKit : public SoBaseKit {
    SO_KIT_HEADER(EnvironmentKit);
    SO_KIT_CATALOG_ENTRY_HEADER(ekMainGroup);
    SO_KIT_CATALOG_ENTRY_HEADER(ekInfoNode);
    SO_KIT_CATALOG_ENTRY_HEADER(ekSkyDome);
    SO_KIT_CATALOG_ENTRY_HEADER(ekSun);
    SO_KIT_CATALOG_ENTRY_HEADER(ekEnvLights);
    SO_KIT_CATALOG_ENTRY_HEADER(ekAxis);
    SO_KIT_CATALOG_ENTRY_HEADER(ekFogAndSky);
    SO_KIT_CATALOG_ENTRY_HEADER(ekTheGoods);

public:
    static void initClass();
    EnvironmentKit();

protected:
    ~EnvironmentKit() override;
};
