// The designer frame on the S-cam designer's table: where each row's value lives in the record,
// the results on the base numbers, the chamber list and an undefined result.
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeDesignerFrame.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/tests/ShippedLanguage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Exercises the designer frame, which joins a table describing the rows of a dialog to a brake
// record. A table row and a component, 0 for the first box and 1 for the second, lead to one entry
// in one of the record's two parameter sets; store and stored go through that mapping, compute
// runs the torque model on the record, and storeResults writes the outcome back if it is defined.
// The tests look rows up by key, so they survive a reordering of the rows. The last cases repeat
// the checks over the tables of the other brake types.
int rowOf(const DesignerTable& table, const char* key)
{
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (std::strcmp(table.rows[i].key, key) == 0)
            return static_cast<int>(i);
    return -1;
}

// Pins the place of each S-cam value in the record. Saved vehicles depend on these positions, so
// changing an entry number here changes what an existing record means.
TEST(BrakeDesignerFrameTest, SCamRowsLandInTheirParameterSets)
{
    const DesignerTable& table = sCamDesignerTable();
    VeBrakes empty;
    empty.currentType = kBrakeSCam;
    BrakeDesignerFrame frame(table, empty);
    EXPECT_EQ(frame.parameterSet(), 1);
    // Each box gets a value of its own; then see where it went.
    float next = 1;
    // The twenty boxes get 1 to 20, so two boxes sharing one entry would leave the earlier one
    // reading back the later one's number.
    for (const auto& [row, component] : table.checkOrder)
        frame.store(row, component, next++);
    struct Where {
        const char* key;
        int component, set, entry;
    };
    // The S-cam's own set is 1, yet the stroke figures, the expansion coefficient and the drum and
    // lining thicknesses live in set 0. A row therefore needs its own set number and cannot rely
    // on parameterSet().
    const Where where[] = {
        {"AirChamberArea", 0, 1, 22},      {"BrakePushoutPress", 0, 1, 3},    {"BrakeSlackAdjrLen", 0, 1, 24},
        {"BrakeSCamRadius", 0, 1, 25},     {"Brake2ndDeflFactor", 0, 0, 14},  {"BrakeStrokeAt2ndDefl", 0, 0, 15},
        {"BrakeMaxStroke", 0, 0, 16},      {"BrakeExpanCoef", 0, 0, 17},      {"BrakeDrumDia", 0, 1, 4},
        {"BrakeDrumWidth", 0, 1, 5},       {"BrakeDrumThickness", 0, 0, 12},  {"BrakeLiningArcLen", 0, 1, 6},
        {"BrakeLiningArcLen", 1, 1, 9},    {"BrakeLiningAlph1", 0, 1, 7},     {"BrakeLiningAlph1", 1, 1, 10},
        {"BrakeLiningThickness", 0, 0, 8}, {"BrakeLiningThickness", 1, 0, 9}, {"BrakeShoePinRad", 0, 1, 12},
        {"BrakeShoeBlockLen", 0, 1, 13},   {"BrakeEfficiency", 0, 1, 2},
    };
    for (const Where& w : where) {
        const int row = rowOf(table, w.key);
        ASSERT_GE(row, 0) << w.key;
        EXPECT_EQ(frame.record().data[w.set].var[w.entry], frame.stored(row, w.component)) << w.key;
        // A value of 0 would mean that the check order skipped this box, as the numbering began at
        // 1.
        EXPECT_NE(frame.stored(row, w.component), 0.0f) << w.key;
    }
    // A mirror is never stored and shows its primary.
    const int pin = rowOf(table, "BrakeShoePinRad");
    // 99 lies above the 20 values handed out, so finding it anywhere in either set would prove
    // that the mirror box had written something.
    frame.store(pin, 1, 99);
    EXPECT_EQ(frame.stored(pin, 1), frame.stored(pin, 0));
    for (int set = 0; set < 2; ++set)
        for (float v : frame.record().data[set].var)
            EXPECT_NE(v, 99.0f);
    // The check order holds every box but the mirrors, each once.
    EXPECT_EQ(table.checkOrder.size(), 20u);
}

