// The human figure: joint and segment kits, the 15-level hierarchy built from a human, the
// shared joint translations, postures, animation through the transform engines (world positions
// checked against the hand-computed chain), segment draggers reporting to the host, and figures
// read or copied by the type system.
#include "calc/records/OutputTracks.h"
#include "kits/display/AxisKit.h"
#include "kits/display/EllipsoidKit.h"
#include "kits/display/GeometryKit.h"
#include "kits/display/XRotDragger.h"
#include "kits/display/YRotDragger.h"
#include "kits/display/ZRotDragger.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanJointKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/HumanOccupantFigures.h"
#include "kits/scene/HumanSegmentKit.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/RotatingCylinderKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/scene/tests/HumanFigure.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/draggers/SoDragPointDragger.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Parent index of each segment, with -1 for the root. A parent has a smaller index than its child,
// and following the entries from any segment ends at 0: 14 goes to 13, 2, 1, 0, and 7 goes to 6,
// 5, 0.
constexpr int kParent[15] = {-1, 0, 1, 2, 3, 0, 5, 6, 0, 8, 9, 2, 11, 2, 13};

// Holds one Open Inventor reference for as long as it is in scope. New nodes start with a count of
// zero, so without it the first ref and unref pair made by an action or a parent would delete the
// node under test.
template <typename T>
struct Ref {
    // The pointer is dereferenced at once, so it must not be null. A path that already carries a
    // reference ends up with two, and the caller has to give one back.
    explicit Ref(T* n) : node(n) { node->ref(); }
    ~Ref() { node->unref(); }
    // A copy would call unref a second time without a matching ref, so copying is ruled out.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return node; }
    T* node;
};

// The global fields belong to the database and outlive a single test, so what one test writes
// there is still present when the next one starts. SetUp puts them back before each test.
class HumanKits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Inventor node classes must be registered before an instance is made. Once per suite is
        // enough, since the registration lasts for the whole process.
        initKitClasses();
        createGlobalFields();
    }
    void SetUp() override
    {
        // Every switch at its start value.
        for (const char* name : {"drawHumanJointSwitch", "pickHumanBodySwitch", "showTargets"})
            intField(name)->setValue(0);
        // The keys in these tests start at time 0, so -1 lies before the first of them.
        timeField()->setValue(-1);
    }
    // The cast is unchecked: the name must be that of an existing integer global field. An unknown
    // name gives a null pointer from the database, and the caller would crash on it.
    static SoSFInt32* intField(const char* name) { return static_cast<SoSFInt32*>(SoDB::getGlobalField(name)); }
    static SoSFFloat* timeField() { return static_cast<SoSFFloat*>(SoDB::getGlobalField("time")); }
};

// The names of the kit's children (catalogue parts and others) under the node, in order.
std::vector<std::string> childTypes(SoNode* node)
{
    std::vector<std::string> types;
    // A node that cannot have children returns a null list, which gives an empty result here. The
    // names are Inventor type names without the So prefix, such as Separator, and not the names
    // given to single nodes.
    if (SoChildList* children = node->getChildren())
        for (int i = 0; i < children->getLength(); ++i)
            types.push_back((*children)[i]->getTypeId().getName().getString());
    return types;
}

// Where the frame of target lies in root's world.
SbMatrix frameOf(SoNode* root, SoNode* target)
{
    SoPath* path = pathToNode(root, target);
    // With no path to the target the result is the identity, so a missing node shows up as a
    // position at the origin and not as an error of its own.
    if (!path)
        return SbMatrix::identity();
    // The action multiplies the transforms met along the path. The viewport is only there because
    // the constructor asks for one.
    SoGetMatrixAction action(SbViewportRegion(100, 100));
    action.apply(path);
    // The path from pathToNode arrives with a reference already taken, and it is given back here
    // once the matrix has been gathered.
    path->unref();
    return action.getMatrix();
}

SbVec3f originOf(const SbMatrix& m)
{
    // The origin sent through the matrix leaves just its translation, which is the position of the
    // frame in root's space.
    SbVec3f p;
    m.multVecMatrix(SbVec3f(0, 0, 0), p);
    return p;
}

void expectNear(const SbVec3f& a, const SbVec3f& b, float tolerance, const std::string& what)
{
    // Each coordinate is a separate non-fatal check, so one run shows all the coordinates that are
    // off.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << what << " coordinate " << i;
}

HumanSegmentKit* segmentOf(HumanHierarchyKit* level)
{
    // FALSE asks for the part without creating it. A segment that was removed therefore gives null
    // instead of a fresh default one.
    return static_cast<HumanSegmentKit*>(level->getPart("hhHumanSegment", FALSE));
}

SbVec3f translationOf(SoNode* node)
{
    // The cast is unchecked, so the node has to be a translation. Reading the field also brings a
    // connected value up to date first.
    return static_cast<SoTranslation*>(node)->translation.getValue();
}

// ---- joint and segment kits --------------------------------------------------------------------

