// A vehicle kit built from fixture vehicles, written and read back: the digest of the scene
// (kit name, axles with their wheels and differentials, tires, markers and equipment icons)
// is what the records say.
#include "VehicleFixtures.h"
#include "VehicleKitTestSupport.h"

#include "kits/display/KitParts.h"
#include "kits/vehicle/AxelKit.h"
#include "kits/vehicle/MarkerSpheres.h"
#include "kits/vehicle/TireAndWheelKit.h"
#include "kits/vehicle/TireOrWheelKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/vehicle/WheelSystemKit.h"
#include "model/TireSizeDesignation.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cstdio>
#include <sstream>

namespace {
using namespace vehicletest;

std::string vec(const SbVec3f& v)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", v[0], v[1], v[2]);
    return text;
}

std::string cylinderText(TireOrWheelKit* kit, const char* part)
{
    auto* c = anyPartOf<SoCylinder>(kit, part, false);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f/%.2f", c ? c->radius.getValue() : -1.0f, c ? c->height.getValue() : -1.0f);
    return text;
}

// What a scene says about the vehicle kit at its root.
std::vector<std::string> digest(SoBaseKit* kit)
{
    std::vector<std::string> lines;
    lines.push_back(std::string("kit ") + kit->getName().getString());
    SoBaseKit* hierarchy = anyPartOf<SoBaseKit>(kit, "vehVehicleHierarchy");
    auto* axles = anyPartOf<SoNodeKitListPart>(hierarchy, "vhkAxels");
    for (int a = 0; a < axles->getNumChildren(); ++a) {
        auto* axle = static_cast<AxelKit*>(axles->getChild(a));
        lines.push_back("axle " + std::to_string(a) + " bar " +
                        std::to_string(anyPartOf<SoSwitch>(axle, "akAxleSwitch")->whichChild.getValue()) +
                        " differential " +
                        std::to_string(anyPartOf<SoSwitch>(axle, "akPumpkinSwitch")->whichChild.getValue()));
        for (WheelSystemKit* wheel : {axle->rightWheel(), axle->leftWheel()}) {
            TireAndWheelKit* tw = wheel->tireAndWheel();
            TireOrWheelKit* tire = tw->tire();
            TireOrWheelKit* rim = tw->wheel();
            std::string line = std::string("wheel ") + tw->getName().getString() + " at " + vec(wheel->getPosition());
            if (tire->numberOfWheels.getValue() == 2)
                line += " dual " + cylinderText(tire, "towTwoCylinderA") + " " + cylinderText(tire, "towTwoCylinderB") +
                        " rim " + cylinderText(rim, "towTwoCylinderA") + " spacing " +
                        std::to_string(static_cast<int>(tire->spacing()));
            else
                line += " single " + cylinderText(tire, "towOneCylinder") + " rim " + cylinderText(rim, "towOneCylinder");
            lines.push_back(line);
        }
    }
    for (const char* key : {"front", "back", "rightside", "leftside", "top", "bottom", "cg_sprung", "cg_total"}) {
        const char* part = nullptr;
        const char* table[][2] = {{"front", "vhkFrontSphere"},         {"back", "vhkBackSphere"},
                                  {"rightside", "vhkRightSideSphere"}, {"leftside", "vhkLeftSideSphere"},
                                  {"top", "vhkTopSphere"},             {"bottom", "vhkBottomSphere"},
                                  {"cg_sprung", "vhkSprungMassCGMarker"}, {"cg_total", "vhkTotalMassCGMarker"}};
        for (const auto& row : table)
            if (std::strcmp(row[0], key) == 0)
                part = row[1];
        SoBaseKit* sphere = asMarkerSphere(anyPartOf(hierarchy, part));
        auto* material = anyPartOf<SoMaterial>(sphere, "poObject.material");
        char text[160];
        const SbColor c = material->diffuseColor[0];
        std::snprintf(text, sizeof text, "%s %s at %s radius %.1f colour %.1f %.1f %.1f", key,
                      sphere->getName().getString(), vec(markerPosition(sphere)).c_str(), markerRadius(sphere), c[0],
                      c[1], c[2]);
        lines.push_back(text);
    }
    const struct {
        const char* name;
        const char* part;
        const char* shown;
    } icons[] = {{"brake", "vhkBrakePedal", "vhkBrakePedalSwitch"},
                 {"steering", "vhkSteeringWheel", nullptr},
                 {"engine", "vhkEngine", "vhkEngineSwitch"}};
    for (const auto& icon : icons) {
        SoBaseKit* kitPart = anyPartOf<SoBaseKit>(hierarchy, icon.part, false);
        const bool shown = icon.shown ? anyPartOf<SoSwitch>(hierarchy, icon.shown)->whichChild.getValue() == 0 : true;
        if (!kitPart || !shown)
            lines.push_back(std::string(icon.name) + " none");
        else
            lines.push_back(std::string(icon.name) + " at " +
                            vec(anyPartOf<SoTransform>(kitPart, "poTransform")->translation.getValue()));
    }
    return lines;
}

