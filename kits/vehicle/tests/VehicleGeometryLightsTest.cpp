// Body geometry files of a vehicle: read from the vehicle images folder (and from nowhere
// else), lights found in them, their colours, and the export of the complex body.
#include "VehicleFixtures.h"
#include "VehicleKitTestSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "kits/display/KitParts.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/engines/SoSelectOne.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
using namespace vehicletest;

const char* const kCar = R"(#Inventor V2.1 ascii
Separator {
  DEF BODY Material { diffuseColor 0.5 0.5 0.5 }
  Cube { width 180 height 70 depth 50 }
  Separator {
    Translation { translation 90 -25 5 }
    DEF QEL_LIGHT_HEADLIGHT_LO_LEFT Switch {
      whichChild 0
      Material { diffuseColor 1 1 0.9 emissiveColor 0.2 0.2 0.2 specularColor 1 1 1 shininess 0.5 transparency 0.1 }
    }
    Sphere { radius 3 }
  }
  Separator {
    DEF QEL_LIGHT_headlight_HI Switch { Material { } }
    DEF QEL_LIGHT_TAILLIGHT_RIGHT_REAR Switch { Material { diffuseColor 1 0 0 } }
    DEF QEL_LIGHT_BRAKELIGHT Switch { Cube { } }
  }
}
)";

class VehicleGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/veldra-vehicles-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/Vehicles");
        folderPath(DP_VEHICLESIMAGES);
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_VEHICLESIMAGES, root_ + "/Vehicles/", perUser);
        write("Vehicles/car.iv", kCar);
        write("outside.iv", kCar);
        // Files without a reader.
        write("Vehicles/car.SO", kCar);
        write("Vehicles/car.doc", kCar);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(root_ + "/" + name) << text;
    }
    std::unique_ptr<VehicleNode> vehicle(const char* file)
    {
        auto v = makeVehicle({"Geometry car"});
        setText(v->info.description.ImageFilename, sizeof v->info.description.ImageFilename, file);
        return v;
    }
    static std::vector<std::string> switchNames(SoNode* root)
    {
        SoSearchAction search;
        search.setType(SoSwitch::getClassTypeId());
        search.setInterest(SoSearchAction::ALL);
        search.apply(root);
        std::vector<std::string> names;
        for (int i = 0; i < search.getPaths().getLength(); ++i)
            names.push_back(search.getPaths()[i]->getTail()->getName().getString());
        return names;
    }

    std::string root_;
    FakeHost host_;
    ScopedHost installed_{&host_};
    MessageRecorder boxes_;
};

