// Equipment icons (their scenes, names, colours and switches) and contact planes.
#include "VehicleKitTestSupport.h"

#include "kits/display/KitParts.h"
#include "kits/runtime/tests/SceneText.h"
#include "kits/vehicle/AirbagIconKit.h"
#include "kits/vehicle/BeltAnchorKit.h"
#include "kits/vehicle/BrakePedalKit.h"
#include "kits/vehicle/ConnectionKit.h"
#include "kits/vehicle/ContactPlaneGeometryKit.h"
#include "kits/vehicle/ContactPlanesKit.h"
#include "kits/vehicle/EngineKit.h"
#include "kits/vehicle/EquipmentIcon.h"
#include "kits/vehicle/PlaneKit.h"
#include "kits/vehicle/SteeringWheelKit.h"
#include "model/records/VeContact.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

#include <memory>

namespace {
using namespace vehicletest;

// Gives the child selected by the icon's main switch: 0 when the icon is drawn and -1 when it is
// hidden.
int drawn(PickableObjectKit* kit)
{
    return anyPartOf<SoSwitch>(kit, "poMainSwitch")->whichChild.getValue();
}

// Runs the same checks over six icon kinds from a table, then a few that concern one kind. The
// global switches are shared fields, so a value set here reaches all icons that listen to them.
TEST(EquipmentIcons, NamesColoursAndSwitches)
{
    Ref<EngineKit> engine(new EngineKit);
    Ref<BrakePedalKit> brake(new BrakePedalKit);
    Ref<SteeringWheelKit> wheel(new SteeringWheelKit);
    Ref<BeltAnchorKit> anchor(new BeltAnchorKit);
    Ref<AirbagIconKit> airbag(new AirbagIconKit(true));
    Ref<ConnectionKit> connection(new ConnectionKit);
    const struct {
        PickableObjectKit* kit;
        const char* name;
        const char* drawSwitch;
        int children;  // of the icon scene's root
    } icons[] = {{engine.get(), "engine", "drawSphereSwitch", 5},  {brake.get(), "brake", "drawSphereSwitch", 4},
                 {wheel.get(), "steeringWheel", "drawSphereSwitch", 3}, {anchor.get(), "beltAnchor", "beltAnchorsSwitch", 3},
                 {airbag.get(), "airbagIcon", "drawSphereSwitch", 1},   {connection.get(), "connection", "connectionsSwitch", 3}};
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.name);
        EXPECT_STREQ(icon.kit->getName().getString(), icon.name);
        EXPECT_EQ(anyPartOf<SoSeparator>(icon.kit, "poObject")->getNumChildren(), icon.children);
        EXPECT_EQ(anyPartOf<SoMaterial>(icon.kit, "poMaterial")->diffuseColor[0], SbColor(0, 1, 0));
        SoSFInt32* field = globalSwitch(icon.drawSwitch);
        // Kept so that the shared switch can be given back its value after both states have been
        // tried.
        const int old = field->getValue();
        field->setValue(-1);
        EXPECT_EQ(drawn(icon.kit), -1);
        field->setValue(0);
        EXPECT_EQ(drawn(icon.kit), 0);
        field->setValue(old);
        // Every icon's pickability follows the global pick switch.
        globalSwitch("pickSphereSwitch")->setValue(1);
        EXPECT_EQ(anyPartOf<SoSwitch>(icon.kit, "poPickSwitch")->whichChild.getValue(), 1);
        globalSwitch("pickSphereSwitch")->setValue(-1);
    }
    // Hiding the belt anchors leaves the engine icon shown.
    globalSwitch("beltAnchorsSwitch")->setValue(-1);
    EXPECT_EQ(drawn(anchor.get()), -1);
    // The engine listens to drawSphereSwitch, so the belt anchor switch must not reach it.
    EXPECT_EQ(drawn(engine.get()), 0);

    // The engine's scene has its root and two separators named "up".
    SoSearchAction search;
    search.setName("up");
    // By default a search stops at the first match; all matches are needed for the count.
    search.setInterest(SoSearchAction::ALL);
    search.apply(anyPartOf<SoSeparator>(engine.get(), "poObject"));
    // The root is itself among the matches: one root and two separators below it make 3.
    EXPECT_EQ(search.getPaths().getLength(), 3);

    // The connection icon brings its own yellow material, after the kit's green one.
    auto* own = anyPartOf<SoSeparator>(connection.get(), "poObject")->getChild(0);
    // Stops the test here on another node type, since the cast below is unchecked.
    ASSERT_TRUE(own->isOfType(SoMaterial::getClassTypeId()));
    EXPECT_EQ(static_cast<SoMaterial*>(own)->diffuseColor[0], SbColor(1, 1, 0));

    anchor->setPosition(1, 2, 3);
    EXPECT_EQ(anyPartOf<SoTransform>(anchor.get(), "poTransform")->translation.getValue(), SbVec3f(1, 2, 3));
}

