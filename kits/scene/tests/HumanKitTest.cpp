#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanJointKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/HumanKitClasses.h"
#include "kits/scene/HumanSegmentKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

namespace {

class SceneGraphEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SoDB::init();
        SoNodeKit::init();
        initHumanKitClasses();
    }
    void TearDown() override { SoDB::finish(); }
};
::testing::Environment* const sceneGraph = ::testing::AddGlobalTestEnvironment(new SceneGraphEnvironment);

// A human with its own records and translation nodes.
class FakeHuman : public HumanKitSource {
public:
    FakeHuman()
    {
        for (SoTranslation*& t : translations) {
            t = new SoTranslation;
            t->ref();
        }
    }
    ~FakeHuman() override
    {
        for (SoTranslation* t : translations)
            t->unref();
    }
    const HuSegment* humanSegment(int s) const override { return s >= 0 && s < 15 ? &segments[s] : nullptr; }
    SoTranslation* humanJointTranslation(int slot) const override { return slot >= 0 && slot < 28 ? translations[slot] : nullptr; }

    HuSegment segments[15];
    SoTranslation* translations[28];
};

template <typename T>
struct Ref {
    explicit Ref(T* n) : node(n) { node->ref(); }
    ~Ref() { node->unref(); }
    T* operator->() const { return node; }
    T* node;
};

TEST(HumanKitTest, SwitchesFollowTheirGlobalFields)
{
    auto* contacts = static_cast<SoSFInt32*>(SoDB::createGlobalField("contactsSwitch", SoSFInt32::getClassTypeId()));
    auto* joints = static_cast<SoSFInt32*>(SoDB::createGlobalField("drawHumanJointSwitch", SoSFInt32::getClassTypeId()));
    contacts->setValue(0);
    joints->setValue(0);
    Ref<ContactEllipsoidsKit> kit(new ContactEllipsoidsKit);
    Ref<HumanJointKit> joint(new HumanJointKit);
    ASSERT_NE(contacts, nullptr);
    ASSERT_NE(joints, nullptr);
    contacts->setValue(-1);
    joints->setValue(-1);
    // Parts that hold other parts are reached as the kits' children.
    auto* drawSwitch = static_cast<SoSwitch*>((*kit->getChildren())[0]);
    EXPECT_EQ(drawSwitch->whichChild.getValue(), -1);
    // jointMainSep, then jointDrawSwitch (private parts).
    auto* mainSep = static_cast<SoSeparator*>((*joint->getChildren())[0]);
    auto* jointSwitch = static_cast<SoSwitch*>(mainSep->getChild(0));
    EXPECT_EQ(jointSwitch->whichChild.getValue(), -1);
    contacts->setValue(0);
    EXPECT_EQ(drawSwitch->whichChild.getValue(), 0);
}

TEST(HumanKitTest, FigureIsTheTreeOfSegments)
{
    FakeHuman human;
    human.segments[4].color = Vector3(0.2f, 0.4f, 0.6f);
    human.segments[4].ellipsoids.count = 2;
    Ref<HumanKit> kit(new HumanKit(&human));
    auto* visibility = static_cast<SoSwitch*>((*kit->getChildren())[0]);
    EXPECT_EQ(visibility->whichChild.getValue(), 0);
    EXPECT_EQ(kit->getPart("humHumanHierarchy", FALSE), kit->getHierarchyKitById(0));
    EXPECT_EQ(kit->getHierarchyKitById(15), nullptr);

    const int parent[15] = {-1, 0, 1, 2, 3, 0, 5, 6, 0, 8, 9, 2, 11, 2, 13};
    for (int i = 1; i < 15; ++i) {
        auto* children = static_cast<SoNodeKitListPart*>(kit->getHierarchyKitById(parent[i])->getPart("hhChildList", FALSE));
        EXPECT_GE(children->findChild(kit->getHierarchyKitById(i)), 0) << i;
    }
    // Segment 12's kit holds slots (11,12) and (12,12).
    EXPECT_EQ(kit->getHierarchyKitById(12)->getPart("hhCGToJointTranslation", FALSE), human.translations[23]);
    EXPECT_EQ(kit->getHierarchyKitById(12)->getPart("hhJointToCGTranslation", FALSE), human.translations[24]);

    EXPECT_EQ(kit->getSegmentColor(4), SbColor(0.2f, 0.4f, 0.6f));
    auto* segment = static_cast<HumanSegmentKit*>(kit->getHierarchyKitById(4)->getPart("hhHumanSegment", FALSE));
    EXPECT_EQ(segment->segmentIndex(), 4);
    EXPECT_STREQ(segment->getName().getString(), "_4");
    auto* contacts = static_cast<ContactEllipsoidsKit*>(segment->getPart("humSegContactEllipsoids", FALSE));
    EXPECT_NE(contacts->getPart("contEllipEllip2", FALSE), nullptr);

    float roll, pitch, yaw;
    kit->applyJointAngles(false);
    kit->getHierarchyKitById(6)->getRotation(roll, pitch, yaw);
    EXPECT_NEAR(pitch, -1.5707963f, 1e-6);
    kit->applyJointAngles(true);
    kit->getHierarchyKitById(6)->getRotation(roll, pitch, yaw);
    EXPECT_NEAR(roll, 5 * 3.14159265f / 180, 1e-6);
    EXPECT_NEAR(pitch, 0.0f, 1e-6);
}

}  // namespace
