// The steering system's rules: the clamps, the axles offered, the checks of OK over the axles
// shown, and what OK stores, with the shipped language (valid gear ratios 1 to 50).
#include "editors/chassis/SteeringRules.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The whole record is copied out as bytes, so a comparison also notices changes in members a test
// does not name. The copy is complete before a temporary passed in, such as the result of
// stored(), goes away.
std::vector<unsigned char> steeringBytes(const VeSteeringSystem& record)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    return std::vector<unsigned char>(p, p + sizeof record);
}

// Each test gets a new fixture, so no message carries over from one test to the next. The recorder
// collects what check() reports, which lets a test count the messages and read the last one.
class SteeringRulesTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
};

TEST(SteeringClamps, PlainAndByMagnitudeWithTheSignKept)
{
    // The plain clamp sends everything below 1 to 1, negative ratios included. The other clamps
    // the size and puts the sign back: -70 becomes -50 and -0.5 becomes -1. Zero has no sign to
    // keep and becomes +1.
    const struct {
        float value, plain, magnitude;
    } cases[] = {
        {-20, 1, -20}, {-70, 1, -50}, {0, 1, 1}, {-0.5f, 1, -1}, {60, 50, 50}, {20, 20, 20}, {50, 50, 50}, {1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(clampPlain(c.value, 1, 50), c.plain) << c.value;
        EXPECT_FLOAT_EQ(clampMagnitude(c.value, 1, 50), c.magnitude) << c.value;
    }
}

TEST(SteeringAxles, TheListOffersOneItemPerAxle)
{
    // A count outside 1 to 3 offers nothing; 4 is not cut down to 3.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(offeredSteeringAxles(c.first), c.second) << c.first;
}

TEST_F(SteeringRulesTest, AnUnchangedOkStoresTheSameBytes)
{
    VeSteeringSystem record;
    record.currentAxle = 1;
    // The field shows only "-17.12". Reading that text back would lose the remaining digits, so a
    // text that was not changed must leave the loaded number alone.
    record.axles[1].ratio = -17.123456f;
    record.axles[1].columnFriction = 55.55555f;
    for (bool twoDimensional : {false, true}) {
        SteeringEditor editor(record, twoDimensional);
        EXPECT_EQ(editor.shownAxle(), 1);
        EXPECT_EQ(editor.texts(1)[0], "-17.12");
        editor.keep(editor.texts(1), editor.steerable(1));
        EXPECT_EQ(editor.check().axle, -1) << messages.lastText();
        EXPECT_EQ(steeringBytes(editor.stored()), steeringBytes(record)) << twoDimensional;
    }
}

TEST_F(SteeringRulesTest, TheTwoDimensionalModelKeepsANegativeRatioAndTouchesNothingElse)
{
    VeSteeringSystem record;
    record.axles[0].ratio = -20;
    record.axles[0].columnFriction = 9999;  // out of its range: the full model would clamp it
    SteeringEditor editor(record, true);
    ASSERT_EQ(editor.fieldCount(), 1);
    EXPECT_EQ(editor.texts(0)[0], "-20.00");
    // keep takes one text per field, so the two-dimensional model, with its single field, gets a
    // list of one.
    editor.keep({"-25"}, true);
    ASSERT_EQ(editor.check().axle, -1) << messages.lastText();
    // The expected record differs from the loaded one in the ratio alone, so the friction of 9999
    // must come back unclamped.
    VeSteeringSystem expected = record;
    expected.axles[0].ratio = -25;
    EXPECT_EQ(steeringBytes(editor.stored()), steeringBytes(expected));
}

TEST_F(SteeringRulesTest, EveryEditedSteerableAxleIsCheckedAtOk)
{
    VeSteeringSystem record;
    SteeringEditor editor(record, false);
    std::vector<std::string> texts = editor.texts(0);
    texts[0] = "-70";
    // keep has no axle argument and works on the axle shown, so it must be called before showAxle
    // moves on; called later, the texts would go to the wrong axle.
    editor.keep(texts, true);
    editor.showAxle(1);
    // Axle 1's ratio out of range, left for axle 2: refused at OK, axle 1 named.
    std::vector<std::string> second = editor.texts(1);
    second[2] = "abc";
    editor.keep(second, false);  // not steering: its values stay as they were, unchecked
    // The second axle stays on screen during the check, so the refusal has to name an axle other
    // than the one shown.
    editor.showAxle(1);
    const SteeringEditor::Refusal refusal = editor.check();
    EXPECT_EQ(refusal.axle, 0);
    EXPECT_EQ(refusal.field, 0);
    // Exactly one message: the "abc" on the axle that does not steer must not raise one of its
    // own.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText().rfind("Error : Steering gear ratio", 0), 0u) << messages.lastText();
    // -20 passes by its magnitude and is stored as typed; axle 2 only loses its flag.
    messages.clear();
    editor.showAxle(0);
    texts[0] = "-20";
    editor.keep(texts, true);
    editor.showAxle(1);
    ASSERT_EQ(editor.check().axle, -1) << messages.lastText();
    const VeSteeringSystem stored = editor.stored();
    EXPECT_FLOAT_EQ(stored.axles[0].ratio, -20);
    EXPECT_EQ(stored.currentAxle, 1);
    EXPECT_EQ(stored.axles[1].isSteerable, 0);
    // The "abc" kept for this axle does not reach the record; the inertia is still the loaded one.
    EXPECT_FLOAT_EQ(stored.axles[1].columnInertia, record.axles[1].columnInertia);
    EXPECT_EQ(std::memcmp(&stored.axles[2], &record.axles[2], sizeof(VeSteeringAxle)), 0) << "an axle not shown";
}

TEST_F(SteeringRulesTest, LoadedValuesAreHeldInTheirRanges)
{
    VeSteeringSystem record;
    record.axles[0].ratio = 0;
    record.axles[0].columnFriction = 5000;  // above the valid 2000 in*lb
    SteeringEditor editor(record, false);
    EXPECT_EQ(editor.texts(0)[0], "1.00") << "a ratio of 0 shown as the least, positive";
    EXPECT_EQ(editor.texts(0)[1], "166.67") << "2000 in*lb in ft*lb";
    editor.keep(editor.texts(0), true);
    ASSERT_EQ(editor.check().axle, -1) << messages.lastText();
    // The shown 166.67 ft*lb would read back as 2000.04 in*lb. Exactly 2000 is expected, so the
    // unchanged text yields the clamped number itself rather than the rounded one.
    EXPECT_FLOAT_EQ(editor.stored().axles[0].columnFriction, 2000);
    EXPECT_FLOAT_EQ(editor.stored().axles[0].ratio, 1);
}

TEST_F(SteeringRulesTest, AnAxleBeyondTheThreeFromAFileShowsTheFirst)
{
    VeSteeringSystem record;
    record.currentAxle = 5;
    SteeringEditor editor(record, false);
    EXPECT_TRUE(editor.axleWasReset());
    EXPECT_EQ(editor.shownAxle(), 0);
    editor.keep(editor.texts(0), true);
    // The reset is stored as well: the 5 from the file is replaced by 0 on OK.
    EXPECT_EQ(editor.stored().currentAxle, 0);
    record.currentAxle = -2;
    EXPECT_TRUE(SteeringEditor(record, true).axleWasReset());
}

// An axle the vehicle does not have (the third of a two-axle car) is neither shown nor written:
// the first axle is, and OK writes it.
TEST_F(SteeringRulesTest, AnAxlePastTheVehiclesAxlesShowsTheFirst)
{
    VeSteeringSystem record;
    record.currentAxle = 2;
    record.axles[0].ratio = 16;
    record.axles[2].ratio = -30;
    // The last argument is the vehicle's axle count. Index 2 fits the record's three axles but not
    // a vehicle with two, so the editor falls back to axle 0; with a count of 3 the same record is
    // accepted at the end of this test.
    SteeringEditor editor(record, false, 2);
    EXPECT_TRUE(editor.axleWasReset());
    EXPECT_EQ(editor.shownAxle(), 0);
    EXPECT_EQ(editor.texts(0)[0], "16.00");
    std::vector<std::string> typed = editor.texts(0);
    typed[0] = "18";
    editor.keep(typed, true);
    ASSERT_EQ(editor.check().axle, -1) << messages.lastText();
    const VeSteeringSystem stored = editor.stored();
    EXPECT_EQ(stored.currentAxle, 0);
    EXPECT_FLOAT_EQ(stored.axles[0].ratio, 18);
    EXPECT_FLOAT_EQ(stored.axles[2].ratio, -30) << "the axle the vehicle lacks is left alone";
    EXPECT_FALSE(SteeringEditor(record, false, 3).axleWasReset());
}

TEST_F(SteeringRulesTest, TheFlagKeepsTheOtherBytesOfItsSlot)
{
    VeSteeringSystem record;
    // Only the lowest byte holds the flag. Clearing it turns 0x12345601 into 0x12345600, whereas
    // storing a plain 0 would wipe the three upper bytes.
    record.axles[0].isSteerable = 0x12345601;
    SteeringEditor editor(record, false);
    editor.keep(editor.texts(0), false);
    EXPECT_EQ(editor.stored().axles[0].isSteerable, 0x12345600);
}

}  // namespace
