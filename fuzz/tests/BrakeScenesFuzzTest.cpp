// The brake designers' scene files, damaged, read with the designers' reader: each read or
// refused, never a crash, and a scene that was read passes the index checks. Also scenes that
// name other files: beside them, missing, themselves.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "editors/brake/dialogs/BrakeSceneView.h"
#include "foundation/SceneValidation.h"
#include "platform/tests/TempDir.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts brake scenes through BrakeSceneView::readSceneAt in three ways: as shipped, as mutated
// copies, and as small hand-written scenes that point at other files. The first two tests go
// through the nine names below and take the shipped bytes from the source tree. A null result
// means refused, and the damage tests accept it. A scene that does come back is referenced,
// checked and unreferenced before the next read.
const char* const kBrakeScenes[] = {"BrakeDiscType.iv",    "BrakeDuoServoType.iv", "BrakeDuplexType.iv",
                                    "Brake1PistonType.iv", "Brake2PistonType.iv",  "BrakeSCamType.iv",
                                    "Brake1WedgeType.iv",  "Brake2WedgeType.iv",   "BrakeAirDiscType.wrl"};

std::string shippedBrakeScene(const char* name)
{
    return std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/" + name;
}

TEST(BrakeScenesFuzz, ShippedScenesAreRead)
{
    SoDB::init();
    for (const char* name : kBrakeScenes) {
        SoSeparator* scene = BrakeSceneView::readSceneAt(shippedBrakeScene(name));
        ASSERT_NE(scene, nullptr) << name;
        scene->ref();
        EXPECT_GT(scene->getNumChildren(), 0) << name;
        scene->unref();
    }
    // A name with no file behind it must give null, the same answer as a refused scene.
    EXPECT_EQ(BrakeSceneView::readSceneAt(shippedBrakeScene("NoSuchBrake.iv")), nullptr);
}

TEST(BrakeScenesFuzz, DamagedScenesAreReadOrRefused)
{
    SoDB::init();
    fuzz::QuietCoinErrors quiet;
    TempDir dir;
    for (const char* name : kBrakeScenes) {
        const fuzz::Bytes good = fuzz::fileBytes(shippedBrakeScene(name));
        ASSERT_FALSE(good.empty()) << name;
        // Asks for 60 truncations, 60 flips and 60 insertions per scene, with word overwrites
        // turned off.
        fuzz::MutationPlan plan;
        plan.truncations = 60;
        plan.flips = 60;
        plan.insertions = 60;
        plan.words = 0;
        // Mutants go to the temporary folder under the scene's own name, each overwriting the one
        // before, so the shipped file is only ever read.
        const std::string path = (dir.path() + "/" + name);
        fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) {
            SCOPED_TRACE(std::string(name) + ": " + m.what);
            fuzz::writeBytes(path, m.bytes);
            if (SoSeparator* scene = BrakeSceneView::readSceneAt(path)) {
                scene->ref();
                std::string problem;
                EXPECT_TRUE(sceneIndicesValid(scene, &problem)) << problem;
                scene->unref();
            }
        });
    }
}

TEST(BrakeScenesFuzz, ScenesNamingOtherFiles)
{
    SoDB::init();
    fuzz::QuietCoinErrors quiet;
    TempDir dir;
    const std::string part = "#Inventor V2.1 ascii\nSeparator { Cube {} }\n";
    // The part is a complete scene, so the first case below cannot be put down to a part that is
    // missing or malformed.
    fuzz::writeBytes(dir.path() + "/part.iv", fuzz::Bytes(part.begin(), part.end()));
    struct Case {
        const char* what;
        std::string text;
        // False demands a null result. A scene that is returned gets the index check whatever this
        // says.
        bool read;
    };
    const Case cases[] = {
        // Scenes that read other scene files are refused unread (one naming itself would never end).
        {"a part beside it", "#Inventor V2.1 ascii\nSeparator { File { name \"part.iv\" } }\n", false},
        {"a missing part", "#Inventor V2.1 ascii\nSeparator { File { name \"missing.iv\" } }\n", false},
        {"a texture that is no image", "#Inventor V2.1 ascii\nSeparator { Texture2 { filename \"part.iv\" } Cube {} }\n",
         true},
        {"itself", "#Inventor V2.1 ascii\nSeparator { File { name \"BrakeSCamType.iv\" } }\n", false},
        {"a VRML inline of itself", "#VRML V2.0 utf8\nInline { url \"BrakeSCamType.iv\" }\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is written under this one name because the last two refer to BrakeSCamType.iv.
        // Under another name they would no longer point at themselves.
        const std::string path = (dir.path() + "/" + "BrakeSCamType.iv");
        fuzz::writeBytes(path, fuzz::Bytes(c.text.begin(), c.text.end()));
        SoSeparator* scene = BrakeSceneView::readSceneAt(path);
        if (scene) {
            scene->ref();
            std::string problem;
            EXPECT_TRUE(sceneIndicesValid(scene, &problem)) << problem;
            scene->unref();
        }
        if (!c.read)
            EXPECT_EQ(scene, nullptr);
    }
}

}  // namespace
