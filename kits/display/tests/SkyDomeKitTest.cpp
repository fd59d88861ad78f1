// The sky dome and axis kits.
#include "kits/display/AxisKit.h"
#include "kits/display/SkyDomeKit.h"
#include "kits/display/VectorKit.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoPickStyle.h>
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
    ASSERT_EQ(dome->getNumChildren(), 2);
    auto* coords = static_cast<SoCoordinate3*>(dome->getChild(0));
    auto* faces = static_cast<SoIndexedFaceSet*>(dome->getChild(1));
    ASSERT_EQ(coords->point.getNum(), 2646);
    for (int i = 0; i < coords->point.getNum(); ++i)
        ASSERT_NEAR(coords->point[i].length(), 1000.0f, 1e-2) << i;
    ASSERT_EQ(faces->coordIndex.getNum(), 19200);
    // Face 0 runs from the corner (1, -1, -1) to (1, 1, 1); each face holds 21 x 21 points.
    const float k = 1000.0f / std::sqrt(3.0f);
    EXPECT_TRUE(coords->point[0].equals(SbVec3f(k, -k, -k), 1e-2f));
    EXPECT_TRUE(coords->point[440].equals(SbVec3f(k, k, k), 1e-2f));
    // Face 1 starts at its own corner (1, 1, -1), face 5 at (1, -1, -1) running towards -x and +y.
    EXPECT_TRUE(coords->point[441].equals(SbVec3f(k, k, -k), 1e-2f));
    EXPECT_TRUE(coords->point[5 * 441].equals(SbVec3f(k, -k, -k), 1e-2f));
    EXPECT_TRUE(coords->point[5 * 441 + 440].equals(SbVec3f(-k, k, -k), 1e-2f));
    // Two triangles a square, in the order of the rows.
    const int32_t first[8] = {0, 22, 21, -1, 0, 1, 22, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(faces->coordIndex[i], first[i]) << i;
    const int k0 = 441 * 5 + 21 * 19 + 19;
    const int32_t last[8] = {k0, k0 + 22, k0 + 21, -1, k0, k0 + 1, k0 + 22, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(faces->coordIndex[19192 + i], last[i]) << i;
    // Every index names a point.
    for (int i = 0; i < faces->coordIndex.getNum(); ++i)
        ASSERT_LT(faces->coordIndex[i], 2646);
    dome->unref();
}

TEST_F(DisplayKits, SkyDomeParts)
{
    auto* kit = new SkyDomeKit;
    kit->ref();
    // The main separator is private: the kit's one child.
    ASSERT_EQ(kit->getChildren()->getLength(), 1);
    auto* sep = static_cast<SoSeparator*>((*kit->getChildren())[0]);
    ASSERT_TRUE(sep->isOfType(SoSeparator::getClassTypeId()));
    EXPECT_EQ(sep->boundingBoxCaching.getValue(), SoSeparator::OFF);
    EXPECT_EQ(sep->renderCulling.getValue(), SoSeparator::OFF);
    EXPECT_EQ(static_cast<SoPickStyle*>(kit->getPart("sdPickability", FALSE))->style.getValue(), SoPickStyle::UNPICKABLE);
    EXPECT_EQ(static_cast<SoLightModel*>(kit->getPart("sdLightModel", FALSE))->model.getValue(), SoLightModel::BASE_COLOR);
    auto* texture = static_cast<SoTexture2*>(kit->getPart("sdTex", FALSE));
    EXPECT_EQ(texture->wrapS.getValue(), SoTexture2::CLAMP);
    EXPECT_EQ(texture->wrapT.getValue(), SoTexture2::CLAMP);
    auto* geom = static_cast<SoSeparator*>(kit->getPart("sdGeom", FALSE));
    ASSERT_NE(geom, nullptr);
    ASSERT_EQ(geom->getNumChildren(), 4);
    ASSERT_TRUE(geom->getChild(0)->isOfType(SoTexture2Transform::getClassTypeId()));
    ASSERT_TRUE(geom->getChild(1)->isOfType(SoTextureCoordinatePlane::getClassTypeId()));
    ASSERT_TRUE(geom->getChild(2)->isOfType(SoTranslation::getClassTypeId()));
    ASSERT_TRUE(geom->getChild(3)->isOfType(SoSeparator::getClassTypeId()));
    auto* textureTransform = static_cast<SoTexture2Transform*>(geom->getChild(0));
    EXPECT_EQ(textureTransform->translation.getValue(), SbVec2f(0.5f, 0.5f));
    auto* plane = static_cast<SoTextureCoordinatePlane*>(geom->getChild(1));
    EXPECT_EQ(plane->directionS.getValue(), SbVec3f(0.00055f, 0, 0));
    EXPECT_EQ(plane->directionT.getValue(), SbVec3f(0, 0.00055f, 0));
    // The centre below the eye (the scene's -z is up).
    EXPECT_EQ(static_cast<SoTranslation*>(geom->getChild(2))->translation.getValue(), SbVec3f(0, 0, 500));
    kit->setTextureRotation(0.5f);
    EXPECT_EQ(textureTransform->rotation.getValue(), 0.5f);
    // Another node in the first place is left alone.
    textureTransform->ref();
    geom->replaceChild(0, new SoTranslation);
    kit->setTextureRotation(0.25f);
    EXPECT_EQ(textureTransform->rotation.getValue(), 0.5f);
    textureTransform->unref();
    kit->unref();
}

TEST_F(DisplayKits, TheSkyImageNameIsTakenAsItStands)
{
    auto* kit = new SkyDomeKit;
    kit->ref();
    auto* texture = static_cast<SoTexture2*>(kit->getPart("sdTex", FALSE));
    const char* names[] = {"/no such/sky.rgb", "/skies/a \"quoted\" sky.png", "C:\\skies\\sky.jpg", "", "/a\" } Cube { \""};
    for (const char* name : names) {
        kit->setTextureFile(name);
        EXPECT_EQ(texture->filename.getValue(), SbString(name)) << name;
    }
    kit->setTextureFile(nullptr);
    EXPECT_EQ(texture->filename.getValue(), SbString(""));
    kit->unref();
}

TEST_F(DisplayKits, ARayPassesThroughTheDome)
{
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(new SkyDomeKit);
    auto* behind = new SoCube;
    root->addChild(behind);
    SoRayPickAction pick(SbViewportRegion(100, 100));
    // From outside the dome, through it, onto the cube at the centre.
    pick.setRay(SbVec3f(0, 0, -3000), SbVec3f(0, 0, 1));
    pick.apply(root);
    ASSERT_NE(pick.getPickedPoint(), nullptr);
    EXPECT_EQ(pick.getPickedPoint()->getPath()->getTail(), behind);
    EXPECT_NEAR(pick.getPickedPoint()->getPoint()[2], -1.0f, 1e-4f);
    root->unref();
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
