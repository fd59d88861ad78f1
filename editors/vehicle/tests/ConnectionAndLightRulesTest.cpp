/*
 * Exercises the rules for vehicle connection points and lights directly, with no dialog. Most
 * tests build a stored record by hand, give it to a rule object together with the resource entries
 * that convert between stored and shown units, edit through that object and compare the record it
 * hands back. Shown values travel with typed flags, and a value without its flag must come back
 * unchanged. The tests that look up entries create the ShippedLanguage object first, because the
 * lookups go through theResources().
 */
#include "editors/vehicle/ConnectionRules.h"
#include "editors/vehicle/VehicleLightRules.h"
#include "foundation/tests/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The lookups run in the constructor, so a language must be in place before one of these is
// created.
struct ConnectionEntries {
    const ResourceNode* points[2] = {};
    ConnectionEntries()
    {
        points[0] = theResources()->findNode("VehConnectCoord1");
        points[1] = theResources()->findNode("VehConnectCoord2");
    }
};

// Light 0 has type 1, which aims, and light 1 has type 5, which does not. Directions are in
// radians, and light 1 gets 0.1 * 2 = 0.2, so the two can be told apart.
VeLightList twoLights()
{
    VeLightList list;
    list.ownerId = 7;
    for (int i = 0; i < 2; ++i) {
        VeLight light;
        light.inUse = 1;
        std::snprintf(light.nodeName, sizeof light.nodeName, "QEL_LIGHT_%s", i == 0 ? "HeadLeft" : "TailRight");
        light.lightType = i == 0 ? 1 : 5;
        light.direction[0] = 0.1f * (i + 1);
        light.direction[1] = -0.05f;
        light.coneAngle = 0.3f;
        list.entries.push_back(light);
    }
    return list;
}

// The array is static so that the returned pointer outlives the call. It is filled again on every
// call, since each light test sets up its own language.
const ResourceNode* const* lightEntries()
{
    static const ResourceNode* entries[4] = {};
    const char* keys[4] = {"VehLightIntensity", "VehLightDirection", "VehLightConeAngle", "VehLightDropoff"};
    for (int i = 0; i < 4; ++i)
        entries[i] = theResources()->findNode(keys[i]);
    return entries;
}

}  // namespace

TEST(ConnectionRules, TypesListsAndEnabling)
{
    EXPECT_EQ(frontConnectionTypes().size(), 5u);
    EXPECT_EQ(rearConnectionTypes().size(), 4u);
    // The result is a position in the list, not a type: type 6 stands at position 2, while type 2
    // is no rear type and gives -1.
    EXPECT_EQ(connectionTypeIndex(rearConnectionTypes(), 6), 2);
    EXPECT_EQ(connectionTypeIndex(rearConnectionTypes(), 2), -1);
    // Position 0 means no connection and turns the point off; -1 must not be treated the same way.
    EXPECT_FALSE(ConnectionRules::pointEnabled(ConnectionRules::Front, 0));
    EXPECT_TRUE(ConnectionRules::pointEnabled(ConnectionRules::Front, 2));
    EXPECT_TRUE(ConnectionRules::pointEnabled(ConnectionRules::Rear, -1));  // a type outside the list
}

TEST(ConnectionRules, OkWritesTypesPointsAndPropertiesAndKeepsATypeOutsideItsList)
{
    const testsupport::ShippedLanguage language;
    ConnectionEntries entries;
    VeConnection stored;
    stored.frontType = 9;
    stored.rearType = 6;
    ConnectionRules rules(stored, BasisOffset(), entries.points);
    EXPECT_EQ(rules.storedIndex(ConnectionRules::Front), -1);
    EXPECT_EQ(rules.storedIndex(ConnectionRules::Rear), 2);
    // 100 in shown in feet.
    EXPECT_NEAR(rules.shownPoint(ConnectionRules::Front, 0), 100.0f / 12, 1e-5);
    rules.working().radius = 4;
    // The front's -1 keeps the stored type 9; the rear's 0 replaces type 6 with none.
    const int index[2] = {-1, 0};
    float shown[2][3] = {};
    bool typed[2][3] = {};
    shown[1][2] = -2;  // the rear z typed, in feet
    typed[1][2] = true;
    // Only the rear z is flagged as typed, so -2 ft becomes -24 in, and the zeros in the rest of
    // shown are ignored: the rear x stays 100.
    const VeConnection out = rules.accept(index, shown, typed);
    EXPECT_EQ(out.frontType, 9);
    EXPECT_EQ(out.rearType, 0);  // none keeps and writes its point
    EXPECT_FLOAT_EQ(out.rearPoint[2], -24);
    EXPECT_FLOAT_EQ(out.rearPoint[0], 100);
    EXPECT_FLOAT_EQ(out.radius, 4);
}

