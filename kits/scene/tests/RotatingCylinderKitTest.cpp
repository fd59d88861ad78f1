// The rotating cylinder: its size and its turn about the kit's origin.
#include "kits/scene/KitClasses.h"
#include "kits/scene/RotatingCylinderKit.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <gtest/gtest.h>

namespace {

TEST(RotatingCylinder, SizeAndTurn)
{
    initKitClasses();
    struct {
        const char* what;
        SbVec3f axis;
        float angle;
        SbVec3f half;
    } cases[] = {
        {"no rotation: along y", {0, 0, 1}, 0, {0.2f, 0.75f, 0.2f}},
        {"about its own axis: still along y", {0, 1, 0}, 1.5707963f, {0.2f, 0.75f, 0.2f}},
        {"about z: along x", {0, 0, 1}, 1.5707963f, {0.75f, 0.2f, 0.2f}},
        {"about x: along z", {1, 0, 0}, 1.5707963f, {0.2f, 0.2f, 0.75f}},
    };
    for (const auto& c : cases) {
        auto* kit = new RotatingCylinderKit;
        kit->ref();
        kit->setCylinder(1.5f, 0.2f);
        kit->setRotation(c.axis, c.angle);
        SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
        action.apply(kit);
        const SbBox3f box = action.getBoundingBox();
        EXPECT_TRUE(box.getMax().equals(c.half, 1e-4f)) << c.what;
        EXPECT_TRUE(box.getMin().equals(-c.half, 1e-4f)) << c.what;
        kit->unref();
    }
}

} // namespace
