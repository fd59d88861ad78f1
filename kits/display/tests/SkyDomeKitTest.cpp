// The sky dome and axis kits.
#include "kits/display/AxisKit.h"
#include "kits/display/SkyDomeKit.h"
#include "kits/display/VectorKit.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinatePlane.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

class DisplayKits : public ::testing::Test {
protected:
    void SetUp() override
    {
        initKitClasses();
    }
};

TEST_F(DisplayKits, DomeGeometryIsASubdividedCubeOnTheSphere)
{
    SoSeparator* dome = SkyDomeKit::buildDomeGeometry(1000.0f, 20);
    dome->ref();
    auto* coords = static_cast<SoCoordinate3*>(dome->getChild(0));
    auto* faces = static_cast<SoIndexedFaceSet*>(dome->getChild(1));
    ASSERT_EQ(coords->point.getNum(), 2646);
    for (int i = 0; i < coords->point.getNum(); ++i)
        ASSERT_NEAR(coords->point[i].length(), 1000.0f, 1e-2) << i;
    EXPECT_EQ(faces->coordIndex.getNum(), 19200);
    dome->unref();
}

TEST_F(DisplayKits, SkyDomeParts)
{
    auto* kit = new SkyDomeKit;
    kit->ref();
    auto* geom = static_cast<SoSeparator*>(kit->getPart("sdGeom", FALSE));
    ASSERT_NE(geom, nullptr);
    ASSERT_EQ(geom->getNumChildren(), 4);
    EXPECT_TRUE(geom->getChild(0)->isOfType(SoTexture2Transform::getClassTypeId()));
    EXPECT_TRUE(geom->getChild(1)->isOfType(SoTextureCoordinatePlane::getClassTypeId()));
    EXPECT_TRUE(geom->getChild(2)->isOfType(SoTranslation::getClassTypeId()));
    kit->setTextureRotation(0.5f);
    EXPECT_EQ(static_cast<SoTexture2Transform*>(geom->getChild(0))->rotation.getValue(), 0.5f);
    // Another node in the first place is left alone.
    geom->replaceChild(0, new SoTranslation);
    kit->setTextureRotation(0.25f);
    kit->setTextureFile("/no such/sky.rgb");
    EXPECT_EQ(static_cast<SoTexture2*>(kit->getPart("sdTex", FALSE))->filename.getValue(), "/no such/sky.rgb");
    kit->unref();
}

TEST_F(DisplayKits, DrawCallbacksDoNothingOutsideGLRendering)
{
    // Without a GL context these actions must not reach GL at all.
    auto* kit = new SkyDomeKit;
    kit->ref();
    SoCallbackAction callback;
    callback.apply(kit);
    SoSearchAction search;
    search.setType(SoTexture2::getClassTypeId());
    search.apply(kit);
    SoGetBoundingBoxAction box(SbViewportRegion(10, 10));
    box.apply(kit);
    SkyDomeKit::skyDomePreRender(nullptr, nullptr);
    SkyDomeKit::skyDomePostRender(nullptr, &callback);
    kit->unref();
}

TEST_F(DisplayKits, AxisLengths)
{
    auto* axis = new AxisKit;
    axis->ref();
    axis->setAxisLengths(120, 60, 30);
    axis->setAxisThickness(2.0f);
    SoGetBoundingBoxAction box(SbViewportRegion(10, 10));
    box.apply(axis);
    SbVec3f max = box.getBoundingBox().getMax();
    EXPECT_NEAR(max[0], 120.0f, 1e-3);
    EXPECT_NEAR(max[1], 60.0f, 1e-3);
    EXPECT_NEAR(max[2], 30.0f, 1e-3);
    axis->unref();
}

}  // namespace
