// The shape and text dialogs' rules without windows: captions by dialog and mode, the negative
// zero, unit conversion, the check order and where it stops, the orientation of roll, pitch and
// yaw, and what Apply does to an object of the editor.
#include "editor3d/ShapeDialogRules.h"
#include "editor3d/tests/EditorTestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableTextKit.h"

#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoTransform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using editor3d::ShapeField;
using editor3d::ShapeMember;
using F = ShapeField;

// Takes off leading spaces only, since the formats pad a number on the left to their width. A text
// of nothing but spaces becomes empty.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

TEST(ShapeDialogCaptions, EachDialogBuildsItsCaptionsByTheModesForm)
{
    testsupport::ShippedLanguage language;
    // One dialog in one mode. The size member names the field whose caption is compared with
    // sizeText, as each dialog has its own sizes.
    struct Row {
        ShapeMember member;
        int mode;
        std::string x, y, roll, pitch;
        ShapeField size;
        std::string sizeText;
    };
    // By hand from the forms: A "Coords (ft) - X : " / "Y : "; B ... / "Y(ft) : "; C "Coords - X(ft) : " /
    // "Y(ft) : "; D "Coords - X (ft) : " / "Y (ft) : "; sizes S "Length(ft) : ", T "Length (ft) : ".
    const Row rows[] = {
        {ShapeMember::Box, 1, "Coords (ft) - X : ", "Y : ", "Angle (deg) - Roll : ", "Pitch : ", F::Length, "Length(ft) : "},
        {ShapeMember::Box, 0, "Coords (ft) - X : ", "Y(ft) : ", "Angle (deg) - Roll : ", "Pitch(deg) : ", F::Width, "Width(ft) : "},
        {ShapeMember::Box, 2, "Coords (ft) - X : ", "Y : ", "Angle (deg) - Roll : ", "Pitch : ", F::Height, "Height (ft) : "},
        {ShapeMember::Cone, 0, "Coords - X (ft) : ", "Y (ft) : ", "Angle - Roll (deg) : ", "Pitch (deg) : ", F::Radius, "Radius (ft) : "},
        {ShapeMember::Cone, 1, "Coords - X(ft) : ", "Y(ft) : ", "Angle - Roll(deg) : ", "Pitch(deg) : ", F::Length, "Length(ft) : "},
        {ShapeMember::Cone, 2, "Coords (ft) - X : ", "Y : ", "Angle (deg) - Roll : ", "Pitch : ", F::Length, "Height (ft) : "},
        {ShapeMember::Cylinder, 1, "Coords (ft) - X : ", "Y(ft) : ", "Angle (deg) - Roll : ", "Pitch(deg) : ", F::Radius, "Radius(ft) : "},
        {ShapeMember::Cylinder, 2, "Coords (ft) - X : ", "Y : ", "Angle (deg) - Roll : ", "Pitch : ", F::Length, "Height (ft) : "},
        {ShapeMember::Sphere, 0, "Coords (ft) - X : ", "Y(ft) : ", "Angle (deg) - Roll : ", "Pitch(deg) : ", F::Radius, "Radius(ft) : "},
        {ShapeMember::Sphere, 2, "Coords (ft) - X : ", "Y : ", "Angle (deg) - Roll : ", "Pitch : ", F::Radius, "Radius (ft) : "},
        {ShapeMember::Text, 0, "Coords (ft) - X : ", "Y : ", "Angle (deg) - Roll : ", "Pitch : ", F::TextHeight, "Height(ft) : "},
        {ShapeMember::Text, 1, "Coords (ft) - X : ", "Y : ", "Angle (deg) - Roll : ", "Pitch : ", F::TextHeight, "Height(ft) : "},
        {ShapeMember::Text, 2, "Coords (ft) - X : ", "Y : ", "Angle (deg) - Roll : ", "Pitch : ", F::TextHeight, "Text height (ft) : "},
    };
    for (const Row& row : rows) {
        auto captions = editor3d::shapeCaptions(row.member, row.mode);
        const std::string where = "member " + std::to_string(int(row.member)) + " mode " + std::to_string(row.mode);
        EXPECT_EQ(captions[F::X], row.x) << where;
        EXPECT_EQ(captions[F::Y], row.y) << where;
        EXPECT_EQ(captions[F::Roll], row.roll) << where;
        EXPECT_EQ(captions[F::Pitch], row.pitch) << where;
        // The height of a cone or cylinder is kept under F::Length, so in mode 2 that field's
        // caption reads "Height (ft) : ".
        EXPECT_EQ(captions[row.size], row.sizeText) << where;
    }
}