std::vector<std::string> expectedDigest(const VehicleShape& shape, const std::string& kitName)
{
    TireSizeValues tire;
    parseTireSizeDesignation("P225/75R16", 0, tire);
    char tireText[64], rimText[64];
    std::snprintf(tireText, sizeof tireText, "%.2f/%.2f", tire.unloadedRadius, tire.sectionWidth);
    std::snprintf(rimText, sizeof rimText, "%.2f/%.2f", tire.rimRadius, tire.sectionWidth + 1);
    std::vector<std::string> lines{"kit " + kitName};
    static const bool driven[7][3] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
                                      {true, true, false},   {false, true, true},  {true, true, true}};
    const int axles = shape.axles > 3 ? 3 : shape.axles;
    for (int a = 0; a < axles; ++a) {
        const bool diff = shape.driveAxle >= 1 && shape.driveAxle <= 6 && driven[shape.driveAxle][a];
        lines.push_back("axle " + std::to_string(a) + " bar " + (shape.suspensionType ? "0" : "-1") + " differential " +
                        (diff ? "0" : "-1"));
        for (int s = 0; s < 2; ++s) {
            std::string line = "wheel wheel" + std::to_string(a + 1) + (s == 0 ? "r" : "l") + " at " +
                               vec(SbVec3f(60.0f - 100.0f * a, s == 0 ? 32.0f : -32.0f, 8.0f));
            if (shape.dualRear && a > 0)
                line += std::string(" dual ") + tireText + " " + tireText + " rim " + rimText + " spacing 12";
            else
                line += std::string(" single ") + tireText + " rim " + rimText;
            lines.push_back(line);
        }
    }
    lines.push_back("front front at 90.00 0.00 0.00 radius 2.0 colour 1.0 0.0 0.0");
    lines.push_back("back back at -165.00 0.00 0.00 radius 2.0 colour 1.0 0.0 0.0");
    lines.push_back("rightside rightside at 0.00 33.20 0.00 radius 2.0 colour 1.0 0.0 0.0");
    lines.push_back("leftside leftside at 0.00 -33.20 0.00 radius 2.0 colour 1.0 0.0 0.0");
    lines.push_back("top top at 0.00 0.00 -35.00 radius 2.0 colour 1.0 0.0 0.0");
    lines.push_back("bottom bottom at 0.00 0.00 23.00 radius 2.0 colour 1.0 0.0 0.0");
    lines.push_back("cg_sprung cg_sprung at 0.00 0.00 0.00 radius 6.0 colour 1.0 1.0 0.0");
    lines.push_back("cg_total cg_total at 0.00 0.00 0.00 radius 6.0 colour 0.3 0.2 0.9");
    const float driverSide = shape.driverSide == 1 ? -33.2f : shape.driverSide == 3 ? 33.2f : 0.0f;
    lines.push_back("brake at " + vec(SbVec3f(45, 0.5f * driverSide, 0)));
    lines.push_back(shape.driverSide != 0 ? "steering at " + vec(SbVec3f(45, 0.5f * driverSide, -24)) : "steering none");
    if (shape.engineLocation == 0)
        lines.push_back("engine none");
    else
        lines.push_back("engine at " + vec(SbVec3f(shape.engineLocation == 1   ? 67.5f
                                                   : shape.engineLocation == 3 ? -123.75f
                                                                               : 0.0f,
                                                   0, 6)));
    return lines;
}