TEST_F(HumanKits, JointIsTwoGreenCylindersShownByTheirGlobalSwitch)
{
    Ref<HumanJointKit> joint(new HumanJointKit);
    // A second joint is needed to show that the global switch drives each instance and not just
    // the one being looked at.
    Ref<HumanJointKit> other(new HumanJointKit);
    // A kit that reports FALSE here keeps its material and transforms to itself, so nodes drawn
    // after it are not changed.
    EXPECT_FALSE(joint->affectsState());
    const struct {
        const char* part;
        SbVec3f axis;
    } cylinders[] = {{"jointRotCylKit1", SbVec3f(0, 1, 0)}, {"jointRotCylKit2", SbVec3f(0, 0, 1)}};
    for (const auto& c : cylinders) {
        auto* kit = static_cast<RotatingCylinderKit*>(joint->getPart(c.part, FALSE));
        ASSERT_NE(kit, nullptr) << c.part;
        auto* rotation = static_cast<SoRotation*>(kit->getPart("rotCylRotation", FALSE));
        SbVec3f axis;
        float angle;
        // The stored rotation is split into a unit axis and an angle. The dot product with the
        // expected axis is then 1 only if both point the same way; an opposite axis would give -1.
        rotation->rotation.getValue().getValue(axis, angle);
        EXPECT_NEAR(angle, 1.57f, 1e-5) << c.part;
        EXPECT_NEAR(axis.dot(c.axis), 1.0f, 1e-5) << c.part;
        auto* cylinder = static_cast<SoCylinder*>(kit->getPart("rotCylCylinder", FALSE));
        EXPECT_FLOAT_EQ(cylinder->height.getValue(), 1.5f);
        EXPECT_FLOAT_EQ(cylinder->radius.getValue(), 0.2f);
    }
    // jointMainSep > jointDrawSwitch > jointDrawSeparator > material, cylinders (private parts).
    auto* mainSep = static_cast<SoSeparator*>((*joint->getChildren())[0]);
    auto* drawSwitch = static_cast<SoSwitch*>(mainSep->getChild(0));
    auto* drawSep = static_cast<SoSeparator*>(drawSwitch->getChild(0));
    EXPECT_EQ(childTypes(drawSep), (std::vector<std::string>{"Material", "RotatingCylinderKit", "RotatingCylinderKit"}));
    auto* material = static_cast<SoMaterial*>(drawSep->getChild(0));
    EXPECT_EQ(material->diffuseColor[0], SbColor(0, 1, 0));
    EXPECT_EQ(material->ambientColor[0], SbColor(0, 1, 0));
    EXPECT_EQ(material->transparency[0], 0.0f);

    auto* otherSwitch = static_cast<SoSwitch*>(static_cast<SoSeparator*>((*other->getChildren())[0])->getChild(0));
    // On a switch 0 shows the first child and -1 shows none. Setting the global field to -1
    // therefore hides both joints, and 0 brings them back, without either joint being touched.
    EXPECT_EQ(drawSwitch->whichChild.getValue(), 0);
    intField("drawHumanJointSwitch")->setValue(-1);
    EXPECT_EQ(drawSwitch->whichChild.getValue(), -1);
    EXPECT_EQ(otherSwitch->whichChild.getValue(), -1);
    intField("drawHumanJointSwitch")->setValue(0);
    EXPECT_EQ(otherSwitch->whichChild.getValue(), 0);
}

TEST_F(HumanKits, SegmentPartsNamesAndMaterials)
{
    // Indices 0 and 14 are the two ends of the valid range.
    Ref<HumanSegmentKit> root(new HumanSegmentKit(0));
    Ref<HumanSegmentKit> last(new HumanSegmentKit(14));
    // Catalogue order under each parent.
    auto* mainSep = static_cast<SoSeparator*>((*root->getChildren())[0]);
    // Order matters because the scene is traversed in it. The pick switch sits inside the
    // Separator, which restores the state when it is left, so the pick style chosen there does not
    // reach the sphere beside it.
    EXPECT_EQ(childTypes(mainSep), (std::vector<std::string>{"PickableSphereKit", "Separator", "AxisKit"}));
    // Parts that hold other parts are reached as children.
    auto* geom = static_cast<SoSeparator*>(mainSep->getChild(1));
    // The first Switch selects the pick style, so it has to come before the shapes: a property
    // node affects only what follows it under the same separator.
    EXPECT_EQ(childTypes(geom), (std::vector<std::string>{"Switch", "ContactEllipsoidsKit", "Switch"}));
    auto* drawing = static_cast<SoSwitch*>(geom->getChild(2));
    EXPECT_EQ(childTypes(drawing), (std::vector<std::string>{"GeometryKit", "GeometryKit"}));
    EXPECT_EQ(drawing->whichChild.getValue(), 0);

    for (auto* kit : {root.node, last.node}) {
        // The node name carries the segment index behind an underscore, because an Inventor node
        // name may not begin with a digit.
        const std::string name = kit == root.node ? "_0" : "_14";
        EXPECT_EQ(kit->getPart("humSegCG", FALSE)->getName().getString(), name);
        auto* generic = static_cast<GeometryKit*>(kit->getPart("humSegGenericPrimitives", FALSE));
        // The dotted name goes through the nested kit: first the part geomGeometry, then the part
        // ellipSphere inside it.
        EXPECT_EQ(generic->getPart("geomGeometry.ellipSphere", FALSE)->getName().getString(), name);
    }
    EXPECT_EQ(root->segmentIndex(), 0);
    EXPECT_EQ(last->segmentIndex(), 14);
    Ref<HumanSegmentKit> unnamed(new HumanSegmentKit);
    // Without an index in the constructor the segment answers -1, which no real segment uses.
    EXPECT_EQ(unnamed->segmentIndex(), -1);

    auto* generic = static_cast<GeometryKit*>(root->getPart("humSegGenericPrimitives", FALSE));
    auto* material = static_cast<SoMaterial*>(generic->getPart("geomMaterial", FALSE));
    // An ignored field leaves the traversal state alone, so the transparency set further up the
    // scene applies to this shape. The centre sphere's own material is checked for a fixed 0
    // below.
    EXPECT_TRUE(material->transparency.isIgnored());
    EXPECT_EQ(material->diffuseColor[0], SbColor(0.32f, 0.19f, 0.11f));
    auto* cg = static_cast<PickableSphereKit*>(root->getPart("humSegCG", FALSE));
    EXPECT_FLOAT_EQ(cg->getRadius(), 1.0f);
    auto* cgMaterial = static_cast<SoMaterial*>(cg->getPart("poObject.appearance.material", FALSE));
    ASSERT_NE(cgMaterial, nullptr);
    EXPECT_EQ(cgMaterial->diffuseColor[0], SbColor(0.6f, 0.3f, 0.1f));
    EXPECT_EQ(cgMaterial->transparency[0], 0.0f);
    EXPECT_EQ(static_cast<SoPickStyle*>(root->getPart("humSegUnPickStyle", FALSE))->style.getValue(),
              SoPickStyle::UNPICKABLE);
    EXPECT_EQ(static_cast<SoPickStyle*>(root->getPart("humSegPickStyle", FALSE))->style.getValue(), SoPickStyle::SHAPE);

    // The arguments are centre, semi-axes and angles. With no turn the unit corner (1, 1, 1) is
    // scaled to (4, 5, 6) and then moved to (5, 7, 9). Moving before scaling would give (8, 15,
    // 24).
    root->setGenericEllipsoid(SbVec3f(1, 2, 3), SbVec3f(4, 5, 6), SbVec3f(0, 0, 0));
    SbVec3f box[2];
    auto* ellipsoid = static_cast<EllipsoidKit*>(generic->getPart("geomGeometry", FALSE));
    // Measured from the ellipsoid kit down to its sphere, so transforms above the kit do not
    // count.
    SbMatrix m = frameOf(ellipsoid, ellipsoid->getPart("ellipSphere", FALSE));
    m.multVecMatrix(SbVec3f(1, 1, 1), box[0]);
    expectNear(box[0], SbVec3f(5, 7, 9), 1e-4, "scaled and moved sphere corner");
}

