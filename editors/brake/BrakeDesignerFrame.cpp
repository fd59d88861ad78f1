#include "editors/brake/BrakeDesignerFrame.h"

#include "editors/brake/BrakeAssemblyRules.h"
#include "foundation/Resources.h"

#include <string>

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

// The drum rows: diameter and width in the designer's set, thickness in set 0.
void addDrum(std::vector<DesignerRow>& rows, const int (&id)[6])
{
    rows.push_back(designerRow("BrakeDrumDia", {-1, 4}, id[0], id[1], "BrakeShoeDrumLbl"));
    rows.push_back(designerRow("BrakeDrumWidth", {-1, 5}, id[2], id[3]));
    rows.push_back(designerRow("BrakeDrumThickness", {0, 12}, id[4], id[5]));
}

// The lining's arc length and alpha 1 of both shoes, under the lining label (each row: primary
// box, secondary box, label).
void addLiningArcAndAlpha(std::vector<DesignerRow>& rows, const int (&id)[6])
{
    rows.push_back(designerPair("BrakeLiningArcLen", {-1, 6}, DesignerSecond::Value, {-1, 9}, id[0], id[1], id[2],
                                "BrakeLiningLabel"));
    rows.push_back(designerPair("BrakeLiningAlph1", {-1, 7}, DesignerSecond::Value, {-1, 10}, id[3], id[4], id[5]));
}

// The lining's thickness of both shoes (set 0).
void addLiningThickness(std::vector<DesignerRow>& rows, int editId, int secondEditId, int labelId)
{
    rows.push_back(
        designerPair("BrakeLiningThickness", {0, 8}, DesignerSecond::Value, {0, 9}, editId, secondEditId, labelId));
}

// The shoe's pin radius and block length: one parameter each, the secondary box a mirror.
void addShoePinAndBlock(std::vector<DesignerRow>& rows, const int (&id)[6])
{
    rows.push_back(designerPair("BrakeShoePinRad", {-1, 12}, DesignerSecond::Mirror, {}, id[0], id[1], id[2]));
    rows.push_back(designerPair("BrakeShoeBlockLen", {-1, 13}, DesignerSecond::Mirror, {}, id[3], id[4], id[5]));
}

// The abutment's distance and width: one parameter each, the secondary box a mirror.
void addAbutmentDistAndWidth(std::vector<DesignerRow>& rows, const int (&id)[6])
{
    rows.push_back(designerPair("BrakeAbutmentDist", {-1, 14}, DesignerSecond::Mirror, {}, id[0], id[1], id[2]));
    rows.push_back(designerPair("BrakeAbutmentWidth", {-1, 16}, DesignerSecond::Mirror, {}, id[3], id[4], id[5]));
}

// The air chamber list of the designer's own set, its area in the first row.
void useChamberList(DesignerTable& t)
{
    t.hasChamberList = true;
    t.chamber = {-1, 21};
    t.chamberAreaRow = 0;
}

// The wedge brakes' stroke factor points (set 0): maximum stroke, stroke at the second
// deflection, its factor and the expansion coefficient.
void addWedgeStroke(std::vector<DesignerRow>& rows, const int (&id)[8])
{
    rows.push_back(designerRow("BrakeMaxStroke", {0, 16}, id[0], id[1]));
    rows.push_back(designerRow("BrakeStrokeAt2ndDefl", {0, 15}, id[2], id[3]));
    rows.push_back(designerRow("Brake2ndDeflFactor", {0, 14}, id[4], id[5]));
    rows.push_back(designerRow("BrakeExpanCoef", {0, 17}, id[6], id[7]));
}

void setResults(DesignerTable& t, int brakeFactorId, int actuationId, int torqueId, int brakeFactorLabel,
                int actuationLabel, int torqueLabel)
{
    t.brakeFactorId = brakeFactorId;
    t.actuationFactorId = actuationId;
    t.torqueId = torqueId;
    t.brakeFactorLabelId = brakeFactorLabel;
    t.actuationFactorLabelId = actuationLabel;
    t.torqueLabelId = torqueLabel;
}

