// The catalogue of every vehicle kit, part by part: scenes in case files name these parts, so
// names, order, types, parents, defaults and visibility must be exactly these.
#include "VehicleKitTestSupport.h"

#include <Inventor/SoType.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// One part as the catalogue has to report it. The fields follow the column order of the tables
// below, and expectCatalogue checks each of them against the class's own catalogue.
struct Entry {
    const char* name;
    const char* type;
    // The part directly above this one, "this" being the kit itself. Rows with the same parent
    // must stand in drawing order, since their sequence is compared with the catalogue's sibling
    // chain.
    const char* parent;
    // True for a part that a new kit leaves empty until it is set or asked for.
    bool nullByDefault;
    bool isPublic;
    // Left null, it means the default is the type itself. Only gskGeometry of GenericShapeKit sets
    // it: its type, Node, is abstract and cannot be created, so the catalogue has to name a
    // concrete class, Cube.
    const char* defaultType = nullptr;  // when it differs from the type
};

// One kit class with its direct parent class. A derived kit lists its inherited parts again,
// because its catalogue holds them too: ContactPlaneGeometryKit repeats the rows of
// GenericShapeKit and differs in the last, where gskGeometry is narrowed from Node to PlaneKit.
struct Catalogue {
    const char* kit;
    const char* parentClass;
    // Leaves out "this" and callbackList, which expectCatalogue adds for every kit. A row for
    // either would upset the count there.
    std::vector<Entry> entries;
};