TEST_F(HumanKits, BodyPicksFollowTheGlobalSwitchButTheCentreSphereStaysPickable)
{
    Ref<SoSeparator> scene(new SoSeparator);
    auto* segment = new HumanSegmentKit(3);
    scene->addChild(segment);
    segment->setGenericEllipsoid(SbVec3f(0, 0, 0), SbVec3f(10, 10, 10), SbVec3f(0, 0, 0));
    // The generic ellipsoid has semi-axes 10; the centre sphere's radius is 1. A ray down from
    // above tells by its first hit's height which one it met.
    auto firstHit = [&](float x) -> float {
        // By default the action keeps only the nearest hit, which is what lets the height tell the
        // two shapes apart.
        SoRayPickAction pick(SbViewportRegion(100, 100));
        // The ray starts at z = -50 and runs towards positive z, so the side it meets first has a
        // negative z.
        pick.setRay(SbVec3f(x, 0, -50), SbVec3f(0, 0, 1));
        pick.apply(scene.node);
        SoPickedPoint* point = pick.getPickedPoint();
        // The value 1000 stands for no hit. Both shapes lie between z = -10 and 10, so it cannot
        // be mistaken for one.
        return point ? point->getPoint()[2] : 1000.0f;
    };
    intField("pickHumanBodySwitch")->setValue(0);
    // At x = 0 the ray passes the ellipsoid's surface at -10 unnoticed and stops on the sphere at
    // -1. At x = 5 it misses the sphere of radius 1 altogether.
    EXPECT_NEAR(firstHit(0), -1.0f, 1e-3) << "through the ellipsoid onto the sphere";
    EXPECT_EQ(firstHit(5), 1000.0f) << "the ellipsoid alone: nothing";
    intField("pickHumanBodySwitch")->setValue(1);
    EXPECT_NEAR(firstHit(0), -10.0f, 1e-3);
    // At x = 5 the surface height follows from 5 * 5 + z * z = 100, so the near side is at
    // -sqrt(75), about -8.66.
    EXPECT_NEAR(firstHit(5), -std::sqrt(75.0f), 1e-3);
    intField("pickHumanBodySwitch")->setValue(0);
}

// ---- the figure ------------------------------------------------------------------------------

TEST_F(HumanKits, FigureIsTheTreeOfSegmentsWithSharedTranslations)
{
    // The human is declared ahead of the kit and so destroyed after it. The kit keeps a pointer to
    // it, and updateSegments reads its records again later.
    HumanFigure human;
    Ref<HumanKit> kit(new HumanKit(&human));
    auto* visibility = static_cast<SoSwitch*>((*kit->getChildren())[0]);
    EXPECT_EQ(visibility->whichChild.getValue(), 0);
    EXPECT_EQ(kit->getPart("humHumanHierarchy", FALSE), kit->getHierarchyKitById(0));
    // The indices just outside 0 to 14 give null, so a caller can test the result without checking
    // the range first.
    for (int n : {-1, 15})
        EXPECT_EQ(kit->getHierarchyKitById(n), nullptr) << n;
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(kit->animationEngine(i), nullptr) << "no engines before animation";
        EXPECT_EQ(segmentOf(kit->getHierarchyKitById(i))->segmentIndex(), i);
        EXPECT_EQ(kit->getHierarchyKitById(i)->isRootSegment(), i == 0) << i;
        if (i == 0)
            continue;
        auto* children = static_cast<SoNodeKitListPart*>(kit->getHierarchyKitById(kParent[i])->getPart("hhChildList", FALSE));
        // findChild answers -1 for a node that is not in the list, so 0 or more proves the link
        // between parent and child.
        EXPECT_GE(children->findChild(kit->getHierarchyKitById(i)), 0) << i;
    }
    // Children in increasing index order: the chest carries the neck, then the two upper arms.
    auto* chestChildren = static_cast<SoNodeKitListPart*>(kit->getHierarchyKitById(2)->getPart("hhChildList", FALSE));
    // A fatal check, since the lines after it index the list up to 2.
    ASSERT_EQ(chestChildren->getNumChildren(), 3);
    EXPECT_EQ(chestChildren->getChild(0), kit->getHierarchyKitById(3));
    EXPECT_EQ(chestChildren->getChild(1), kit->getHierarchyKitById(11));
    EXPECT_EQ(chestChildren->getChild(2), kit->getHierarchyKitById(13));

    // Segment kit n holds the pair (parent, n) and (n, n); the root keeps its own.
    const int parentSide[15] = {-1, 0, 4, 6, 10, 1, 13, 15, 2, 18, 20, 7, 23, 8, 26};
    // The slots run segment by segment: first the segment's own side of its joint, then its side
    // of each child's joint. Segment 2 owns slot 5, followed by 6, 7 and 8 for its children 3, 11
    // and 13. The root has no joint of its own and starts with 0, 1 and 2 for 1, 5 and 8. That
    // makes 28 slots for 14 joints.
    const int ownSide[15] = {-1, 3, 5, 9, 11, 12, 14, 16, 17, 19, 21, 22, 24, 25, 27};
    for (int n = 1; n < 15; ++n) {
        // Pointers are compared, not values: the kit must hold the human's own translation nodes,
        // or a change to one would not reach the figures.
        EXPECT_EQ(kit->getHierarchyKitById(n)->getPart("hhCGToJointTranslation", FALSE), human.translations[parentSide[n]]) << n;
        EXPECT_EQ(kit->getHierarchyKitById(n)->getPart("hhJointToCGTranslation", FALSE), human.translations[ownSide[n]]) << n;
    }
    // The root's translation places this one figure in the world. If it were a shared node, two
    // figures of the same human could not stand apart.
    for (SoTranslation* t : human.translations)
        EXPECT_NE(kit->getHierarchyKitById(0)->getPart("hhCGToJointTranslation", FALSE), t);

    EXPECT_EQ(kit->segmentIndexOfKit(kit->getHierarchyKitById(12)), 12);
    // An unknown node and a null pointer both answer 0, so a caller cannot tell them from the real
    // root by the result alone.
    EXPECT_EQ(kit->segmentIndexOfKit(kit.node), 0) << "no segment kit reads as the root";
    EXPECT_EQ(kit->segmentIndexOfKit(nullptr), 0);
}

