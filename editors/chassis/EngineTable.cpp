#include "editors/chassis/EngineTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

const std::vector<std::string>& columnKeys()
{
    static const std::vector<std::string> keys = {"VehEngineSpeedColumn", "VehEnginePowerColumn",
                                                  "VehEngineTorqueColumn"};
    return keys;
}

float torqueOf(float speed, float power)
{
    if (speed == 0 || !std::isfinite(speed) || !std::isfinite(power))
        return 0;
    const float torque = power / speed;
    return std::isfinite(torque) ? torque : 0.0f;
}

TableRows shownRows(const VeEngineCurve& curve)
{
    TableRows rows = recordRows(&curve.rows[0][0], 3, 15, curve.tableLen);
    for (std::vector<float>& row : rows) {
        const float speed = row[Speed];
        const float fromTorque = speed * row[Torque];
        // The stored power stays when the torque says the same (within single-precision
        // rounding of power / speed) or says nothing (speed 0, or a damaged value).
        if (speed == 0 || !std::isfinite(fromTorque))
            continue;
        if (std::fabs(fromTorque - row[Power]) <= 1e-5f * std::max(1.0f, std::fabs(row[Power])))
            continue;
        row[Power] = fromTorque;
    }
    return rows;
}

void storeRows(const TableRows& rows, VeEngineCurve& curve)
{
    const VeEngineCurve before = curve;
    const int held = std::clamp<int32_t>(before.tableLen, 0, 15);
    const int n = std::min(static_cast<int>(rows.size()), 15);
    for (int r = 0; r < n; ++r) {
        const std::vector<float>& row = rows[static_cast<size_t>(r)];
        const float speed = row.size() > Speed ? row[Speed] : 0.0f;
        const float power = row.size() > Power ? row[Power] : 0.0f;
        float torque = torqueOf(speed, power);
        for (int h = 0; h < held; ++h)
            if (before.rows[h][Speed] == speed && before.rows[h][Power] == power && std::isfinite(before.rows[h][Torque])) {
                torque = before.rows[h][Torque];
                break;
            }
        curve.rows[r][Speed] = speed;
        curve.rows[r][Power] = power;
        curve.rows[r][Torque] = torque;
    }
    curve.tableLen = n;
}

std::string nameOf(const VeEngineData& engine)
{
    const char* end = static_cast<const char*>(std::memchr(engine.name, '\0', sizeof engine.name));
    return std::string(engine.name, end ? static_cast<size_t>(end - engine.name) : sizeof engine.name);
}

void setName(VeEngineData& engine, const std::string& name)
{
    const size_t n = std::min(name.size(), kNameLength);
    std::memset(engine.name, 0, sizeof engine.name);
    std::memcpy(engine.name, name.data(), n);
}

}  // namespace engine

DrivetrainEdit::DrivetrainEdit(const VeDrivetrain& record)
    : work_(record), curve_(record.engine.leading != 0 ? engine::Closed : engine::WideOpen)
{
}

void DrivetrainEdit::showCurve(int curve)
{
    curve_ = curve != engine::WideOpen ? engine::Closed : engine::WideOpen;
}

void DrivetrainEdit::finish(const std::string& name)
{
    if ((work_.engine.leading != 0 ? engine::Closed : engine::WideOpen) != curve_)
        work_.engine.leading = curve_;
    // An unchanged name keeps its field's bytes (a file's bytes after the terminator included).
    if (name != engine::nameOf(work_.engine))
        engine::setName(work_.engine, name);
}
