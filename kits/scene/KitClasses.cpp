#include "kits/scene/KitClasses.h"

#include "kits/display/AxisKit.h"
#include "kits/display/DisplayKitClasses.h"
#include "kits/display/PickableObjectKit.h"
#include "kits/display/PipeKit.h"
#include "kits/display/SkyDomeKit.h"
#include "kits/display/VectorKit.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/HumanKitClasses.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleKitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <cstdlib>

void initKitClasses()
{
    // A scene file naming a type we do not know must not make the reader load a library.
    ::setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
    SoDB::init();
    SoNodeKit::init();
    initDisplayKitClasses();
    initHumanKitClasses();
    if (EnvironmentKit::getClassTypeId() == SoType::badType()) {
        EnvironmentKit::initClass();
        VectorKit::initClass();
        AxisKit::initClass();
        PickableObjectKit::initClass();
        PickableShapeKit::initClass();
        PickableSphereKit::initClass();
        SceneKit::initClass();
        PipeKit::initClass();
        SkyDomeKit::initClass();
    }
    // The vehicle kits build on the kits above.
    initVehicleKitClasses();
}
