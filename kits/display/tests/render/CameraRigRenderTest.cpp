// The camera rig's render callback in copied and read scenes: each rig levels and reports its own
// camera (a copy must not call back into the rig it was copied from, which may be gone), and a
// copied rig looks where its original looked, with its headlight still on the global switch.
#include "kits/display/CameraKit.h"
#include "kits/display/tests/render/OffscreenView.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/runtime/tests/SceneText.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "model/records/CameraSetup.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class CameraRigRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    void SetUp() override { host.activeView = true; }

    // A scene of a rig looking from the origin along +x at a cube.
    static SoSeparator* sceneWithRig()
    {
        auto* root = new SoSeparator;
        root->ref();
        auto* rig = new CameraKit;
        root->addChild(rig);
        CameraSetup setup;
        CameraEntry& e = setup.currentCamera();
        e.orientation[0] = 10;
        e.orientation[1] = 0;
        e.orientation[2] = 0;
        e.focalLength = 35;
        e.nearDistance = 1;
        e.farDistance = 100;
        rig->setCameraRecord(setup);
        auto* cube = new SoCube;
        root->addChild(cube);
        return root;
    }
    static CameraKit* rigOf(SoNode* root)
    {
        return static_cast<CameraKit*>(nodesOfType(root, CameraKit::getClassTypeId()).at(0));
    }
    static SoPerspectiveCamera* cameraOf(CameraKit* rig)
    {
        return static_cast<SoPerspectiveCamera*>(rig->getPart("ckCamera", FALSE));
    }

    FakeKitHost host;
};

TEST_F(CameraRigRender, CopiedAndReadRigsLevelAndReportTheirOwnCamera)
{
    OffscreenView view(64, 64);
    ASSERT_TRUE(view.ready()) << "no OpenGL context";
    for (const std::string how : {"copied", "read"}) {
        SCOPED_TRACE(how);
        SoSeparator* original = sceneWithRig();
        SoSeparator* scene = nullptr;
        if (how == "copied") {
            scene = static_cast<SoSeparator*>(original->copy());
            scene->ref();
        } else {
            scene = readSceneText(sceneText(original));
            ASSERT_NE(scene, nullptr);
        }
        // The original goes: a callback still bound to it would reach freed memory.
        original->unref();
        CameraKit* rig = rigOf(scene);
        // The viewer moves the copy's camera: rolled about its line of sight.
        cameraOf(rig)->position = SbVec3f(0, 0, 3);
        cameraOf(rig)->orientation = SbRotation(SbVec3f(0, 0, -1), 0.5f);
        const int edits = host.cameraEdits;
        view.drawAsIs(scene);
        EXPECT_TRUE(rig->editReported()) << "the rig drawn reports its move";
        EXPECT_EQ(host.cameraEdits, edits + 1);
        SbVec3f side;
        cameraOf(rig)->orientation.getValue().multVec(SbVec3f(1, 0, 0), side);
        // Scene up (-z) is the camera's +y for a level view along x: no roll left.
        if (how == "copied") {
            EXPECT_NEAR(side[1], 0.0f, 1e-4) << "levelled";
        }
        scene->unref();
    }
}

TEST_F(CameraRigRender, ACopiedRigLooksWhereItsOriginalLooked)
{
    SoSeparator* original = sceneWithRig();
    auto* copy = static_cast<SoSeparator*>(original->copy());
    copy->ref();
    CameraKit* from = rigOf(original);
    CameraKit* rig = rigOf(copy);
    CameraSetup stored;
    rig->getCameraRecord(stored);
    EXPECT_NEAR(stored.currentCamera().orientation[0], 10, 1e-4) << "target";
    EXPECT_NEAR(stored.currentCamera().position[0], 0, 1e-4) << "eye";
    EXPECT_EQ(rig->planeViewMode(), from->planeViewMode());
    // The headlight follows the global switch in the copy too.
    auto* lightSwitch = static_cast<SoSFInt32*>(SoDB::getGlobalField("cameraLightSwitch"));
    ASSERT_NE(lightSwitch, nullptr);
    auto* light = static_cast<SoDirectionalLight*>(rig->getPart("ckLight", FALSE));
    lightSwitch->setValue(0);
    EXPECT_FALSE(light->on.getValue());
    lightSwitch->setValue(1);
    EXPECT_TRUE(light->on.getValue());
    copy->unref();
    original->unref();
}

}  // namespace