// Separator, Switch... are the registered names of the scene-graph kit's classes.
const std::vector<Catalogue> kCatalogues = {
    {"TireOrWheelKit", "BaseKit",
     {{"towMainSep", "Separator", "this", false, false},
      {"towMaterial", "Material", "towMainSep", true, true},
      {"towTexture", "Texture2", "towMainSep", true, true},
      {"towOneOrTwoSwitch", "Switch", "towMainSep", false, false},
      {"towOneSeparator", "Separator", "towOneOrTwoSwitch", false, false},
      {"towOneTransform", "Transform", "towOneSeparator", true, true},
      {"towOneCylinder", "Cylinder", "towOneSeparator", true, true},
      {"towTowSeparator", "Separator", "towOneOrTwoSwitch", false, false},
      {"towTwoTransformA", "Transform", "towTowSeparator", true, true},
      {"towTwoCylinderA", "Cylinder", "towTowSeparator", true, true},
      {"towTwoTransformB", "Transform", "towTowSeparator", true, true},
      {"towTwoCylinderB", "Cylinder", "towTowSeparator", true, true}}},
    {"TireAndWheelKit", "BaseKit",
     {{"tawMainSep", "Separator", "this", false, false},
      {"tawTire", "TireOrWheelKit", "tawMainSep", true, true},
      {"tawWheel", "TireOrWheelKit", "tawMainSep", true, true}}},
    {"WheelSystemKit", "BaseKit",
     {{"wskMainSep", "Separator", "this", false, false},
      {"wskPickStyle", "PickStyle", "wskMainSep", false, false},
      {"wskPositionTranslation", "Translation", "wskMainSep", false, false},
      {"wskPositionToSteerRotationTranslation", "Translation", "wskMainSep", false, false},
      {"wskSteerRotation", "Rotation", "wskMainSep", false, false},
      {"wskSteerRotationToPositionTranslation", "Translation", "wskMainSep", false, false},
      {"wskCamberRotation", "Rotation", "wskMainSep", false, false},
      {"wskSpinRotation", "Rotation", "wskMainSep", false, false},
      {"wskTireAndWheel", "TireAndWheelKit", "wskMainSep", true, true}}},
    {"AxelKit", "BaseKit",
     {{"akMainSep", "Separator", "this", false, false},
      {"akLeftWheel", "WheelSystemKit", "akMainSep", true, true},
      {"akRightWheel", "WheelSystemKit", "akMainSep", true, true},
      {"akAxleSwitch", "Switch", "akMainSep", true, true},
      {"akAxleGroup", "Separator", "akAxleSwitch", true, true},
      {"akAxleMaterial", "Material", "akAxleGroup", true, true},
      {"akAxleTexture", "Texture2", "akAxleGroup", true, true},
      {"akAxleBar", "PipeKit", "akAxleGroup", true, true},
      {"akPumpkinSwitch", "Switch", "akAxleGroup", true, true},
      {"akAxlePumpkin", "PickableSphereKit", "akPumpkinSwitch", true, true}}},
    {"VehicleBodyKit", "BaseKit",
     {{"vbkMainSep", "Separator", "this", false, false},
      {"vbkTranslation", "Translation", "vbkMainSep", false, true},
      {"vbkPickSwitch", "Switch", "vbkMainSep", false, true},
      {"vbkUnPickStyle", "PickStyle", "vbkPickSwitch", false, true},
      {"vbkPickStyle", "PickStyle", "vbkPickSwitch", false, true},
      {"vbkDrawSwitch", "Switch", "vbkMainSep", false, true},
      {"vbkGeomSwitch", "Switch", "vbkDrawSwitch", false, false},
      {"vbkGenericSeparator", "Separator", "vbkGeomSwitch", false, true},
      {"vbkComplexUpperSep", "Separator", "vbkGeomSwitch", false, false},
      {"vbkComplexSeparator", "Separator", "vbkComplexUpperSep", false, true}}},
    {"VehicleAnimationKit", "BaseKit",
     {{"vakMainSep", "Separator", "this", false, false},
      {"vakSwapSep", "Switch", "vakMainSep", false, false},
      {"vakAttachPoint", "Separator", "vakMainSep", false, true},
      {"vakChildren", "Separator", "vakMainSep", false, false}}},
    {"GenericShapeKit", "BaseKit",
     {{"gskMainSep", "Separator", "this", false, false},
      {"gskTransform", "Transform", "gskMainSep", false, false},
      {"gskMaterial", "Material", "gskMainSep", false, false},
      {"gskGeomSep", "Separator", "gskMainSep", false, false},
      {"gskGeometry", "Node", "gskGeomSep", false, true, "Cube"}}},
    {"ContactPlaneGeometryKit", "GenericShapeKit",
     {{"gskMainSep", "Separator", "this", false, false},
      {"gskTransform", "Transform", "gskMainSep", false, false},
      {"gskMaterial", "Material", "gskMainSep", false, false},
      {"gskGeomSep", "Separator", "gskMainSep", false, false},
      {"gskGeometry", "PlaneKit", "gskGeomSep", false, true}}},
    {"PlaneKit", "BaseKit",
     {{"planeCoords", "Coordinate3", "this", false, false}, {"planeFaceSet", "FaceSet", "this", false, false}}},
    {"ContactPlanesKit", "BaseKit",
     {{"cpkDrawSwitch", "Switch", "this", false, false},
      {"cpkContactList", "NodeKitListPart", "cpkDrawSwitch", false, false}}},
    {"BeltKit", "BaseKit",
     {{"bkSwitch", "Switch", "this", false, false},
      {"bkMainSep", "Separator", "bkSwitch", false, false},
      {"bkMaterial", "Material", "bkMainSep", false, true},
      {"bkRightBeltSep", "Separator", "bkMainSep", false, false},
      {"bkRightCoords", "Coordinate3", "bkRightBeltSep", false, true},
      {"bkRightFaceSet", "FaceSet", "bkRightBeltSep", false, true},
      {"bkLeftBeltSep", "Separator", "bkMainSep", false, false},
      {"bkLeftCoords", "Coordinate3", "bkLeftBeltSep", false, true},
      {"bkLeftFaceSet", "FaceSet", "bkLeftBeltSep", false, true}}},
    {"BeltSystemKit", "BaseKit",
     {{"bskMainSep", "Separator", "this", false, false},
      {"bskTorsoBelt", "BeltKit", "bskMainSep", true, true},
      {"bskLapBelt", "BeltKit", "bskMainSep", true, true}}},
    {"AirbagKit", "BaseKit",
     {{"abVisSwitch", "Switch", "this", false, false},
      {"abMainSep", "Separator", "abVisSwitch", false, false},
      {"abMaterial", "Material", "abMainSep", true, true},
      {"abTransform", "Transform", "abMainSep", true, true},
      {"abDriverOrPassSwitch", "Switch", "abMainSep", false, false},
      {"abDriverSep", "Separator", "abDriverOrPassSwitch", false, false},
      {"abDriverBag", "Sphere", "abDriverSep", true, true},
      {"abPassSep", "Separator", "abDriverOrPassSwitch", false, false},
      {"abPassBag", "Cylinder", "abPassSep", true, true}}},
    {"VehicleKit", "BaseKit",
     {{"vehVisibilitySwitch", "Switch", "this", false, false},
      {"vehMainSep", "Separator", "vehVisibilitySwitch", false, false},
      {"vehFixupCallback", "Callback", "vehMainSep", false, true},
      {"vehMaterial", "Material", "vehMainSep", false, true},
      {"vehVehicleHierarchy", "VehicleHierarchyKit", "vehMainSep", false, true}}},
    {"VehicleHierarchyKit", "BaseKit",
     {{"vhkMainSep", "Separator", "this", false, false},
      {"vhkSwappableGroup", "Group", "vhkMainSep", false, true},
      {"vhkTranslator", "Translate2Dragger", "vhkSwappableGroup", true, true},
      {"vhkLastVehicleCenterToConnectionTranslation", "Translation", "vhkSwappableGroup", false, true},
      {"vhkYawRotation", "Rotation", "vhkSwappableGroup", false, true},
      {"vhkPitchRotation", "Rotation", "vhkSwappableGroup", false, true},
      {"vhkRollRotation", "Rotation", "vhkSwappableGroup", false, true},
      {"vhkYawRotator", "ZRotDragger", "vhkSwappableGroup", true, true},
      {"vhkPitchRotator", "YRotDragger", "vhkSwappableGroup", true, true},
      {"vhkRollRotator", "XRotDragger", "vhkSwappableGroup", true, true},
      {"vhkConnectionToStandardTranslation", "Translation", "vhkSwappableGroup", false, true},
      {"vhkWhichCGSwitch", "Switch", "vhkSwappableGroup", false, true},
      {"vhkSprungMassCGMarker", "PickableSphereKit", "vhkWhichCGSwitch", false, true},
      {"vhkTotalMassCGMarkerGroup", "Separator", "vhkWhichCGSwitch", false, true},
      {"vhkTotalMassOffsetTranslation", "Translation", "vhkTotalMassCGMarkerGroup", false, true},
      {"vhkTotalMassCGMarker", "PickableSphereKit", "vhkTotalMassCGMarkerGroup", false, true},
      {"vhkVelocityVector", "VelocityVectorKit", "vhkSwappableGroup", false, true},
      {"vhkAxis", "AxisKit", "vhkSwappableGroup", false, false},
      {"vhkLeftSideSphere", "PickableSphereKit", "vhkSwappableGroup", false, true},
      {"vhkRightSideSphere", "PickableSphereKit", "vhkSwappableGroup", false, true},
      {"vhkFrontSphere", "PickableSphereKit", "vhkSwappableGroup", false, true},
      {"vhkBackSphere", "PickableSphereKit", "vhkSwappableGroup", false, true},
      {"vhkTopSphereSwitch", "Switch", "vhkSwappableGroup", false, false},
      {"vhkTopSphere", "PickableSphereKit", "vhkTopSphereSwitch", false, true},
      {"vhkBottomSphereSwitch", "Switch", "vhkSwappableGroup", false, false},
      {"vhkBottomSphere", "PickableSphereKit", "vhkBottomSphereSwitch", false, true},
      {"vhkBody", "VehicleBodyKit", "vhkSwappableGroup", true, true},
      {"vhkAxels", "NodeKitListPart", "vhkSwappableGroup", true, true},
      {"vhkBrakePedalSwitch", "Switch", "vhkSwappableGroup", false, false},
      {"vhkBrakePedal", "BrakePedalKit", "vhkBrakePedalSwitch", true, true},
      {"vhkEngineSwitch", "Switch", "vhkSwappableGroup", false, false},
      {"vhkEngine", "EngineKit", "vhkEngineSwitch", true, true},
      {"vhkSteeringWheel", "SteeringWheelKit", "vhkSwappableGroup", true, true},
      {"vhkContacts", "ContactPlanesKit", "vhkSwappableGroup", false, true},
      {"vhkHumans", "NodeKitListPart", "vhkMainSep", true, false},
      {"vhkBeltAnchors", "NodeKitListPart", "vhkSwappableGroup", true, true},
      {"vhkBelts", "NodeKitListPart", "vhkSwappableGroup", true, true},
      {"vhkAirbags", "NodeKitListPart", "vhkSwappableGroup", true, true},
      {"vhkAirbagIcons", "NodeKitListPart", "vhkSwappableGroup", true, true},
      {"vhkConnections", "NodeKitListPart", "vhkSwappableGroup", true, true},
      {"vhkTrailers", "VehicleKit", "vhkMainSep", true, true}}},
};