TEST(ShapeDialogCaptions, AModeTheDialogsDoNotKnowTakesTheEnvironmentsEntries)
{
    bool invalid = false;
    // Mode 3 is unknown: the function returns 2 and reports it through the flag. The check with
    // mode 1 further down shows that the flag is also set back to false, so a caller can reuse the
    // variable.
    EXPECT_EQ(editor3d::dialogEntryMode(3, invalid), 2);
    EXPECT_TRUE(invalid);
    EXPECT_EQ(editor3d::dialogEntryMode(1, invalid), 1);
    EXPECT_FALSE(invalid);
    // In mode 2 the Length field of a cone or cylinder uses the entry named for height, which
    // matches the captions above.
    EXPECT_EQ(editor3d::entryOf(ShapeMember::Cone, F::Length, 2), "EdEnvConeHeight");
    EXPECT_EQ(editor3d::entryOf(ShapeMember::Cylinder, F::Length, 2), "EdEnvCylinderHeight");
    EXPECT_EQ(editor3d::captionEntryOf(ShapeMember::Box, F::Width, 1), "EdVehWidthNode");
    EXPECT_EQ(editor3d::entryOf(ShapeMember::Text, F::TextHeight, 2), "EdEnvTextHeight");
}

TEST(ShapeDialogValues, ANegativeZeroShowsAsZeroWhereTheDialogSaysSo)
{
    testsupport::ShippedLanguage language;
    // -0.004 ft, as setTranslation shows it and as Apply writes it back.
    struct Row {
        // The byApply member tells the two ways a value gets into a field apart: false for
        // setTranslation, true for Apply writing it back.
        ShapeMember member;
        int mode;
        bool byApply;
        const char* shown;
    };
    // Mode 2 drops the sign and mode 1 keeps it. In mode 0 the box keeps it from setTranslation
    // and drops it after Apply, as the cylinder does after Apply, while cone, sphere and text keep
    // it even then.
    const Row rows[] = {
        {ShapeMember::Box, 2, false, "0.00"},      {ShapeMember::Box, 1, false, "-0.00"},
        {ShapeMember::Box, 1, true, "-0.00"},      {ShapeMember::Box, 0, false, "-0.00"},
        {ShapeMember::Box, 0, true, "0.00"},       {ShapeMember::Cylinder, 0, true, "0.00"},
        {ShapeMember::Cone, 0, true, "-0.00"},     {ShapeMember::Sphere, 0, true, "-0.00"},
        {ShapeMember::Text, 0, true, "-0.00"},     {ShapeMember::Text, 2, true, "0.00"},
    };
    ResourceNode* entry = theResources()->findNode("EdEnPosCoord");
    ASSERT_NE(entry, nullptr);
    // Converting with 0 goes from display to program units and with 1 back again. The value is
    // still about -0.004 after the round trip, which two decimals would print as -0.00.
    const float display = entry->convert(entry->convert(-0.004f, 0), 1);
    for (const Row& row : rows) {
        const bool zero = editor3d::showsNegativeZeroAsZero(row.member, row.mode, false, F::X, row.byApply);
        EXPECT_EQ(trimmed(editor3d::fieldValueText(entry->format, display, zero)), row.shown)
            << int(row.member) << " mode " << row.mode << (row.byApply ? " by Apply" : "");
    }
    // Any other mode falls back to the environment: no minus sign.
    EXPECT_TRUE(editor3d::showsNegativeZeroAsZero(ShapeMember::Box, 2, true, F::Length, false));
    // A value below -0.01 keeps its sign everywhere; a zero with its sign set (a turned object's
    // angle) is a negative zero too.
    EXPECT_EQ(trimmed(editor3d::fieldValueText("7.2f", -0.02f, true)), "-0.02");
    // Minus zero compares equal to zero, so a test for "less than 0" alone would miss it, yet
    // printing it gives a minus sign. The last argument decides whether that sign is dropped.
    EXPECT_EQ(trimmed(editor3d::fieldValueText("7.2f", -0.0f, true)), "0.00");
    EXPECT_EQ(trimmed(editor3d::fieldValueText("7.2f", -0.0f, false)), "-0.00");
}

