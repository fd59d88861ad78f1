// The crush-vector and force-direction kits by the worked example: where each shaft, head and
// the reference line of a profile go, the force arrow for two directions, and the profile layer
// as the damage studio's options draw it.
#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"
#include "damage/DSImpulseData.h"
#include "damage/DamageProfileLayer.h"
#include "damage/DamageProfileRules.h"
#include "damage/kits/CrushVectorKits.h"
#include "damage/kits/DamageStudioSceneKit.h"
#include "damage/kits/DamageStudioViewKit.h"
#include "damage/kits/DamageStudioKits.h"
#include "kits/display/ArrowheadKit.h"
#include "kits/display/PipeKit.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>

#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Fixture whose suite setup registers the kit classes once, ahead of the first test, so that each
// test can make kits with plain new. It holds no state of its own; a test builds, refs and unrefs
// its own nodes.
class CrushVectorKits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerDamageStudioKits();
        initKitClasses();
    }
};

// The TRUE makes the part if the kit has not built it yet, which is why a fresh kit gives an empty
// group to count. The cast is unchecked, so the name must be that of a group part.
SoGroup* groupOf(SoBaseKit* kit, const char* part)
{
    return static_cast<SoGroup*>(kit->getPart(part, TRUE));
}

// The kits of a group after its material.
template <typename Kit>
Kit* kitAt(SoBaseKit* owner, const char* part, int i)
{
    // Child 0 is the material, so kit i sits at child i + 1: with four children, i = 2 reads child
    // 3 and i = 3 gives null. Null also comes back when the child is of another kit class.
    SoGroup* g = groupOf(owner, part);
    return i + 1 < g->getNumChildren() ? dynamic_cast<Kit*>(g->getChild(i + 1)) : nullptr;
}

bool near(const SbVec3f& a, const SbVec3f& b)
{
    return (a - b).length() < 1e-4f;
}

}  // namespace

TEST_F(CrushVectorKits, TheProfileArrowsRunFromTheLineToTheSurfaces)
{
    // A new node starts with a reference count of zero. The ref keeps the kit alive through the
    // checks, and the unref at the end of the test deletes it.
    auto* kit = new CDCKit;
    kit->ref();
    for (const char* part : {"cdckFreeShafts", "cdckFreeArrows", "cdckCrushShafts", "cdckCrushArrows", "cdckOutside"})
        EXPECT_EQ(groupOf(kit, part)->getNumChildren(), 0) << "a fresh kit draws nothing";
    // Crush is measured on from the free depth, not from the line: point 0 reaches 2 + 10 = 12
    // along the direction, point 1 stays at 2 and point 2 reaches 2 + 1 = 3.
    const float crush[3] = {10, 0, 1}, free[3] = {2, 2, 2};
    // Twice: only the second drawing stays.
    for (int pass = 0; pass < 2; ++pass)
        kit->setProfile(SbVec3f(0, 0, 10), SbVec3f(0, 5, 0), SbVec3f(-1, 0, 0), 3, crush, free);
    // The leading 1 in these counts is the group's material; after two passes a group that was
    // added to rather than redrawn would hold more than one set.
    EXPECT_EQ(groupOf(kit, "cdckFreeShafts")->getNumChildren(), 1 + 3);
    EXPECT_EQ(groupOf(kit, "cdckFreeArrows")->getNumChildren(), 1 + 3);
    EXPECT_EQ(groupOf(kit, "cdckCrushShafts")->getNumChildren(), 1 + 1) << "only point 0 is crushed beyond a head";
    EXPECT_EQ(groupOf(kit, "cdckCrushArrows")->getNumChildren(), 1 + 3);
    EXPECT_EQ(groupOf(kit, "cdckInside")->getNumChildren(), 0);

    PipeKit* freeShaft = kitAt<PipeKit>(kit, "cdckFreeShafts", 0);
    ASSERT_NE(freeShaft, nullptr);
    EXPECT_TRUE(near(freeShaft->start(), SbVec3f(0, 0, 10)));
    // The shaft stops where the head begins: a free depth of 2 less the head's height of 1.5
    // leaves 0.5 of shaft, and the head covers the rest up to its tip at -2.
    EXPECT_TRUE(near(freeShaft->end(), SbVec3f(-0.5f, 0, 10)));
    EXPECT_FLOAT_EQ(freeShaft->diameter(), 0.7f);
    EXPECT_TRUE(near(kitAt<ArrowheadKit>(kit, "cdckFreeArrows", 0)->tip(), SbVec3f(-2, 0, 10)));
    PipeKit* crushShaft = kitAt<PipeKit>(kit, "cdckCrushShafts", 0);
    EXPECT_TRUE(near(crushShaft->start(), SbVec3f(-2, 0, 10)));
    // The crush shaft starts at the free tip and again leaves room for the head: 12 - 1.5 = 10.5.
    EXPECT_TRUE(near(crushShaft->end(), SbVec3f(-10.5f, 0, 10)));
    EXPECT_FLOAT_EQ(crushShaft->diameter(), 0.4f);
    EXPECT_TRUE(near(kitAt<ArrowheadKit>(kit, "cdckCrushArrows", 0)->tip(), SbVec3f(-12, 0, 10)));
    // Point i lies i steps of (0, 5, 0) from the first, hence y = 5 here and y = 10 for point 2.
    // With no crush the head's tip rests on the free surface.
    EXPECT_TRUE(near(kitAt<ArrowheadKit>(kit, "cdckCrushArrows", 1)->tip(), SbVec3f(-2, 5, 10)));
    EXPECT_TRUE(near(kitAt<ArrowheadKit>(kit, "cdckCrushArrows", 2)->tip(), SbVec3f(-3, 10, 10)));
    EXPECT_FLOAT_EQ(kitAt<ArrowheadKit>(kit, "cdckCrushArrows", 2)->height(), 1.5f);
    PipeKit* line = kitAt<PipeKit>(kit, "cdckOutside", 0);
    EXPECT_TRUE(near(line->start(), SbVec3f(0, 0, 10)));
    // The reference line joins the first and last points, so three points span two steps: 2 * 5 =
    // 10.
    EXPECT_TRUE(near(line->end(), SbVec3f(0, 10, 10)));

    // A depth of exactly a head's height: the head without a shaft. One point: a line of no length.
    const float onHead[1] = {1.5f}, freeOnHead[1] = {1.5f};
    kit->setProfile(SbVec3f(1, 1, 1), SbVec3f(0, 5, 0), SbVec3f(0, 1, 0), 1, onHead, freeOnHead);
    // A count of 1 is the material alone: the shaft would have a length of 1.5 - 1.5 = 0, so none
    // is added.
    EXPECT_EQ(groupOf(kit, "cdckFreeShafts")->getNumChildren(), 1);
    EXPECT_EQ(groupOf(kit, "cdckCrushShafts")->getNumChildren(), 1);
    EXPECT_EQ(groupOf(kit, "cdckCrushArrows")->getNumChildren(), 2);
    EXPECT_TRUE(near(kitAt<PipeKit>(kit, "cdckOutside", 0)->end(), SbVec3f(1, 1, 1)));
    kit->unref();
}