// The pickable object kit's catalogue with the icon's object a separator.
std::vector<Entry> iconCatalogue()
{
    // Holds the inherited parts in full, so one table serves every icon kit. Only poMainSwitch
    // hangs from the kit itself; the pick callback, switch, transform and material come before
    // poObject under poMainSep, and so are traversed before it.
    return {{"poMainSwitch", "Switch", "this", false, false},
            {"poMainSep", "Separator", "poMainSwitch", false, false},
            {"poPickCB", "EventCallback", "poMainSep", false, false},
            {"poPickSwitch", "Switch", "poMainSep", false, true},
            {"poUnPickStyle", "PickStyle", "poPickSwitch", false, false},
            {"poPickStyle", "PickStyle", "poPickSwitch", false, true},
            {"poTransform", "Transform", "poMainSep", false, true},
            {"poMaterial", "Material", "poMainSep", false, true},
            {"poObject", "Separator", "poMainSep", false, true}};
}

// The children of a part in drawing order, as the catalogue chains them by right siblings.
std::vector<std::string> childrenOf(const SoNodekitCatalog* catalogue, const char* parent)
{
    // The catalogue stores only right-sibling links, so the first child has to be found before the
    // chain can be followed. The first list takes every child of the parent in part-number order,
    // the second every name that some child points to as its right sibling.
    std::vector<std::string> all, chained;
    for (int i = 0; i < catalogue->getNumEntries(); ++i)
        if (catalogue->getParentName(i) == SbName(parent)) {
            all.push_back(catalogue->getName(i).getString());
            if (catalogue->getRightSiblingName(i) != SbName(""))
                chained.push_back(catalogue->getRightSiblingName(i).getString());
        }
    // The first child is the one that no other child points to. Under towMainSep the children are
    // towMaterial, towTexture and towOneOrTwoSwitch; the last two are somebody's right sibling,
    // which leaves towMaterial. Without children the name stays empty, and so does the result.
    std::string first;
    for (const std::string& name : all)
        if (std::find(chained.begin(), chained.end(), name) == chained.end())
            first = name;
    std::vector<std::string> order;
    // Follows the links until a child has no right sibling. The size limit ends the walk if the
    // links ever run in a circle: with three children it stops at four names, a list too long to
    // match the expected one. A child that the chain misses makes the list too short, which fails
    // as well.
    for (std::string name = first; !name.empty() && order.size() <= all.size();) {
        order.push_back(name);
        // The link is a name, so the sibling's part number is looked up again for each step.
        name = catalogue->getRightSiblingName(catalogue->getPartNumber(name.c_str())).getString();
    }
    return order;
}

