// Overlay layers bound to their global switch fields, the bitmap kit's image, and the vehicle
// light bulb kit.
#include "kits/display/BitmapKit.h"
#include "kits/display/KitParts.h"
#include "kits/display/OverlayKit.h"
#include "kits/display/TransformedLightbulbKit.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoImage.h>
#include <Inventor/nodes/SoLabel.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoSwitch.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LayerKits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
};

SoSFInt32* makeField(const char* name)
{
    SoField* field = SoDB::getGlobalField(name);
    if (!field) {
        field = SoDB::createGlobalField(name, SoSFInt32::getClassTypeId());
        field->getContainer()->ref();
    }
    return static_cast<SoSFInt32*>(field);
}

SoSwitch* switchOf(OverlayKit* kit)
{
    // The switch holds a part: reached by name as the kits reach each other's parts.
    return anyPartOf<SoSwitch>(kit, "okSwitch", false);
}

TEST_F(LayerKits, OverlayNamesAndTheirFields)
{
    struct {
        const char* overlay;
        const char* field;
    } names[] = {{"Road", "showOverlayRoad"},
                 {"", "showOverlay"},
                 {"Lane marks", "showOverlayLane_marks"},
                 {"2nd \"lane\"", "showOverlay_2nd__lane_"}};
    for (const auto& n : names)
        EXPECT_STREQ(overlaySwitchFieldName(SbName(n.overlay)).getString(), n.field) << n.overlay;
}

TEST_F(LayerKits, AnOverlayShowsUntilItsFieldSaysOtherwise)
{
    auto* kit = new OverlayKit;
    kit->ref();
    EXPECT_EQ(switchOf(kit)->whichChild.getValue(), 0) << "a new layer shows its contents";
    EXPECT_EQ(static_cast<SoPickStyle*>(kit->getPart("okPickStyle", FALSE))->style.getValue(), SoPickStyle::SHAPE);
    kit->setOverlayName("NoFieldForThis");
    EXPECT_STREQ(kit->getName().getString(), "NoFieldForThis");
    EXPECT_FALSE(switchOf(kit)->whichChild.isConnected());

    SoSFInt32* road = makeField("showOverlayRoad");
    road->setValue(0);
    kit->setOverlayName("Road");
    auto* other = new OverlayKit;
    other->ref();
    other->setOverlayName("Road");
    road->setValue(-1);
    EXPECT_EQ(switchOf(kit)->whichChild.getValue(), -1) << "hidden in every view at once";
    EXPECT_EQ(switchOf(other)->whichChild.getValue(), -1);
    road->setValue(0);
    EXPECT_EQ(switchOf(kit)->whichChild.getValue(), 0);

    // A second name with a field of its own takes the switch over.
    SoSFInt32* trees = makeField("showOverlayTrees");
    trees->setValue(-1);
    kit->setOverlayName("Trees");
    EXPECT_EQ(switchOf(kit)->whichChild.getValue(), -1);
    road->setValue(0);
    EXPECT_EQ(switchOf(kit)->whichChild.getValue(), -1) << "no longer bound to the first field";
    other->unref();
    kit->unref();
}

TEST_F(LayerKits, NamesWithBlanksAndQuotesBindToTheSameField)
{
    SoSFInt32* field = makeField(overlaySwitchFieldName("My \"Road\" 2").getString());
    field->setValue(-1);
    auto* kit = new OverlayKit;
    kit->ref();
    kit->setOverlayName("My \"Road\" 2");
    EXPECT_EQ(switchOf(kit)->whichChild.getValue(), -1);
    field->setValue(0);
    EXPECT_EQ(switchOf(kit)->whichChild.getValue(), 0);
    kit->unref();
}