DesignerTable makeSCamTable()
{
    DesignerTable t;
    t.brakeType = kBrakeSCam;
    t.typeKey = "BrakeSCamType";
    t.sceneFile = "BrakeSCamType.iv";
    t.cameraHeightFactor = 0.35f;
    useChamberList(t);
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
    };
    addDrum(t.rows, {2803, 2779, 2804, 2780, 2805, 2781});                      // 8 to 10
    addLiningArcAndAlpha(t.rows, {2806, 2812, 2785, 2807, 2813, 2786});         // 11, 12
    addLiningThickness(t.rows, 2808, 2814, 2787);                               // 13
    addShoePinAndBlock(t.rows, {2809, 2815, 2788, 2810, 2816, 2789});           // 14, 15
    t.rows.push_back(designerRow("BrakeEfficiency", {-1, 2}, 2817, 2790));      // 16
    t.checkOrder = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0},
                    {11, 0}, {11, 1}, {12, 0}, {12, 1}, {13, 0}, {13, 1}, {14, 0}, {15, 0}, {16, 0}};
    setResults(t, 2818, 2819, 2820, 2791, 2792, 2793);
    return t;
}

// A two-box row whose one parameter sits in the secondary box, the primary showing it.
DesignerRow designerSecondOnly(const char* key, DesignerParam param, int editId, int secondEditId, int labelId)
{
    DesignerRow row = designerPair(key, param, DesignerSecond::Value, param, editId, secondEditId, labelId);
    row.first = DesignerFirst::Mirror;
    return row;
}

DesignerRow withLockedFirst(DesignerRow row)
{
    row.first = DesignerFirst::Locked;
    return row;
}

// The check order from (key, component) pairs; boxes that are not values are left out.
std::vector<std::pair<int, int>> checkOrderOf(const std::vector<DesignerRow>& rows,
                                              const std::vector<std::pair<const char*, int>>& order)
{
    std::vector<std::pair<int, int>> result;
    for (const auto& [key, component] : order)
        for (size_t i = 0; i < rows.size(); ++i) {
            const DesignerRow& row = rows[i];
            if (std::string(row.key) != key)
                continue;
            const bool value = component == 0 ? row.first == DesignerFirst::Value
                                              : row.second == DesignerSecond::Value;
            if (value)
                result.emplace_back(static_cast<int>(i), component);
            break;
        }
    return result;
}

// Every value box in table order, the primary before the secondary.
std::vector<std::pair<int, int>> tableCheckOrder(const std::vector<DesignerRow>& rows)
{
    std::vector<std::pair<int, int>> result;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].first == DesignerFirst::Value)
            result.emplace_back(static_cast<int>(i), 0);
        if (rows[i].second == DesignerSecond::Value)
            result.emplace_back(static_cast<int>(i), 1);
    }
    return result;
}

// The rotor and pad rows of both disc designers (their own set).
void addRotorAndPads(std::vector<DesignerRow>& rows)
{
    rows.push_back(designerRow("BrakeOuterRadius", {-1, 4}, 2620, 2604, "BrakeRotorLabel"));
    rows.push_back(designerRow("BrakeInnerRadius", {-1, 5}, 2621, 2605));
    rows.push_back(designerRow("BrakeRotorThickness", {-1, 13}, 2622, 2606));
    rows.push_back(designerPair("BrakePadThickness", {-1, 10}, DesignerSecond::Value, {-1, 11}, 2623, 2627, 2610,
                                "BrakePadsLabel"));
    rows.push_back(designerPair("BrakeIncAngle", {-1, 6}, DesignerSecond::Value, {-1, 7}, 2624, 2628, 2611));
}

DesignerTable makeDiscTable()
{
    DesignerTable t;
    t.brakeType = kBrakeDisc;
    t.typeKey = "BrakeDiscType";
    t.sceneFile = "BrakeDiscType.iv";
    t.cameraHeightFactor = 0.62f;
    t.parameterSet = 0;
    t.headsGroupKey = "BrakePadsLabel";
    t.firstHeadKey = "BrakePadInnerLbl";
    t.secondHeadKey = "BrakePadOuterLbl";
    t.hasPistonList = true;
    t.pistons = {-1, 0};
    t.pistonGroupKey = "BrakeCaliperLabel";
    t.rows = {
        designerRow("BrakePistonDiameter", {-1, 1}, 2618, 2600),
        designerRow("BrakePushoutPress", {-1, 3}, 2619, 2601),
    };
    addRotorAndPads(t.rows);
    t.rows.push_back(designerRow("BrakeEfficiency", {-1, 2}, 2630, 2613));
    t.checkOrder = tableCheckOrder(t.rows);
    setResults(t, 2631, 2632, 2633, 2614, 2615, 2616);
    return t;
}