TEST_F(HumanKits, SegmentDataReachTheKits)
{
    HumanFigure human;
    // The record is filled before the kit is built, since the constructor reads it. Array entry 1
    // is the second ellipsoid and appears as contEllipEllip2, because the part names count from
    // one.
    human.segments[4].ellipsoids.count = 2;
    human.segments[4].ellipsoids.ellipsoid[1].semiAxes = Vector3(1, 1, 1);
    Ref<HumanKit> kit(new HumanKit(&human));
    EXPECT_EQ(kit->getSegmentColor(4), SbColor(0.9f, 0.7f, 0.55f));
    auto* contacts = static_cast<ContactEllipsoidsKit*>(segmentOf(kit->getHierarchyKitById(4))->getPart("humSegContactEllipsoids", FALSE));
    EXPECT_NE(contacts->getPart("contEllipEllip2", FALSE), nullptr);

    // The head's generic ellipsoid came from its first contact ellipsoid (semi-axes 4, 3.2, 4.8).
    auto* head = segmentOf(kit->getHierarchyKitById(4));
    auto* generic = static_cast<GeometryKit*>(head->getPart("humSegGenericPrimitives", FALSE));
    auto* ellipsoid = static_cast<EllipsoidKit*>(generic->getPart("geomGeometry", FALSE));
    SbVec3f corner;
    frameOf(ellipsoid, ellipsoid->getPart("ellipSphere", FALSE)).multVecMatrix(SbVec3f(1, 1, 1), corner);
    expectNear(corner, SbVec3f(4, 3.2f, 4.8f), 1e-4, "head ellipsoid");

    // All lengths zero: the generic shape stays; the contact ellipsoids still follow the record.
    human.segments[4].ellipsoids.ellipsoid[0].semiAxes = Vector3(0, 0, 0);
    // Lowering the count must take the surplus part away again, which the check for a null
    // contEllipEllip2 below confirms.
    human.segments[4].ellipsoids.count = 1;
    kit->updateSegments();
    frameOf(ellipsoid, ellipsoid->getPart("ellipSphere", FALSE)).multVecMatrix(SbVec3f(1, 1, 1), corner);
    expectNear(corner, SbVec3f(4, 3.2f, 4.8f), 1e-4, "head ellipsoid kept");
    EXPECT_EQ(contacts->getPart("contEllipEllip2", FALSE), nullptr);

    kit->setSegmentColor(7, SbColor(1, 0, 1));
    EXPECT_EQ(kit->getSegmentColor(7), SbColor(1, 0, 1));
    // An index out of range reads as black, so the colour alone does not reveal a bad index.
    EXPECT_EQ(kit->getSegmentColor(15), SbColor(0, 0, 0));
}

TEST_F(HumanKits, MissingSegmentGeometryIsReportedOnceWithoutABox)
{
    // The fake host collects the diagnostics that the kits send out, so they can be compared as
    // plain text.
    FakeKitHost host;
    HumanFigure human;
    Ref<HumanKit> kit(new HumanKit(&human));
    ASSERT_TRUE(host.diagnostics.empty());
    // Setting a part to null removes it from the kit. Two segments are removed and two updates
    // follow, which gives four occasions for the message and must still yield one.
    kit->getHierarchyKitById(3)->setPart("hhHumanSegment", nullptr);
    kit->getHierarchyKitById(9)->setPart("hhHumanSegment", nullptr);
    kit->updateSegments();
    kit->updateSegments();
    // The list is compared as a whole, so a repeated or an extra message would fail it too.
    EXPECT_EQ(host.diagnostics, std::vector<std::string>{"No SegKit\n"});
    // The other segments were still updated.
    human.segments[12].color = Vector3(0, 1, 1);
    kit->updateSegments();
    // Segment 12 comes after both gaps at 3 and 9, so its new colour proves that the update goes
    // on past a missing segment instead of stopping there. The missing one reads as black.
    EXPECT_EQ(kit->getSegmentColor(12), SbColor(0, 1, 1));
    EXPECT_EQ(kit->getSegmentColor(3), SbColor(0, 0, 0));

    // A segment without its contact ellipsoids: reported once as well; its colour and generic
    // ellipsoid still follow the record.
    segmentOf(kit->getHierarchyKitById(7))->setPart("humSegContactEllipsoids", nullptr);
    human.segments[7].color = Vector3(1, 0, 0);
    kit->updateSegments();
    kit->updateSegments();
    // The two kinds of report are tracked apart: the second one still appears although the first
    // was already given, and neither is repeated.
    EXPECT_EQ(host.diagnostics, (std::vector<std::string>{"No SegKit\n", "No contacts\n"}));
    EXPECT_EQ(kit->getSegmentColor(7), SbColor(1, 0, 0));
}

