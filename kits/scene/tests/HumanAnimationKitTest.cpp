// The time-switched animation kit (which prepared node shows at which global time) and the
// generic human geometry kit (the geometry kit's parts under a narrowed catalogue).
#include "kits/display/EllipsoidKit.h"
#include "kits/runtime/IntegerIntervalEngine.h"
#include "kits/scene/GenericHumanGeometryKit.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/HumanAnimationKit.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <gtest/gtest.h>

namespace {

// Kit classes must be registered before a kit is built, and the global fields must exist before
// SetUp dereferences "time", so both are done once ahead of the first test. The time is shared by
// the whole program; setting it to -1 before and after each test puts it below every boundary used
// here and leaves no value behind.
class HumanAnimationKits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    void SetUp() override { time()->setValue(-1); }
    void TearDown() override { time()->setValue(-1); }
    static SoSFFloat* time() { return static_cast<SoSFFloat*>(SoDB::getGlobalField("time")); }

    // hakMainSep > hakSwapSep (both private).
    static SoSwitch* swapOf(HumanAnimationKit* kit)
    {
        // The casts are unchecked, so this relies on the main separator being the kit's first
        // child and the switch being the separator's first child.
        return static_cast<SoSwitch*>(static_cast<SoSeparator*>((*kit->getChildren())[0])->getChild(0));
    }
};