DesignerTable makeAirDiscTable()
{
    DesignerTable t;
    t.brakeType = kBrakeAirDisc;
    t.typeKey = "BrakeAirDiscType";
    t.sceneFile = "BrakeAirDiscType.wrl";
    t.cameraHeightFactor = 0.35f;
    t.parameterSet = 0;
    t.headsGroupKey = "BrakePadsLabel";
    t.firstHeadKey = "BrakePadInnerLbl";
    t.secondHeadKey = "BrakePadOuterLbl";
    // The chamber lives in the second set whatever the designer's own.
    t.hasChamberList = true;
    t.chamber = {1, 28};
    t.chamberAreaRow = 0;
    t.hasStrokeFactor = true;
    // The model multiplies in the piston count and the stroke factor's points: shown here.
    t.hasPistonList = true;
    t.pistons = {0, 0};
    t.rows = {
        designerRow("AirChamberArea", {1, 23}, 4461, 4460, "BrakeAirChamberLbl"),
        designerRow("BrakePushoutPress", {-1, 3}, 2619, 2601),
        designerRow("BrakePushrodLeverMultiplier", {-1, 28}, 4457, 4456),
        designerRow("Brake2ndDeflFactor", {0, 14}, 4470, 4471),
        designerRow("BrakeStrokeAt2ndDefl", {0, 15}, 4472, 4473),
        designerRow("BrakeMaxStroke", {0, 16}, 4474, 4475),
    };
    addRotorAndPads(t.rows);
    t.rows.push_back(designerRow("BrakeEfficiency", {-1, 2}, 2630, 2613));
    t.checkOrder = checkOrderOf(t.rows, {{"AirChamberArea", 0},
                                         {"BrakePushoutPress", 0},
                                         {"BrakeOuterRadius", 0},
                                         {"BrakeInnerRadius", 0},
                                         {"BrakeRotorThickness", 0},
                                         {"BrakePadThickness", 0},
                                         {"BrakePadThickness", 1},
                                         {"BrakeIncAngle", 0},
                                         {"BrakeIncAngle", 1},
                                         {"BrakePushrodLeverMultiplier", 0},
                                         {"Brake2ndDeflFactor", 0},
                                         {"BrakeStrokeAt2ndDefl", 0},
                                         {"BrakeMaxStroke", 0},
                                         {"BrakeEfficiency", 0}});
    setResults(t, 2631, 2632, 2633, 2614, 2615, 2616);
    return t;
}

// The wheel cylinder and drum rows of the hydraulic drum designers.
struct CylinderIds {
    int piston, pistonLabel, distance, distanceLabel, pushOut, pushOutLabel, drum, drumLabel, width, widthLabel,
        thickness, thicknessLabel;
};

void addCylinderAndDrum(std::vector<DesignerRow>& rows, const CylinderIds& id)
{
    rows.push_back(designerRow("BrakePistonDiameter", {-1, 0}, id.piston, id.pistonLabel, "BrakeWheelCylLabel"));
    rows.push_back(designerRow("BrakeCylDist", {-1, 15}, id.distance, id.distanceLabel));
    rows.push_back(designerRow("BrakePushoutPress", {-1, 3}, id.pushOut, id.pushOutLabel));
    addDrum(rows, {id.drum, id.drumLabel, id.width, id.widthLabel, id.thickness, id.thicknessLabel});
}

