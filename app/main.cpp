// VELDRA: until the application shell exists, the program runs the start-up of the
// language table, reads the user settings, and exits with its status.
#include "foundation/Configuration.h"
#include "foundation/Resources.h"

int main()
{
    // Lives until the process ends; every subsystem reaches it through theResources().
    static Resources resources;
    int status = resources.startUp();
    if (status != kStartUpOk)
        return status;
    setTheResources(&resources);

    // A missing or damaged settings file is no failure: the defaults apply.
    if (Configuration* configuration = theConfiguration())
        loadConfigurationOrDefaults(*configuration, Resources::configFilePath());
    return 0;
}
