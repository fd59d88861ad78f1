// Text scenes holding draggers and manipulators, sound and damaged, through every checked scene
// reader: the readers of scene bytes, of a scene file and of one node (a case file's scene
// block), the terrain map's import, a vehicle's geometry file and the brake designers' pictures
// (the damage studio's model, the 3-D editor's object files and the system scene files read as
// the scene file reader does; the editor's own cases are in EditorObjectFilesFuzzTest). A read
// error inside a dragger made of other draggers made the scene library use a part it never made:
// each scene is read or refused, never a crash, and nothing read holds a dragger.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "editors/brake/dialogs/BrakeSceneView.h"
#include "foundation/MessageBox.h"
#include "foundation/SceneValidation.h"
#include "kits/scene/KitClasses.h"
#include "model/EnvironmentModel.h"
#include "model/VehicleNode.h"
#include "platform/tests/TempDir.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fuzz;

const char* const kDraggers[] = {"DragPointDragger", "DirectionalLightDragger", "SpotLightDragger",
                                 "PointLightDragger", "TransformBoxDragger",     "TabBoxDragger",
                                 "CenterballDragger", "JackDragger",             "HandleBoxDragger",
                                 "TrackballDragger",  "TransformerDragger",      "Translate2Dragger"};

// A sound scene whose draggers carry parts of their own, and a manipulator.
const char* const kSceneWithDraggers = R"(#Inventor V2.1 ascii

Separator {
  DEF handle DirectionalLightDragger {
    translator DragPointDragger { translation 1 2 3 }
    rotator RotateSphericalDragger { }
  }
  TrackballManip { translation 4 5 6 }
  Coordinate3 { point [ 0 0 0, 10 0 0, 10 10 0, 0 10 0 ] }
  IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 0, 2, 3, -1 ] }
  Separator { SpotLightDragger { } PointLightManip { location 1 1 1 } }
}
)";

bool holdsDragger(SoNode* root)
{
    if (!root)
        return false;
    SoSearchAction search;
    search.setType(SoDragger::getClassTypeId());
    search.setInterest(SoSearchAction::FIRST);
    search.setSearchingAll(TRUE);
    const SbBool was = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    search.apply(root);
    SoBaseKit::setSearchingChildren(was);
    return search.getPath() != nullptr;
}

class DraggerScenesFuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        SoDB::init();
        initKitClasses();
    }

    // The scene through every reader; each reads it or refuses it, and nothing read holds a
    // dragger.
    void readEverywhere(const Bytes& bytes, const std::string& what)
    {
        SCOPED_TRACE(what);
        std::string problem;
        if (SoSeparator* scene = readCheckedScene(bytes.data(), bytes.size(), &problem)) {
            scene->ref();
            EXPECT_FALSE(holdsDragger(scene));
            scene->unref();
        } else {
            EXPECT_FALSE(problem.empty());
        }
        SoNode* node = nullptr;
        size_t used = 0;
        if (readCheckedNode(bytes.data(), bytes.size(), node, &used, &problem)) {
            EXPECT_LE(used, bytes.size());
            EXPECT_FALSE(holdsDragger(node));
            node->unref();
        }
        const std::string path = dir.file("scene.iv");
        writeBytes(path, bytes);
        if (SoSeparator* scene = readCheckedSceneFile(path, &problem)) {
            scene->ref();
            EXPECT_FALSE(holdsDragger(scene));
            scene->unref();
        }
        // The terrain map.
        EnvironmentModel model;
        if (model.importGeometry(path.c_str(), 0, 1.0f))
            EXPECT_FALSE(holdsDragger(const_cast<SoSeparator*>(model.sceneRoot())));
        // A vehicle's geometry file.
        VehicleNode vehicle;
        if (SoSeparator* geometry = vehicle.vehicleReadGeometry(path, problem)) {
            geometry->ref();
            EXPECT_FALSE(holdsDragger(geometry));
            geometry->unref();
        }
        // The brake designers' picture.
        if (SoSeparator* picture = BrakeSceneView::readSceneAt(path)) {
            picture->ref();
            EXPECT_FALSE(holdsDragger(picture));
            picture->unref();
        }
    }

    TempDir dir;
    MessageRecorder messages;
};

}  // namespace

// Each compound dragger with a read error inside it, alone, named, among other nodes, as a
// part of another dragger; the reproducer of the fault as it was found.
TEST_F(DraggerScenesFuzz, DraggersWithReadErrorsAreLeftOut)
{
    QuietCoinErrors quiet;
    readEverywhere(fileBytes(std::string(VELDRA_TEST_DATA) + "/object-file-dragger-read-error.q3d"), "the reproducer");
    // Opened as a terrain map, the file says what was left out of it.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), sceneDraggersLeftOutMessage(dir.file("scene.iv"), "DragPointDragger"));
    for (const char* dragger : kDraggers) {
        const std::string d = dragger;
        for (const std::string& text :
             {"#Inventor V2.1 ascii\n" + d + " { @ }\n",
              "#Inventor V2.1 ascii\nSeparator { DEF h " + d + " { @ } Cube { } USE h }\n",
              "#Inventor V2.1 ascii\nSeparator { Cube { } " + d + " { translation 1 2 } Sphere { } }\n",
              "#Inventor V2.1 ascii\nDirectionalLightDragger { translator " + d + " { @ } }\n",
              "#Inventor V2.1 ascii\nSeparator { So" + d + " { @ } }\n"})
            readEverywhere(Bytes(text.begin(), text.end()), text);
    }
}

// Mutants of a sound scene with draggers and manipulators: truncated inside a dragger, braces
// and quotes flipped, bytes put in.
TEST_F(DraggerScenesFuzz, MutatedScenesWithDraggersReadOrAreRefused)
{
    QuietCoinErrors quiet;
    const Bytes good(kSceneWithDraggers, kSceneWithDraggers + std::char_traits<char>::length(kSceneWithDraggers));
    std::string problem;
    SoSeparator* sound = readCheckedScene(good.data(), good.size(), &problem);
    ASSERT_NE(sound, nullptr) << problem;
    sound->ref();
    EXPECT_FALSE(holdsDragger(sound));
    sound->unref();
    MutationPlan plan;
    plan.seed = 116;
    plan.truncations = 80;
    plan.flips = 80;
    plan.insertions = 80;
    plan.words = 0;
    for (const char* spot : {"DirectionalLightDragger", "{ translation", "RotateSpherical", "SpotLightDragger"})
        plan.hotSpots.push_back(std::string(kSceneWithDraggers).find(spot));
    forEachMutant(good, plan, [&](const Mutant& m) { readEverywhere(m.bytes, m.what); });
}
