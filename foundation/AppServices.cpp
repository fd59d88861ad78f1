/*
 * Hands out the installed services, or a default object while none is installed, and uses them to
 * show load progress.
 */
#include "foundation/AppServices.h"

#include "foundation/FormatText.h"
#include "foundation/Resources.h"

namespace {
AppServices g_defaults;
AppServices* g_services = nullptr;
}

AppServices& appServices()
{
    return g_services ? *g_services : g_defaults;
}

AppServices* setAppServices(AppServices* services)
{
    // Returned so that callers such as ScopedGravity can restore it.
    AppServices* previous = g_services;
    g_services = services;
    return previous;
}

void showLoadProgressText(const std::string& key, int index, int count)
{
    if (!appServices().hasMainWindow())
        return;
    // index counts from 0: index 0 of 5 is shown as 1 and 5.
    appServices().setStatusText(formatText(languageText(key), index + 1, count));
}