TEST(BrakeDesignerFrameTest, ResultsOnTheBaseNumbersAndAnUndefinedStroke)
{
    BrakeDesignerFrame frame(sCamDesignerTable(), baseBrakeRecord(kBrakeSCam));
    BrakeModelResult r = frame.compute(68);
    // The tolerances are one part in ten thousand of each value. The three numbers belong
    // together: 1.5762 x 135.0 x 5 is about 1063.93.
    EXPECT_NEAR(r.brakeFactor, 1.5762, 1.5762e-4);
    EXPECT_NEAR(r.actuationFactor, 135.0, 135.0e-4);
    EXPECT_NEAR(r.torque, 1063.93, 1063.93e-4);
    EXPECT_EQ(r.pushOut, 100.0f);
    frame.storeResults(r);
    EXPECT_EQ(frame.record().torque, r.torque);
    // The three stroke rows at 0: the torque is undefined and is not stored.
    for (const char* key : {"Brake2ndDeflFactor", "BrakeStrokeAt2ndDefl", "BrakeMaxStroke"})
        frame.store(rowOf(frame.table(), key), 0, 0);
    r = frame.compute(68);
    EXPECT_FALSE(brakeResultDefined(r.torque));
    // An undefined result must not overwrite a good one. After this call the record still holds
    // the torque from the first computation.
    frame.storeResults(r);
    EXPECT_NEAR(frame.record().torque, 1063.93, 0.1);
}

TEST(BrakeDesignerFrameTest, ChamberListAndTitle)
{
    // The list index is what the record stores, and the area in square inches follows from it:
    // position 3 is 20, position 5 is 30. An index past the end gives an area of 0.
    const float areas[7] = {9, 12, 18, 20, 24, 30, 36};
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ(nominalChamberArea(p), areas[p]);
    EXPECT_EQ(nominalChamberArea(7), 0.0f);
    EXPECT_STREQ(chamberTypeKey(3), "AirChamberType20");
    VeBrakes b = baseBrakeRecord(kBrakeSCam);
    BrakeDesignerFrame frame(sCamDesignerTable(), b);
    EXPECT_EQ(frame.chamberPosition(), 5);
    frame.storeChamber(4);
    // The position is kept as a float in entry 21 of the S-cam's set, beside the area in entry 22.
    EXPECT_EQ(frame.record().data[1].var[21], 4.0f);
    // A stored position out of the list (a damaged file) shows the first.
    frame.record().data[1].var[21] = 1e9f;
    EXPECT_EQ(frame.chamberPosition(), 0);
    // NaN fails every ordered comparison, and converting it to an integer is undefined in C++, so
    // the range test has to reject it before any cast.
    frame.record().data[1].var[21] = std::nanf("");
    EXPECT_EQ(frame.chamberPosition(), 0);
    testsupport::ShippedLanguage language;
    // The axle is passed counting from 0 and shown counting from 1. Side 0 is the right side.
    EXPECT_EQ(brakeDesignerTitle(sCamDesignerTable(), 1, 0), "Brake Designer : S-Cam Air Drum (Axle 2, Right)");
    // Every key of the table is in the language file.
    for (const DesignerRow& row : sCamDesignerTable().rows) {
        EXPECT_NE(language.table.findNode(row.key), nullptr) << row.key;
        // Rows that carry no group key have a null pointer here, which must not reach findNode.
        if (row.groupKey)
            EXPECT_NE(language.table.findNode(row.groupKey), nullptr) << row.groupKey;
    }
    for (const char* key : {"BrakeDesignTitle", "BrakeStrokeFactorBtn", "BrakeFrictionButn", "BrakeMaterialButn",
                            "BrakeApplyButn", "BrakeChamberLabel", "PrimaryLbl", "SecondaryLbl", "BrakeFactor",
                            "ActuationFactor", "BrakeMaterialTitle", "BrakeRotorPropLabel", "BrakeLiningPropLabel",
                            "Density", "SpecificHeat", "Conduction", "Convection", "ConvectionVel"})
        EXPECT_NE(language.table.findNode(key), nullptr) << key;
    for (int p = 0; p < 7; ++p)
        EXPECT_NE(language.table.findNode(chamberTypeKey(p)), nullptr) << p;
}