TEST_F(CrushVectorKits, TheForceArrowPointsAtTheSphere)
{
    auto* kit = new PDOFKit;
    kit->ref();
    EXPECT_EQ(groupOf(kit, "pdofkSphere")->getNumChildren(), 0);
    const float along[2] = {0, 0};
    kit->setForce(SbVec3f(10, 20, 30), along);
    EXPECT_TRUE(near(kit->direction(), SbVec3f(-1, 0, 0)));
    ASSERT_EQ(groupOf(kit, "pdofkSphere")->getNumChildren(), 2);
    // These groups hold the kit as child 0 with no material before it, so kitAt, which skips one
    // child, would miss it.
    auto* head = dynamic_cast<ArrowheadKit*>(groupOf(kit, "pdofkArrowhead")->getChild(0));
    ASSERT_NE(head, nullptr);
    // The arrow stands on the side the force comes from. Along x the tip is 2 from the centre at
    // 10, the head takes 8 more, and the shaft runs from 20 for 36 to 56.
    EXPECT_TRUE(near(head->tip(), SbVec3f(12, 20, 30)));
    EXPECT_FLOAT_EQ(head->height(), 8);
    EXPECT_FLOAT_EQ(head->diameter(), 8);
    auto* shaft = dynamic_cast<PipeKit*>(groupOf(kit, "pdofkArrowShaft")->getChild(0));
    ASSERT_NE(shaft, nullptr);
    EXPECT_TRUE(near(shaft->start(), SbVec3f(20, 20, 30)));
    EXPECT_TRUE(near(shaft->end(), SbVec3f(56, 20, 30)));
    const float behind[2] = {float(M_PI), 0};
    kit->setForce(SbVec3f(0, 0, 0), behind);
    // Half a turn reverses the direction. The float value of pi leaves a tiny y component, which
    // the tolerance in near absorbs.
    EXPECT_TRUE(near(kit->direction(), SbVec3f(1, 0, 0)));
    EXPECT_EQ(groupOf(kit, "pdofkArrowhead")->getNumChildren(), 1) << "the second call replaces the first";
    kit->unref();
}

