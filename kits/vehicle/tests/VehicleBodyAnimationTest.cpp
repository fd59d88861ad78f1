// The vehicle body's geometry switch (edited: the global complex-geometry switch; played back:
// the body-mesh keys) and the time-segmented models of a result window's object.
#include "VehicleKitTestSupport.h"

#include "kits/display/KitParts.h"
#include "kits/vehicle/KeyedEngines.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "kits/vehicle/VehicleBodyKit.h"

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

namespace {
using namespace vehicletest;

int shown(VehicleBodyKit* body)
{
    return body->getGeometrySwitch()->whichChild.getValue();
}

class GlobalSwitchValue {
public:
    GlobalSwitchValue(const char* name, int value) : field_(globalSwitch(name)), old_(field_->getValue())
    {
        field_->setValue(value);
    }
    ~GlobalSwitchValue() { field_->setValue(old_); }

private:
    SoSFInt32* field_;
    int old_;
};

SoSeparator* bodyWithMaterial(const char* name)
{
    auto* body = new SoSeparator;
    auto* material = new SoMaterial;
    material->setName(name);
    material->transparency = 0.25f;
    body->addChild(material);
    body->addChild(new SoCube);
    return body;
}

TEST(VehicleBodyKit, GeometrySwitchFollowsTheComplexGeometryField)
{
    Ref<VehicleBodyKit> body(new VehicleBodyKit);
    EXPECT_EQ(body->getGeometryCount(), 2);
    EXPECT_EQ(body->getDrawSwitch()->whichChild.getValue(), 0);
    EXPECT_EQ(shown(body.get()), 0);
    {
        GlobalSwitchValue complex("useComplexVehicleGeometry", 1);
        // The complex upper separator is shown even while it holds nothing.
        EXPECT_EQ(shown(body.get()), 1);
        EXPECT_TRUE(body->isComplexShown());
        // Without a complex body the generic one is shown whatever the field says.
        body->setComplexGeometry(nullptr);
        EXPECT_EQ(shown(body.get()), 0);
        body->setComplexGeometry(new SoSeparator);
        EXPECT_EQ(shown(body.get()), 1);
    }
    EXPECT_EQ(shown(body.get()), 0);

    // Pickability follows its global field until the body is made unpickable.
    auto* pick = anyPartOf<SoSwitch>(body.get(), "vbkPickSwitch");
    {
        GlobalSwitchValue pickable("pickVehicleBodySwitch", 1);
        EXPECT_EQ(pick->whichChild.getValue(), 1);
        body->setUnpickable();
    }
    EXPECT_EQ(pick->whichChild.getValue(), 0);
}

TEST(VehicleBodyKit, ColourReachesTheBodyMaterialOfBothBodies)
{
    Ref<VehicleBodyKit> body(new VehicleBodyKit);
    body->setGenericGeometry(bodyWithMaterial("BODY"));
    body->setComplexGeometry(bodyWithMaterial("TRIM"));
    body->setBodyColor(0.2f, 0.4f, 0.6f);
    auto* generic = static_cast<SoMaterial*>(body->getGenericSeparator()->getChild(0));
    auto* complex = static_cast<SoMaterial*>(body->getComplexSeparator()->getChild(0));
    EXPECT_EQ(generic->diffuseColor[0], SbColor(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(generic->ambientColor[0], SbColor(0.2f, 0.4f, 0.6f));
    EXPECT_TRUE(generic->transparency.isIgnored());
    // No node named "BODY": nothing changes.
    EXPECT_NE(complex->diffuseColor[0], SbColor(0.2f, 0.4f, 0.6f));
    EXPECT_FALSE(complex->transparency.isIgnored());
}

TEST(VehicleBodyKit, CrushedMeshesArePickedByTime)
{
    Ref<VehicleBodyKit> body(new VehicleBodyKit);
    SoSFFloat time;
    // Connecting an engine that does not exist leaves the switch on the global field.
    body->connectEngineToTime(&time);
    EXPECT_EQ(body->engine(), nullptr);
    EXPECT_TRUE(body->getGeometrySwitch()->whichChild.isConnected());
    EXPECT_EQ(body->getBodyMeshAt(0), nullptr);

    auto* first = new SoSeparator;
    auto* second = new SoSeparator;
    second->addChild(new SoCube);
    body->addBodyMesh(first);
    body->addBodyMesh(second);
    EXPECT_EQ(body->getGeometryCount(), 4);
    body->appendBodyMeshKey(1, 2);
    body->appendBodyMeshKey(2, 3);
    body->connectToTime(&time);
    time.setValue(2.5f);
    EXPECT_EQ(shown(body.get()), 3);
    time.setValue(0);
    EXPECT_EQ(shown(body.get()), 2);
    // The query takes the last key at or before the time.
    EXPECT_EQ(body->getBodyMeshAt(1.9f), first);
    EXPECT_EQ(body->getBodyMeshAt(2.0f), second);

    // Removing the meshes empties them, the last first, and keeps both bodies.
    Ref<SoSeparator> keep(second);
    body->removeBodyMeshes();
    EXPECT_EQ(body->getGeometryCount(), 2);
    EXPECT_EQ(keep->getNumChildren(), 0);
    body->clearBodyMeshKeys();
    EXPECT_EQ(body->getBodyMeshAt(5), body->getGeometrySwitch()->getChild(0));
}

int shownModel(VehicleAnimationKit* kit)
{
    return anyPartOf<SoSwitch>(kit, "vakSwapSep")->whichChild.getValue();
}

TEST(VehicleAnimationKit, ShowsTheModelOfTheTimeSegment)
{
    SoSFFloat* time = globalTime();
    const float before = time->getValue();
    const struct {
        std::vector<float> boundaries;
        std::vector<std::pair<float, int>> times;  // time, model shown
    } cases[] = {
        {{1.5f}, {{1.0f, 0}, {1.5f, 1}, {1.6f, 1}}},
        {{1.0f, 2.0f}, {{1.0f, 0}, {1.999f, 1}, {2.0f, 2}, {-5.0f, 0}, {1.0001f, 1}}},
    };
    for (const auto& c : cases) {
        std::vector<SoNode*> models;
        for (size_t k = 0; k <= c.boundaries.size(); ++k)
            models.push_back(new SoCube);
        Ref<VehicleAnimationKit> kit(
            new VehicleAnimationKit(c.boundaries.data(), models.data(), static_cast<int>(models.size())));
        EXPECT_EQ(kit->modelCount(), static_cast<int>(models.size()));
        for (const auto& [t, model] : c.times) {
            SCOPED_TRACE(t);
            time->setValue(t);
            EXPECT_EQ(shownModel(kit.get()), model);
        }
    }
    time->setValue(before);

    // One model is always shown; nodes added as children sit beside the models.
    Ref<VehicleAnimationKit> single(new VehicleAnimationKit(new SoCube));
    EXPECT_EQ(shownModel(single.get()), 0);
    auto* rider = new SoCube;
    single->addChild(rider);
    EXPECT_EQ(anyPartOf<SoSeparator>(single.get(), "vakChildren")->findChild(rider), 0);
    Ref<VehicleAnimationKit> empty(new VehicleAnimationKit);
    EXPECT_EQ(empty->modelCount(), 0);
    EXPECT_EQ(shownModel(empty.get()), 0);
}

}  // namespace