TEST_F(HumanKits, PosturesSetEverySegmentAndResetTheRoot)
{
    HumanFigure human;
    Ref<HumanKit> kit(new HumanKit(&human));
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    // Roll, pitch, yaw in degrees: standing, then seated.
    const float standing[15][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, -5, 0}, {0, -5, 0}, {-5, 2, 0}, {5, 0, 0},
                                   {0, 90, 0}, {5, 2, 0}, {-5, 0, 0}, {0, 90, 0}, {-5, 0, 0}, {0, -5, 0}, {5, 0, 0},
                                   {0, 5, 0}};
    const float seated[15][3] = {{0, 0, 0}, {0, -5, 0}, {0, -5, 0}, {0, -10, 0}, {0, -5, 0}, {-5, 60, 0}, {0, -90, 0},
                                 {0, 85, 0}, {5, 60, 0}, {0, -90, 0}, {0, 85, 0}, {-5, 20, 0}, {0, 45, 0}, {5, 20, 0},
                                 {0, 45, 0}};
    for (bool pedestrian : {true, false}) {
        // The root gets a turn first because both tables hold zeros for it. Without this, a
        // posture that left the root alone would pass unnoticed.
        kit->setRotation(0.3f, 0.2f, 0.1f);
        kit->applyJointAngles(pedestrian);
        const float(*table)[3] = pedestrian ? standing : seated;
        for (int s = 0; s < 15; ++s) {
            const float* stored = HumanKit::postureAngles(pedestrian, s);
            float angles[3];
            kit->getHierarchyKitById(s)->getRotation(angles[0], angles[1], angles[2]);
            for (int a = 0; a < 3; ++a) {
                // Exact equality holds only if the stored angles are converted in double precision
                // and rounded to float at the end. Seated segment 5, for example, has 60 degrees
                // of pitch, about 1.0472. The angles read back from the kit went through a
                // rotation, so they get a small tolerance.
                EXPECT_EQ(stored[a], static_cast<float>(table[s][a] * kDeg)) << s << " " << a;
                EXPECT_NEAR(angles[a], stored[a], 1e-6) << (pedestrian ? "standing " : "seated ") << s << " " << a;
            }
        }
    }
}

// One output step: the root at `at` turned by (roll, pitch, yaw); joint n turned by joint[n].
std::unique_ptr<CaHuOutputTrackNode> stepOf(float time, const SbVec3f& at, const SbVec3f& rootAngles,
                                            const std::vector<SbVec3f>& jointAngles)
{
    auto step = std::make_unique<CaHuOutputTrackNode>();
    step->time = time;
    for (int i = 0; i < 3; ++i) {
        // Entries 0 to 2 take the position and 3 to 5 the roll, pitch and yaw of the root.
        step->kinematic[i] = at[i];
        step->kinematic[3 + i] = rootAngles[i];
    }
    // Each joint has a block of 21 values, of which the first three are its angles. Joint 1 starts
    // at 0, joint 2 at 21 and joint 14 at 273. The vector needs 15 entries; entry 0 is not read,
    // because the root has no joint.
    for (int n = 1; n <= 14; ++n)
        for (int i = 0; i < 3; ++i)
            step->joint[(n - 1) * 21 + i] = jointAngles[size_t(n)][i];
    return step;
}

// In an SbRotation product the left factor acts first, so the order of the factors is the order of
// the turns. Swapping two of them gives another rotation as soon as both angles are non-zero.
SbRotation rollPitchYaw(const SbVec3f& a)
{
    // Applied roll first, then pitch, then yaw (yaw outermost).
    return SbRotation(SbVec3f(1, 0, 0), a[0]) * SbRotation(SbVec3f(0, 1, 0), a[1]) * SbRotation(SbVec3f(0, 0, 1), a[2]);
}

TEST_F(HumanKits, AnimatedSegmentCentresFollowTheHandComputedChain)
{
    HumanFigure human;
    Ref<HumanKit> kit(new HumanKit(&human));
    Ref<SoSeparator> scene(new SoSeparator);
    scene->addChild(kit.node);

    // Keys at 0 and 2; time 1 lies halfway.
    std::vector<SbVec3f> joints0(15), joints2(15);
    for (int n = 1; n < 15; ++n) {
        // The angles grow with the index, so joints that got mixed up would not match. Halfway
        // between the keys joint n has (-0.01n, 0.01n, 0.01n), which for joint 7 is (-0.07, 0.07,
        // 0.07).
        joints0[size_t(n)] = SbVec3f(0.01f * n, -0.02f * n, 0.015f * n);
        joints2[size_t(n)] = SbVec3f(-0.03f * n, 0.04f * n, 0.005f * n);
    }
    // At time 1 the root is expected at (20, 5, -32) with the angles (0.2, 0, 0.6). Each angle is
    // averaged by itself, which is not the same as blending the two rotations as a whole.
    const SbVec3f at0(10, -5, -30), at2(30, 15, -34), angles0(0.1f, -0.2f, 0.3f), angles2(0.3f, 0.2f, 0.9f);
    // Keys first (the engines are made on demand), then the connection to the global time.
    kit->appendAnimationKey(0.0f, *stepOf(0, at0, angles0, joints0));
    kit->appendAnimationKey(2.0f, *stepOf(2, at2, angles2, joints2));
    for (int i = 0; i < 15; ++i) {
        // Fatal, because the engine is dereferenced on the next line.
        ASSERT_NE(kit->animationEngine(i), nullptr) << i;
        EXPECT_EQ(kit->animationEngine(i)->keyTimes, (std::vector<float>{0.0f, 2.0f})) << i;
        if (i > 0) {
            EXPECT_EQ(kit->animationEngine(i)->translationValues[1], SbVec3f(0, 0, 0)) << "joint engines carry no translation";
        }
    }
    EXPECT_FALSE(kit->animationEngine(5)->inputValue.isConnected()) << "not driven until connected";
    kit->connectTime();
    timeField()->setValue(1.0f);

    // Hand-computed: p' = T(parent CG to joint) + R (T(joint to CG) + p), up the chain.
    auto level = [&](int s, const SbVec3f& p) {
        // Takes a point from the frame of segment s to that of its parent. The root has no parent
        // side, so the interpolated world position takes that place, and its own side is zero.
        SbVec3f angles = s == 0 ? (angles0 + angles2) * 0.5f : (joints0[size_t(s)] + joints2[size_t(s)]) * 0.5f;
        SbVec3f parentSide = s == 0 ? (at0 + at2) * 0.5f : translationOf(kit->getHierarchyKitById(s)->getPart("hhCGToJointTranslation", FALSE));
        SbVec3f ownSide = s == 0 ? SbVec3f(0, 0, 0) : translationOf(kit->getHierarchyKitById(s)->getPart("hhJointToCGTranslation", FALSE));
        SbVec3f turned;
        rollPitchYaw(angles).multVec(ownSide + p, turned);
        return parentSide + turned;
    };
    // The root and the ends of three branches: the head, one leg and one arm. Segment 14 passes
    // through 13, 2, 1 and 0, so an error at one level would carry through to the result.
    for (int s : {0, 4, 7, 14}) {
        SbVec3f expected(0, 0, 0);
        // Starts at the segment's own origin and climbs until the root's parent entry, -1, ends
        // the loop.
        for (int k = s; k >= 0; k = kParent[k])
            expected = level(k, expected);
        const SbVec3f found = originOf(frameOf(scene.node, segmentOf(kit->getHierarchyKitById(s))));
        expectNear(found, expected, 2e-3f, "segment " + std::to_string(s));
    }

    // connectAnimation again: the same engines.
    TransformIntervalEngine* rootEngine = kit->animationEngine(0);
    kit->connectTime();
    // Making new engines here would lose the keys already stored, so connecting twice must keep
    // the old ones.
    EXPECT_EQ(kit->animationEngine(0), rootEngine);
    // The time range and clearing reach every engine; engines and connections stay.
    kit->setAnimationTimeRange(1.0f, 0.0f, 5.0f);
    // The first argument of setAnimationTimeRange is the offset.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(kit->animationEngine(i)->timeRange().offset, 1.0f) << i;
    kit->clearAnimation();
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(kit->animationEngine(i)->keyTimes.empty()) << i;
    // Only the keys go. The connection remains, so keys added later take effect without connecting
    // again.
    EXPECT_TRUE(kit->animationEngine(3)->inputValue.isConnected());
}