TEST_F(CrushVectorKits, TheProfileLayerShowsVectorsAndTheForceOnlyWithACentre)
{
    auto* scene = new DamageStudioSceneKit;
    scene->ref();
    CollisionEntry e;
    e.word112 = damageprofile::Back;
    const float width = 120, offset = 10;
    // Width and offset are stored as the four bytes of a float, so they are copied in bit for bit
    // rather than assigned like the words below.
    std::memcpy(&e.words124[0], &width, 4);
    std::memcpy(&e.words124[1], &offset, 4);
    e.words124[5] = 5;
    e.words124[6] = 5;
    const dsimpulse::ImpulseData none(nullptr, nullptr);
    const SbVec3f a(-250, -90, 0), b(250, 90, 150);
    // Asks layer 4 for its child at each use, so no check looks at a node kept from before a
    // redraw.
    auto content = [&] { return scene->getLayer(4)->child(); };
    ProfileDisplay drawn;
    drawn.forces = ForceDisplay::PdofAtImpulseCentre;
    drawn.vectors = CrushVectorDisplay::CurrentElevation;
    setDamageProfile(*scene, e, 2, a, b, 0, none, -1, drawn);
    ASSERT_EQ(content()->getNumChildren(), 1) << "a centre of (0, 0, 0): crush vectors only";
    EXPECT_NE(dynamic_cast<CDCKit*>(content()->getChild(0)), nullptr);
    // One component other than zero is enough to make the centre count as given; the same call
    // then adds the force arrow after the crush vectors.
    damageprofile::setHeadFloat(e, 84, 5);
    setDamageProfile(*scene, e, 2, a, b, 0, none, -1, drawn);
    ASSERT_EQ(content()->getNumChildren(), 2);
    EXPECT_NE(dynamic_cast<PDOFKit*>(content()->getChild(1)), nullptr);
    // A side outside the six: the layer stays empty.
    e.word112 = 6;
    // The layer held two kits from the call before, so a count of 0 also shows that the old
    // content is cleared and not merely left alone.
    setDamageProfile(*scene, e, 2, a, b, 0, none, -1, drawn);
    EXPECT_EQ(content()->getNumChildren(), 0);
    scene->unref();
}

