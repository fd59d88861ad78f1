// A vehicle kit played back: keys appended at three times, the global "time" set to a table of
// values; the hierarchy, the wheels, the airbags and the body mesh show the interpolation.
#include "VehicleFixtures.h"
#include "VehicleKitTestSupport.h"

#include "calc/records/VehicleCalcRecords.h"
#include "kits/display/KitParts.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/runtime/ValuePickerEngine.h"
#include "kits/runtime/BodyMeshEngine.h"
#include "kits/vehicle/AirbagKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/vehicle/WheelSystemKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

namespace {
using namespace vehicletest;

struct Key {
    float time, roll, pitch, yaw, x, y, z;
};
const Key kKeys[3] = {{1.0f, 0.1f, -0.2f, 0.3f, 10, 20, 30}, {2.0f, 0.2f, 0.0f, 0.7f, 30, 20, 40}, {4.0f, 0.0f, 0.4f, 1.5f, 70, 0, 40}};

Key at(float t)
{
    if (t <= kKeys[0].time)
        return kKeys[0];
    if (t >= kKeys[2].time)
        return kKeys[2];
    const int i = t <= kKeys[1].time ? 0 : 1;
    const Key& a = kKeys[i];
    const Key& b = kKeys[i + 1];
    const float h = (t - a.time) / (b.time - a.time);
    auto mix = [h](float p, float q) { return p + (q - p) * h; };
    return {t, mix(a.roll, b.roll), mix(a.pitch, b.pitch), mix(a.yaw, b.yaw), mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z)};
}

void expectRotation(SoBaseKit* kit, const char* part, const SbVec3f& axis, float angle)
{
    SCOPED_TRACE(part);
    const SbRotation r = anyPartOf<SoRotation>(kit, part)->rotation.getValue();
    EXPECT_TRUE(r.equals(SbRotation(axis, angle), 1e-5f));
}

void expectTranslation(SoBaseKit* kit, const char* part, const SbVec3f& p)
{
    SCOPED_TRACE(part);
    EXPECT_TRUE(anyPartOf<SoTranslation>(kit, part)->translation.getValue().equals(p, 1e-4f));
}

TEST(VehicleKitAnimation, KeysInterpolateAtTheGlobalTime)
{
    auto vehicle = makeVehicle({"Played", 2});
    vehicle->airbags.airbags[2].inUse = 1;
    Ref<VehicleKit> kit(new VehicleKit(vehicle.get()));
    kit->rebuild(1);
    CaAirbagRestraints shown;
    shown.bags[2].inUse = 1;
    kit->buildAirbags(shown);
    for (const Key& k : kKeys) {
        kit->appendTransformKey(k.time, k.roll, k.pitch, k.yaw, k.x, k.y, k.z);
        kit->appendVelocityKey(k.time, k.x, 0, 0);
        // The wheel turns by the pitch value as spin, steers by yaw, cambers by roll.
        kit->appendWheelKey(1, 0, k.time, k.pitch, k.yaw, k.roll, k.x - 100, k.y + 32, k.z);
        kit->appendAirbagSizeKey(2, k.time, k.z);
        kit->appendAirbagPositionKey(2, k.time, k.x, k.y, 0);
    }
    // Keys for parts that do not exist are dropped.
    kit->appendWheelKey(3, 0, 1, 0, 0, 0, 0, 0, 0);
    kit->appendAirbagSizeKey(9, 1, 1);
    kit->connectToTime();

    SoSFFloat* time = globalTime();
    const float before = time->getValue();
    VehicleHierarchyKit* h = kit->hierarchy();
    WheelSystemKit* wheel = kit->wheel(1, 0);
    auto* airbag = static_cast<AirbagKit*>(anyPartOf<SoNodeKitListPart>(h, "vhkAirbags")->getChild(2));
    for (float t : {-3.0f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 9.0f}) {
        SCOPED_TRACE(t);
        time->setValue(t);
        const Key k = at(t);
        expectRotation(h, "vhkRollRotation", SbVec3f(1, 0, 0), k.roll);
        expectRotation(h, "vhkPitchRotation", SbVec3f(0, 1, 0), k.pitch);
        expectRotation(h, "vhkYawRotation", SbVec3f(0, 0, 1), k.yaw);
        expectTranslation(h, "vhkLastVehicleCenterToConnectionTranslation", SbVec3f(k.x, k.y, k.z));
        expectRotation(wheel, "wskSpinRotation", SbVec3f(0, 1, 0), -k.pitch);
        expectRotation(wheel, "wskSteerRotation", SbVec3f(0, 0, 1), k.yaw);
        expectRotation(wheel, "wskCamberRotation", SbVec3f(1, 0, 0), k.roll);
        expectTranslation(wheel, "wskPositionTranslation", SbVec3f(k.x - 100, k.y + 32, k.z));
        EXPECT_NEAR(anyPartOf<SoSphere>(airbag, "abDriverBag")->radius.getValue(), k.z, 1e-4);
        EXPECT_TRUE(anyPartOf<SoTransform>(airbag, "abTransform")->translation.getValue().equals(SbVec3f(k.x, k.y, 0), 1e-4f));
    }

    // The hierarchy's time window reaches every engine of the vehicle.
    h->setAnimationTimeRange(1.0f, 0.0f, -1);
    time->setValue(3.0f);
    const Key shifted = at(2.0f);
    expectTranslation(h, "vhkLastVehicleCenterToConnectionTranslation", SbVec3f(shifted.x, shifted.y, shifted.z));
    expectTranslation(wheel, "wskPositionTranslation", SbVec3f(shifted.x - 100, shifted.y + 32, shifted.z));
    h->setAnimationTimeRange(0, 0, -1);

    // Clearing empties the keys but keeps the engines and their connections.
    kit->clearAnimation();
    EXPECT_EQ(h->engine()->keyTimes.size(), 0u);
    EXPECT_EQ(wheel->engine()->keyTimes.size(), 0u);
    EXPECT_TRUE(anyPartOf<SoRotation>(h, "vhkRollRotation")->rotation.isConnected());
    // Airbag keys are cleared on their own.
    EXPECT_EQ(airbag->sizeEngine()->keyTimes.size(), 3u);
    kit->clearAirbagKeys();
    EXPECT_EQ(airbag->sizeEngine()->keyTimes.size(), 0u);
    time->setValue(before);
}