DesignerTable makeDuoServoTable()
{
    DesignerTable t;
    t.brakeType = kBrakeDuoServo;
    t.typeKey = "BrakeDuoServoType";
    t.sceneFile = "BrakeDuoServoType.iv";
    t.cameraHeightFactor = 0.48f;
    addCylinderAndDrum(t.rows, {2567, 2543, 2568, 2544, 2569, 2545, 2570, 2547, 2571, 2548, 2572, 2549});
    // The locked boxes hold parameters the duo-servo's model does not read.
    t.rows.push_back(designerPair("BrakeLiningArcLen", {-1, 6}, DesignerSecond::Value, {-1, 9}, 2573, 2584, 2553,
                                  "BrakeLiningLabel"));
    t.rows.push_back(withLockedFirst(
        designerPair("BrakeLiningAlph1", {-1, 7}, DesignerSecond::Value, {-1, 10}, 2574, 2585, 2554)));
    t.rows.push_back(designerPair("BrakeLiningBeta", {-1, 8}, DesignerSecond::Locked, {-1, 11}, 2575, 2586, 2555));
    addLiningThickness(t.rows, 2576, 2587, 2556);
    addAbutmentDistAndWidth(t.rows, {2577, 2588, 2557, 2578, 2589, 2558});
    t.rows.push_back(
        designerPair("BrakeAbutmentAngle", {-1, 17}, DesignerSecond::Locked, {-1, 18}, 2579, 2590, 2559));
    t.rows.push_back(
        designerPair("BrakeAbutmentFrict", {-1, 19}, DesignerSecond::Locked, {-1, 20}, 2580, 2591, 2560));
    t.rows.push_back(designerSecondOnly("BrakeShoePinRad", {-1, 12}, 2581, 2592, 2561));
    t.rows.push_back(designerSecondOnly("BrakeShoeBlockLen", {-1, 13}, 2582, 2593, 2562));
    t.rows.push_back(designerRow("BrakeEfficiency", {-1, 2}, 2594, 2563));
    t.checkOrder = checkOrderOf(
        t.rows, {{"BrakeDrumDia", 0},         {"BrakeDrumWidth", 0},       {"BrakeDrumThickness", 0},
                 {"BrakePistonDiameter", 0},  {"BrakeAbutmentAngle", 0},   {"BrakeAbutmentDist", 0},
                 {"BrakeAbutmentFrict", 0},   {"BrakeAbutmentWidth", 0},   {"BrakeLiningAlph1", 0},
                 {"BrakeLiningArcLen", 0},    {"BrakeLiningBeta", 0},      {"BrakeLiningThickness", 0},
                 {"BrakeShoeBlockLen", 0},    {"BrakeShoePinRad", 0},      {"BrakePushoutPress", 0},
                 {"BrakeAbutmentAngle", 1},   {"BrakeAbutmentDist", 1},    {"BrakeAbutmentFrict", 1},
                 {"BrakeAbutmentWidth", 1},   {"BrakeLiningAlph1", 1},     {"BrakeLiningArcLen", 1},
                 {"BrakeLiningBeta", 1},      {"BrakeLiningThickness", 1}, {"BrakeEfficiency", 0},
                 {"BrakeShoeBlockLen", 1},    {"BrakeShoePinRad", 1},      {"BrakeCylDist", 0}});
    setResults(t, 2595, 2596, 2597, 2564, 2565, 2566);
    return t;
}

DesignerTable makeDuplexTable()
{
    DesignerTable t;
    t.brakeType = kBrakeDuplex;
    t.typeKey = "BrakeDuplexType";
    t.sceneFile = "BrakeDuplexType.iv";
    t.cameraHeightFactor = 0.6f;
    addCylinderAndDrum(t.rows, {2750, 2731, 2751, 2732, 2752, 2733, 2753, 2735, 2754, 2736, 2755, 2737});
    t.rows.push_back(designerPair("BrakeLiningArcLen", {-1, 6}, DesignerSecond::Value, {-1, 9}, 2756, 2761, 2739,
                                  "BrakeLiningLabel"));
    t.rows.push_back(designerPair("BrakeLiningBeta", {-1, 8}, DesignerSecond::Value, {-1, 11}, 2757, 1011, 2740));
    addLiningThickness(t.rows, 2758, 2762, 2741);
    addAbutmentDistAndWidth(t.rows, {1016, 1020, 2742, 2759, 1017, 2743});
    // The duplex's model reads both shoes' abutment angle and friction: both boxes take typing.
    t.rows.push_back(
        designerPair("BrakeAbutmentAngle", {-1, 17}, DesignerSecond::Value, {-1, 18}, 1014, 1018, 2744));
    t.rows.push_back(
        designerPair("BrakeAbutmentFrict", {-1, 19}, DesignerSecond::Value, {-1, 20}, 1015, 1019, 2745));
    t.rows.push_back(designerRow("BrakeEfficiency", {-1, 2}, 2763, 2746));
    t.checkOrder = tableCheckOrder(t.rows);
    setResults(t, 2764, 2765, 2766, 2747, 2748, 2749);
    return t;
}