// The options draw the layer: none, the force at the time and the crush vectors of the elevation
// shown, or the principal direction of force and the vectors of every row in use, in the chosen
// colours. The impulse from 0.005 to 0.025 s pushes with (-300, 0, 0) at 0.01 s and (-100, 100, 0)
// at 0.02 s: at 0.02 s the force at the time points back and to the right (azimuth -45 degrees),
// the largest straight back (azimuth 0).
TEST_F(CrushVectorKits, TheOptionsChooseTheForceTheRowsAndTheColours)
{
    RPT_COLLISION_VEH table;
    table.numCollisions = 1;
    const float start = 0.005f, end = 0.025f;
    // The collision's time window, again as raw float bytes: start in head word 12, end in word
    // 13. The step at 0.03 s falls outside it.
    std::memcpy(&table.collisions[0].head[12], &start, 4);
    std::memcpy(&table.collisions[0].head[13], &end, 4);
    CaVeOutputTrackManager steps;
    const float times[4] = {0, 0.01f, 0.02f, 0.03f}, fx[4] = {0, -300, -100, 0}, fy[4] = {0, 0, 100, 0};
    for (int s = 0; s < 4; ++s) {
        auto step = std::make_unique<CaVeOutputTrackNode>();
        step->time = times[s];
        // Elements 6 and 7 carry the x and y force that the impulse data reads from a step.
        step->kinetic[6] = fx[s];
        step->kinetic[7] = fy[s];
        steps.append(std::move(step));
    }
    // Built once the table and steps are filled; both stay in scope to the end of the test, so the
    // pointers handed over remain valid for every case.
    const dsimpulse::ImpulseData impulses(&table, &steps);

    CollisionEntry e;
    e.word112 = damageprofile::Back;
    const float width = 120;
    std::memcpy(&e.words124[0], &width, 4);
    e.words124[5] = 5;
    e.words124[6] = 5;
    damageprofile::setHeadFloat(e, 84, 5);  // a damage centre
    for (int r : {0, 1, 3})
        e.pulses[r].flag = 1;  // rows 0, 1 and 3 in use; row 2 (shown) not
    const SbVec3f a(-250, -90, 0), b(250, 90, 150);
    auto* scene = new DamageStudioSceneKit;
    scene->ref();
    struct Case {
        const char* what;
        ForceDisplay forces;
        CrushVectorDisplay vectors;
        double time;
        // The last two cases differ only in this input: both ask for the force at 0.03 s, past the
        // window's end at 0.025 s, and with true an arrow along -x is still drawn.
        bool stored;
        // All elevations give 4: the flagged rows 0, 1 and 3, and row 2, which is drawn as the row
        // shown although its flag is not set.
        int rows;              // crush-vector kits drawn
        bool arrow;
        SbVec3f direction;     // of the arrow
    };
    // Component of the unit vector for (-100, 100, 0): its length is about 141.4, and 100 / 141.4
    // = 0.7071. The push of 300 at 0.01 s is larger, so the principal direction is (-1, 0, 0) even
    // when 0.02 s is shown.
    const float h = float(std::sqrt(0.5));
    const Case cases[] = {
        {"none", ForceDisplay::None, CrushVectorDisplay::None, 0.02, false, 0, false, {}},
        {"the force at the time, the row shown", ForceDisplay::CurrentForce, CrushVectorDisplay::CurrentElevation,
         0.02, false, 1, true, {-h, h, 0}},
        {"the principal direction, every row in use", ForceDisplay::PdofAtImpulseCentre,
         CrushVectorDisplay::AllElevations, 0.02, false, 4, true, {-1, 0, 0}},
        {"no force at the time after the window", ForceDisplay::CurrentForce, CrushVectorDisplay::None, 0.03, false,
         0, false, {}},
        {"a code's profile: its own direction", ForceDisplay::CurrentForce, CrushVectorDisplay::None, 0.03, true, 0,
         true, {-1, 0, 0}},
    };
    // The cases share one scene, so each also checks that the drawing before it is gone: the
    // fourth expects nothing right after four rows and an arrow.
    for (const Case& c : cases) {
        ProfileDisplay display;
        display.forces = c.forces;
        display.vectors = c.vectors;
        display.crushColour.setValue(1, 0, 0);
        display.forceColour.setValue(0, 0, 1);
        setDamageProfile(*scene, e, 2, a, b, c.time, impulses, 0, display, c.stored);
        SoSeparator* content = scene->getLayer(4)->child();
        int rows = 0;
        PDOFKit* arrow = nullptr;
        for (int i = 0; i < content->getNumChildren(); ++i) {
            // Kits are told apart by class, not by position, because the number of crush-vector
            // kits ahead of the arrow changes from case to case.
            if (auto* vectors = dynamic_cast<CDCKit*>(content->getChild(i))) {
                ++rows;
                auto* crush = static_cast<SoMaterial*>(groupOf(vectors, "cdckCrushArrows")->getChild(0));
                EXPECT_EQ(crush->diffuseColor[0], SbColor(1, 0, 0)) << c.what;
                auto* line = static_cast<SoMaterial*>(groupOf(vectors, "cdckOutside")->getChild(0));
                EXPECT_EQ(line->diffuseColor[0], SbColor(0, 0, 0)) << c.what << ": the line stays black";
            }
            if (auto* force = dynamic_cast<PDOFKit*>(content->getChild(i)))
                arrow = force;
        }
        EXPECT_EQ(rows, c.rows) << c.what;
        ASSERT_EQ(arrow != nullptr, c.arrow) << c.what;
        if (arrow) {
            EXPECT_TRUE(near(arrow->direction(), c.direction)) << c.what;
            auto* material = static_cast<SoMaterial*>(arrow->getPart("pdofkMaterial", TRUE));
            EXPECT_EQ(material->diffuseColor[0], SbColor(0, 0, 1)) << c.what;
        }
    }
    // The stored choices as the display takes them; a value out of range is its nearest.
    const float red[3] = {1, 0, 0}, green[3] = {0, 1, 0};
    // The 7 lies past the last vector choice and becomes AllElevations, while 2 is taken as it is.
    // The crush colour is the fourth argument, green, not the third.
    const ProfileDisplay stored = profileDisplayOf(2, 7, red, green);
    EXPECT_EQ(stored.forces, ForceDisplay::PdofAtImpulseCentre);
    EXPECT_EQ(stored.vectors, CrushVectorDisplay::AllElevations);
    EXPECT_EQ(stored.crushColour, SbColor(0, 1, 0));
    EXPECT_EQ(profileDisplayOf(-1, 0, red, green).forces, ForceDisplay::None);
    scene->unref();
}
