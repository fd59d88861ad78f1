// The global scene fields: every one created with its type and start value, once.
#include "kits/scene/GlobalFields.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoSFInt32.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Expected {
    const char* name;
    bool isFloat;
    // Integer fields keep their start value as a float too; values as small as -1 and 0 are exact
    // in a float, so they can be compared for equality.
    float start;
};

// The fields in creation order with their types and start values.
const Expected kExpected[] = {
    {"axisSwitch", false, -1},         {"contactsSwitch", false, 0},       {"drawHumanJointSwitch", false, 0},
    {"pickSphereSwitch", false, -1},   {"drawSphereSwitch", false, 0},     {"pickHumanBodySwitch", false, 0},
    {"humSegPickStyle", false, 0},     {"velVectorSwitch", false, -1},     {"humSegDrawingSwitch", false, -1},
    {"humSegPickSwitch", false, -1},   {"humSegGenericPrimitives", false, -1}, {"geomMaterial", false, -1},
    {"showOverlayBitmap", false, -1},  {"showOverlayRoad", false, 0},      {"showOverlaySkidmarks", false, -1},
    {"showOverlayPathSpline", false, -1}, {"showOverlayTracks", false, -1}, {"vehVisibilitySwitch", false, -1},
    {"vehMainSep", false, -1},         {"vehMaterial", false, 0},          {"vehVehicleHierarchy", false, 0},
    {"pickVehicleBodySwitch", false, 0}, {"vehicleModeTestingLights", false, 0}, {"qelMode", false, 0},
    {"time", true, -1},                {"showGrid", false, -1},            {"gridSize", true, -1},
    {"showTargets", false, 0},         {"useSAECoords", false, 0},         {"beltAnchorsSwitch", false, -1},
    {"connectionsSwitch", false, -1},  {"partsPickable", false, -1},       {"humanBodiesPickable", false, 0},
    {"vehicleBodiesPickable", false, 0}, {"useComplexVehicleGeometry", false, 0}, {"useGenericHumans", false, -1},
    {"cameraPosition", false, -1},     {"cameraOrientation", false, 0},    {"cameraHeightAngle", false, 0},
    {"cameraAspectRatio", false, 0},   {"cameraLightSwitch", false, 0},    {"poSurfaceType", false, 0},
    {"cgMarkersAreSprung", false, 0},
};

// Starts from no global fields of ours (another test of this program may have made some). A
// global field leaves the list of global fields when its holder is deleted.
void deleteOurFields()
{
    // Names that have no field yet are skipped, so this also works on a fresh database. The holder
    // is deleted when an unref brings its count to zero, which is why a count of 0 is first raised
    // to 1: 0, 1, 0 deletes it, while a count of 2 is left alone.
    for (const Expected& e : kExpected) {
        SoField* field = SoDB::getGlobalField(e.name);
        if (!field)
            continue;
        SoFieldContainer* holder = field->getContainer();
        if (holder->getRefCount() == 0)
            holder->ref();
        // Still connected somewhere: the field stays.
        if (holder->getRefCount() == 1)
            holder->unref();
    }
}

float valueOf(SoField* field)
{
    // Whatever is not an SoSFFloat is read as an SoSFInt32, so this fits only those two types.
    if (field->isOfType(SoSFFloat::getClassTypeId()))
        return static_cast<SoSFFloat*>(field)->getValue();
    return static_cast<float>(static_cast<SoSFInt32*>(field)->getValue());
}

TEST(GlobalFields, EveryFieldWithItsTypeAndStartValue)
{
    SoDB::init();
    // Existing fields keep their values when createGlobalFields runs again, so without this step
    // values set by another test would be compared with the start values.
    deleteOurFields();
    createGlobalFields();
    size_t count = 0;
    const GlobalFieldSpec* table = globalFieldTable(count);
    // The loop indexes both tables with one counter, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(count, std::size(kExpected));
    for (size_t i = 0; i < count; ++i) {
        const Expected& e = kExpected[i];
        EXPECT_STREQ(table[i].name, e.name);
        SoField* field = SoDB::getGlobalField(e.name);
        // An assertion rather than an expectation, because the lines below dereference the field.
        ASSERT_NE(field, nullptr) << e.name;
        EXPECT_TRUE(field->isOfType(e.isFloat ? SoSFFloat::getClassTypeId() : SoSFInt32::getClassTypeId())) << e.name;
        EXPECT_EQ(valueOf(field), e.start) << e.name;
    }
}

TEST(GlobalFields, ASecondCallKeepsValuesAndFields)
{
    SoDB::init();
    createGlobalFields();
    auto* axis = static_cast<SoSFInt32*>(SoDB::getGlobalField("axisSwitch"));
    auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    // Both values differ from the start value of -1, so a second call that reset the fields would
    // be noticed.
    axis->setValue(0);
    time->setValue(3.5f);
    createGlobalFields();
    EXPECT_EQ(SoDB::getGlobalField("axisSwitch"), axis);
    EXPECT_EQ(axis->getValue(), 0);
    EXPECT_EQ(time->getValue(), 3.5f);
}

TEST(GlobalFields, AFieldOfAnotherTypeIsLeftAlone)
{
    SoDB::init();
    deleteOurFields();
    // The table lists "qelMode" as an integer; here a float field takes the name first.
    auto* odd = SoDB::createGlobalField("qelMode", SoSFFloat::getClassTypeId());
    ASSERT_NE(odd, nullptr);
    createGlobalFields();
    EXPECT_EQ(SoDB::getGlobalField("qelMode"), odd);
    // "time" comes after "qelMode" in the table, so finding it shows that the clash did not end
    // the creation early.
    EXPECT_NE(SoDB::getGlobalField("time"), nullptr);
    // Removes the float field and restores the proper set, since later tests in the same program
    // share these global fields.
    deleteOurFields();
    createGlobalFields();
}

TEST(GlobalFields, OutliveTheLastConnectionToThem)
{
    SoDB::init();
    createGlobalFields();
    SoField* contacts = SoDB::getGlobalField("contactsSwitch");
    ASSERT_NE(contacts, nullptr);
    {
        // A connection holds a ref on the global field's container and gives it back on
        // disconnecting. If that were the only ref, the field would vanish with its last follower
        // and the lookup below would return null.
        SoSFInt32 follower;
        follower.connectFrom(contacts);
        follower.disconnect();
    }
    EXPECT_EQ(SoDB::getGlobalField("contactsSwitch"), contacts);
}

} // namespace