TEST(VehicleKitAnimation, ConnectingWithoutKeysMakesTheEngines)
{
    auto vehicle = makeVehicle({"Still", 2});
    Ref<VehicleKit> kit(new VehicleKit(vehicle.get()));
    kit->rebuild(1);
    // Clearing a hierarchy that never had keys leaves the velocity keys alone.
    kit->appendVelocityKey(0, 1, 0, 0);
    kit->clearAnimation();
    EXPECT_EQ(kit->hierarchy()->engine(), nullptr);
    kit->connectToTime();
    EXPECT_NE(kit->hierarchy()->engine(), nullptr);
    EXPECT_NE(kit->wheel(0, 0)->engine(), nullptr);
    EXPECT_NE(kit->wheel(1, 1)->engine(), nullptr);
    EXPECT_NE(kit->body()->engine(), nullptr);
    // One key held at any time when asked.
    kit->appendTransformKey(5, 0, 0, 0, 1, 2, 3);
    kit->setHoldSingleTransformKey(true);
    globalTime()->setValue(0.5f);
    EXPECT_EQ(anyPartOf<SoTranslation>(kit->hierarchy(), "vhkLastVehicleCenterToConnectionTranslation")
                  ->translation.getValue(),
              SbVec3f(1, 2, 3));
    globalTime()->setValue(-1);
}

TEST(VehicleKitAnimation, CrushedBodyMeshesFlipWithTime)
{
    auto vehicle = makeVehicle({"Crushed", 2});
    Ref<VehicleKit> kit(new VehicleKit(vehicle.get()));
    kit->rebuild(1);
    SoSeparator* meshes[2] = {new SoSeparator, new SoSeparator};
    for (int k = 0; k < 2; ++k) {
        kit->addBodyMesh(meshes[k]);
        kit->appendBodyMeshKey(float(k), 2 + k);
    }
    EXPECT_EQ(kit->getBodyGeometryCount(), 4);
    kit->connectBodyMeshToTime();
    globalTime()->setValue(0.9f);
    EXPECT_EQ(kit->body()->getGeometrySwitch()->whichChild.getValue(), 3);
    EXPECT_EQ(kit->getBodyMeshAt(0.9f), meshes[0]);
    kit->clearBodyMeshes();
    EXPECT_EQ(kit->getBodyGeometryCount(), 2);
    EXPECT_EQ(kit->getBodyMeshAt(7), kit->body()->getGeometrySwitch()->getChild(0));
    globalTime()->setValue(-1);
}

}  // namespace
