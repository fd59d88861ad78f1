// The contact ellipsoids of a body segment: parts that follow the set's count, placed by the
// ellipsoid kit's transform, shown and hidden by the global switch.
#include "kits/display/EllipsoidKit.h"
#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds ellipsoid sets to a contact kit and reads back which parts exist, where they lie and
// whether they are drawn. Each test starts from a kit of its own, made after the classes and
// global fields have been set up once for the suite. The tests hand setContacts a set from setOf
// and then look at the kit through its parts, its bounding box or its first child. The global
// fields are shared by every kit in the process, so a test that writes one has to set its own
// starting value.
class ContactEllipsoids : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Inventor needs a class registered before an object of it is constructed, so this runs
        // ahead of the first SetUp.
        initKitClasses();
        createGlobalFields();
    }
    void SetUp() override
    {
        kit = new ContactEllipsoidsKit;
        kit->ref();
    }
    void TearDown() override { kit->unref(); }

    std::string present()
    {
        std::string parts;
        // FALSE asks for a part without building it, so looking at the kit cannot create the
        // ellipsoid being tested for.
        for (const char* name : {"contEllipEllip1", "contEllipEllip2", "contEllipEllip3"})
            parts += kit->getPart(name, FALSE) ? "1" : "0";
        return parts;
    }

    ContactEllipsoidsKit* kit = nullptr;
};

HuEllipsoidSet setOf(int count)
{
    HuEllipsoidSet set;
    set.count = count;
    // All entries are filled whatever the count, with centres at x 10, 20 and 30, so a part that
    // appears wrongly would still carry plausible values.
    for (int i = 0; i < kHumanMaxContactEllipsoids; ++i) {
        set.ellipsoid[i].coordinates = Vector3(static_cast<float>(10 * (i + 1)), 0, 0);
        set.ellipsoid[i].semiAxes = Vector3(1, 2, 3);
        set.ellipsoid[i].principalAxes = Vector3(0, 0, 0);
    }
    return set;
}

TEST_F(ContactEllipsoids, PartsFollowTheCount)
{
    // The steps run on one kit, so each count is also a change from the one before: 3 to 1 has to
    // remove two parts, and 1 to 2 has to bring one back.
    struct {
        int count;
        const char* parts;
    } steps[] = {{0, "000"}, {3, "111"}, {1, "100"}, {2, "110"}, {0, "000"},
                 // A damaged count shows no more than the three ellipsoids the set holds.
                 {7, "111"}, {-2, "000"}};
    EXPECT_EQ(present(), "000") << "a new kit has no ellipsoid";
    for (const auto& step : steps) {
        kit->setContacts(setOf(step.count));
        EXPECT_EQ(present(), step.parts) << "count " << step.count;
    }
}

TEST_F(ContactEllipsoids, EllipsoidsArePlacedSizedAndTranslucent)
{
    HuEllipsoidSet set = setOf(3);
    set.ellipsoid[0].coordinates = Vector3(1, 2, 3);
    set.ellipsoid[0].semiAxes = Vector3(4, 5, 6);
    kit->setContacts(set);
    auto* first = static_cast<EllipsoidKit*>(kit->getPart("contEllipEllip1", FALSE));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isOfType(EllipsoidKit::getClassTypeId()));
    auto* transform = static_cast<SoTransform*>(first->getPart("ellipTransform", FALSE));
    EXPECT_TRUE(transform->translation.getValue().equals(SbVec3f(1, 2, 3), 1e-5f));
    EXPECT_TRUE(transform->scaleFactor.getValue().equals(SbVec3f(4, 5, 6), 1e-5f));
    auto* material = static_cast<SoMaterial*>(kit->getPart("contEllipMaterial", FALSE));
    EXPECT_FLOAT_EQ(material->transparency[0], 0.5f);
    // An ignored field would leave the transparency to whatever the scene sets above the kit.
    EXPECT_FALSE(material->transparency.isIgnored());
    EXPECT_EQ(material->diffuseColor[0], SbColor(0.9f, 0.9f, 0.9f));

    // A later, smaller set updates the first ellipsoid in place.
    set.count = 1;
    set.ellipsoid[0].coordinates = Vector3(-1, 0, 0);
    set.ellipsoid[0].semiAxes = Vector3(2, 1, 1);
    set.ellipsoid[0].principalAxes = Vector3(0, 0, 1.5707963f);
    kit->setContacts(set);
    // The same pointer shows that the part was reused and not rebuilt, which keeps earlier
    // references to it valid.
    EXPECT_EQ(kit->getPart("contEllipEllip1", FALSE), first);
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(kit);
    // A quarter turn about z swaps the semi-axes 2 and 1, so the box reaches 1 along x and 2 along
    // y. Around the centre (-1, 0, 0) that gives x from -2 to 0, y from -2 to 2 and z from -1 to
    // 1.
    EXPECT_TRUE(box.getBoundingBox().getMin().equals(SbVec3f(-2, -2, -1), 1e-4f));
    EXPECT_TRUE(box.getBoundingBox().getMax().equals(SbVec3f(0, 2, 1), 1e-4f));
}

TEST_F(ContactEllipsoids, TheGlobalSwitchShowsAndHidesEveryKit)
{
    auto* contacts = static_cast<SoSFInt32*>(SoDB::getGlobalField("contactsSwitch"));
    ASSERT_NE(contacts, nullptr);
    // The field outlives a single test, so the starting value is written and not assumed.
    contacts->setValue(0);
    auto* other = new ContactEllipsoidsKit;
    other->ref();
    // The switch holds other parts: the kit hands it out only as its child.
    auto* drawSwitch = static_cast<SoSwitch*>((*kit->getChildren())[0]);
    auto* otherSwitch = static_cast<SoSwitch*>((*other->getChildren())[0]);
    // Child 0 is drawn at 0; at -1 a switch traverses none of its children.
    EXPECT_EQ(drawSwitch->whichChild.getValue(), 0);
    contacts->setValue(-1);
    EXPECT_EQ(drawSwitch->whichChild.getValue(), -1);
    EXPECT_EQ(otherSwitch->whichChild.getValue(), -1);
    contacts->setValue(0);
    EXPECT_EQ(otherSwitch->whichChild.getValue(), 0);
    other->unref();
}

} // namespace
