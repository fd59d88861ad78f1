// Damaged scene texts that name the vehicle kits: read, evaluated at several times, their
// sensors run, bounded and written again without a crash.
#include "FuzzSupport.h"

#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kScene = R"(#Inventor V2.1 ascii
Separator {
  TireOrWheelKit { numberOfWheels 2 towTwoTransformB Transform { translation 0 12 0 } towTwoCylinderA Cylinder { radius 15 height 8 } }
  WheelSystemKit { wskTireAndWheel DEF wheel1r TireAndWheelKit { tawTire TireOrWheelKit { numberOfWheels 1 } } }
  AxelKit {
    akLeftWheel WheelSystemKit { wskPositionTranslation Translation { translation -100 -32 8 } }
    akRightWheel WheelSystemKit { wskPositionTranslation Translation { translation -100 32 8 } }
    akAxleBar PipeKit { pkTransform Transform { scaleFactor 2 32 2 } }
    akAxlePumpkin PickableSphereKit { }
    akAxleSwitch Switch { whichChild 0 }
  }
  VehicleBodyKit { vbkGenericSeparator Separator { DEF BODY Material { } Cube { } } vbkTranslation Translation { translation -1 2 -3 } }
  VehicleAnimationKit { vakSwapSep Switch { whichChild = IntegerIntervalEngine { inputValue 2 } . integerResult Cube { } Sphere { } } }
  ContactPlanesKit { cpkContactList NodeKitListPart { containerNode Group { ContactPlaneGeometryKit { gskGeometry PlaneKit { planeCoords Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] } } } } } }
  GenericShapeKit { gskGeometry Sphere { } }
  EngineKit { poObject Separator { Cube { } } }
  BrakePedalKit { }
  SteeringWheelKit { poTransform Transform { translation 1 2 3 } }
  BeltAnchorKit { }
  AirbagIconKit { poObject Separator { Cylinder { radius 8 height 25 } } }
  ConnectionKit { }
  BeltSystemKit { bskTorsoBelt BeltKit { bkRightCoords Coordinate3 { point [ 0 0 0, 0 0 2, 1 1 2, 1 1 0 ] } bkRightFaceSet FaceSet { numVertices 4 } } }
  AirbagKit { abDriverOrPassSwitch Switch { whichChild 1 } abPassBag Cylinder { radius 6 } abTransform Transform { translation 100 -40 -50 } }
}
)";

void quiet(const SoError*, void*) {}

std::string writeOut(SoNode* root)
{
    SoOutput out;
    out.setBuffer(std::malloc(4096), 4096, std::realloc);
    SoWriteAction write(&out);
    write.apply(root);
    void* buffer = nullptr;
    size_t size = 0;
    out.getBuffer(buffer, size);
    std::string text(static_cast<char*>(buffer), size);
    std::free(buffer);
    return text;
}

TEST(VehicleKitScenesFuzzTest, DamagedScenesNamingTheVehicleKits)
{
    initKitClasses();
    createGlobalFields();
    SoReadError::setHandlerCallback(quiet, nullptr);
    auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    ASSERT_NE(time, nullptr);

    const std::string good(kScene);
    {
        SoInput in;
        in.setBuffer(good.data(), good.size());
        SoSeparator* whole = SoDB::readAll(&in);
        ASSERT_NE(whole, nullptr);
        whole->ref();
        EXPECT_EQ(whole->getNumChildren(), 15);
        whole->unref();
    }
    fuzz::MutationPlan plan;
    plan.seed = 26;
    plan.truncations = 150;
    plan.flips = 250;
    plan.words = 100;
    plan.insertions = 250;
    int read = 0;
    fuzz::forEachMutant(fuzz::Bytes(good.begin(), good.end()), plan, [&](const fuzz::Mutant& m) {
        SCOPED_TRACE(m.what);
        SoInput in;
        in.setBuffer(m.bytes.data(), m.bytes.size());
        SoSeparator* root = SoDB::readAll(&in);
        if (!root)
            return;
        ++read;
        root->ref();
        for (float t : {-1.0f, 0.0f, 2.5f, 1e30f}) {
            time->setValue(t);
            SoDB::getSensorManager()->processDelayQueue(FALSE);
            SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
            box.apply(root);
            writeOut(root);
        }
        root->unref();
        SoDB::getSensorManager()->processDelayQueue(FALSE);
    });
    EXPECT_GT(read, 0);
    SoReadError::setHandlerCallback(nullptr, nullptr);
}

} // namespace