// The brake materials' density is held in lb/in^3 (cast iron 0.263, a lining 0.094): every unit
// file shows it so, and a density typed right in that unit passes. Lag and rise warn above half
// a second, as no service brake takes longer to build its pressure.
TEST(BrakeDesignerFrameTest, DensityInLbPerCubicInchAndBrakeTimingInSeconds)
{
    for (const char* units : {"units.us", "units.si", "units.custom"}) {
        // A fresh table for each units file keeps the factors of one run out of the next.
        Resources table;
        table.setRootFolder(std::string(VELDRA_SOURCE_ROOT) + "/resources/");
        std::vector<std::string> names;
        std::vector<int32_t> values;
        // The order is fixed: the unit type names are handed over before the language file is
        // read, and the units file comes last before the factors are computed. Each step is an
        // ASSERT because the later ones mean nothing if it fails.
        ASSERT_TRUE(table.parseEnumHeader(table.sysFolder() + "units.h", names, values));
        table.setUnitTypes(names);
        ASSERT_TRUE(table.loadLanguageFile(table.sysFolder() + "language.rsc"));
        ASSERT_TRUE(table.loadUnitsFile(table.sysFolder() + units)) << units;
        ASSERT_TRUE(table.computeConversionFactors()) << units;
        const ResourceNode* density = table.findNode("Density");
        ASSERT_NE(density, nullptr);
        EXPECT_EQ(density->unitName().value_or(""), "lb/in3") << units;
        // The value must come through unchanged in all three unit files, SI included, so the
        // limits below apply to the same number whatever units are chosen.
        EXPECT_FLOAT_EQ(density->convert(0.263f, 1), 0.263f) << units;
        // The typical range of 0.05 to 0.4 takes in both a lining at 0.094 and cast iron at 0.263.
        // A denser material gets a warning, and 2.0 is the upper limit of what is valid.
        EXPECT_FLOAT_EQ(density->limits[0].typicalMin, 0.05f);
        EXPECT_FLOAT_EQ(density->limits[0].typicalMax, 0.4f);
        EXPECT_FLOAT_EQ(density->limits[0].validMax, 2.0f);
        for (const char* key : {"BrakeTimeLag", "BrakeTimeRise"}) {
            const ResourceNode* timing = table.findNode(key);
            ASSERT_NE(timing, nullptr) << key;
            EXPECT_FLOAT_EQ(timing->limits[0].typicalMin, 0) << key;
            EXPECT_FLOAT_EQ(timing->limits[0].typicalMax, 0.5f) << key;
        }
    }
    MessageRecorder messages;
    testsupport::ShippedLanguage language;
    // 0.284 is inside the typical range, so the check must both return 0 and stay silent.
    EXPECT_EQ(checkFieldRange(0.284, *language.table.findNode("Density")), 0) << "steel, in lb/in^3";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // Ten seconds is far above the typical maximum of 0.5. The test looks at the message and not
    // at the return value.
    checkFieldRange(10, *language.table.findNode("BrakeTimeLag"));
    ASSERT_EQ(messages.shown().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(messages.lastText().rfind("Warning : Time lag", 0), 0u) << messages.lastText();
}

TEST(BrakeDesignerFrameTest, EveryTypesTableOnTheBaseNumbersGivesTheHandValues)
{
    testsupport::ShippedLanguage language;
    struct Case {
        int type;
        double brakeFactor, actuationFactor, torque;
        int set;  // the designer's own parameter set
    };
    // In each row the torque is the product of the two factors and a length: 5 for the drum types,
    // 5.5 for the two disc types. For the disc, 0.568 x 4.8106 x 5.5 is about 15.028. The last
    // column shows that disc types use set 0 and drum types set 1.
    const Case cases[] = {
        {kBrakeDisc, 0.568, 4.8106, 15.028, 0},     {kBrakeAirDisc, 0.568, 275.18, 859.67, 0},
        {kBrakeDuplex, 1.9069, 0.33134, 3.1591, 1}, {kBrake1Piston, 1.5762, 0.33134, 2.6113, 1},
        {kBrake2Piston, 2.1665, 0.33134, 3.5892, 1}, {kBrakeSCam, 1.5762, 135.0, 1063.93, 1},
        {kBrake1Wedge, 1.5762, 107.04, 843.55, 1},  {kBrake2Wedge, 1.9069, 107.04, 1020.53, 1},
    };
    for (const Case& c : cases) {
        const DesignerTable* table = designerTableOf(c.type);
        ASSERT_NE(table, nullptr) << c.type;
        BrakeDesignerFrame frame(*table, baseBrakeRecord(c.type));
        EXPECT_EQ(frame.parameterSet(), c.set) << table->typeKey;
        const BrakeModelResult r = frame.compute(68);
        EXPECT_NEAR(r.brakeFactor, c.brakeFactor, c.brakeFactor * 1e-4) << table->typeKey;
        EXPECT_NEAR(r.actuationFactor, c.actuationFactor, c.actuationFactor * 1e-4) << table->typeKey;
        EXPECT_NEAR(r.torque, c.torque, c.torque * 1e-4) << table->typeKey;
    }
    // The duo-servo: 5.5130 by hand as well.
    BrakeDesignerFrame duoServo(*designerTableOf(kBrakeDuoServo), baseBrakeRecord(kBrakeDuoServo));
    EXPECT_NEAR(duoServo.compute(68).torque, 5.5130, 5.5130e-4);
    // The generic type has no designer, and numbers outside the type list give null as well, so
    // callers have to test the pointer before using it.
    EXPECT_EQ(designerTableOf(kBrakeGeneric), nullptr);
    EXPECT_EQ(designerTableOf(-1), nullptr);
    EXPECT_EQ(designerTableOf(kBrakeTypeCount), nullptr);
    // Every key of every table is in the language file; each check names a value box once.
    for (int type = 1; type < kBrakeTypeCount; ++type) {
        const DesignerTable& table = *designerTableOf(type);
        EXPECT_STREQ(table.typeKey, brakeTypeKey(type));
        for (const DesignerRow& row : table.rows) {
            EXPECT_NE(language.table.findNode(row.key), nullptr) << table.typeKey << " " << row.key;
            if (row.groupKey) {
                EXPECT_NE(language.table.findNode(row.groupKey), nullptr) << row.groupKey;
            }
        }
        // These headings are optional, and a table that lacks one holds null.
        for (const char* key : {table.firstHeadKey, table.secondHeadKey, table.pistonGroupKey}) {
            if (key) {
                EXPECT_NE(language.table.findNode(key), nullptr) << key;
            }
        }
        std::vector<std::pair<int, int>> seen;
        for (const auto& box : table.checkOrder) {
            const DesignerRow& row = table.rows.at(static_cast<size_t>(box.first));
            // A check may name only a box the user can type in. Component 0 is judged by the first
            // column's kind and component 1 by the second's; locked and mirror boxes fail.
            EXPECT_TRUE(box.second == 0 ? row.first == DesignerFirst::Value : row.second == DesignerSecond::Value)
                << table.typeKey << " " << row.key;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), box), 0) << table.typeKey << " " << row.key;
            seen.push_back(box);
        }
        size_t values = 0;
        for (const DesignerRow& row : table.rows)
            values += (row.first == DesignerFirst::Value ? 1 : 0) + (row.second == DesignerSecond::Value ? 1 : 0);
        // No box is listed twice and each one listed is a value box, so equal counts prove that no
        // value box is missing. A new value row therefore needs an entry in checkOrder too.
        EXPECT_EQ(table.checkOrder.size(), values) << table.typeKey;
    }
}

