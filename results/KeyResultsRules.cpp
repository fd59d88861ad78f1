#include "results/KeyResultsRules.h"

#include "calc/records/ResultRecords.h"

#include <algorithm>
#include <cstdlib>

const std::array<const char*, 16> kReconKeyResultKeys = {
    "VehKeyResVinit",  "VehKeyResDecelInit",    "VehKeyResVimp",    "VehKeyResPsidImp",
    "VehKeyResImpBeta", "VehKeyResDeltaV",      "VehKeyResDeltPsi", "VehKeyResPDOF",
    "VehKeyResDtImpact", "VehKeyResVsep",       "VehKeyResPsidSep", "VehKeyResDecelPostImp",
    "VehKeyResVfinal", "VehKeyResFimpact",      "VehKeyResDamEnrg", "VehKeyResNumWarn"};

std::vector<KeyResultsRow> keyResultsRows(const std::vector<int>& groups)
{
    std::vector<KeyResultsRow> rows;
    rows.push_back({KeyResultsRow::Kind::Header, -1, -1});
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i == 0 || groups[i] != groups[i - 1])
            rows.push_back({KeyResultsRow::Kind::Group, groups[i], -1});
        rows.push_back({KeyResultsRow::Kind::Variable, groups[i], int(i)});
    }
    while (rows.size() < size_t(kKeyResultsMinimumRows))
        rows.push_back({});
    return rows;
}

std::vector<int> keyResultsVariableRows(const std::vector<KeyResultsRow>& rows)
{
    std::vector<int> at;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].kind == KeyResultsRow::Kind::Variable) {
            if (size_t(rows[r].variable) >= at.size())
                at.resize(size_t(rows[r].variable) + 1, -1);
            at[size_t(rows[r].variable)] = int(r);
        }
    return at;
}

std::vector<int> reconResultRows(const int32_t flags[16])
{
    std::vector<int> shown;
    for (int i = 0; i < 16; ++i)
        if (flags[i] != 0)
            shown.push_back(i);
    return shown;
}

float reconResultValue(const RPT_RECON_KEY_RESULTS_DATA& record, int i)
{
    const float values[15] = {record.initialVelocity,     record.initialDecel,        record.impactVelocity,
                              record.yawRateAtImpact,     record.sideslipAtImpact,    record.deltaV,
                              record.headingChange,       record.pdof,                record.impactDuration,
                              record.separationVelocity,  record.yawRateAtSeparation, record.postImpactDecel,
                              record.finalVelocity,       record.impactForce,         record.damageEnergy};
    if (i >= 0 && i < 15)
        return values[i];
    return i == 15 ? float(record.numWarnings) : 0.0f;
}

float cgBasisCorrection(const int16_t identity[8], const float offsets[3])
{
    auto offsetAt = [offsets](int16_t axis) { return axis >= 0 && axis < 3 ? offsets[axis] : 0.0f; };
    switch (identity[0]) {
    case 0: return offsetAt(identity[1]);
    case 2: return offsetAt(identity[2]);
    case 4: return -offsetAt(identity[4]);
    case 5: return -offsetAt(identity[3]);
    default: return 0.0f;
    }
}

KeyResultsColumns keyResultsColumns(int clientWidth, int clientHeight, int contentHeight, int scrollBarWidth,
                                    int scrollBarDelta, int columnTwoWidth)
{
    if (clientHeight >= contentHeight)
        scrollBarWidth -= scrollBarDelta;
    KeyResultsColumns columns;
    columns.first = std::max(0, clientWidth - 2 * scrollBarWidth - columnTwoWidth);
    columns.second = columnTwoWidth;
    return columns;
}

int keyResultsColumnTwoWidth(const std::string& text)
{
    if (text.empty())
        return 65;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() || value <= 0 || value > 10000 ? 65 : int(value);
}

KeyResultsPlace keyResultsFirstPlace(int index, int width, int height, int left, int top, int right, int bottom,
                                     int gap)
{
    index = std::max(index, 0);
    gap = std::max(gap, 0);
    const int perRow = std::max(1, (right - left - gap) / std::max(1, width + gap));
    const int rowsFit = std::max(1, (bottom - top - gap) / std::max(1, height + gap));
    const int column = index % perRow;
    const int row = index / perRow;
    const int layer = row / rowsFit;
    KeyResultsPlace place;
    place.width = width;
    place.height = height;
    place.x = right - (column + 1) * (width + gap) - layer * gap;
    place.y = top + gap + (row % rowsFit) * (height + gap) + layer * gap;
    return place;
}

std::optional<KeyResultsPlace> keyResultsReturnPlace(int clientLeft, int clientTop, int clientWidth, int clientHeight,
                                                     int screenWidth, int screenHeight)
{
    const bool rightOrBelow = clientLeft > screenWidth || clientTop > screenHeight;
    const bool leftOfAll = clientLeft + clientWidth <= 0;
    if (!rightOrBelow && !leftOfAll)
        return std::nullopt;
    return KeyResultsPlace {110, 110, clientWidth, clientHeight};
}