TEST(ShapeDialogValues, TenFeetTypedAreStoredAs120Inches)
{
    testsupport::ShippedLanguage language;
    // The labels cover different modes and fields, because each entry brings its own conversion.
    // Each must turn 10 feet into 10 * 12 = 120 inches.
    for (const char* label : {"EdEnvLength", "EdVehLength", "EdHumLength", "EdEnvRadius", "EdEnvTextHeight"}) {
        ResourceNode* entry = theResources()->findNode(label);
        ASSERT_NE(entry, nullptr) << label;
        EXPECT_FLOAT_EQ(entry->convert(10, 0), 120.0f) << label;
    }
    ResourceNode* angle = theResources()->findNode("EdEnPosAngle");
    ASSERT_NE(angle, nullptr);
    // Angles are typed in degrees and stored in radians, so 90 becomes half of pi.
    EXPECT_NEAR(angle->convert(90, 0), M_PI / 2, 1e-5);
}

TEST(ShapeDialogValues, TheChecksStopAtTheFirstFieldOutsideItsValidRange)
{
    testsupport::ShippedLanguage language;
    // Records the messages, so the test can count and read them instead of waiting on a window.
    MessageRecorder messages;
    editor3d::ShapeValues values;
    values[F::Length] = 10;
    values[F::Radius] = 2;
    // Pitch out of range and the length too: the pitch is named, once.
    values[F::Pitch] = 400;
    values[F::Length] = 20000;
    // Starts as a field that is not expected, so finding Pitch below proves that the check wrote
    // it.
    ShapeField refused = F::X;
    EXPECT_FALSE(editor3d::checkShapeValues(ShapeMember::Cone, 2, values, refused));
    EXPECT_EQ(refused, F::Pitch);
    // Two fields are wrong and one message appears: the check ends at the first refusal and does
    // not go on to the length.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("Pitch"), std::string::npos) << messages.lastText();

    // A size of 0 would leave a shape that can no longer be picked: refused.
    messages.clear();
    // Puts the pitch right again, or it would be refused before the length is looked at.
    values[F::Pitch] = 0;
    values[F::Length] = 0;
    EXPECT_FALSE(editor3d::checkShapeValues(ShapeMember::Cone, 2, values, refused));
    EXPECT_EQ(refused, F::Length);

    // Outside the usual range only: a warning, and the values pass.
    messages.clear();
    // A length of 600 lies between the two refused values, 0 and 20000. It passes with one
    // message, so a message alone does not mean refusal; the return value decides.
    values[F::Length] = 600;
    EXPECT_TRUE(editor3d::checkShapeValues(ShapeMember::Cone, 2, values, refused));
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("Warning"), std::string::npos) << messages.lastText();
}

TEST(ShapeDialogValues, TheFieldsAreReadAndCheckedInTheDialogsOrders)
{
    using V = std::vector<ShapeField>;
    // Reading and checking follow separate orders. The box reads height before length and width,
    // and pitch before roll, but checks them as length, width, height and roll, pitch. When
    // several fields are wrong, the check order decides which one is named.
    EXPECT_EQ(editor3d::exchangeOrderOf(ShapeMember::Box),
              (V{F::X, F::Y, F::Z, F::Height, F::Length, F::Width, F::Pitch, F::Roll, F::Yaw}));
    EXPECT_EQ(editor3d::exchangeOrderOf(ShapeMember::Cone),
              (V{F::Pitch, F::Roll, F::Yaw, F::X, F::Z, F::Y, F::Length, F::Radius}));
    EXPECT_EQ(editor3d::checkOrderOf(ShapeMember::Box),
              (V{F::X, F::Y, F::Z, F::Roll, F::Pitch, F::Yaw, F::Length, F::Width, F::Height}));
    EXPECT_EQ(editor3d::checkOrderOf(ShapeMember::Sphere), (V{F::X, F::Y, F::Z, F::Roll, F::Pitch, F::Yaw, F::Radius}));
}