TEST(BrakeDesignerFrameTest, PartsOfTheRecordEachDesignerWrites)
{
    struct Where {
        int type;
        const char* key;
        int component, set, entry;
    };
    // The place can depend on the brake type as well as on the key. The air disc puts its chamber
    // area in entry 23 of set 1 although its own set is 0, while the S-cam uses entry 22. Entry 15
    // serves as the cylinder distance of the duo-servo and as the wedge location of the double
    // wedge.
    const Where where[] = {
        {kBrakeDisc, "BrakePistonDiameter", 0, 0, 1},   {kBrakeDisc, "BrakePadThickness", 1, 0, 11},
        {kBrakeDisc, "BrakeIncAngle", 0, 0, 6},          {kBrakeAirDisc, "AirChamberArea", 0, 1, 23},
        {kBrakeAirDisc, "BrakePushrodLeverMultiplier", 0, 0, 28}, {kBrakeAirDisc, "BrakeMaxStroke", 0, 0, 16},
        {kBrakeDuoServo, "BrakeShoePinRad", 1, 1, 12},   {kBrakeDuoServo, "BrakeCylDist", 0, 1, 15},
        {kBrakeDuplex, "BrakeAbutmentAngle", 1, 1, 18},  {kBrakeDuplex, "BrakeAbutmentFrict", 1, 1, 20},
        {kBrake1Piston, "BrakeSecPistonArea", 0, 1, 1},  {kBrake2Piston, "BrakeDrumThickness", 0, 0, 12},
        {kBrake1Wedge, "BrakeWedgeAngle", 0, 1, 26},     {kBrake1Wedge, "BrakeExpanCoef", 0, 0, 17},
        {kBrake2Wedge, "BrakeWedgeLocaction", 0, 1, 15}, {kBrake2Wedge, "BrakeWedgeAngleSec", 0, 1, 27},
        {kBrake2Wedge, "BrakeLiningBeta", 1, 1, 11},     {kBrake2Wedge, "PriAirChamberArea", 0, 1, 22},
    };
    for (const Where& w : where) {
        const DesignerTable& table = *designerTableOf(w.type);
        const int row = rowOf(table, w.key);
        ASSERT_GE(row, 0) << table.typeKey << " " << w.key;
        VeBrakes empty;
        BrakeDesignerFrame frame(table, empty);
        frame.store(row, w.component, 42.5f);
        // 42.5 has an exact float form, so plain equality is enough. Reading the raw entry as well
        // as stored() catches a mapping that is wrong in the same way for both directions.
        EXPECT_EQ(frame.record().data[w.set].var[w.entry], 42.5f) << table.typeKey << " " << w.key;
        EXPECT_EQ(frame.stored(row, w.component), 42.5f) << table.typeKey << " " << w.key;
    }
    // A duo-servo's locked and mirror boxes store nothing; its pin radius comes from the
    // secondary box and shows in the primary.
    const DesignerTable& duoServo = *designerTableOf(kBrakeDuoServo);
    VeBrakes b = baseBrakeRecord(kBrakeDuoServo);
    BrakeDesignerFrame frame(duoServo, b);
    frame.store(rowOf(duoServo, "BrakeLiningAlph1"), 0, 1.0f);
    frame.store(rowOf(duoServo, "BrakeAbutmentAngle"), 1, 1.0f);
    frame.store(rowOf(duoServo, "BrakeShoePinRad"), 0, 1.0f);
    frame.store(rowOf(duoServo, "BrakeShoePinRad"), 1, 5.5f);
    // The base record's values in entries 7 and 18 must survive, because the first two stores went
    // to boxes that do not write.
    EXPECT_EQ(frame.record().data[1].var[7], b.data[1].var[7]);
    EXPECT_EQ(frame.record().data[1].var[18], b.data[1].var[18]);
    EXPECT_EQ(frame.record().data[1].var[12], 5.5f);
    EXPECT_EQ(frame.stored(rowOf(duoServo, "BrakeShoePinRad"), 0), 5.5f);
    // Pistons: 1 to 3 as stored, else none; no choice stores 0.
    BrakeDesignerFrame disc(*designerTableOf(kBrakeDisc), VeBrakes());
    // A new record holds no piston choice, which reads as 0.
    EXPECT_EQ(disc.pistonCount(), 0);
    disc.storePistons(3);
    EXPECT_EQ(disc.record().data[0].var[0], 3.0f);
    EXPECT_EQ(disc.pistonCount(), 3);
    disc.storePistons(0);
    EXPECT_EQ(disc.record().data[0].var[0], 0.0f);
    // Seven is outside 1 to 3 and so reads as no choice. The limit is applied on reading, since
    // the number was put straight into the record.
    disc.record().data[0].var[0] = 7;
    EXPECT_EQ(disc.pistonCount(), 0);
}

}  // namespace