TEST_F(LayerKits, TheBitmapFillsTwiceTheActiveView)
{
    FakeKitHost host;
    auto* kit = new BitmapKit("/pictures/site plan \"north\".png", nullptr);
    kit->ref();
    auto* image = anyPartOf<SoImage>(kit, "bkImage", false);
    ASSERT_TRUE(image && image->isOfType(SoImage::getClassTypeId()));
    host.viewWidth = 800;
    host.viewHeight = 600;
    kit->updateImage();
    EXPECT_STREQ(image->filename.getValue().getString(), "/pictures/site plan \"north\".png") << "the name as it is";
    EXPECT_EQ(image->width.getValue(), 1600);
    EXPECT_EQ(image->height.getValue(), 1200);
    EXPECT_EQ(image->vertAlignment.getValue(), SoImage::HALF);
    EXPECT_EQ(image->horAlignment.getValue(), SoImage::CENTER);
    host.viewWidth = 1000;
    host.viewHeight = 500;
    kit->updateImage();
    EXPECT_EQ(image->width.getValue(), 2000);
    EXPECT_EQ(image->height.getValue(), 1000);
    // Without an active view the size stays.
    host.viewWidth = 0;
    kit->updateImage();
    EXPECT_EQ(image->width.getValue(), 2000);
    kit->unref();

    auto* empty = static_cast<BitmapKit*>(BitmapKit::getClassTypeId().createInstance());
    empty->ref();
    EXPECT_FALSE(empty->hasFile());
    empty->updateImage();
    empty->unref();
}

TEST_F(LayerKits, LightBulb)
{
    auto* bulb = new TransformedLightbulbKit;
    bulb->ref();
    auto* light = anyPartOf<SoSpotLight>(bulb, "lightItself", false);
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->on.getValue());
    EXPECT_FALSE(bulb->isOn());
    EXPECT_EQ(light->direction.getValue(), SbVec3f(1, 0, 0));
    EXPECT_FLOAT_EQ(light->cutOffAngle.getValue(), 0.2f);
    EXPECT_FLOAT_EQ(light->dropOffRate.getValue(), 0.5f);
    EXPECT_STREQ(bulb->lightId().getString(), "noID");
    struct {
        float a0, a1;
        SbMatrix matrix;
        SbVec3f beam;
    } directions[] = {
        {1.5707963f, 0, SbMatrix::identity(), {0, 1, 0}},
        {0, 1.5707963f, SbMatrix::identity(), {0, 0, -1}},
        {0, 0, SbMatrix::identity(), {1, 0, 0}},
    };
    for (const auto& d : directions) {
        bulb->setDirection(d.a0, d.a1, d.matrix);
        EXPECT_TRUE(light->direction.getValue().equals(d.beam, 1e-6f)) << d.a0 << " " << d.a1;
    }
    SbMatrix turned;
    turned.setRotate(SbRotation(SbVec3f(0, 0, 1), 3.1415927f));
    turned.setTranslate(SbVec3f(100, 0, 0)); // translation plays no part in a direction
    turned.setRotate(SbRotation(SbVec3f(0, 0, 1), 3.1415927f));
    bulb->setDirection(0.0f, 0.0f, turned);
    EXPECT_TRUE(light->direction.getValue().equals(SbVec3f(-1, 0, 0), 1e-6f));
    bulb->setLightLabel("70001");
    bulb->setOn(true);
    EXPECT_TRUE(light->on.getValue());

    // The held path lives as long as the bulb holds it.
    auto* first = new SoPath(new SoSeparator);
    first->ref();
    auto* second = new SoPath(new SoSeparator);
    second->ref();
    bulb->setLightPath(first);
    EXPECT_EQ(first->getRefCount(), 2);
    bulb->setLightPath(second);
    EXPECT_EQ(first->getRefCount(), 1) << "the first is let go";
    EXPECT_EQ(second->getRefCount(), 2);
    bulb->unref();
    EXPECT_EQ(second->getRefCount(), 1) << "let go with the bulb";
    first->unref();
    second->unref();
}

} // namespace
