// The crush-vector and force-direction kits by the worked example: where each shaft, head and
// the reference line of a profile go, and the force arrow for two directions.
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
#include <Inventor/nodes/SoSphere.h>

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace {

class CrushVectorKits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerDamageStudioKits();
        initKitClasses();
    }
};

SoGroup* groupOf(SoBaseKit* kit, const char* part)
{
    return static_cast<SoGroup*>(kit->getPart(part, TRUE));
}

// The kits of a group after its material.
template <typename Kit>
Kit* kitAt(SoBaseKit* owner, const char* part, int i)
{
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
    auto* kit = new CDCKit;
    kit->ref();
    for (const char* part : {"cdckFreeShafts", "cdckFreeArrows", "cdckCrushShafts", "cdckCrushArrows", "cdckOutside"})
        EXPECT_EQ(groupOf(kit, part)->getNumChildren(), 0) << "a fresh kit draws nothing";
    const float crush[3] = {10, 0, 1}, free[3] = {2, 2, 2};
    // Twice: only the second drawing stays.
    for (int pass = 0; pass < 2; ++pass)
        kit->setProfile(SbVec3f(0, 0, 10), SbVec3f(0, 5, 0), SbVec3f(-1, 0, 0), 3, crush, free);
    EXPECT_EQ(groupOf(kit, "cdckFreeShafts")->getNumChildren(), 1 + 3);
    EXPECT_EQ(groupOf(kit, "cdckFreeArrows")->getNumChildren(), 1 + 3);
    EXPECT_EQ(groupOf(kit, "cdckCrushShafts")->getNumChildren(), 1 + 1) << "only point 0 is crushed beyond a head";
    EXPECT_EQ(groupOf(kit, "cdckCrushArrows")->getNumChildren(), 1 + 3);
    EXPECT_EQ(groupOf(kit, "cdckInside")->getNumChildren(), 0);

    PipeKit* freeShaft = kitAt<PipeKit>(kit, "cdckFreeShafts", 0);
    ASSERT_NE(freeShaft, nullptr);
    EXPECT_TRUE(near(freeShaft->start(), SbVec3f(0, 0, 10)));
    EXPECT_TRUE(near(freeShaft->end(), SbVec3f(-0.5f, 0, 10)));
    EXPECT_FLOAT_EQ(freeShaft->diameter(), 0.7f);
    EXPECT_TRUE(near(kitAt<ArrowheadKit>(kit, "cdckFreeArrows", 0)->tip(), SbVec3f(-2, 0, 10)));
    PipeKit* crushShaft = kitAt<PipeKit>(kit, "cdckCrushShafts", 0);
    EXPECT_TRUE(near(crushShaft->start(), SbVec3f(-2, 0, 10)));
    EXPECT_TRUE(near(crushShaft->end(), SbVec3f(-10.5f, 0, 10)));
    EXPECT_FLOAT_EQ(crushShaft->diameter(), 0.4f);
    EXPECT_TRUE(near(kitAt<ArrowheadKit>(kit, "cdckCrushArrows", 0)->tip(), SbVec3f(-12, 0, 10)));
    EXPECT_TRUE(near(kitAt<ArrowheadKit>(kit, "cdckCrushArrows", 1)->tip(), SbVec3f(-2, 5, 10)));
    EXPECT_TRUE(near(kitAt<ArrowheadKit>(kit, "cdckCrushArrows", 2)->tip(), SbVec3f(-3, 10, 10)));
    EXPECT_FLOAT_EQ(kitAt<ArrowheadKit>(kit, "cdckCrushArrows", 2)->height(), 1.5f);
    PipeKit* line = kitAt<PipeKit>(kit, "cdckOutside", 0);
    EXPECT_TRUE(near(line->start(), SbVec3f(0, 0, 10)));
    EXPECT_TRUE(near(line->end(), SbVec3f(0, 10, 10)));

    // A depth of exactly a head's height: the head without a shaft. One point: a line of no length.
    const float onHead[1] = {1.5f}, freeOnHead[1] = {1.5f};
    kit->setProfile(SbVec3f(1, 1, 1), SbVec3f(0, 5, 0), SbVec3f(0, 1, 0), 1, onHead, freeOnHead);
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
    auto* head = dynamic_cast<ArrowheadKit*>(groupOf(kit, "pdofkArrowhead")->getChild(0));
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(near(head->tip(), SbVec3f(12, 20, 30)));
    EXPECT_FLOAT_EQ(head->height(), 8);
    EXPECT_FLOAT_EQ(head->diameter(), 8);
    auto* shaft = dynamic_cast<PipeKit*>(groupOf(kit, "pdofkArrowShaft")->getChild(0));
    ASSERT_NE(shaft, nullptr);
    EXPECT_TRUE(near(shaft->start(), SbVec3f(20, 20, 30)));
    EXPECT_TRUE(near(shaft->end(), SbVec3f(56, 20, 30)));
    const float behind[2] = {float(M_PI), 0};
    kit->setForce(SbVec3f(0, 0, 0), behind);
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
    std::memcpy(&e.words124[0], &width, 4);
    std::memcpy(&e.words124[1], &offset, 4);
    e.words124[5] = 5;
    e.words124[6] = 5;
    const dsimpulse::ImpulseData none(nullptr, nullptr);
    const SbVec3f a(-250, -90, 0), b(250, 90, 150);
    auto content = [&] { return scene->getLayer(4)->child(); };
    setDamageProfile(*scene, e, 2, a, b, 0, none, -1);
    ASSERT_EQ(content()->getNumChildren(), 1) << "a centre of (0, 0, 0): crush vectors only";
    EXPECT_NE(dynamic_cast<CDCKit*>(content()->getChild(0)), nullptr);
    damageprofile::setHeadFloat(e, 84, 5);
    setDamageProfile(*scene, e, 2, a, b, 0, none, -1);
    ASSERT_EQ(content()->getNumChildren(), 2);
    EXPECT_NE(dynamic_cast<PDOFKit*>(content()->getChild(1)), nullptr);
    // A side outside the six: the layer stays empty.
    e.word112 = 6;
    setDamageProfile(*scene, e, 2, a, b, 0, none, -1);
    EXPECT_EQ(content()->getNumChildren(), 0);
    scene->unref();
}