TEST_F(HumanKits, FiguresInASceneFollowTheGlobalTimeUntilTheirKeysAreCleared)
{
    FakeKitHost host;
    HumanFigure human;
    Ref<SceneKit> scene(new SceneKit);
    // Held by a plain pointer, since the scene takes a reference in addChild and keeps the figure
    // alive.
    auto* kit = new HumanKit(&human);
    scene->addChild(kit);
    std::vector<SbVec3f> joints0(15), joints2(15);
    joints0[5] = SbVec3f(0, 0.2f, 0);
    joints2[5] = SbVec3f(0, 0.6f, 0);
    const SbVec3f at0(0, 0, -30), at2(40, 10, -30);
    kit->appendAnimationKey(0.0f, *stepOf(0, at0, SbVec3f(0, 0, 0), joints0));
    kit->appendAnimationKey(2.0f, *stepOf(2, at2, SbVec3f(0, 0, 0.4f), joints2));
    // The scene root hands every figure in it the global time.
    scene->connectToTime();
    HumanHierarchyKit* root = kit->getHierarchyKitById(0);
    HumanHierarchyKit* leg = kit->getHierarchyKitById(5);
    // Time -1 lies before the first key and must give that key's values, not an extrapolation.
    // Time 1 is halfway, with the root at (20, 5, -30), a yaw of 0.2 and a leg pitch of 0.4. Time
    // 2 falls on the last key.
    const struct {
        float time;
        SbVec3f at;
        float yaw, legPitch;
    } moments[] = {{-1.0f, at0, 0.0f, 0.2f}, {1.0f, (at0 + at2) * 0.5f, 0.2f, 0.4f}, {2.0f, at2, 0.4f, 0.6f}};
    for (const auto& m : moments) {
        timeField()->setValue(m.time);
        // Reading the field pulls the new value through the engine, so no sensor queue has to be
        // run first.
        expectNear(translationOf(root->getPart("hhCGToJointTranslation", FALSE)), m.at, 1e-4f,
                   "root at " + std::to_string(m.time));
        float roll, pitch, yaw;
        root->getRotation(roll, pitch, yaw);
        EXPECT_NEAR(yaw, m.yaw, 1e-5) << m.time;
        leg->getRotation(roll, pitch, yaw);
        EXPECT_NEAR(pitch, m.legPitch, 1e-5) << m.time;
    }
    // Clearing the scene's animation empties the figure's keys; its engines stay connected.
    scene->clearAnimationData();
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(kit->animationEngine(i)->keyTimes.empty()) << i;
        EXPECT_TRUE(kit->animationEngine(i)->inputValue.isConnected()) << i;
    }
    timeField()->setValue(-1);
}

TEST_F(HumanKits, OneJointTranslationMovesEveryFigureOfTheHuman)
{
    HumanFigure human;
    Ref<SoSeparator> scene(new SoSeparator);
    auto* first = new HumanKit(&human);
    auto* second = new HumanKit(&human);
    scene->addChild(first);
    scene->addChild(second);
    // Uses the root translation, which belongs to this figure alone, so the first one stays where
    // it is.
    second->setTranslation(100, 0, 0);
    // Both positions have to be taken before the shared node is changed, or there would be nothing
    // to compare with.
    const SbVec3f head1 = originOf(frameOf(scene.node, segmentOf(first->getHierarchyKitById(4))));
    const SbVec3f head2 = originOf(frameOf(scene.node, segmentOf(second->getHierarchyKitById(4))));
    // Slot 6: the neck joint on the chest.
    SbVec3f neck = human.translations[6]->translation.getValue();
    // One write to the node shared by both figures. The head, segment 4, hangs from segment 3, so
    // it moves along, and with no turn above it the shift of -2 in z arrives unchanged.
    human.translations[6]->translation.setValue(neck + SbVec3f(0, 0, -2));
    expectNear(originOf(frameOf(scene.node, segmentOf(first->getHierarchyKitById(4)))), head1 + SbVec3f(0, 0, -2), 1e-4f,
               "first head");
    expectNear(originOf(frameOf(scene.node, segmentOf(second->getHierarchyKitById(4)))), head2 + SbVec3f(0, 0, -2), 1e-4f,
               "second head");
    expectNear(head2 - head1, SbVec3f(100, 0, 0), 1e-4f, "figures apart");
}

