// Every vehicle kit, set up as the program sets it up, written and read back: as Inventor text,
// and in the binary form inside a case file's scene section. Write, read, write gives the same
// text.
#include "VehicleKitTestSupport.h"

#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "kits/vehicle/AirbagIconKit.h"
#include "kits/vehicle/AirbagKit.h"
#include "kits/vehicle/AxelKit.h"
#include "kits/vehicle/BeltAnchorKit.h"
#include "kits/vehicle/BeltSystemKit.h"
#include "kits/vehicle/BrakePedalKit.h"
#include "kits/vehicle/ConnectionKit.h"
#include "kits/vehicle/ContactPlanesKit.h"
#include "kits/vehicle/EngineKit.h"
#include "kits/vehicle/GenericShapeKit.h"
#include "kits/vehicle/PlaneKit.h"
#include "kits/vehicle/SteeringWheelKit.h"
#include "kits/vehicle/TireAndWheelKit.h"
#include "kits/vehicle/TireOrWheelKit.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/WheelSystemKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/records/VeContact.h"

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>

#include <memory>
#include <regex>

namespace {
using namespace vehicletest;

// The writer numbers the names it makes up for shared nodes ("_+3") in the order it meets
// them; the text without those numbers is what must not change.
std::string withoutNameNumbers(const std::string& text)
{
    // The outer group keeps the keyword and the name up to the plus sign, and the replacement puts
    // back just that: "DEF _+3" becomes "DEF _". Names without a plus and digits stay as they are.
    // Static, so the pattern is compiled once.
    static const std::regex number(R"(((DEF|USE) [^ \n]*?)\+[0-9]+)");
    return std::regex_replace(text, number, "$1");
}

// One of each kit, set up beyond its defaults where the program sets it up.
SoSeparator* everyKit()
{
    // Returned with no reference held, so the caller has to take one; the root in turn holds the
    // kits added to it.
    auto* root = new SoSeparator;
    auto* dual = new TireOrWheelKit(2);
    dual->setSpacing(12);
    dual->setCylinder(1, 0, 8, 15);
    dual->setCylinder(0, 0, 8, 15);
    root->addChild(dual);
    auto* tire = new TireAndWheelKit(1);
    tire->setDimensions(0, 1, 8.8f, 14.6f, 9.8f, 8);
    root->addChild(tire);
    auto* wheel = new WheelSystemKit(2);
    wheel->setPosition(50, 30, 10);
    wheel->setTireAndWheelName("wheel2r");
    root->addChild(wheel);
    auto* axle = new AxelKit(1);
    // Both wheels get their positions before updateAxleBar is called, so the update runs with the
    // final ones.
    axle->rightWheel()->setPosition(-100, 32, 8);
    axle->leftWheel()->setPosition(-100, -32, 8);
    axle->updateAxleBar();
    axle->setShowPumpkin(0);
    root->addChild(axle);
    auto* body = new VehicleBodyKit;
    auto* generic = new SoSeparator;
    generic->addChild(new SoCube);
    body->setGenericGeometry(generic);
    body->setTranslation(-1, 2, -3);
    root->addChild(body);
    SoNode* models[2] = {new SoCube, new SoSeparator};
    // Two models need a single boundary between them. This value and the model array are locals,
    // so the kit must not rely on either pointer once this function has returned.
    const float boundary = 1.5f;
    root->addChild(new VehicleAnimationKit(&boundary, models, 2));
    root->addChild(new GenericShapeKit);
    // The record is freed when this function returns, while the kit lives on in the scene.
    auto record = std::make_unique<VeContactSurfaces>();
    auto* planes = new ContactPlanesKit;
    planes->setContactSurfaces(*record);
    root->addChild(planes);
    root->addChild(new EngineKit);
    root->addChild(new BrakePedalKit);
    root->addChild(new SteeringWheelKit);
    auto* anchor = new BeltAnchorKit;
    anchor->setPosition(110, 35, -20);
    root->addChild(anchor);
    auto* icon = new AirbagIconKit(false);
    icon->setRadius(8);
    icon->setLength(25);
    root->addChild(icon);
    root->addChild(new ConnectionKit);
    root->addChild(new BeltSystemKit(true, false));
    auto* airbag = new AirbagKit(false);
    airbag->setPosition(100, -40, -50);
    airbag->setRadius(6);
    root->addChild(airbag);
    return root;
}

TEST(VehicleKitFile, EveryKitReadsBackAsInventorText)
{
    Ref<SoSeparator> root(everyKit());
    const std::string text = sceneText(root.get());
    // Comparing two texts cannot show a kit that is missing from both, so some of the names are
    // looked for in the first text.
    for (const char* kit : {"TireOrWheelKit", "AxelKit", "VehicleBodyKit", "ContactPlanesKit", "AirbagKit",
                            "BeltSystemKit", "ConnectionKit", "VehicleAnimationKit"})
        EXPECT_NE(text.find(kit), std::string::npos) << kit;
    // Comes back with a reference already held for the test, which the unref at the end gives up.
    SoSeparator* back = readSceneText(text);
    ASSERT_NE(back, nullptr);
    // Stops on a mismatch, because the loop uses one index for both scenes.
    ASSERT_EQ(back->getNumChildren(), root->getNumChildren());
    for (int i = 0; i < root->getNumChildren(); ++i)
        EXPECT_EQ(back->getChild(i)->getTypeId(), root->getChild(i)->getTypeId());
    EXPECT_EQ(withoutNameNumbers(sceneText(back)), withoutNameNumbers(text));
    back->unref();
}

TEST(VehicleKitFile, EveryKitReadsBackFromACaseFilesBinaryScene)
{
    EnvironmentHolder holder(false);
    // A separator above the kits' root, so the scene read back has one child, and that child is
    // what gets compared.
    auto* scene = new SoSeparator;
    Ref<SoSeparator> kits(everyKit());
    scene->addChild(kits.get());
    holder.model()->setScene(scene, false);
    const std::string text = sceneText(kits.get());

    CBinFile out;
    // Sixteen filler bytes stand before the scene section, so writing starts at offset 16 rather
    // than 0, and the read below is given the same 16. The seek to the end keeps the filler from
    // being overwritten.
    out.openMemory(std::vector<char>(16, 'p'));
    out.seek(0, CBinFile::end);
    // The two calls report success differently: write gives 0, read gives 1.
    ASSERT_EQ(holder.write(out), 0);
    CBinFile in;
    in.openMemory(out.memory());
    EnvironmentHolder back(false);
    ASSERT_EQ(back.read(in, 16, CaseFile::kNewestVersion), 1);
    SoSeparator* root = back.model()->sceneRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(withoutNameNumbers(sceneText(root->getChild(0))), withoutNameNumbers(text));
}

}  // namespace
