#include "platform/GraphicsLibraries.h"

#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace {

int collect(struct dl_phdr_info* info, size_t, void* data)
{
    auto* names = static_cast<std::vector<std::string>*>(data);
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    if (name.find("/dri/") != std::string::npos || name.find("libGLX_mesa") != std::string::npos)
        names->push_back(name);
    return 0;
}

}  // namespace

void holdGraphicsLibraries()
{
    std::vector<std::string> names;
    dl_iterate_phdr(collect, &names);
    // Already loaded: RTLD_NOLOAD only marks them as never to be unloaded.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