TEST_F(HumanKits, OccupantFiguresConnectTheHumanToATimeField)
{
    HumanFigure human;
    Ref<HumanKit> kit(new HumanKit(&human));
    SoSFFloat ownTime;
    ownTime.setValue(0.5f);
    // The time source is an argument here, so a figure can follow a field other than the global
    // one. No key was added, yet the engines must exist afterwards, because connecting makes them
    // too.
    humanOccupantFigures().connectAnimation(kit.node, &ownTime);
    ASSERT_NE(kit->animationEngine(2), nullptr);
    EXPECT_TRUE(kit->animationEngine(2)->inputValue.isConnected());
    EXPECT_EQ(humanOccupantFigures().segmentLevel(kit.node, 2), kit->getHierarchyKitById(2));
}

// ---- draggers ----------------------------------------------------------------------------------

TEST_F(HumanKits, SegmentDraggersAttachReportAndLetGo)
{
    FakeKitHost host;
    HumanFigure human;
    Ref<HumanKit> kit(new HumanKit(&human));
    // The posture is set before the connection. The engines have no keys yet and must leave its
    // angles alone, which the handle's starting value below relies on.
    kit->applyJointAngles(true);
    kit->connectTime();
    HumanHierarchyKit* leg = kit->getHierarchyKitById(5);
    HumanHierarchyKit* root = kit->getHierarchyKitById(0);

    // A non-root segment: three rotators, no translator.
    kit->addSegmentDraggers(5, nullptr);
    EXPECT_NE(leg->getPart("hhRollRotator", FALSE), nullptr);
    EXPECT_NE(leg->getPart("hhPitchRotator", FALSE), nullptr);
    EXPECT_NE(leg->getPart("hhYawRotator", FALSE), nullptr);
    EXPECT_EQ(leg->getPart("hhTranslator", FALSE), nullptr);
    auto* pitch = static_cast<YRotDragger*>(leg->getPart("hhPitchRotator", FALSE));
    // The handle starts where the segment is (the posture's 2 degrees).
    SbVec3f axis;
    float angle;
    pitch->rotation.getValue().getValue(axis, angle);
    // Axis and angle may come back with both signs reversed. Their product along y is the signed
    // pitch either way: 2 degrees is about 0.0349.
    EXPECT_NEAR(angle * axis[1], 2 * 0.017453293f, 1e-5);
    // Turning the handle turns the segment (no longer the engine) and tells the window.
    pitch->rotation.setValue(SbRotation(SbVec3f(0, 1, 0), 0.5f));
    // No event loop runs here, so queued sensors fire only when the queues are processed by hand.
    // Without this the host would not hear of the change.
    SoDB::getSensorManager()->processImmediateQueue();
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    float roll, pitchAngle, yaw;
    leg->getRotation(roll, pitchAngle, yaw);
    EXPECT_NEAR(pitchAngle, 0.5f, 1e-5);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back(), "pitch 0.500 unwrap");
    // Time moves: the dragged segment stays.
    timeField()->setValue(3.0f);
    // The pitch now comes from the handle and not from the engine, so a change of the global time
    // must not reach it.
    leg->getRotation(roll, pitchAngle, yaw);
    EXPECT_NEAR(pitchAngle, 0.5f, 1e-5);

    kit->removeSegmentDraggers(5);
    EXPECT_EQ(leg->getPart("hhPitchRotator", FALSE), nullptr);
    leg->getRotation(roll, pitchAngle, yaw);
    EXPECT_NEAR(pitchAngle, 0.5f, 1e-5) << "last dragged value kept";
    // Once the handle is gone, the rotation is driven by nothing and holds a plain value. It does
    // not fall back to the engine until connectTime is called again.
    EXPECT_FALSE(static_cast<SoRotation*>(leg->getPart("hhPitchRotation", FALSE))->rotation.isConnected());
    // Emptied so that a call recorded from now on can only come from the write on the next line.
    host.calls.clear();
    static_cast<SoRotation*>(leg->getPart("hhPitchRotation", FALSE))->rotation.setValue(SbVec3f(0, 1, 0), 0.1f);
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    EXPECT_TRUE(host.calls.empty()) << "no sensor left";
    // connectAnimation restores the engine's drive.
    kit->connectTime();
    EXPECT_TRUE(static_cast<SoRotation*>(leg->getPart("hhPitchRotation", FALSE))->rotation.isConnected());

    // The root: a translator too, showing its next set, with the finish callback; setTranslation
    // moves the dragger and the translation follows it.
    kit->addSegmentDraggers(0, [](void*, SoDragger*) {});
    auto* translator = static_cast<SoDragPointDragger*>(root->getPart("hhTranslator", FALSE));
    ASSERT_NE(translator, nullptr);
    kit->setTranslation(7, 8, 9);
    // With a translator attached the new position goes to the dragger, and the segment's
    // translation takes it from there. Writing the segment's own field alone would leave the
    // handle behind.
    EXPECT_EQ(translator->translation.getValue(), SbVec3f(7, 8, 9));
    EXPECT_EQ(translationOf(root->getPart("hhCGToJointTranslation", FALSE)), SbVec3f(7, 8, 9));
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    // The list is searched as a whole because the rotators of the root may report as well, and the
    // order of the reports is not fixed here.
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "translation 7.000 8.000 9.000"), host.calls.end());
    kit->removeSegmentDraggers(0);
    EXPECT_EQ(root->getPart("hhTranslator", FALSE), nullptr);
    EXPECT_EQ(translationOf(root->getPart("hhCGToJointTranslation", FALSE)), SbVec3f(7, 8, 9));
    kit->setTranslation(1, 2, 3);
    // With the translator gone the same call has to write the segment's translation directly.
    EXPECT_EQ(translationOf(root->getPart("hhCGToJointTranslation", FALSE)), SbVec3f(1, 2, 3));
    // Removing what is not there changes nothing.
    kit->removeSegmentDraggers(6);
    // Segment 6 exists but has no draggers, while 20 is out of range. Both calls must return
    // quietly.
    kit->removeSegmentDraggers(20);
}

