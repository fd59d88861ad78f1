// Dragger geometry from the folder SO_DRAGGER_DIR names: read with the first dragger of a class
// and used by every later one; without a file, or with a damaged one, the built-in geometry.
#include "kits/display/TranslateRadialDragger.h"
#include "kits/display/XRotDragger.h"
#include "kits/display/YRotDragger.h"
#include "kits/display/ZRotDragger.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/runtime/tests/SelfProcess.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSphere.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const char* const kChildFlag = "VELDRA_DRAGGER_FOLDER_CHILD";

// The dragger's nodes of a type, handles included.
size_t countOf(SoNode* dragger, SoType type)
{
    return nodesOfType(dragger, type).size();
}

// Run in its own process by the test below: the classes' first instances read the folder.
TEST(DraggerFolderChild, GeometryFromTheFolder)
{
    if (!std::getenv(kChildFlag))
        GTEST_SKIP() << "run by DraggerFolder.FilesReplaceTheBuiltInGeometry";
    initKitClasses();
    // XRotDragger.iv gives cubes for the rest handle: both draggers of the run use them.
    for (int i = 0; i < 2; ++i) {
        auto* roll = new XRotDragger;
        roll->ref();
        EXPECT_EQ(countOf(roll, SoCube::getClassTypeId()), 1u) << "dragger " << i;
        roll->setDraggerSize(10); // the rest handle has no cylinder: left alone
        roll->unref();
    }
    // No file for YRotDragger: the built-in rings.
    auto* pitch = new YRotDragger;
    pitch->ref();
    EXPECT_EQ(countOf(pitch, SoCube::getClassTypeId()), 0u);
    EXPECT_EQ(countOf(pitch, SoCylinder::getClassTypeId()), 2u);
    pitch->unref();
    // A damaged ZRotDragger.iv: the built-in parts; the ring is built in code anyway.
    auto* yaw = new ZRotDragger;
    yaw->ref();
    EXPECT_EQ(countOf(yaw, SoIndexedFaceSet::getClassTypeId()), 2u);
    yaw->setDraggerSize(3);
    yaw->unref();
    auto* radial = new TranslateRadialDragger;
    radial->ref();
    EXPECT_EQ(countOf(radial, SoSphere::getClassTypeId()), 2u);
    radial->unref();
}

TEST(DraggerFolder, FilesReplaceTheBuiltInGeometry)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("veldra-draggers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "XRotDragger.iv") << "#Inventor V2.1 ascii\n"
                                                "Separator {\n"
                                                "  DEF XRotRotator Separator { Cube { } }\n"
                                                "  DEF XRotRotatorActive Separator { Material { } DrawStyle { } Cylinder { } }\n"
                                                "  DEF XRotFeedback Separator { }\n"
                                                "  DEF XRotFeedbackActive Separator { }\n"
                                                "}\n";
    std::ofstream(folder / "ZRotDragger.iv") << "#Inventor V2.1 ascii\nSeparator { DEF ZRotRotator Cube { \n";
    const int status = runTestsInFreshProcess("DraggerFolderChild.*", {{"SO_DRAGGER_DIR", folder.string()}, {kChildFlag, "1"}});
    std::filesystem::remove_all(folder);
    EXPECT_EQ(status, 0);
}

} // namespace
