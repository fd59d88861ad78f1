// VELDRA: until the application shell exists, the program runs the start-up of the
// language table and exits with its status.
#include "foundation/Resources.h"

int main()
{
    // Lives until the process ends; every subsystem reaches it through theResources().
    static Resources resources;
    int status = resources.startUp();
    if (status != kStartUpOk)
        return status;
    setTheResources(&resources);
    return 0;
}