TEST_F(HumanKits, DeselectionRemovesTheDraggers)
{
    HumanFigure human;
    Ref<HumanKit> kit(new HumanKit(&human));
    Ref<SoSelection> selection(new SoSelection);
    selection->addChild(kit.node);
    HumanHierarchyKit* arm = kit->getHierarchyKitById(11);
    HumanDraggerSelection record;
    record.selection = selection.node;
    // The record goes in with the selection to watch and comes back with the level that now
    // carries the draggers.
    arm->addDraggers(&record, nullptr);
    EXPECT_EQ(record.segmentKit, arm);
    EXPECT_TRUE(arm->hasDraggers());
    Ref<SoPath> path(pathToNode(selection.node, segmentOf(arm)));
    // The path came with one reference and Ref added a second. Dropping the first leaves a single
    // owner, and unrefNoDelete does so without any chance of deleting the path.
    path->unrefNoDelete();  // held by the Ref alone
    // Deselection is reported only for paths that were selected, so the segment has to be selected
    // first.
    selection->select(path.node);
    selection->deselectAll();
    EXPECT_FALSE(arm->hasDraggers());
    // The callback left the selection: a second deselection finds nothing to call.
    arm->addDraggers(nullptr, nullptr);
    // These draggers were added without a record, so no selection watches them. A callback still
    // registered from the first round would take them away now.
    selection->select(path.node);
    selection->deselectAll();
    EXPECT_TRUE(arm->hasDraggers());
}

// ---- copies and files --------------------------------------------------------------------------

TEST_F(HumanKits, FiguresCopiedOrReadFindTheirSegments)
{
    HumanFigure human;
    Ref<SoSeparator> scene(new SoSeparator);
    auto* kit = new HumanKit(&human);
    scene->addChild(kit);
    kit->applyJointAngles(false);
    // The copy has to be made through a parent, as is done next with the separator.
    EXPECT_EQ(kit->copy(), nullptr) << "a figure alone is not copied";

    Ref<SoSeparator> copy(static_cast<SoSeparator*>(scene->copy()));
    auto* copied = static_cast<HumanKit*>(copy->getChild(0));
    ASSERT_TRUE(copied->isOfType(HumanKit::getClassTypeId()));
    for (int i = 0; i < 15; ++i) {
        ASSERT_NE(copied->getHierarchyKitById(i), nullptr) << i;
        // New levels are expected in the copy; sharing them would make the two figures move
        // together.
        EXPECT_NE(copied->getHierarchyKitById(i), kit->getHierarchyKitById(i)) << i;
    }
    // The human itself is not duplicated: the copy points to the same record as the original.
    EXPECT_EQ(copied->human(), &human);
    // The copied joints and segments follow the global switches as the originals do.
    auto* copiedJoint = static_cast<HumanJointKit*>(copied->getHierarchyKitById(6)->getPart("hhJoint", FALSE));
    auto* jointSwitch = static_cast<SoSwitch*>(static_cast<SoSeparator*>((*copiedJoint->getChildren())[0])->getChild(0));
    // humSegMainSep > humSegGeomSeparator > humSegPickSwitch.
    auto* segmentMain = static_cast<SoSeparator*>((*segmentOf(copied->getHierarchyKitById(6))->getChildren())[0]);
    auto* pickSwitch = static_cast<SoSwitch*>(static_cast<SoSeparator*>(segmentMain->getChild(1))->getChild(0));
    // Ends at 0, so the switch has to follow in both directions and the global field is left at
    // its start value.
    for (int value : {-1, 0}) {
        intField("drawHumanJointSwitch")->setValue(value);
        EXPECT_EQ(jointSwitch->whichChild.getValue(), value);
    }
    for (int value : {1, 0}) {
        intField("pickHumanBodySwitch")->setValue(value);
        EXPECT_EQ(pickSwitch->whichChild.getValue(), value);
    }
    expectNear(originOf(frameOf(copy.node, segmentOf(copied->getHierarchyKitById(10)))),
               originOf(frameOf(scene.node, segmentOf(kit->getHierarchyKitById(10)))), 1e-4f, "copied left foot");

    SoOutput out;
    // The output starts with no buffer and enlarges it through this callback as the text grows.
    out.setBuffer(nullptr, 0, [](void* p, size_t size) { return realloc(p, size); });
    SoWriteAction write(&out);
    write.apply(scene.node);
    void* buffer = nullptr;
    size_t size = 0;
    // Asked for after writing, since growing the buffer may have moved it.
    out.getBuffer(buffer, size);
    SoInput in;
    in.setBuffer(buffer, size);
    Ref<SoSeparator> read(SoDB::readAll(&in));
    ASSERT_NE(read.node, nullptr);
    // The figure is searched by type and not by position. If none was read, at() throws and the
    // test fails there.
    auto* readKit = static_cast<HumanKit*>(nodesOfType(read.node, HumanKit::getClassTypeId()).at(0));
    for (int i = 0; i < 15; ++i)
        ASSERT_NE(readKit->getHierarchyKitById(i), nullptr) << i;
    // The link to the human is a plain pointer and does not travel through a file. The segments
    // are still there, because they were written as part of the tree.
    EXPECT_EQ(readKit->human(), nullptr);
    // The tolerance is wider than for the copy because the numbers went through text and were
    // rounded on the way.
    expectNear(originOf(frameOf(read.node, segmentOf(readKit->getHierarchyKitById(10)))),
               originOf(frameOf(scene.node, segmentOf(kit->getHierarchyKitById(10)))), 1e-3f, "read left foot");
    // A figure read alone animates like any other.
    readKit->connectTime();
    // Engines are made from the segment levels that were found, so no human is needed for them.
    EXPECT_NE(readKit->animationEngine(14), nullptr);
}

TEST_F(HumanKits, FigureWithoutAHumanHasNoSegments)
{
    Ref<HumanKit> kit(new HumanKit);
    // The levels are built from the human, so the default constructor leaves the figure without
    // any. The calls that follow must all cope with that and do nothing.
    EXPECT_EQ(kit->getHierarchyKitById(0), nullptr);
    kit->setTranslation(1, 2, 3);
    kit->applyJointAngles(true);
    kit->appendAnimationKey(0, CaHuOutputTrackNode());
    kit->connectTime();
    kit->clearAnimation();
    // The key and the connection had no level to act on, so no engine came into being.
    EXPECT_EQ(kit->animationEngine(0), nullptr);
}

}  // namespace
