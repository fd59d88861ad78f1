// VELDRA: until the application shell exists, the program runs its start-up (language table,
// user settings, scene-graph kits, case-file sections) and exits with its status.
#include "calc/CalcManager.h"
#include "foundation/Configuration.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "model/EnvironmentHolder.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/VehicleManager.h"

int main()
{
    // The folder table first: it logs every folder it sets up.
    initFolderTable();

    // Lives until the process ends; every subsystem reaches it through theResources().
    static Resources resources;
    int status = resources.startUp();
    if (status != kStartUpOk)
        return status;
    setTheResources(&resources);

    // A missing or damaged settings file is no failure: the defaults apply.
    if (Configuration* configuration = theConfiguration())
        loadConfigurationOrDefaults(*configuration, Resources::configFilePath());

    initKitClasses();
    createGlobalFields();
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    registerEnvironmentSection();
    registerEventSection();
    return 0;
}
