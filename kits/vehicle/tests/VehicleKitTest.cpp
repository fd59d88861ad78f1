/*
 * Checks that a vehicle kit follows the records it is built from, and that default-built kits
 * survive Inventor's binary form in memory. The fake source hands out its own public fields, so a
 * test changes a field and calls rebuild to see the kit take it up. A global environment starts
 * Coin and registers the kit classes before the first test, which every node created here depends
 * on.
 */
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class SceneEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Keeps Coin from searching shared libraries for unknown type names; set before the first
        // lookup.
        setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
        SoDB::init();
        initKitClasses();
    }
    void TearDown() override { SoDB::finish(); }
};
// Initialised before main runs the tests. GoogleTest takes ownership of the environment and
// deletes it.
const bool environmentAdded = [] {
    ::testing::AddGlobalTestEnvironment(new SceneEnvironment);
    return true;
}();

class FakeVehicle : public VehicleKitSource {
public:
    VeInfo info;
    VeWheelInfo wheels[3][2];
    float change[3] = {1, 2, 3};
    float total[3] = {4, 5, 6};
    bool body = true;
    VeLightList lights;

    const VeInfo& vehicleInfo() const override { return info; }
    const VeWheelInfo& vehicleWheel(int axle, int side) const override { return wheels[axle][side]; }
    const float* vehicleChangeCG() const override { return change; }
    const float* vehicleInitialTotalCG() const override { return total; }
    std::string vehicleGeometryFileName() const override { return "/geometry/car.wrl"; }
    bool vehicleGenericBody(std::vector<float>& points, std::vector<int32_t>& triangles) const override
    {
        // Leaves both vectors untouched when there is no body.
        if (!body)
            return false;
        points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        triangles = {0, 1, 2};
        return true;
    }
    VeLightList& vehicleLights() override { return lights; }
};

}  // namespace

TEST(VehicleKit, BuiltFromTheVehicleRecords)
{
    // Declared before the kit and alive until after its unref, as the kit goes on reading from it.
    FakeVehicle vehicle;
    vehicle.lights.entries.resize(2);
    auto* kit = new VehicleKit(&vehicle);
    kit->ref();
    EXPECT_EQ(kit->geometryFileName(), "/geometry/car.wrl");
    auto* translation = static_cast<SoTranslation*>(kit->hierarchy()->getPart("vhkBodyTranslation", TRUE));
    // The change of (1, 2, 3) is applied with its sign reversed.
    EXPECT_EQ(translation->translation.getValue(), SbVec3f(-1, -2, -3));
    kit->rebuild(1);
    EXPECT_EQ(kit->wheelCount(), 4);
    EXPECT_EQ(kit->bodyTriangleCount(), 1);
    EXPECT_NE(kit->getBodyDrawSwitch(), nullptr);
    EXPECT_NE(kit->hierarchy()->getPart("vhkTotalMassCGMarker", FALSE), nullptr);
    // No loaded geometry: the light list stays as it is.
    kit->scanLights();
    EXPECT_EQ(vehicle.lights.count(), 2);

    // Three axles with two sides each give six wheels, and without a body no triangle of the
    // earlier build may remain.
    vehicle.info.NumAxles = 3;
    vehicle.body = false;
    kit->rebuild(1);
    EXPECT_EQ(kit->wheelCount(), 6);
    EXPECT_EQ(kit->bodyTriangleCount(), 0);

    kit->setTrailer(true);
    // Once the kit is a trailer, this call must leave its position at zero.
    kit->setPosition(5, 5, 5);
    auto* position = static_cast<SoTranslation*>(kit->getPart("vehPosition", TRUE));
    EXPECT_EQ(position->translation.getValue(), SbVec3f(0, 0, 0));
    kit->hierarchy()->setAnimationTimeRange(0, 0, -1);
    EXPECT_EQ(kit->hierarchy()->timeUpper(), -1);
    kit->unref();
}

TEST(VehicleKitFile, KitsReadBackFromABinaryScene)
{
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(new VehicleKit);
    root->addChild(new VehicleHierarchyKit);
    SoOutput out;
    size_t size = 4096;
    // The buffer may move as it grows, so it has to come from malloc to suit realloc, and
    // getBuffer below fetches the final address and the size written.
    out.setBuffer(std::malloc(size), size, [](void* p, size_t s) { return std::realloc(p, s); });
    out.setBinary(TRUE);
    SoWriteAction writer(&out);
    writer.apply(root);
    void* bytes = nullptr;
    out.getBuffer(bytes, size);
    SoInput in;
    in.setBuffer(bytes, size);
    SoSeparator* back = SoDB::readAll(&in);
    out.resetBuffer();
    // By now readAll has turned the bytes into nodes.
    std::free(bytes);
    ASSERT_NE(back, nullptr);
    back->ref();
    ASSERT_EQ(back->getNumChildren(), 2);
    EXPECT_EQ(back->getChild(0)->getTypeId(), VehicleKit::getClassTypeId());
    EXPECT_EQ(back->getChild(1)->getTypeId(), VehicleHierarchyKit::getClassTypeId());
    back->unref();
    root->unref();
}
