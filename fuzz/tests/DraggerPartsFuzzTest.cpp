// Damaged dragger geometry files in the folder SO_DRAGGER_DIR names: every dragger of ours is
// built from them, sized, bounded, written and dragged, in a fresh process per set of files (the
// files are read once per process).
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "kits/display/TranslateRadialDragger.h"
#include "kits/display/XRotDragger.h"
#include "kits/display/YRotDragger.h"
#include "kits/display/ZRotDragger.h"
#include "kits/display/tests/DragScene.h"
#include "kits/runtime/tests/SceneText.h"
#include "kits/runtime/tests/SelfProcess.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoWriteAction.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kChildFlag = "VELDRA_DRAGGER_FUZZ_CHILD";

struct Seed {
    const char* file;
    const char* text;
};

const Seed kSeeds[] = {
    {"XRotDragger.iv", "#Inventor V2.1 ascii\nSeparator {\n"
                       "  DEF XRotRotator Separator { Material { diffuseColor 0.75 0.18 0.18 } DrawStyle { lineWidth 2 }"
                       " Cylinder { parts SIDES radius 2.85 height 0.5 } }\n"
                       "  DEF XRotRotatorActive Separator { Material { } DrawStyle { } Cylinder { radius 2.85 } }\n"
                       "  DEF XRotFeedback Separator { }\n  DEF XRotFeedbackActive Separator { }\n}\n"},
    {"YRotDragger.iv", "#Inventor V2.1 ascii\nSeparator {\n"
                       "  DEF YRotRotator Separator { Material { } DrawStyle { } Cylinder { parts SIDES } }\n"
                       "  DEF YRotRotatorActive Separator { Material { } DrawStyle { } Cylinder { } }\n"
                       "  DEF YRotFeedback Separator { }\n  DEF YRotFeedbackActive Separator { Cube { } }\n}\n"},
    {"ZRotDragger.iv", "#Inventor V2.1 ascii\nSeparator {\n"
                       "  DEF ZRotRotator Separator { Scale { } Material { } Cylinder { } }\n"
                       "  DEF ZRotRotatorActive Separator { Scale { } Material { } Cylinder { } }\n"
                       "  DEF ZRotFeedback Separator { }\n  DEF ZRotFeedbackActive Separator { }\n}\n"},
    {"translateRadialDragger.iv", "#Inventor V2.1 ascii\nSeparator {\n"
                                  "  DEF translateRadialTranslator Separator { DrawStyle { style LINES } Sphere { radius 2.84 } }\n"
                                  "  DEF translateRadialTranslatorActive Separator { Sphere { radius 2.84 } }\n"
                                  "  DEF translateRadialFeedback Separator { }\n"
                                  "  DEF translateRadialFeedbackActive Separator { RotationXYZ { axis Z angle 1.57 } Cone { } }\n"
                                  "}\n"},
};

// Run in a fresh process by the test below, with the damaged files in the folder.
TEST(DraggerPartsFuzzChild, BuildSizeDrag)
{
    if (!std::getenv(kChildFlag))
        GTEST_SKIP() << "run by DraggerPartsFuzzTest.DamagedGeometryFiles";
    fuzz::QuietCoinErrors quietErrors;
    initKitClasses();
    DragScene scene(SbVec3f(6, 4, 10), 12.0f);
    auto* roll = new XRotDragger;
    auto* pitch = new YRotDragger;
    auto* yaw = new ZRotDragger;
    auto* radial = new TranslateRadialDragger;
    for (SoNode* dragger : {static_cast<SoNode*>(roll), static_cast<SoNode*>(pitch), static_cast<SoNode*>(yaw),
                            static_cast<SoNode*>(radial)})
        scene.add(dragger);
    roll->setDraggerSize(10);
    pitch->setDraggerSize(1);
    yaw->setDraggerSize(50);
    roll->setUpConnections(FALSE);
    roll->setUpConnections(TRUE);
    SoGetBoundingBoxAction box(scene.viewport());
    box.apply(scene.root());
    scene.drag(SbVec3f(0, 2, 2), SbVec3f(0, -2, 3));
    scene.drag(SbVec3f(2, 0, 1), SbVec3f(3, 1, 1));
    yaw->rotation.setValue(SbVec3f(0, 0, 1), 0.5f);
    sceneText(scene.root());
}

TEST(DraggerPartsFuzzTest, DamagedGeometryFiles)
{
    constexpr size_t kRounds = 24;
    std::vector<std::vector<fuzz::Bytes>> mutants(std::size(kSeeds));
    for (size_t i = 0; i < std::size(kSeeds); ++i) {
        const std::string text = kSeeds[i].text;
        fuzz::MutationPlan plan;
        plan.seed = 21 + i;
        plan.truncations = 6;
        plan.flips = 6;
        plan.words = 4;
        plan.insertions = 8;
        fuzz::forEachMutant(fuzz::Bytes(text.begin(), text.end()), plan, [&](const fuzz::Mutant& m) {
            if (mutants[i].size() < kRounds)
                mutants[i].push_back(m.bytes);
        });
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("veldra-dragger-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (size_t round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < std::size(kSeeds); ++i)
            fuzz::writeBytes((folder / kSeeds[i].file).string(), mutants[i][round % mutants[i].size()]);
        const int status =
            runTestsInFreshProcess("DraggerPartsFuzzChild.*", {{"SO_DRAGGER_DIR", folder.string()}, {kChildFlag, "1"}});
        EXPECT_EQ(status, 0) << "round " << round << ": files kept in " << folder;
        if (status != 0)
            return;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