// The icon scene of a kind is read once: every kit of it has an icon of its own, the scene its
// text reads as, and a changed icon changes no other.
TEST(EquipmentIcons, EveryKitHasItsOwnIconAsItsTextReads)
{
    SoSeparator* read = readBuiltInScene(BeltAnchorKit::kScene);
    ASSERT_NE(read, nullptr);
    // Holds the scene for the whole test; the unref at the end releases it.
    read->ref();
    // A scene with a single top node is compared as that node, one with several as the separator
    // around them.
    SoNode* expected = read->getNumChildren() == 1 ? read->getChild(0) : read;
    Ref<BeltAnchorKit> first(new BeltAnchorKit);
    Ref<BeltAnchorKit> second(new BeltAnchorKit);
    auto* one = anyPartOf<SoSeparator>(first.get(), "poObject");
    auto* other = anyPartOf<SoSeparator>(second.get(), "poObject");
    EXPECT_NE(one, other);
    EXPECT_EQ(sceneText(one), sceneText(expected));
    EXPECT_EQ(sceneText(other), sceneText(expected));
    // Changes one icon after both were found equal. If the two kits shared nodes below their
    // roots, the other icon's text could change with it.
    static_cast<SoSeparator*>(one)->removeChild(0);
    EXPECT_EQ(sceneText(other), sceneText(expected));
    read->unref();
}

// The driver icon is a sphere and takes a radius; the passenger icon is a cylinder and takes a
// radius and a length.
TEST(EquipmentIcons, AirbagIconFormsAndSizes)
{
    Ref<AirbagIconKit> driver(new AirbagIconKit(true));
    Ref<AirbagIconKit> passenger(new AirbagIconKit(false));
    auto* sphere = static_cast<SoSphere*>(anyPartOf<SoSeparator>(driver.get(), "poObject")->getChild(0));
    auto* cylinder = static_cast<SoCylinder*>(anyPartOf<SoSeparator>(passenger.get(), "poObject")->getChild(0));
    driver->setRadius(7);
    // A length has no meaning for a sphere: the call is accepted and the radius must remain 7.
    driver->setLength(30);
    EXPECT_FLOAT_EQ(sphere->radius.getValue(), 7);
    passenger->setRadius(8);
    passenger->setLength(25);
    EXPECT_FLOAT_EQ(cylinder->radius.getValue(), 8);
    EXPECT_FLOAT_EQ(cylinder->height.getValue(), 25);
}

// Goes from the plane list through the plane kit and its geometry to the coordinates, and copies
// the points. The index must be below the plane count, as nothing here checks it.
std::vector<SbVec3f> corners(ContactPlanesKit* kit, int i)
{
    auto* list = anyPartOf<SoNodeKitListPart>(kit, "cpkContactList");
    auto* plane = static_cast<ContactPlaneGeometryKit*>(list->getChild(i));
    auto* geometry = anyPartOf<PlaneKit>(plane, "gskGeometry");
    auto* coords = anyPartOf<SoCoordinate3>(geometry, "planeCoords");
    return std::vector<SbVec3f>(coords->point.getValues(0), coords->point.getValues(0) + coords->point.getNum());
}

// Drives the planes from one record whose count changes, including counts outside the range the
// record can hold.
TEST(ContactPlanes, OnePlanePerSurfaceOfTheRecord)
{
    const SbVec3f p[3] = {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(1, 1, 0)};
    // The expected corner equals p0 + p2 - p1, here (0 + 1 - 1, 0 + 1 - 0, 0) = (0, 1, 0). Three
    // points on a line give a fourth on the same line: 0 + 2 - 1 = 1.
    EXPECT_EQ(PlaneKit::fourthCorner(p), SbVec3f(0, 1, 0));
    const SbVec3f line[3] = {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(2, 0, 0)};
    EXPECT_EQ(PlaneKit::fourthCorner(line), SbVec3f(1, 0, 0));

    // The loop below writes just some of the coordinates and relies on the others starting at
    // zero.
    auto record = std::make_unique<VeContactSurfaces>();
    record->count = 3;
    for (int i = 0; i < 3; ++i) {
        // Surface i becomes a unit square shifted by i along x. Surface 2 has the corners (2, 0,
        // 0), (3, 0, 0) and (3, 1, 0), and the kit adds (2, 1, 0) as the fourth.
        float(*c)[3] = record->surfaces[i].corners;
        c[0][0] = float(i);
        c[1][0] = float(i) + 1;
        c[2][0] = float(i) + 1;
        c[2][1] = 1;
    }
    Ref<ContactPlanesKit> kit(new ContactPlanesKit);
    kit->setContactSurfaces(*record);
    // Must hold before plane 2 is looked up in the list.
    ASSERT_EQ(kit->planeCount(), 3);
    EXPECT_EQ(corners(kit.get(), 2), (std::vector<SbVec3f>{SbVec3f(2, 0, 0), SbVec3f(3, 0, 0), SbVec3f(3, 1, 0),
                                                           SbVec3f(2, 1, 0)}));
    // Setting the surfaces again replaces the planes instead of adding to them, so the count drops
    // from 3 to 1.
    record->count = 1;
    kit->setContactSurfaces(*record);
    EXPECT_EQ(kit->planeCount(), 1);
    // A negative count is taken as no surfaces.
    record->count = -4;
    kit->setContactSurfaces(*record);
    EXPECT_EQ(kit->planeCount(), 0);
    // A count beyond the record's slots from a damaged file draws the slots there are.
    record->count = 1000;
    kit->setContactSurfaces(*record);
    EXPECT_EQ(kit->planeCount(), VeContactSurfaces::kCapacity);

    // The global switch hides every plane at once and keeps them.
    auto* draw = anyPartOf<SoSwitch>(kit.get(), "cpkDrawSwitch");
    globalSwitch("contactsSwitch")->setValue(-1);
    EXPECT_EQ(draw->whichChild.getValue(), -1);
    EXPECT_EQ(kit->planeCount(), VeContactSurfaces::kCapacity);
    globalSwitch("contactsSwitch")->setValue(0);
    EXPECT_EQ(draw->whichChild.getValue(), 0);
}

}  // namespace