TEST_F(VehicleGeometry, HeadlightSwitchBecomesALightOfTheList)
{
    auto car = vehicle("car.iv");
    Ref<VehicleKit> kit(new VehicleKit(car.get()));
    kit->rebuild(1);
    ASSERT_TRUE(kit->hasBodyGeometry());
    SoSeparator* complex = kit->getBodySeparator(true);
    ASSERT_NE(complex, nullptr);
    EXPECT_STREQ(complex->getName().getString(), "Geometrycar_complex");
    // The body material takes the vehicle's colour.
    auto* body = static_cast<SoMaterial*>(complex->getChild(0));
    EXPECT_EQ(body->diffuseColor[0], SbColor(0.8f, 0.1f, 0.1f));

    kit->scanLights();
    EXPECT_STREQ(complex->getName().getString(), "QEL_LIGHT_SCAN_COMPLETE");
    VeLightList& lights = car->lights;
    EXPECT_EQ(lights.ownerId, car->id());
    // Three switches with a material: the one holding a cube is no light.
    ASSERT_EQ(lights.count(), 3);
    const VeLight& lo = lights.entries[0];
    EXPECT_STREQ(lo.nodeName, "QEL_LIGHT_HEADLIGHT_LO_LEFT");
    EXPECT_STREQ(lo.description, "HEADLIGHT, left lo");
    EXPECT_EQ(lo.lightType, 1);
    EXPECT_FLOAT_EQ(lo.direction[0], 5 * 0.017453277f);
    EXPECT_FLOAT_EQ(lo.direction[1], -10 * 0.017453277f);
    EXPECT_FLOAT_EQ(lo.color1[2], 0.9f);
    EXPECT_FLOAT_EQ(lo.color2[0], 0.2f);
    EXPECT_FLOAT_EQ(lo.shininess, 0.5f);
    EXPECT_FLOAT_EQ(lo.transparency, 0.1f);
    // x is the front of the vehicle; y and z the centre of the lamp's shape.
    EXPECT_FLOAT_EQ(lo.location[0], 90);
    EXPECT_NEAR(lo.location[1], -25, 1e-4);
    EXPECT_NEAR(lo.location[2], 5, 1e-4);
    // The type text is compared exactly; only low beams are aimed.
    const VeLight& hi = lights.entries[1];
    EXPECT_EQ(hi.lightType, 0);
    EXPECT_EQ(hi.direction[0], 0);
    EXPECT_EQ(hi.direction[1], 0);
    const VeLight& tail = lights.entries[2];
    EXPECT_EQ(tail.lightType, 5);
    EXPECT_STREQ(tail.description, "TAILLIGHT, right rear");

    const std::vector<std::string> renamed = switchNames(complex);
    const std::string first = std::string("QEL_LIGHTID_") + lo.name;
    EXPECT_NE(std::find(renamed.begin(), renamed.end(), first), renamed.end());
    EXPECT_NE(std::find(renamed.begin(), renamed.end(), "QEL_LIGHT_BRAKELIGHT"), renamed.end());

    // A second scan of the same body changes nothing.
    const VeLightList before = lights;
    kit->scanLights();
    ASSERT_EQ(lights.count(), before.count());
    for (int i = 0; i < lights.count(); ++i)
        EXPECT_STREQ(lights.entries[i].name, before.entries[i].name);
    EXPECT_EQ(switchNames(complex), renamed);

    // The list colours the lights of the body.
    lights.entries[0].color1[0] = 0.5f;
    lights.entries[0].intensity = 0.5f;
    applyVehicleLightColors(lights, complex);
    SoSearchAction search;
    search.setName(first.c_str());
    search.apply(complex);
    ASSERT_NE(search.getPath(), nullptr);
    auto* lamp = static_cast<SoMaterial*>(static_cast<SoSwitch*>(search.getPath()->getTail())->getChild(0));
    EXPECT_FLOAT_EQ(lamp->diffuseColor[0][0], 0.5f);
    EXPECT_FLOAT_EQ(lamp->emissiveColor[0][0], 0.25f);
}

TEST_F(VehicleGeometry, ARescannedGeometryClaimsTheListsEntries)
{
    auto car = vehicle("car.iv");
    {
        Ref<VehicleKit> kit(new VehicleKit(car.get()));
        kit->rebuild(1);
        kit->scanLights();
    }
    const std::string name = car->lights.entries[0].name;
    // The case read again: a new body scanned against the stored list keeps the names.
    Ref<VehicleKit> again(new VehicleKit(car.get()));
    again->rebuild(1);
    again->scanLights();
    ASSERT_EQ(car->lights.count(), 3);
    EXPECT_EQ(car->lights.entries[0].name, name);
}

// A rebuild that reads the body again (an edit's OK) replaces the light switches: the new ones
// keep their names, their list colours and the engines that drove the old ones, and the list
// stays as it was.
TEST_F(VehicleGeometry, ARebuiltBodyKeepsItsLightsNamedColouredAndDriven)
{
    auto car = vehicle("car.iv");
    Ref<VehicleKit> kit(new VehicleKit(car.get()));
    kit->rebuild(1);
    kit->scanLights();
    car->lights.entries[0].color1[1] = 0.25f;
    applyVehicleLightColors(car->lights, kit->getBodySeparator(true));
    const std::string first = std::string("QEL_LIGHTID_") + car->lights.entries[0].name;
    auto lightSwitch = [&](SoNode* root) -> SoSwitch* {
        SoSearchAction search;
        search.setName(first.c_str());
        search.apply(root);
        return search.getPath() ? static_cast<SoSwitch*>(search.getPath()->getTail()) : nullptr;
    };
    SoSwitch* before = lightSwitch(kit->getBodySeparator(true));
    ASSERT_NE(before, nullptr);
    // An engine drives the switch's whichChild, as the scene's light engines do.
    auto* engine = new SoSelectOne(SoMFInt32::getClassTypeId());
    static_cast<SoMFInt32*>(engine->input)->setValue(0);
    before->whichChild.connectFrom(engine->output);
    SoEngineOutput* output = nullptr;
    ASSERT_TRUE(before->whichChild.getConnectedEngine(output));
    ASSERT_EQ(output->getContainer(), engine);
    const VeLightList listBefore = car->lights;

    kit->rebuild(1);
    SoSwitch* after = lightSwitch(kit->getBodySeparator(true));
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    SoEngineOutput* kept = nullptr;
    ASSERT_TRUE(after->whichChild.getConnectedEngine(kept));
    EXPECT_EQ(kept->getContainer(), engine);
    EXPECT_EQ(after->whichChild.getValue(), 0);
    auto* lamp = static_cast<SoMaterial*>(after->getChild(0));
    EXPECT_FLOAT_EQ(lamp->diffuseColor[0][1], 0.25f);
    ASSERT_EQ(car->lights.count(), listBefore.count());
    for (int i = 0; i < car->lights.count(); ++i)
        EXPECT_EQ(std::memcmp(&car->lights.entries[i], &listBefore.entries[i], sizeof(VeLight)), 0) << i;

    // A kit whose lights were never scanned reads its body again as it is.
    auto unscanned = vehicle("car.iv");
    Ref<VehicleKit> plain(new VehicleKit(unscanned.get()));
    plain->rebuild(1);
    plain->rebuild(1);
    EXPECT_EQ(unscanned->lights.count(), 0);
    EXPECT_NE(std::string(plain->getBodySeparator(true)->getName().getString()), "QEL_LIGHT_SCAN_COMPLETE");
}