TEST(ConnectionRules, TheTotalMassBasisLeavesUntypedPointsAlone)
{
    const testsupport::ShippedLanguage language;
    ConnectionEntries entries;
    VeConnection stored;
    stored.frontPoint[0] = 133.37f;
    stored.rearPoint[1] = -1.234f;
    ConnectionRules rules(stored, BasisOffset(1.7f, -0.3f, 2.9f), entries.points);
    EXPECT_NEAR(rules.shownPoint(ConnectionRules::Front, 0), (133.37f - 1.7f) / 12, 1e-5);
    const int index[2] = {0, 0};
    float shown[2][3] = {};
    bool typed[2][3] = {};
    // Nothing is flagged, so the points must match bit for bit. Taking the offset off, dividing by
    // 12 and going back could change the last bits of a float.
    const VeConnection out = rules.accept(index, shown, typed);
    EXPECT_EQ(std::memcmp(out.frontPoint, stored.frontPoint, sizeof out.frontPoint), 0);
    EXPECT_EQ(std::memcmp(out.rearPoint, stored.rearPoint, sizeof out.rearPoint), 0);
    // A typed value is stored about the sprung-mass centre of gravity.
    typed[0][2] = true;
    shown[0][2] = 1;
    // 1 ft is 12 in, and the offset taken off for showing is added back: 12 + 2.9 = 14.9.
    EXPECT_NEAR(rules.accept(index, shown, typed).frontPoint[2], 12 + 2.9f, 1e-4);
}

TEST(VehicleLightRules, LinesFirstLightAndAiming)
{
    const testsupport::ShippedLanguage language;
    VeLightList list = twoLights();
    list.current = 1;
    VehicleLightRules rules(list, lightEntries());
    EXPECT_EQ(rules.lines(), (std::vector<std::string> {"HeadLeft", "TailRight"}));
    EXPECT_EQ(rules.firstShown(), 1);
    // With two lights, 2 is the first index past the end. An index outside the list falls back to
    // light 0, and an empty list gives -1.
    for (int bad : {-3, 2, 1000}) {
        list.current = bad;
        EXPECT_EQ(VehicleLightRules(list, lightEntries()).firstShown(), 0) << bad;
    }
    EXPECT_EQ(VehicleLightRules(VeLightList(), lightEntries()).firstShown(), -1);
    for (int type = 0; type < VehicleLightRules::kTypeCount; ++type)
        EXPECT_EQ(VehicleLightRules::aims(type), type >= 1 && type <= 3) << type;
}

TEST(VehicleLightRules, TypesRaiseTheChangeStampColoursDoNot)
{
    const testsupport::ShippedLanguage language;
    const VeLightList list = twoLights();
    VehicleLightRules rules(list, lightEntries());
    for (int i = 0; i < 2; ++i) {
        // Starting from the light's own fields keeps everything this test does not change.
        VehicleLightRules::Fields f = rules.fieldsOf(i);
        f.colour[0] = 0.2f;
        f.typed[VehicleLightRules::Intensity] = true;
        f.value[VehicleLightRules::Intensity] = 0.5f;
        rules.storeLight(i, f);
    }
    EXPECT_EQ(rules.accepted(list).changeStamp, list.changeStamp);
    EXPECT_FLOAT_EQ(rules.accepted(list).entries[1].color1[0], 0.2f);
    rules.setType(0, 2);
    rules.setType(1, 6);
    // Each of the two type changes adds one to the stamp of the list passed in: 1 to 2 on light 0,
    // and 5 to 6 on light 1.
    EXPECT_EQ(rules.accepted(list).changeStamp, list.changeStamp + 2);
    EXPECT_EQ(rules.accepted(list).current, 1);
}

TEST(VehicleLightRules, NamesAreCutAndUntypedValuesKept)
{
    const testsupport::ShippedLanguage language;
    const VeLightList list = twoLights();
    VehicleLightRules rules(list, lightEntries());
    VehicleLightRules::Fields tail = rules.fieldsOf(1);
    // Shown in degrees; a tail light does not aim, its direction is written back as it was.
    EXPECT_NEAR(tail.value[VehicleLightRules::Azimuth], 0.2f * 57.29578f, 1e-3);
    // The name is stored in the description and cut to 30 characters, so 10 of the 40 are dropped.
    tail.name = std::string(40, 'L');
    rules.storeLight(1, tail);
    const VeLight& stored = rules.working().entries[1];
    EXPECT_EQ(std::string(stored.description), std::string(30, 'L'));
    // Compared exactly, because a trip through degrees and back could alter the stored radians.
    EXPECT_EQ(stored.direction[0], list.entries[1].direction[0]);
    EXPECT_EQ(stored.direction[1], list.entries[1].direction[1]);
    EXPECT_EQ(stored.coneAngle, list.entries[1].coneAngle);
}