TEST_F(HumanAnimationKits, NodesFollowTheGlobalTime)
{
    SoNode* nodes[3] = {new SoCube, new SoSeparator, new SoMaterial};
    // Three nodes need two boundaries: node 0 shows up to and including 5, node 1 above 5 and
    // below 8, node 2 from 8 on.
    const float times[2] = {5.0f, 8.0f};
    auto* kit = new HumanAnimationKit(times, nodes, 3);
    kit->ref();
    SoSwitch* swap = swapOf(kit);
    ASSERT_EQ(swap->getNumChildren(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(swap->getChild(k), nodes[k]);
    ASSERT_NE(kit->intervalEngine(), nullptr);
    EXPECT_EQ(kit->intervalEngine()->boundaries, (std::vector<float>{5.0f, 8.0f}));

    // Time, shown node: a time at an inner boundary belongs to the stretch below it, one at the
    // last boundary to the last node (the interval engine's rule).
    const struct {
        float time;
        int shown;
    } cases[] = {{-1, 0}, {0, 0}, {4.99f, 0}, {5.0f, 0}, {5.01f, 1}, {7.99f, 1}, {8.0f, 2}, {1000, 2}, {2.0f, 0}};
    // The cases run in order on one kit. The last one goes from 1000 back to 2, so the switch must
    // also return to an earlier node.
    for (const auto& c : cases) {
        time()->setValue(c.time);
        EXPECT_EQ(swap->whichChild.getValue(), c.shown) << "time " << c.time;
    }
    kit->unref();
}

TEST_F(HumanAnimationKits, EngineLivesWithItsConnection)
{
    SoNode* nodes[2] = {new SoCube, new SoCube};
    const float times[1] = {5.0f};
    auto* kit = new HumanAnimationKit(times, nodes, 2);
    kit->ref();
    IntegerIntervalEngine* engine = kit->intervalEngine();
    ASSERT_NE(engine, nullptr);
    // Held by the connection to the switch alone (and by the test for a moment).
    engine->ref();
    // One ref belongs to the connection and one to the test, so 2 means that nothing else holds
    // the engine.
    EXPECT_EQ(engine->getRefCount(), 2);
    engine->unref();
    // With the test's ref gone, the connection alone must keep the engine working: 6 lies past the
    // boundary at 5, so the switch moves to node 1.
    time()->setValue(6.0f);
    EXPECT_EQ(swapOf(kit)->whichChild.getValue(), 1);
    kit->unref();
}

TEST_F(HumanAnimationKits, OneNodeAndEmptyKitsNeverSwitch)
{
    auto* cube = new SoCube;
    auto* single = new HumanAnimationKit(cube);
    single->ref();
    auto* empty = new HumanAnimationKit;
    empty->ref();
    EXPECT_EQ(single->intervalEngine(), nullptr);
    EXPECT_EQ(empty->intervalEngine(), nullptr);
    EXPECT_EQ(swapOf(single)->getNumChildren(), 1);
    EXPECT_EQ(swapOf(single)->getChild(0), cube);
    EXPECT_EQ(swapOf(empty)->getNumChildren(), 0);
    time()->setValue(50);
    EXPECT_EQ(swapOf(single)->whichChild.getValue(), 0);
    // The index stays 0 even though this switch has no child at that place.
    EXPECT_EQ(swapOf(empty)->whichChild.getValue(), 0);
    // This flag is static and shared by all node kits; it lets searches go inside them, so
    // building kits must not leave it off.
    EXPECT_TRUE(SoBaseKit::isSearchingChildren());
    single->unref();
    empty->unref();
}

TEST_F(HumanAnimationKits, MissingNodesKeepTheOthersInPlace)
{
    auto* last = new SoCube;
    SoNode* nodes[3] = {new SoCube, nullptr, last};
    const float times[2] = {1.0f, 2.0f};
    auto* kit = new HumanAnimationKit(times, nodes, 3);
    kit->ref();
    // The null entry still takes up a place. If it were dropped, `last` would move to index 1,
    // while time 3, past the last boundary of 2, still selects index 2.
    ASSERT_EQ(swapOf(kit)->getNumChildren(), 3);
    EXPECT_EQ(swapOf(kit)->getChild(2), last);
    time()->setValue(3.0f);
    EXPECT_EQ(swapOf(kit)->whichChild.getValue(), 2);
    kit->unref();
}

TEST_F(HumanAnimationKits, CopiedKitsFollowTheTimeLikeTheirOriginals)
{
    SoNode* nodes[2] = {new SoCube, new SoMaterial};
    const float times[1] = {5.0f};
    auto* scene = new SoSeparator;
    scene->ref();
    scene->addChild(new HumanAnimationKit(times, nodes, 2));
    scene->addChild(new HumanAnimationKit(new SoCube));
    auto* copy = static_cast<SoSeparator*>(scene->copy());
    copy->ref();
    // Releasing the original scene before the checks means the copies have to work with an engine
    // and boundaries of their own.
    scene->unref();
    auto* switched = static_cast<HumanAnimationKit*>(copy->getChild(0));
    auto* single = static_cast<HumanAnimationKit*>(copy->getChild(1));
    ASSERT_NE(switched->intervalEngine(), nullptr);
    EXPECT_EQ(switched->intervalEngine()->boundaries, (std::vector<float>{5.0f}));
    EXPECT_EQ(single->intervalEngine(), nullptr);
    // The times cross the boundary at 5 upward, downward and upward again, so the copied switch
    // must give 1, 0, 1 while the single-node copy stays at 0.
    for (float t : {6.0f, 1.0f, 9.0f}) {
        time()->setValue(t);
        EXPECT_EQ(swapOf(switched)->whichChild.getValue(), t > 5.0f ? 1 : 0) << "time " << t;
        EXPECT_EQ(swapOf(single)->whichChild.getValue(), 0) << "time " << t;
    }
    // Two and not four: the copy must hold each prepared node once.
    EXPECT_EQ(swapOf(switched)->getNumChildren(), 2);
    copy->unref();
}

TEST_F(HumanAnimationKits, GenericGeometryKitHasTheGeometryKitParts)
{
    auto* kit = new GenericHumanGeometryKit;
    kit->ref();
    EXPECT_EQ(kit->getTypeId().getName(), SbName("GenericHumanGeometryKit"));
    EXPECT_TRUE(kit->isOfType(GeometryKit::getClassTypeId()));
    const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
    // Equal counts together with the part checks below show that the derived catalogue narrows a
    // part's type without adding entries.
    ASSERT_EQ(catalog->getNumEntries(), GeometryKit::getClassNodekitCatalog()->getNumEntries());
    for (const char* part : {"geomMainSep", "geomMaterial", "geomGeometry"}) {
        const int index = catalog->getPartNumber(part);
        ASSERT_GE(index, 0) << part;
        EXPECT_EQ(catalog->getType(index), GeometryKit::getClassNodekitCatalog()->getType(part)) << part;
    }
    EXPECT_EQ(catalog->getType("geomGeometry"), EllipsoidKit::getClassTypeId());
    EXPECT_EQ(catalog->getDefaultType("geomGeometry"), EllipsoidKit::getClassTypeId());
    // FALSE keeps getPart from creating a missing part, so a result that is not null shows that
    // the new kit already has it.
    EXPECT_NE(kit->getPart("geomMaterial", FALSE), nullptr);
    EXPECT_TRUE(kit->getPart("geomGeometry", FALSE)->isOfType(EllipsoidKit::getClassTypeId()));
    kit->unref();

    // Scene files name it.
    const char text[] = "#Inventor V2.1 ascii\nGenericHumanGeometryKit { geomMaterial Material { diffuseColor 1 0 0 } }";
    SoInput in;
    // The size leaves out the string's terminating zero, which is not part of the scene text.
    in.setBuffer(text, sizeof text - 1);
    SoSeparator* read = SoDB::readAll(&in);
    ASSERT_NE(read, nullptr);
    read->ref();
    ASSERT_TRUE(read->getChild(0)->isOfType(GenericHumanGeometryKit::getClassTypeId()));
    // Passing FALSE again makes sure that the material is the one read from the text, not a
    // default created on request; its red of 1 0 0 is checked next.
    auto* material = static_cast<SoMaterial*>(static_cast<GenericHumanGeometryKit*>(read->getChild(0))->getPart("geomMaterial", FALSE));
    EXPECT_EQ(material->diffuseColor[0], SbColor(1, 0, 0));
    read->unref();
}

}  // namespace