TEST(ShapeDialogOrientation, RollComesFirstThenPitchThenYaw)
{
    const float quarter = float(M_PI / 2);
    struct Row {
        float roll, pitch, yaw;
        SbVec3f from, to;
    };
    // Roll turns about x, pitch about y and yaw about z. The third and fourth rows fix the order:
    // roll leaves x alone and yaw then takes it to y. With yaw first, x would go to y and roll
    // would carry it on to z, so the third row would fail.
    const Row rows[] = {
        {quarter, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {0, 0, quarter, {1, 0, 0}, {0, 1, 0}},
        {quarter, 0, quarter, {1, 0, 0}, {0, 1, 0}},
        {quarter, 0, quarter, {0, 1, 0}, {0, 0, 1}},
        {0, quarter, 0, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Row& row : rows) {
        SbVec3f turned;
        editor3d::orientationOf(row.roll, row.pitch, row.yaw).multVec(row.from, turned);
        // Compares by the length of the difference, because sines and cosines of a quarter turn in
        // float are not exactly 0 and 1.
        EXPECT_LT((turned - row.to).length(), 1e-5f)
            << row.roll << " " << row.pitch << " " << row.yaw << ": " << turned[0] << " " << turned[1] << " " << turned[2];
    }
}

class ShapeApply : public editortest::EditorFixture {};

TEST_F(ShapeApply, ThePlacementMovesTurnsAndPlacesANewObjectAndTheSizesReachItsShape)
{
    editor->insert(InsertCommand::Cone);
    PickableShapeKit* cone = editor->currentObject();
    ASSERT_NE(cone, nullptr);
    // A newly inserted object still follows the mouse, and this nonzero mode is the state Apply
    // has to end.
    EXPECT_NE(editor->editMode(), 0) << "placing with the mouse";

    // The placement is in program units, inches and radians: x is 10 feet, y is -20 feet and the
    // roll is a quarter turn. Nothing converts it on the way to the object.
    editor3d::ShapePlacement placement;
    placement.x = 120;
    placement.y = -240;
    placement.z = 12;
    placement.roll = float(M_PI / 2);
    editor3d::applyShapePlacement(*editor, placement);
    EXPECT_EQ(editor->editMode(), 0) << "Apply places the new object";
    // Compared exactly, as the numbers must reach the transform unchanged.
    EXPECT_EQ(cone->getTransform()->translation.getValue(), SbVec3f(120, -240, 12));
    SbVec3f turned;
    // A quarter roll takes +y to +z, as in the orientation table, so the turn in the kit agrees
    // with orientationOf.
    cone->getTransform()->rotation.getValue().multVec(SbVec3f(0, 1, 0), turned);
    EXPECT_LT((turned - SbVec3f(0, 0, 1)).length(), 1e-5f);

    std::vector<float> sizes;
    ASSERT_TRUE(editor3d::readShapeSizes(editor->toolController(), ShapeMember::Cone, sizes));
    // The sizes go by position, for a cone the radius and then the height, so 30 reaches
    // bottomRadius and 90 reaches height. Swapped values would still be accepted as numbers and
    // give a wrong shape.
    editor3d::writeShapeSizes(editor->toolController(), ShapeMember::Cone, {30, 90});
    auto* shape = static_cast<SoCone*>(cone->getShape());
    EXPECT_EQ(shape->bottomRadius.getValue(), 30.0f);
    EXPECT_EQ(shape->height.getValue(), 90.0f);
    // The member asked for has to match the shape being edited; otherwise the function returns
    // false, and its result must be checked before the sizes are used.
    EXPECT_FALSE(editor3d::readShapeSizes(editor->toolController(), ShapeMember::Box, sizes))
        << "a cone has no box sizes";
}

TEST_F(ShapeApply, TheTextDialogGivesTheKitItsTextHeightAndPlace)
{
    editor->insert(InsertCommand::Text);
    PickableShapeKit* kit = editor->currentObject();
    ASSERT_NE(kit, nullptr);
    // The cast to PickableTextKit further down relies on this check.
    ASSERT_TRUE(kit->isOfType(PickableTextKit::getClassTypeId()));
    std::string text;
    float height = 0;
    ASSERT_TRUE(editor3d::readTextObject(editor->toolController(), text, height));
    EXPECT_EQ(text, "TEXT");
    // A new text starts 120 inches high, which is 10 feet in the dialog.
    EXPECT_EQ(height, 120.0f);

    editor3d::ShapePlacement placement;
    placement.x = 60;
    // One call carries the place, the text and the height in inches, so 48 is 4 feet. It also ends
    // the placing with the mouse, as the last check shows.
    editor3d::applyTextObject(*editor, placement, "Main Street", 48);
    auto* textKit = static_cast<PickableTextKit*>(kit);
    EXPECT_EQ(textKit->getText(), "Main Street");
    EXPECT_EQ(textKit->getTextHeight(), 48.0f);
    EXPECT_EQ(kit->getTransform()->translation.getValue()[0], 60.0f);
    EXPECT_EQ(editor->editMode(), 0);
}

}  // namespace