// The two piston drum designers: alike field for field.
DesignerTable makePistonTable(int type, const int (&id)[27])
{
    DesignerTable t;
    t.brakeType = type;
    t.typeKey = type == kBrake1Piston ? "Brake1PistonType" : "Brake2PistonType";
    t.sceneFile = type == kBrake1Piston ? "Brake1PistonType.iv" : "Brake2PistonType.iv";
    t.cameraHeightFactor = type == kBrake1Piston ? 0.6f : 0.62f;
    t.rows = {
        designerRow("BrakePriPistonArea", {-1, 0}, id[0], id[1], "BrakeWheelCylLabel"),
        designerRow("BrakeSecPistonArea", {-1, 1}, id[2], id[3]),
        designerRow("BrakePushoutPress", {-1, 3}, id[4], id[5]),
    };
    addDrum(t.rows, {id[6], id[7], id[8], id[9], id[10], id[11]});
    addLiningArcAndAlpha(t.rows, {id[12], id[13], id[14], id[15], id[16], id[17]});
    addLiningThickness(t.rows, id[18], id[19], id[20]);
    addShoePinAndBlock(t.rows, {id[21], id[22], id[23], id[24], id[25], id[26]});
    return t;
}

DesignerTable makeSinglePistonTable()
{
    DesignerTable t = makePistonTable(kBrake1Piston, {2840, 2822, 2841, 2823, 2842, 2824, 2843, 2826, 2844, 2827,
                                                      2845, 2828, 2846, 2851, 2832, 2847, 2852, 2833, 2848, 2853,
                                                      2834, 2849, 2854, 2835, 2850, 2859, 2860});
    t.rows.push_back(designerRow("BrakeEfficiency", {-1, 2}, 2855, 2836));
    t.checkOrder = tableCheckOrder(t.rows);
    setResults(t, 2856, 2857, 2858, 2837, 2838, 2839);
    return t;
}

DesignerTable makeDualPistonTable()
{
    DesignerTable t = makePistonTable(kBrake2Piston, {2654, 2635, 2655, 2636, 2656, 2637, 2657, 2639, 2658, 2640,
                                                      2659, 2641, 2660, 2666, 2645, 2661, 2667, 2646, 2662, 2668,
                                                      2647, 2663, 2669, 2648, 2664, 2670, 2649});
    t.rows.push_back(designerRow("BrakeEfficiency", {-1, 2}, 2671, 2650));
    t.checkOrder = tableCheckOrder(t.rows);
    setResults(t, 2672, 2673, 2674, 2651, 2652, 2653);
    return t;
}

DesignerTable makeSingleWedgeTable()
{
    DesignerTable t;
    t.brakeType = kBrake1Wedge;
    t.typeKey = "Brake1WedgeType";
    t.sceneFile = "Brake1WedgeType.iv";
    t.cameraHeightFactor = 0.4f;
    useChamberList(t);
    t.rows = {
        designerRow("AirChamberArea", {-1, 22}, 2887, 2861, "BrakeAirChamberLbl"),
        designerRow("BrakePushoutPress", {-1, 3}, 2888, 2862),
        designerRow("BrakeWedgeAngle", {-1, 26}, 2521, 2864, "BrakeWedgeLabel"),
    };
    addWedgeStroke(t.rows, {2524, 2866, 2525, 2867, 2526, 2868, 2527, 2869});
    addDrum(t.rows, {2522, 2871, 2889, 2872, 2890, 2873});
    addLiningArcAndAlpha(t.rows, {2891, 1013, 2877, 2892, 2894, 2878});
    addLiningThickness(t.rows, 2893, 1012, 2879);
    addShoePinAndBlock(t.rows, {1021, 1024, 2880, 1022, 1025, 2881});
    t.rows.push_back(designerRow("BrakeEfficiency", {-1, 2}, 1026, 2882));
    t.checkOrder = tableCheckOrder(t.rows);
    setResults(t, 2517, 2518, 2519, 2883, 2884, 2885);
    return t;
}