// Creates a kit by its registered name and compares its catalogue with the table in three ways:
// the number of parts, the properties of each part, and the order of the children under each
// parent. A failed ASSERT leaves only this function, so the caller still goes on to the next kit.
void expectCatalogue(const char* kitName, const char* parentClass, const std::vector<Entry>& entries)
{
    // Puts the kit's name into every failure message below, since the same lines run for all kits.
    SCOPED_TRACE(kitName);
    // Finds only classes that are already registered, which the test environment in the support
    // header sees to before the first test. An unknown name gives the bad type, and nothing can be
    // created from that.
    const SoType type = SoType::fromName(kitName);
    ASSERT_NE(type, SoType::badType());
    // Compares the immediate parent only: ContactPlaneGeometryKit has to report GenericShapeKit
    // here, not BaseKit.
    EXPECT_STREQ(type.getParent().getName().getString(), parentClass);
    // The cast is unchecked, so every kit name in the tables must be that of a node kit class.
    auto* kit = static_cast<SoBaseKit*>(type.createInstance());
    ASSERT_NE(kit, nullptr);
    // A new node starts with a count of zero. Without this reference, a ref and unref pair
    // anywhere in the calls below would delete the kit.
    kit->ref();
    // Belongs to the kit's class and is shared by its instances, so it is not released here.
    const SoNodekitCatalog* catalogue = kit->getNodekitCatalog();
    // Every kit also has the base kit's "this" and its callback list.
    EXPECT_EQ(catalogue->getNumEntries(), static_cast<int>(entries.size()) + 2);
    // Children by parent, each list in table order. Only the order among rows of one parent
    // counts: towOneSeparator and towTowSeparator must follow each other under towOneOrTwoSwitch,
    // while the rows between them belong to another parent and do not matter.
    std::map<std::string, std::vector<std::string>> expectedChildren;
    // The base kit's own part comes first under "this", before the parts a derived kit adds there.
    // For PlaneKit the expected list is callbackList, planeCoords, planeFaceSet.
    expectedChildren["this"].push_back("callbackList");
    for (const Entry& e : entries) {
        // Adds the part's name to the kit's name in the failure messages of this round.
        SCOPED_TRACE(e.name);
        expectedChildren[e.parent].push_back(e.name);
        const int n = catalogue->getPartNumber(e.name);
        // Stops here because the calls below take the number as an index, and the not-found value
        // is not a valid one.
        ASSERT_NE(n, SO_CATALOG_NAME_NOT_FOUND);
        EXPECT_STREQ(catalogue->getType(n).getName().getString(), e.type);
        // For gskGeometry of GenericShapeKit the line above expects Node and this one Cube; for a
        // row without a default type both expect the same name.
        EXPECT_STREQ(catalogue->getDefaultType(n).getName().getString(), e.defaultType ? e.defaultType : e.type);
        EXPECT_STREQ(catalogue->getParentName(n).getString(), e.parent);
        // The catalogue answers with SbBool, an integer type, so the value is turned into a bool
        // before it is compared.
        EXPECT_EQ(catalogue->isNullByDefault(n) != FALSE, e.nullByDefault);
        EXPECT_EQ(catalogue->isPublic(n) != FALSE, e.isPublic);
        // Holds for parts such as vhkAxels too: their type is NodeKitListPart, but they are
        // entered as ordinary parts, without a container and item types in the catalogue. The base
        // kit's callbackList is not in the tables and so is not tested here.
        EXPECT_FALSE(catalogue->isList(n));
    }
    // Visits only parents named in the tables. An unexpected part under any other parent still
    // shows up in the part count above.
    for (const auto& [parent, children] : expectedChildren)
        EXPECT_EQ(childrenOf(catalogue, parent.c_str()), children) << "children of " << parent;
    kit->unref();
}

// Goes through the tables first, then through the icon kits, which share one catalogue.
TEST(VehicleKitCatalogue, EveryKitHasItsPartsInOrder)
{
    for (const Catalogue& c : kCatalogues)
        expectCatalogue(c.kit, c.parentClass, c.entries);
    // These classes must derive directly from PickableObjectKit and add no parts of their own: one
    // extra part in any of them breaks the count.
    for (const char* icon : {"EngineKit", "BrakePedalKit", "SteeringWheelKit", "BeltAnchorKit", "AirbagIconKit",
                             "ConnectionKit"})
        expectCatalogue(icon, "PickableObjectKit", iconCatalogue());
}

}  // namespace
