#include "editors/chassis/DrivetrainParts.h"

#include <algorithm>

// ---- GearTable

GearTable::GearTable(const VeTransmissionData& record) : work_(record)
{
    clamped_ = record.Type > kMaxGears;
    gears_ = std::clamp<int32_t>(record.Type, kMinGears, kMaxGears);
}

std::string GearTable::gearNameKey(int row)
{
    if (row <= 1)
        return "VeTransGearRev";
    return "VeTransGear" + std::to_string(std::min(row - 1, kMaxGears));
}

std::vector<float> GearTable::ratios(int gears) const
{
    const int g = std::clamp(gears, kMinGears, kMaxGears);
    const float* row = work_.table[g - kMinGears];
    return std::vector<float>(row + 1, row + 2 + g);
}

int GearTable::firstWrongSign(const std::vector<float>& ratios)
{
    for (size_t i = 0; i < ratios.size(); ++i)
        if (i == 0 ? ratios[i] > 0 : ratios[i] < 0)
            return static_cast<int>(i) + 1;
    return 0;
}

int GearTable::store(const std::vector<float>& ratios)
{
    float* row = work_.table[gears_ - kMinGears];
    const size_t n = std::min(ratios.size(), static_cast<size_t>(gears_ + 1));
    // A ratio the record holds already is not refused: the user did not type it.
    for (size_t i = 0; i < n; ++i) {
        const bool wrongSign = i == 0 ? ratios[i] > 0 : ratios[i] < 0;
        if (wrongSign && ratios[i] != row[i + 1])
            return static_cast<int>(i) + 1;
    }
    row[0] = 0;
    for (size_t i = 0; i < n; ++i)
        row[i + 1] = ratios[i];
    return 0;
}

int GearTable::choose(int gears, const std::vector<float>& shownRatios)
{
    const int refused = store(shownRatios);
    if (refused == 0)
        gears_ = std::clamp(gears, kMinGears, kMaxGears);
    return refused;
}

void GearTable::shiftPointsOf(const VeTransmissionData& record, float values[6])
{
    for (int point = 0; point < 2; ++point)
        for (int k = 0; k < 3; ++k)
            values[point * 3 + k] = record.groups[point][k];
}

void GearTable::finish(bool automatic, const float shiftPoints[6])
{
    work_.Type = gears_;
    // A standard transmission's shift points are not shown for editing: kept as they were.
    if (!automatic) {
        work_.trailing = 0;
        return;
    }
    work_.trailing = 1;
    for (int point = 0; point < 2; ++point)
        for (int k = 0; k < 3; ++k)
            work_.groups[point][k] = shiftPoints[point * 3 + k];
}

// ---- DifferentialTable

DifferentialTable::DifferentialTable(const VeDifferentialData& record) : work_(record)
{
    reset_ = record.numRatios < 1 || record.numRatios > 3;
    speeds_ = reset_ ? 1 : record.numRatios;
}

std::vector<std::string> DifferentialTable::speedNameKeys(int speeds)
{
    switch (speeds) {
    case 1:
        return {"VeDiffGearHigh"};
    case 2:
        return {"VeDiffGearHigh", "VeDiffGearLow"};
    default:
        return {"VeDiffGearHigh", "VeDiffGearMed", "VeDiffGearLow"};
    }
}

std::vector<float> DifferentialTable::ratios(int speeds) const
{
    const int n = std::clamp(speeds, 1, 3);
    return std::vector<float>(work_.table[n - 1], work_.table[n - 1] + n);
}

void DifferentialTable::storeShown(const std::vector<float>& ratios)
{
    for (int i = 0; i < speeds_ && i < static_cast<int>(ratios.size()); ++i)
        work_.table[speeds_ - 1][i] = ratios[static_cast<size_t>(i)];
}

void DifferentialTable::choose(int speeds, const std::vector<float>& shownRatios)
{
    storeShown(shownRatios);
    speeds_ = std::clamp(speeds, 1, 3);
}

void DifferentialTable::finish(const std::vector<float>& shownRatios, int type)
{
    storeShown(shownRatios);
    work_.numRatios = speeds_;
    if (type >= 0 && type <= 2)
        work_.trailing = type;
}

// ---- stability

namespace stability {

const char* languageKey(Field field)
{
    static const char* const keys[kFields] = {"VeEspMinVel",     "VeEspYawVelErr",      "VeEspSpinVelErr",
                                              "VeEspWheelDiff",  "VeEspAxleDiff",       "VeEspDriveTqMin",
                                              "VeEspBrakePressMin", "VeEspDriveTqRate", "VeEspBrakePressRate"};
    return keys[field];
}

float& valueOf(VeESS& record, Field field)
{
    float* const values[kFields] = {&record.minVel,  &record.yawVelErrorThresh, &record.spinVelErrorThresh,
                                    &record.wheelDiff, &record.axleDiff,        &record.driveTqMin,
                                    &record.brakePressMin, &record.driveTqRate, &record.brakePressRate};
    return *values[field];
}

bool enabled(Field field, bool tractionControl, bool yawControl)
{
    switch (field) {
    case WheelDifference:
    case DriveTorque:
    case DriveTorqueRate:
        return tractionControl || yawControl;
    case AxleDifference:
        return tractionControl;
    default:
        return yawControl;
    }
}

std::vector<Field> fieldsToCheck(bool tractionControl, bool yawControl)
{
    std::vector<Field> fields;
    if (yawControl)
        fields.insert(fields.end(), {MinVelocity, YawVelocityError, SpinVelocityError, BrakePressure, BrakePressureRate});
    if (tractionControl)
        fields.push_back(AxleDifference);
    if (tractionControl || yawControl)
        fields.insert(fields.end(), {WheelDifference, DriveTorque, DriveTorqueRate});
    return fields;
}

}  // namespace stability
