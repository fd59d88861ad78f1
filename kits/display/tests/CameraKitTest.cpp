#include "kits/display/CameraKit.h"
#include "kits/scene/KitClasses.h"

#include "model/records/CameraSetup.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoGroup.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

class SceneKitEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
        SoDB::init();
        initKitClasses();
    }
    void TearDown() override
    {
        if (SoDB::isInitialized())
            SoDB::finish();
    }
};
::testing::Environment* const sceneKit = ::testing::AddGlobalTestEnvironment(new SceneKitEnvironment);

struct PlaneHost : CameraKitHost {
    bool plane = false;
    int edits = 0;
    bool usesPlaneViewer() const override { return plane; }
    void cameraEdited() override { ++edits; }
};

class CameraKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit = new CameraKit;
        kit->ref();
        CameraKit::setHost(&host);
    }
    void TearDown() override
    {
        CameraKit::setHost(nullptr);
        kit->unref();
    }
    SoPerspectiveCamera* camera() { return SO_GET_PART(kit, "ckCamera", SoPerspectiveCamera); }

    PlaneHost host;
    CameraKit* kit = nullptr;
};

CameraSetup setupLooking(float ex, float ey, float ez, float tx, float ty, float tz, float focal = 50)
{
    CameraSetup setup;
    CameraEntry& e = setup.currentCamera();
    e.position[0] = ex;
    e.position[1] = ey;
    e.position[2] = ez;
    e.orientation[0] = tx;
    e.orientation[1] = ty;
    e.orientation[2] = tz;
    e.focalLength = focal;
    e.kitMode = 3;
    return setup;
}

}  // namespace

TEST_F(CameraKitTest, NewKit)
{
    EXPECT_EQ(kit->getTypeId().getName(), SbName("CameraKit"));
    EXPECT_FLOAT_EQ(camera()->nearDistance.getValue(), 24);
    EXPECT_FLOAT_EQ(camera()->farDistance.getValue(), 60000);
    EXPECT_EQ(camera()->position.getValue(), SbVec3f(0, 0, 0));
    SoGroup* list = SO_GET_PART(kit, "ckSetupTransformList", SoGroup);
    ASSERT_EQ(list->getNumChildren(), 1);
    EXPECT_TRUE(list->getChild(0)->isOfType(SoMatrixTransform::getClassTypeId()));
    EXPECT_EQ(kit->planeViewMode(), -1);
}

TEST_F(CameraKitTest, RecordRoundTripKeepsTheLens)
{
    CameraSetup setup = setupLooking(1, 2, -3, 40, 5, -3, 12);
    kit->setCameraRecord(setup);
    EXPECT_NEAR(camera()->heightAngle.getValue(), 1.5707964f, 1e-6);
    EXPECT_FLOAT_EQ(camera()->nearDistance.getValue(), 24);

    CameraSetup stored = setupLooking(0, 0, 0, 0, 0, 0, 99);
    kit->getCameraRecord(stored);
    const CameraEntry& e = stored.currentCamera();
    EXPECT_NEAR(e.focalLength, 12, 1e-4);
    EXPECT_NEAR(e.position[0], 1, 1e-4);
    EXPECT_NEAR(e.orientation[0], 40, 1e-4);
    EXPECT_NEAR(e.orientation[2], -3, 1e-4);
    EXPECT_EQ(e.kitMode, 3);
}

TEST_F(CameraKitTest, SetupMatrixPutsTheTargetOnTheLineOfSight)
{
    CameraSetup setup = setupLooking(0, 0, 0, 10, 0, 0);
    kit->setCameraRecord(setup);
    EXPECT_FLOAT_EQ(camera()->focalDistance.getValue(), 10);
    SbVec3f target;
    kit->getSetupMatrix().multVecMatrix(SbVec3f(10, 0, 0), target);
    EXPECT_NEAR(target[0], 0, 1e-4);
    EXPECT_NEAR(target[1], 0, 1e-4);
    EXPECT_NEAR(target[2], -10, 1e-4);
    // Scene up (-z) is shown as the camera's +y.
    SbVec3f up, origin;
    kit->getSetupMatrix().multVecMatrix(SbVec3f(0, 0, -1), up);
    kit->getSetupMatrix().multVecMatrix(SbVec3f(0, 0, 0), origin);
    EXPECT_NEAR((up - origin)[1], 1, 1e-4);
}

TEST_F(CameraKitTest, PlaneViewerLooksStraightDownWithAHalfTurn)
{
    host.plane = true;
    CameraSetup setup = setupLooking(0, 0, 100, 0, 0, 0);
    kit->setCameraRecord(setup);
    SbVec3f p;
    kit->getSetupMatrix().multVecMatrix(SbVec3f(0, 0, 0), p);
    // The eye moves to the origin, then a half turn about x: (0, 0, -100) becomes (0, 0, 100).
    EXPECT_NEAR(p[0], 0, 1e-3);
    EXPECT_NEAR(p[1], 0, 1e-3);
    EXPECT_NEAR(p[2], 100, 1e-3);
}

TEST_F(CameraKitTest, MovedCameraIsReportedOnceAndFoldedWhenStored)
{
    CameraSetup setup = setupLooking(0, 0, 0, 10, 0, 0);
    kit->setCameraRecord(setup);
    camera()->position = SbVec3f(0, 0, 5);  // the viewer dollies back by 5
    kit->prepareForRender();
    kit->prepareForRender();
    EXPECT_EQ(host.edits, 1);
    EXPECT_EQ(camera()->position.getValue(), SbVec3f(0, 0, 5));

    kit->getCameraRecord(setup);
    EXPECT_EQ(camera()->position.getValue(), SbVec3f(0, 0, 0));
    const CameraEntry& e = setup.currentCamera();
    // The eye moved back along the line of sight; the view direction stays along +x.
    EXPECT_NEAR(e.position[0], -5, 1e-3);
    EXPECT_NEAR(e.position[1], 0, 1e-3);
    EXPECT_NEAR(e.orientation[0] - e.position[0], 10, 1e-3);
    kit->setCameraRecord(setup);
    EXPECT_FALSE(kit->editReported());
}