DesignerTable makeDualWedgeTable()
{
    DesignerTable t;
    t.brakeType = kBrake2Wedge;
    t.typeKey = "Brake2WedgeType";
    t.sceneFile = "Brake2WedgeType.iv";
    t.cameraHeightFactor = 0.35f;
    useChamberList(t);
    t.rows = {
        designerRow("PriAirChamberArea", {-1, 22}, 2704, 2677, "BrakeAirChamberLbl"),
        designerRow("BrakePushoutPress", {-1, 3}, 2705, 2678),
        designerRow("BrakeWedgeLocaction", {-1, 15}, 2706, 2680, "BrakeWedgeLabel"),
        designerRow("BrakeWedgeAnglePri", {-1, 26}, 2707, 2681),
        designerRow("BrakeWedgeAngleSec", {-1, 27}, 2708, 2682),
    };
    // Stored for the record; the dual wedge's model applies no stroke factor.
    addWedgeStroke(t.rows, {2528, 2683, 2709, 2684, 2710, 2685, 2711, 2686});
    addDrum(t.rows, {2712, 2688, 2713, 2689, 2714, 2690});
    // Alpha 1 is stored, not read by the dual wedge's model.
    addLiningArcAndAlpha(t.rows, {2715, 2721, 2694, 2716, 2722, 2695});
    // The shoe parameters the model reads.
    t.rows.push_back(designerPair("BrakeLiningBeta", {-1, 8}, DesignerSecond::Value, {-1, 11}, 2740, 2741, 2742));
    addLiningThickness(t.rows, 2717, 2723, 2696);
    addAbutmentDistAndWidth(t.rows, {2718, 2724, 2697, 2719, 2725, 2698});
    t.rows.push_back(
        designerPair("BrakeAbutmentAngle", {-1, 17}, DesignerSecond::Value, {-1, 18}, 2743, 2744, 2745));
    t.rows.push_back(
        designerPair("BrakeAbutmentFrict", {-1, 19}, DesignerSecond::Value, {-1, 20}, 2746, 2747, 2748));
    t.rows.push_back(designerRow("BrakeEfficiency", {-1, 2}, 2726, 2699));
    t.checkOrder = tableCheckOrder(t.rows);
    setResults(t, 2727, 2728, 2729, 2700, 2701, 2702);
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
    static const DesignerTable disc = makeDiscTable(), duoServo = makeDuoServoTable(), duplex = makeDuplexTable(),
                               singlePiston = makeSinglePistonTable(), dualPiston = makeDualPistonTable(),
                               singleWedge = makeSingleWedgeTable(), dualWedge = makeDualWedgeTable(),
                               airDisc = makeAirDiscTable();
    switch (brakeType) {
    case kBrakeDisc:
        return &disc;
    case kBrakeDuoServo:
        return &duoServo;
    case kBrakeDuplex:
        return &duplex;
    case kBrake1Piston:
        return &singlePiston;
    case kBrake2Piston:
        return &dualPiston;
    case kBrakeSCam:
        return &sCamDesignerTable();
    case kBrake1Wedge:
        return &singleWedge;
    case kBrake2Wedge:
        return &dualWedge;
    case kBrakeAirDisc:
        return &airDisc;
    default:
        return nullptr;
    }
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
    if (component == 0)
        return r.first == DesignerFirst::Mirror ? param(r.secondary) : param(r.primary);
    return r.second == DesignerSecond::Value || r.second == DesignerSecond::Locked ? param(r.secondary)
                                                                                   : param(r.primary);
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
    if (r.first == DesignerFirst::Value)
        param(r.primary) = programValue;
}

int BrakeDesignerFrame::pistonCount() const
{
    if (!table_.hasPistonList)
        return 0;
    const float stored = param(table_.pistons);
    if (!(stored >= 1.0f && stored < 4.0f))
        return 0;
    return static_cast<int>(stored);
}

void BrakeDesignerFrame::storePistons(int count)
{
    if (table_.hasPistonList)
        param(table_.pistons) = static_cast<float>(count >= 1 && count <= 3 ? count : 0);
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
