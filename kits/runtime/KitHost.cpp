/*
 * Holds the pointer to the installed host and falls back to a static do-nothing host while it is
 * null.
 */
#include "kits/runtime/KitHost.h"

#include <cstdio>

namespace {
KitHost idleHost;
KitHost* installedHost = nullptr;
} // namespace

void KitHost::diagnostic(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
}

KitHost& kitHost()
{
    return installedHost ? *installedHost : idleHost;
}

void setKitHost(KitHost* host)
{
    installedHost = host;
}
