// Airbags: the two forms, placement, and inflation and movement from their keys.
#include "VehicleKitTestSupport.h"

#include "kits/display/KitParts.h"
#include "kits/vehicle/AirbagKit.h"
#include "kits/vehicle/KeyedEngines.h"

#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

namespace {
using namespace vehicletest;

// Checks that the constructor flag picks the form, driver as child 0 and passenger as child 1, and
// that the setters reach the bag of that form.
TEST(AirbagKit, FormsAndPlacement)
{
    Ref<AirbagKit> driver(new AirbagKit(true));
    Ref<AirbagKit> passenger(new AirbagKit(false));
    EXPECT_EQ(anyPartOf<SoSwitch>(driver.get(), "abDriverOrPassSwitch")->whichChild.getValue(), 0);
    EXPECT_EQ(anyPartOf<SoSwitch>(passenger.get(), "abDriverOrPassSwitch")->whichChild.getValue(), 1);
    EXPECT_EQ(anyPartOf<SoSwitch>(driver.get(), "abVisSwitch")->whichChild.getValue(), SO_SWITCH_ALL);
    // Looked up without building it: the bag of the unused form must not exist.
    EXPECT_EQ(anyPartOf(driver.get(), "abPassBag", false), nullptr);
    EXPECT_EQ(anyPartOf(passenger.get(), "abDriverBag", false), nullptr);

    driver->setLength(40);
    driver->setRadius(9);
    EXPECT_FLOAT_EQ(anyPartOf<SoSphere>(driver.get(), "abDriverBag")->radius.getValue(), 9);
    // Setting a length on the driver form must not bring the passenger bag into being as a side
    // effect.
    EXPECT_EQ(anyPartOf(driver.get(), "abPassBag", false), nullptr);
    passenger->setPosition(100, -40, -50);
    passenger->setLength(25);
    passenger->setRadius(6);
    auto* bag = anyPartOf<SoCylinder>(passenger.get(), "abPassBag");
    EXPECT_FLOAT_EQ(bag->height.getValue(), 25);
    EXPECT_FLOAT_EQ(bag->radius.getValue(), 6);
    EXPECT_EQ(anyPartOf<SoTransform>(passenger.get(), "abTransform")->translation.getValue(), SbVec3f(100, -40, -50));
}

TEST(AirbagKit, KeysInflateAndMoveTheBag)
{
    Ref<AirbagKit> kit(new AirbagKit(false));
    kit->clearKeys();
    // Clearing a kit that has no keys makes no engine.
    EXPECT_EQ(kit->sizeEngine(), nullptr);
    EXPECT_EQ(kit->positionEngine(), nullptr);
    kit->setPosition(0, 0, 0);
    kit->setLength(20);
    // Size keys hold a time and a radius. Halfway between radius 1 and 11 the bag has 1 + 10 * 0.5
    // = 6, while the height, which is not keyed, keeps its 20.
    kit->appendSizeKey(0, 1);
    kit->appendSizeKey(1, 11);
    // No position keys: the lists are independent.
    SoSFFloat time, other;
    kit->connectToTime(&time);
    time.setValue(0.5f);
    auto* bag = anyPartOf<SoCylinder>(kit.get(), "abPassBag");
    EXPECT_FLOAT_EQ(bag->radius.getValue(), 6);
    EXPECT_FLOAT_EQ(bag->height.getValue(), 20);

    // These keys arrive after connectToTime and must still take effect: at 0.25 the x position is
    // 10 + 10 * 0.25 = 12.5.
    kit->appendPositionKey(0, 10, 0, 0);
    kit->appendPositionKey(1, 20, 0, 0);
    time.setValue(0.25f);
    EXPECT_EQ(anyPartOf<SoTransform>(kit.get(), "abTransform")->translation.getValue(), SbVec3f(12.5f, 0, 0));

    // A hidden bag keeps its engines; shown again it is at the present state.
    kit->setVisible(false);
    // Time moves on while the bag is hidden, so the radius expected afterwards is 1 + 10 * 0.75 =
    // 8.5.
    time.setValue(0.75f);
    kit->setVisible(true);
    EXPECT_FLOAT_EQ(bag->radius.getValue(), 8.5f);

    // A second connection rewires the radius; both engines keep listening to the first field.
    kit->connectToTime(&other);
    EXPECT_EQ(kit->sizeEngine()->inputValue.isConnected(), TRUE);
    SoField* master = nullptr;
    kit->sizeEngine()->inputValue.getConnectedField(master);
    EXPECT_EQ(master, &time);
    kit->positionEngine()->inputValue.getConnectedField(master);
    EXPECT_EQ(master, &time);

    Ref<AirbagKit> fresh(new AirbagKit(true));
    // Setting a range on a kit without keys makes both engines, in contrast to clearKeys above.
    fresh->setTimeRange(0, 0, -1);
    EXPECT_NE(fresh->sizeEngine(), nullptr);
    EXPECT_NE(fresh->positionEngine(), nullptr);
}

}  // namespace
