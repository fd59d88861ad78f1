// The event services a run, a reset, a new event and a deleted position call: the vehicles' start
// values (the connection points a method worked out), a new event's light controls and signal
// timings, a position's kit leaving the event's scene, and the vehicle kits back at the event's
// positions.
#include "calc/tests/CalcTestSupport.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/records/SignalTable.h"

#include <Inventor/SoDB.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

class EventStartServicesTest : public ::testing::Test {
protected:
    EventStartServicesTest()
    {
        SoDB::init();
        initKitClasses();
        registerVehicleSection();
        caseFile = std::make_unique<CaseFile>();
        manager = std::make_unique<CalcManager>(caseFile.get());
        event = new CalcNode(manager.get());
        manager->addNode(event, 0x4341001);
        for (int32_t id : {kVehicle1, kVehicle2}) {
            auto* v = new VehicleNode(false);
            std::snprintf(v->info.name, sizeof v->info.name, "Car %d", id & 0xff);
            caseFile->sectionAs<VehicleManager>(CaseSection::Vehicles)->addNode(v, id);
            addVehicle(*event, id).takeCaseVehicle("test");
            event->info.vehicleIds[event->info.numVehicles++] = id;
        }
    }
    std::unique_ptr<CaseFile> caseFile;
    std::unique_ptr<CalcManager> manager;
    CalcNode* event = nullptr;
};

TEST_F(EventStartServicesTest, TheVehiclesTakeTheConnectionPointsTheMethodWorkedOut)
{
    VehicleNode& first = event->vehicleData.vehicleAt(0)->getVehicleNode();
    VehicleNode& second = event->vehicleData.vehicleAt(1)->getVehicleNode();
    const float before = first.connection.frontPoint[0];
    event->autoConnect.entries[0] = {{1, 2, 3}, {4, 5, 6}};
    event->autoConnect.entries[1] = {{7, 8, 9}, {10, 11, 12}};
    event->applyVehicleStartValues();
    EXPECT_FLOAT_EQ(first.connection.frontPoint[0], before) << "nothing while the block is not valid";

    event->autoConnect.valid = 1;
    event->applyVehicleStartValues();
    EXPECT_FLOAT_EQ(first.connection.frontPoint[2], 3.0f);
    EXPECT_FLOAT_EQ(first.connection.rearPoint[0], 4.0f);
    EXPECT_FLOAT_EQ(second.connection.frontPoint[1], 8.0f);
    EXPECT_FLOAT_EQ(second.connection.rearPoint[2], 12.0f);
}

TEST(EventLightControls, ANewEventHasOneControlPerVehicleLight)
{
    VeLightList lights;
    lights.changeStamp = 77;
    for (int32_t type : {1, 6, 8}) {
        VeLight light;
        light.lightType = type;
        lights.entries.push_back(light);
    }
    CaLightData controls;
    controls.current = 5;
    controls.initFromLights(lights);
    ASSERT_EQ(controls.count(), 3);
    EXPECT_EQ(controls.current, 0);
    EXPECT_EQ(controls.sourceStamp, 77);
    struct Expected {
        int32_t type, active, userEntered;
    };
    const Expected expected[] = {{1, 0, 1}, {6, 1, 0}, {8, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const LightEntry& e = controls.entries[size_t(i)];
        EXPECT_EQ(e.type, expected[i].type) << i;
        EXPECT_EQ(e.isActive, expected[i].active) << i;
        EXPECT_EQ(e.activation, expected[i].userEntered) << i;
        EXPECT_FLOAT_EQ(e.cycleTime, 0.5f);
        EXPECT_FLOAT_EQ(e.toggleAngle, 1.5707964f);
        EXPECT_EQ(e.numRows, 1);
        for (const auto& row : e.rows) {
            EXPECT_FLOAT_EQ(row.start, 0.0f);
            EXPECT_FLOAT_EQ(row.end, 20.0f);
        }
        for (int32_t v : e.values)
            EXPECT_EQ(v, 0);
    }
    // An index outside the list or the controls changes nothing.
    controls.initFromLight(lights, 3);
    controls.initFromLight(lights, -1);
    EXPECT_EQ(controls.count(), 3);
    VeLightList none;
    controls.initFromLights(none);
    EXPECT_EQ(controls.count(), 0);
}

TEST_F(EventStartServicesTest, ANewEventTimesEverySignalOfTheEnvironment)
{
    TrafficSignalTable table;
    table.addSignals(2);
    std::strcpy(table.signal(0).name, "North");
    std::strcpy(table.signal(1).name, "South");
    event->signals.resize(3);
    event->signals[0].id = 999;
    event->setSignalsFromTable(table);
    ASSERT_EQ(event->signals.size(), 2u);
    EXPECT_EQ(event->signals[0].id, table.signal(0).id);
    EXPECT_STREQ(event->signals[1].name, "South");
    EXPECT_FLOAT_EQ(event->signals[1].startTime, 0.0f);
    event->setSignalsFromTable(TrafficSignalTable());
    EXPECT_TRUE(event->signals.empty());
}

TEST_F(EventStartServicesTest, ADeletedPositionsKitLeavesTheScene)
{
    CaVeDataNode& node = *event->vehicleData.vehicleAt(0);
    node.records.positions[0].isUsed = 1;
    node.records.positions[3].isUsed = 1;
    node.records.positions[3].xPos = 120.0f;
    event->buildSceneGraph();
    VehicleKit* kit = node.getVehicleKit(3);
    ASSERT_NE(kit, nullptr);
    ASSERT_TRUE(event->sceneKit()->hasChild(kit));
    kit->ref();
    node.releasePositionKit(3);
    EXPECT_EQ(node.getVehicleKit(3), nullptr);
    EXPECT_FALSE(event->sceneKit()->hasChild(kit));
    EXPECT_NE(node.getVehicleKit(0), nullptr) << "the other positions keep their kits";
    kit->unref();
    node.releasePositionKit(3);  // nothing left to release
}

TEST_F(EventStartServicesTest, AResetPutsTheKitsBackAtTheEventsPositions)
{
    CaVeDataNode& node = *event->vehicleData.vehicleAt(0);
    node.records.positions[0].isUsed = 1;
    node.records.positions[0].xPos = 50.0f;
    event->buildSceneGraph();
    VehicleKit* kit = node.getVehicleKit(0);
    ASSERT_NE(kit, nullptr);
    kit->clearAnimation();
    kit->appendTransformKey(0.0f, 0, 0, 0, 900.0f, 0, 0);
    kit->appendTransformKey(1.0f, 0, 0, 0, 950.0f, 0, 0);
    event->resetVehicleKits();
    float x = 0, y = 0, z = 0;
    kit->getPosition(x, y, z);
    EXPECT_FLOAT_EQ(x, 50.0f);
}

}  // namespace
