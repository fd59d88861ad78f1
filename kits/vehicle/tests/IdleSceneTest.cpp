// An idle scene of many vehicles keeps the scene graph's sensor queues empty: axle bars and
// belts follow changes through field sensors and schedule nothing while nothing changes.
#include "VehicleKitTestSupport.h"

#include "calc/records/VehicleCalcRecords.h"
#include "kits/display/KitParts.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/HumanKitSource.h"
#include "kits/vehicle/AxelKit.h"
#include "kits/vehicle/BeltKit.h"
#include "kits/vehicle/BeltSystemKit.h"
#include "kits/vehicle/WheelSystemKit.h"
#include "model/records/VeContact.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <chrono>
#include <thread>

namespace {
using namespace vehicletest;

// A human figure whose joints all sit at its root.
class PlainHuman : public HumanKitSource {
public:
    const HuSegment* humanSegment(int s) const override { return s >= 0 && s < 15 ? &segments[s] : nullptr; }
    SoTranslation* humanJointTranslation(int) const override { return nullptr; }
    HuSegment segments[15];
};

TEST(IdleScene, HundredVehiclesScheduleNothing)
{
    PlainHuman figure;
    FakeHost host;
    ScopedHost installed(&host);
    Ref<HumanKit> occupant(new HumanKit(&figure));
    const int32_t human = 0x1000001;
    host.objects = {human};
    host.kinds = {{human, 0}};
    host.seats = {{human, 0}};
    host.kits = {{human, occupant.get()}};

    Ref<SoSeparator> scene(new SoSeparator);
    BeltSegment seat[2]{};
    VeBelt vehicleSeat;
    std::vector<BeltSystemKit*> belts;
    for (int v = 0; v < 100; ++v) {
        for (int a = 0; a < 3; ++a) {
            auto* axle = new AxelKit(1);
            axle->rightWheel()->setPosition(-50.0f * a, 30, 0);
            axle->leftWheel()->setPosition(-50.0f * a, -30, 0);
            scene->addChild(axle);
        }
        auto* system = new BeltSystemKit(true, true);
        ASSERT_TRUE(system->setBelts(0, seat, vehicleSeat, host.eventId));
        system->attachSensors();
        scene->addChild(system);
        belts.push_back(system);
    }
    processSensors();

    // Count every change of a belt strip from here on.
    int changes = 0;
    SoFieldSensor watch([](void* data, SoSensor*) { ++*static_cast<int*>(data); }, &changes);
    watch.attach(&anyPartOf<SoCoordinate3>(belts[0]->belt(0), "bkRightCoords")->point);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int passes = 0;
    while (std::chrono::steady_clock::now() < end) {
        processSensors();
        EXPECT_FALSE(SoDB::getSensorManager()->isDelaySensorPending());
        ++passes;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GT(passes, 0);
    EXPECT_EQ(changes, 0);

    // Still following: one joint turns, the belts move once.
    occupant->setSegmentRotation(0, 0.2f, 0, 0);
    EXPECT_TRUE(SoDB::getSensorManager()->isDelaySensorPending());
    processSensors();
    EXPECT_GE(changes, 1);
    EXPECT_FALSE(SoDB::getSensorManager()->isDelaySensorPending());
}

}  // namespace
