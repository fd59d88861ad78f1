// Damaged scene texts that name our engines and kits: read, evaluated at several times, bounded
// and written again without a crash.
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

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kScene = R"(#Inventor V2.1 ascii
Separator {
  RotatingCylinderKit { rotCylCylinder Cylinder { height 1.5 radius 0.2 } rotCylRotation Rotation { rotation 0 0 1 1.5 } }
  EllipsoidKit { ellipTransform Transform { scaleFactor 2 1 1 } }
  GeometryKit { geomMaterial Material { diffuseColor 1 0 0 } }
  TransformEllipsoidKit { transEllipTrans Transform { translation 1 2 3 } }
  ContactEllipsoidsKit { contEllipEllip2 EllipsoidKit { } }
  Switch { whichChild = BoolToSwitchEngine { input 1 } . output Cube { } }
  Rotation { rotation = RotationInverterEngine { input 0 1 0 0.5 } . output }
  Switch { whichChild = IntegerIntervalEngine { inputValue 2 } . integerResult Cube { } Sphere { } }
  Translation { translation = TransformIntervalEngine { inputValue 0 } . translationResult }
  Cylinder { radius = ValuePickerEngine { inputValue 3 } . floatResult }
  Switch { whichChild = BodyMeshEngine { inputValue 4 } . childNum }
  Coordinate3 { point = BeltEngine { inputValue 5 } . rightResult }
  Scale { scaleFactor = VectorHelperEngine { inputValue 6 } . scaleResult }
  XRotDragger { rotation 1 0 0 0.5 }
  ZRotDragger { }
  TranslateRadialDragger { translation 1 2 3 }
  Coordinate3Manip { point [ 0 0 0, 1 0 0, 1 1 0 ] editIndex 2 }
  FaceSet { }
  VelocityVectorKit { }
  CylinderKit { }
  AxisKit { }
  Cone { }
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

TEST(KitScenesFuzzTest, DamagedScenesNamingOurClasses)
{
    initKitClasses();
    createGlobalFields();
    SoReadError::setHandlerCallback(quiet, nullptr);
    auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    ASSERT_NE(time, nullptr);

    const std::string good(kScene);
    fuzz::MutationPlan plan;
    plan.seed = 20;
    plan.truncations = 200;
    plan.flips = 300;
    plan.words = 100;
    plan.insertions = 300;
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
            SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
            box.apply(root);
            writeOut(root);
        }
        root->unref();
    });
    EXPECT_GT(read, 0);
    SoReadError::setHandlerCallback(nullptr, nullptr);
}

} // namespace