TEST(VehicleKitBuild, FixtureVehiclesGiveTheSceneTheirRecordsDescribe)
{
    const struct {
        VehicleShape shape;
        const char* kitName;
    } cases[] = {
        {{"Car_1 (red)", 2, false, 2, 1, 1, 1}, "Car_1red"},
        {{"4x4 Truck", 4, true, 6, 3, 3, 1}, "v4x4Truck"},
        {{"Hauler", 3, true, 5, 0, 2, 0}, "Hauler"},
        {{"Tractor", 2, false, 1, 3, 0, 1}, "Tractor"},
        {{"", 0, false, 2, 1, 1, 1}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kitName);
        auto vehicle = makeVehicle(c.shape);
        Ref<VehicleKit> kit(new VehicleKit(vehicle.get()));
        kit->rebuild(1);
        EXPECT_EQ(kit->axleCount(), c.shape.axles > 3 ? 3 : c.shape.axles);
        // The written scene says what the records say.
        SoSeparator* back = readSceneText(sceneText(kit.get()));
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->getNumChildren(), 1);
        ASSERT_TRUE(back->getChild(0)->isOfType(VehicleKit::getClassTypeId()));
        EXPECT_EQ(digest(static_cast<SoBaseKit*>(back->getChild(0))), expectedDigest(c.shape, c.kitName));
        back->unref();
    }
}

TEST(VehicleKitBuild, BuildingLeavesSearchingInsideKitsAsItWas)
{
    auto vehicle = makeVehicle({"Searched", 3});
    for (SbBool before : {FALSE, TRUE}) {
        SoBaseKit::setSearchingChildren(before);
        Ref<VehicleKit> kit(new VehicleKit(vehicle.get()));
        kit->rebuild(1);
        EXPECT_EQ(SoBaseKit::isSearchingChildren(), before);
    }
    SoBaseKit::setSearchingChildren(FALSE);
}

TEST(VehicleKitBuild, KitNames)
{
    const struct {
        const char* vehicle;
        const char* kit;
    } names[] = {{"4x4 Truck", "v4x4Truck"}, {"Car_1 (red)", "Car_1red"}, {"", ""}, {"_x", "v_x"}, {"Van-2", "Van2"}};
    for (const auto& n : names)
        EXPECT_EQ(VehicleKit::makeKitName(n.vehicle), n.kit) << n.vehicle;
}

TEST(VehicleKitBuild, BadTiresAreDrawnWithDefaultsAndReportedOnce)
{
    FakeHost host;
    ScopedHost installed(&host);
    auto vehicle = makeVehicle({"Bad tires", 2});
    setText(vehicle->wheels[1][0].tire.description.sizeDesignation, 31, "no such size");
    const VeTireInfo before = vehicle->wheels[1][0].tire;
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        Ref<VehicleKit> kit(new VehicleKit(vehicle.get()));
        kit->rebuild(1);
        // Drawn with the parser's defaults.
        TireOrWheelKit* tire = kit->wheel(1, 0)->tireAndWheel()->tire();
        EXPECT_FLOAT_EQ(anyPartOf<SoCylinder>(tire, "towOneCylinder")->radius.getValue(), 14.59f);
    }
    // The stored tire is the editor's to repair: unchanged, and one report for three rebuilds.
    EXPECT_STREQ(vehicle->wheels[1][0].tire.description.sizeDesignation, before.description.sizeDesignation);
    EXPECT_STREQ(vehicle->wheels[1][0].tire.name, before.name);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("axle 2 right"), std::string::npos);
}

}  // namespace
