#include "editors/brake/BrakeDesignerFrame.h"

#include "editors/brake/BrakeAssemblyRules.h"
#include "foundation/Resources.h"

namespace {

DesignerRow designerRow(const char* key, DesignerParam primary, int editId, int labelId,
                        const char* groupKey = nullptr)
{
    DesignerRow row;
    row.key = key;
    row.primary = primary;
    row.editId = editId;
    row.labelId = labelId;
    row.groupKey = groupKey;
    return row;
}

DesignerRow designerPair(const char* key, DesignerParam primary, DesignerSecond second, DesignerParam secondary,
                         int editId, int secondEditId, int labelId, const char* groupKey = nullptr)
{
    DesignerRow row = designerRow(key, primary, editId, labelId, groupKey);
    row.second = second;
    row.secondary = second == DesignerSecond::Mirror ? primary : secondary;
    row.secondEditId = secondEditId;
    return row;
}

DesignerTable makeSCamTable()
{
    DesignerTable t;
    t.brakeType = kBrakeSCam;
    t.typeKey = "BrakeSCamType";
    t.sceneFile = "BrakeSCamType.iv";
    t.cameraHeightFactor = 0.35f;
    t.hasChamberList = true;
    t.chamber = {-1, 21};
    t.chamberAreaRow = 0;
    t.hasStrokeFactor = true;
    t.rows = {
        designerRow("AirChamberArea", {-1, 22}, 2795, 2769, "BrakeAirChamberLbl"),  // 0
        designerRow("BrakePushoutPress", {-1, 3}, 2796, 2770),                    // 1
        designerRow("BrakeSlackAdjrLen", {-1, 24}, 2797, 2772, "BrakeSlackAdjusterLbl"),  // 2
        designerRow("BrakeSCamRadius", {-1, 25}, 2798, 2773),                     // 3
        // The stroke factor's points that the S-cam's result depends on (set 0).
        designerRow("Brake2ndDeflFactor", {0, 14}, 2799, 2774),                   // 4
        designerRow("BrakeStrokeAt2ndDefl", {0, 15}, 2800, 2775),                 // 5
        designerRow("BrakeMaxStroke", {0, 16}, 2801, 2776),                       // 6
        designerRow("BrakeExpanCoef", {0, 17}, 2802, 2777),                       // 7
        designerRow("BrakeDrumDia", {-1, 4}, 2803, 2779, "BrakeShoeDrumLbl"),     // 8
        designerRow("BrakeDrumWidth", {-1, 5}, 2804, 2780),                       // 9
        designerRow("BrakeDrumThickness", {0, 12}, 2805, 2781),                   // 10
        designerPair("BrakeLiningArcLen", {-1, 6}, DesignerSecond::Value, {-1, 9}, 2806, 2812, 2785,
                     "BrakeLiningLabel"),                                          // 11
        designerPair("BrakeLiningAlph1", {-1, 7}, DesignerSecond::Value, {-1, 10}, 2807, 2813, 2786),  // 12
        designerPair("BrakeLiningThickness", {0, 8}, DesignerSecond::Value, {0, 9}, 2808, 2814, 2787),  // 13
        designerPair("BrakeShoePinRad", {-1, 12}, DesignerSecond::Mirror, {}, 2809, 2815, 2788),      // 14
        designerPair("BrakeShoeBlockLen", {-1, 13}, DesignerSecond::Mirror, {}, 2810, 2816, 2789),    // 15
        designerRow("BrakeEfficiency", {-1, 2}, 2817, 2790),                      // 16
    };
    t.checkOrder = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0},
                    {11, 0}, {11, 1}, {12, 0}, {12, 1}, {13, 0}, {13, 1}, {14, 0}, {15, 0}, {16, 0}};
    t.brakeFactorId = 2818;
    t.actuationFactorId = 2819;
    t.torqueId = 2820;
    t.brakeFactorLabelId = 2791;
    t.actuationFactorLabelId = 2792;
    t.torqueLabelId = 2793;
    return t;
}

}  // namespace

const DesignerTable& sCamDesignerTable()
{
    static const DesignerTable table = makeSCamTable();
    return table;
}

const DesignerTable* designerTableOf(int brakeType)
{
    return brakeType == kBrakeSCam ? &sCamDesignerTable() : nullptr;
}

float nominalChamberArea(int position)
{
    static const float areas[7] = {9, 12, 18, 20, 24, 30, 36};
    return position >= 0 && position < 7 ? areas[position] : 0.0f;
}

const char* chamberTypeKey(int position)
{
    static const char* const keys[7] = {"AirChamberType9",  "AirChamberType12", "AirChamberType18",
                                        "AirChamberType20", "AirChamberType24", "AirChamberType30",
                                        "AirChamberType36"};
    return position >= 0 && position < 7 ? keys[position] : nullptr;
}

std::string brakeDesignerTitle(const DesignerTable& table, int axle, int side)
{
    return languageText("BrakeDesignTitle") + languageText(table.typeKey) + " " + "(" +
           languageText(brakeAxleKey(axle)) + ", " + languageText(brakeSideKey(side)) + ")";
}

BrakeDesignerFrame::BrakeDesignerFrame(const DesignerTable& table, const VeBrakes& brakes)
    : table_(table), brakes_(brakes)
{
}

float& BrakeDesignerFrame::param(const DesignerParam& p)
{
    const int set = p.set < 0 ? parameterSet() : p.set;
    return brakes_.data[set].var[p.entry];
}

float BrakeDesignerFrame::param(const DesignerParam& p) const
{
    const int set = p.set < 0 ? parameterSet() : p.set;
    return brakes_.data[set].var[p.entry];
}

float BrakeDesignerFrame::stored(int row, int component) const
{
    const DesignerRow& r = table_.rows.at(static_cast<size_t>(row));
    return component == 1 && r.second == DesignerSecond::Value ? param(r.secondary) : param(r.primary);
}

int BrakeDesignerFrame::chamberPosition() const
{
    const float stored = param(table_.chamber);
    if (!(stored >= 0.0f && stored < 7.0f))
        return 0;
    return static_cast<int>(stored);
}

void BrakeDesignerFrame::store(int row, int component, float programValue)
{
    const DesignerRow& r = table_.rows.at(static_cast<size_t>(row));
    if (component == 1) {
        if (r.second == DesignerSecond::Value)
            param(r.secondary) = programValue;
        return;
    }
    param(r.primary) = programValue;
}

void BrakeDesignerFrame::storeChamber(int position)
{
    param(table_.chamber) = static_cast<float>(position);
}

BrakeModelResult BrakeDesignerFrame::compute(float temperature) const
{
    return evaluateBrake(brakes_, temperature, pushOut());
}

void BrakeDesignerFrame::storeResults(const BrakeModelResult& results)
{
    if (brakeResultDefined(results.brakeFactor))
        brakes_.brakeFactor = results.brakeFactor;
    if (brakeResultDefined(results.actuationFactor))
        brakes_.actuationFactor = results.actuationFactor;
    if (brakeResultDefined(results.torque))
        brakes_.torque = results.torque;
}

float BrakeDesignerFrame::pushOut() const
{
    return param(DesignerParam{-1, 3});
}
