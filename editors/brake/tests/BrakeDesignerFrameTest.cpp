// The designer frame on the S-cam designer's table: where each row's value lives in the record,
// the results on the base numbers, the chamber list and an undefined result.
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeDesignerFrame.h"
#include "foundation/tests/ShippedLanguage.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

int rowOf(const DesignerTable& table, const char* key)
{
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (std::strcmp(table.rows[i].key, key) == 0)
            return static_cast<int>(i);
    return -1;
}

TEST(BrakeDesignerFrameTest, SCamRowsLandInTheirParameterSets)
{
    const DesignerTable& table = sCamDesignerTable();
    VeBrakes empty;
    empty.currentType = kBrakeSCam;
    BrakeDesignerFrame frame(table, empty);
    EXPECT_EQ(frame.parameterSet(), 1);
    // Each box gets a value of its own; then see where it went.
    float next = 1;
    for (const auto& [row, component] : table.checkOrder)
        frame.store(row, component, next++);
    struct Where {
        const char* key;
        int component, set, entry;
    };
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
        EXPECT_NE(frame.stored(row, w.component), 0.0f) << w.key;
    }
    // A mirror is never stored and shows its primary.
    const int pin = rowOf(table, "BrakeShoePinRad");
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
    frame.storeResults(r);
    EXPECT_NEAR(frame.record().torque, 1063.93, 0.1);
}

TEST(BrakeDesignerFrameTest, ChamberListAndTitle)
{
    const float areas[7] = {9, 12, 18, 20, 24, 30, 36};
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ(nominalChamberArea(p), areas[p]);
    EXPECT_EQ(nominalChamberArea(7), 0.0f);
    EXPECT_STREQ(chamberTypeKey(3), "AirChamberType20");
    VeBrakes b = baseBrakeRecord(kBrakeSCam);
    BrakeDesignerFrame frame(sCamDesignerTable(), b);
    EXPECT_EQ(frame.chamberPosition(), 5);
    frame.storeChamber(4);
    EXPECT_EQ(frame.record().data[1].var[21], 4.0f);
    // A stored position out of the list (a damaged file) shows the first.
    frame.record().data[1].var[21] = 1e9f;
    EXPECT_EQ(frame.chamberPosition(), 0);
    frame.record().data[1].var[21] = std::nanf("");
    EXPECT_EQ(frame.chamberPosition(), 0);
    testsupport::ShippedLanguage language;
    EXPECT_EQ(brakeDesignerTitle(sCamDesignerTable(), 1, 0), "Brake Designer : S-Cam Air Drum (Axle 2, Right)");
    // Every key of the table is in the language file.
    for (const DesignerRow& row : sCamDesignerTable().rows) {
        EXPECT_NE(language.table.findNode(row.key), nullptr) << row.key;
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

}  // namespace