TEST_F(VehicleGeometry, MissingOrForeignFilesLeaveTheGenericBodyAndTheRecord)
{
    const struct {
        const char* file;
        const char* reported;  // the key of the one report, or none
    } cases[] = {{"NONE", nullptr},
                 {"gone.iv", "not found"},
                 {"../outside.iv", "outside"},
                 {"..\\outside.iv", "outside"},
                 {"/etc/passwd", "outside"},
                 {"car.SO", nullptr},
                 {"car.doc", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        host_.errors.clear();
        auto car = vehicle(c.file);
        car->lights.entries.resize(1);
        std::strcpy(car->lights.entries[0].name, "kept");
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            Ref<VehicleKit> kit(new VehicleKit(car.get()));
            kit->rebuild(1);
            EXPECT_FALSE(kit->hasBodyGeometry());
            EXPECT_FALSE(kit->isComplexBodyShown());
            // The name stays in the vehicle: a file that is away for a while is found again.
            EXPECT_STREQ(car->info.description.ImageFilename, c.file);
            // No body geometry: the stored lights stay.
            kit->scanLights();
            EXPECT_EQ(car->lights.count(), 1);
        }
        if (c.reported) {
            ASSERT_EQ(host_.errors.size(), 1u);
            EXPECT_NE(host_.errors[0].find(c.reported), std::string::npos) << host_.errors[0];
        } else {
            EXPECT_TRUE(host_.errors.empty());
        }
    }
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(VehicleGeometry, SoFilesReadAsTheNativeFormat)
{
    write("Vehicles/car.so", kCar);
    auto car = vehicle("car.so");
    Ref<VehicleKit> kit(new VehicleKit(car.get()));
    kit->rebuild(1);
    EXPECT_TRUE(kit->hasBodyGeometry());
}

TEST_F(VehicleGeometry, ExportWritesOnlyTheNativeFormat)
{
    auto none = vehicle("none");
    Ref<VehicleKit> bare(new VehicleKit(none.get()));
    bare->setBodyGeometry(false, nullptr);
    EXPECT_FALSE(bare->exportBodyGeometry(root_ + "/bare.q3d"));
    EXPECT_EQ(boxes_.lastText(), "Sorry, No specific geometry found for this vehicle.\nOperation failed.");

    auto car = vehicle("car.iv");
    Ref<VehicleKit> kit(new VehicleKit(car.get()));
    kit->rebuild(1);
    kit->scanLights();
    EXPECT_FALSE(kit->exportBodyGeometry(root_ + "/car-out.iv"));
    EXPECT_EQ(boxes_.lastText(), "Sorry, exports to non-QEL files not supported here yet.");
    EXPECT_FALSE(std::filesystem::exists(root_ + "/car-out.iv"));
    EXPECT_FALSE(kit->exportBodyGeometry(root_ + "/" + std::string(200, 'n') + ".q3d"));

    const std::string out = root_ + "/car-out.q3d";
    ASSERT_TRUE(kit->exportBodyGeometry(out));
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("QEL_LIGHT_SCAN_COMPLETE"), std::string::npos);
    EXPECT_NE(text.find(std::string("QEL_LIGHTID_") + car->lights.entries[0].name), std::string::npos);
    SoSeparator* back = readSceneText(text);
    ASSERT_NE(back, nullptr);
    back->unref();
}

}  // namespace
