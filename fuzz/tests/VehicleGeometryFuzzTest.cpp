// Damaged vehicle geometry files: loaded as a vehicle's body from the vehicle images folder,
// their lights scanned and coloured, the kit drawn's bounding box taken, without a crash; a
// refused file leaves the generic body.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "foundation/PathMgr.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

const char* const kCar = R"(#Inventor V2.1 ascii
Separator {
  DEF BODY Material { diffuseColor 0.5 0.5 0.5 }
  Coordinate3 { point [ 0 0 0, 100 0 0, 100 50 0, 0 50 0, 0 0 40 ] }
  IndexedFaceSet { coordIndex [ 0, 1, 2, 3, -1, 0, 1, 4, -1 ] }
  Separator {
    Translation { translation 90 -25 5 }
    DEF QEL_LIGHT_HEADLIGHT_LO_LEFT Switch { whichChild 0 Material { diffuseColor 1 1 0.9 } }
    Sphere { radius 3 }
  }
  DEF QEL_LIGHT_TAILLIGHT_RIGHT_REAR Switch { Material { diffuseColor 1 0 0 } }
}
)";

TEST(VehicleGeometryFuzzTest, DamagedGeometryFilesLoadOrLeaveTheGenericBody)
{
    initKitClasses();
    createGlobalFields();
    fuzz::QuietCoinErrors quietErrors;
    char pattern[] = "/tmp/veldra-fuzz-vehicles-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    folderPath(DP_VEHICLESIMAGES);
    for (bool perUser : {false, true})
        thePathMgr().setPath(DP_VEHICLESIMAGES, folder + "/", perUser);

    VehicleNode vehicle;
    vehicle.setId(0x2000001);
    vehicle.setName("Fuzzed");
    std::strcpy(vehicle.info.description.ImageFilename, "car.iv");

    fuzz::MutationPlan plan;
    plan.seed = 27;
    plan.truncations = 60;
    plan.flips = 100;
    plan.words = 40;
    plan.insertions = 100;
    int loaded = 0;
    const std::string good(kCar);
    fuzz::forEachMutant(fuzz::Bytes(good.begin(), good.end()), plan, [&](const fuzz::Mutant& m) {
        SCOPED_TRACE(m.what);
        std::ofstream(folder + "/car.iv", std::ios::binary).write(m.bytes.data(), std::streamsize(m.bytes.size()));
        vehicle.lights.entries.clear();
        auto* kit = new VehicleKit(&vehicle);
        kit->ref();
        kit->rebuild(1);
        if (kit->hasBodyGeometry())
            ++loaded;
        kit->scanLights();
        applyVehicleLightColors(vehicle.lights, kit->getBodySeparator(true));
        SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
        box.apply(kit);
        kit->unref();
    });
    EXPECT_GT(loaded, 0);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
