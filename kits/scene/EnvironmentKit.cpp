// CLASS EnvironmentKit
// -->"this"
// -->   "ekMainGroup"
// -->      "ekInfoNode"
// -->      "ekSkyDome"     (SkyDomeKit)
// -->      "ekSun"
// -->      "ekEnvLights"
// -->      "ekAxis"        (AxisKit)
// -->      "ekFogAndSky"
// -->      "ekTheGoods"
#include "kits/scene/EnvironmentKit.h"

#include "kits/display/AxisKit.h"
#include "kits/display/SkyDomeKit.h"

#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSeparator.h>

SO_KIT_SOURCE(EnvironmentKit);

void EnvironmentKit::initClass()
{
    SO_KIT_INIT_CLASS(EnvironmentKit, SoBaseKit, "BaseKit");
}

EnvironmentKit::EnvironmentKit()
{
    SO_KIT_CONSTRUCTOR(EnvironmentKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(ekMainGroup, SoGroup, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(ekInfoNode, SoInfo, TRUE, ekMainGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ekSkyDome, SkyDomeKit, TRUE, ekMainGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ekSun, SoGroup, TRUE, ekMainGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ekEnvLights, SoGroup, TRUE, ekMainGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ekAxis, AxisKit, TRUE, ekMainGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ekFogAndSky, SoEnvironment, FALSE, ekMainGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ekTheGoods, SoSeparator, FALSE, ekMainGroup, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

EnvironmentKit::~EnvironmentKit() = default;
