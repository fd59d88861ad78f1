#include "kits/scene/SystemSceneFile.h"

#include "foundation/Resources.h"
#include "foundation/SceneValidation.h"
#include "kits/runtime/KitHost.h"

#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <cstdlib>

std::string systemFilesFolder()
{
    if (Resources* resources = theResources())
        if (!resources->rootFolder().empty())
            return resources->sysFolder();
    // Set by the start-up sequence for the programs it starts; a test may set it too.
    const char* folder = std::getenv("QELSYSFILES");
    return folder ? folder : "";
}

SoSeparator* readSystemSceneFile(const std::string& name)
{
    const std::string path = systemFilesFolder() + name;
    // Checked first: the scene graph's reader reports a missing file on its own channel.
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        kitHost().diagnostic("Cannot open file " + name + "\n");
        return nullptr;
    }
    std::fclose(probe);
    // The checked reader: it refuses numbers too long for the scene library's reader and shapes
    // that index outside their arrays, before anything traverses them.
    std::string problem;
    SoSeparator* root = readCheckedSceneFile(path, &problem);
    if (!root) {
        kitHost().diagnostic("Problem reading file\n");
        return nullptr;
    }
    root->ref();
    return root;
}
