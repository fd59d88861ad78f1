#include "environment/SignalRules.h"

#include "foundation/Rotation.h"
#include "model/records/EnRecords.h"

#include <Inventor/SbLinear.h>

#include <algorithm>
#include <cmath>

namespace signalrules {

namespace {

constexpr float kPi = 3.14159265358979f;

constexpr const char* kSequenceLayoutKeys[] = {
    "EnvSignalLayout2Light",     "EnvSignalLayout3x1Light",   "EnvSignalLayout4x1Light",
    "EnvSignalLayout5x1Light",   "EnvSignalLayout2x2Light",   "EnvSignalLayout2x3Light",
    "EnvSignalLayout2x4Light",   "EnvSignalLayout1p2x1Light", "EnvSignalLayout2x1p1Light",
    "EnvSignalLayout1p2x2Light", "EnvSignalLayout2x2p1Light"};

bool inTable(const TrafficSignalTable& table, int index)
{
    return index >= 0 && index < table.count();
}

bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

int layoutEntryCount(int type)
{
    return type == 0 ? 2 : 11;
}

int layoutEntryOfCode(int type, int code)
{
    if (type == 0)
        return code == 0 || code == 1 ? code : -1;
    return code >= 2 && code <= 12 ? code - 2 : -1;
}

int layoutCodeOfEntry(int type, int entry)
{
    if (entry < 0 || entry >= layoutEntryCount(type))
        return -1;
    return type == 0 ? entry : entry + 2;
}

const char* layoutKey(int type, int code)
{
    if (type == 0) {
        if (code == 0)
            return "EnvSignalLayout1Light";
        return code == 1 ? "EnvSignalLayout2Light" : nullptr;
    }
    return code >= 2 && code <= 12 ? kSequenceLayoutKeys[code - 2] : nullptr;
}

const char* typeKey(int type)
{
    if (type == 0)
        return "EnvSignalTypeFlashing";
    return type == 1 ? "EnvSignalTypeSequence" : nullptr;
}

float orientationAngle(int entry)
{
    // Entry 2 reads "minus 90" but turns the head by +90 degrees, entry 3 the other way.
    static const float angles[kOrientationCount] = {0, kPi, kPi / 2, -kPi / 2};
    return entry >= 0 && entry < kOrientationCount ? angles[entry] : 0;
}

const char* orientationKey(int entry)
{
    static const char* const keys[kOrientationCount] = {"EnvSignalOrientVert", "EnvSignalOrientVert180",
                                                        "EnvSignalOrientHorzMinus90", "EnvSignalOrientHorzPlus90"};
    return entry >= 0 && entry < kOrientationCount ? keys[entry] : nullptr;
}

int orientationEntryOf(float angle)
{
    for (int entry = 0; entry < kOrientationCount; ++entry)
        if (std::fabs(angle - orientationAngle(entry)) < 1e-4f)
            return entry;
    return -1;
}

bool isUsableFollow(const TrafficSignalTable& table, int self, int follow)
{
    return inTable(table, follow) && follow != self;
}

float followStartTime(const TrafficSignalTable& table, int followed, float overlap)
{
    if (!inTable(table, followed))
        return 0;
    const SignalLightState& first = table.signal(followed).lights[0].primary;
    return table.timing(followed).start + (first.start + first.duration) - overlap;
}

TimingValues timingOf(const TrafficSignalTable& table, int index)
{
    TimingValues values;
    if (!inTable(table, index))
        return values;
    const TrafficSignalTiming& timing = table.timing(index);
    values.isActive = timing.active;
    values.timingMode = timing.mode;
    values.startTime = timing.start;
    values.followIndex = isUsableFollow(table, index, timing.followed) ? timing.followed : -1;
    values.overlap = timing.overlap;
    values.isRepeating = table.signal(index).repeating;
    return values;
}

void storeTiming(TrafficSignalTable& table, int anchor, const std::vector<int>& group, const TimingValues& values)
{
    if (!inTable(table, anchor))
        return;
    const auto store = [&](int index) {
        TrafficSignalTiming& timing = table.timing(index);
        timing.active = values.isActive;
        timing.mode = values.timingMode;
        timing.start = values.startTime;
        timing.followed = isUsableFollow(table, index, values.followIndex) ? values.followIndex : -1;
        timing.overlap = values.overlap;
        table.signal(index).repeating = values.isRepeating;
    };
    store(anchor);
    table.setCurrentIndex(anchor);
    for (int member : group)
        if (inTable(table, member) && member != anchor)
            store(member);
}

std::vector<int> groupOfSameType(const TrafficSignalTable& table, int anchor, const std::vector<int>& selected,
                                 std::vector<int>* dropped)
{
    std::vector<int> group;
    if (!inTable(table, anchor))
        return group;
    const int type = table.signal(anchor).type;
    for (int index : selected) {
        if (index == anchor || !inTable(table, index))
            continue;
        if (table.signal(index).type == type)
            group.push_back(index);
        else if (dropped)
            dropped->push_back(index);
    }
    return group;
}

std::vector<int> followChoices(const TrafficSignalTable& table, const std::vector<int>& selected)
{
    std::vector<int> choices;
    if (table.count() < 2)
        return choices;
    for (int i = 0; i < table.count(); ++i)
        if (!contains(selected, i))
            choices.push_back(i);
    return choices;
}

int firstDifferentSequenceLength(const TrafficSignalTable& table)
{
    for (int i = 1; i < table.count(); ++i)
        if (std::fabs(table.signal(i).cycle - table.signal(0).cycle) > 0.01f)
            return i;
    return -1;
}

float nextTransition(const TrafficSignal& signal, float t)
{
    float next = signal.cycle;
    const int n = std::min(signal.lightCount, kSignalLightSlots);
    for (int light = 0; light < n; ++light) {
        for (const SignalLightState* state : {&signal.lights[light].primary, &signal.lights[light].secondary}) {
            if (!state->active)
                continue;
            const float begins = state->start;
            const float ends = state->start + state->duration;
            if (begins > t && begins < next)
                next = begins;
            if (ends > t && ends < next)
                next = ends;
        }
    }
    return next;
}

void aimFromRotation(float first, float second, float third, float& azimuth, float& zenith)
{
    const SbMatrix m = sbMatrixFromEulerAngles(third, second, first);
    SbVec3f v;
    m.multVecMatrix(SbVec3f(1, 0, 0), v);
    azimuth = std::atan2(v[1], v[0]);
    zenith = -std::atan2(v[2], std::sqrt(v[0] * v[0] + v[1] * v[1]));
}

std::vector<int> activeSignals(const TrafficSignalTable& table)
{
    std::vector<int> active;
    for (int i = 0; i < table.count(); ++i)
        if (table.timing(i).active)
            active.push_back(i);
    return active;
}

int firstSignalEntry(int32_t storedId, int activeCount)
{
    if (activeCount <= 0)
        return -1;
    // A negative id, or one that names no active signal (signals were switched off since),
    // opens on the first.
    return storedId >= 0 && storedId < activeCount ? storedId : 0;
}

uint32_t chartColour(int colourCode)
{
    switch (colourCode) {
    case 0: return 0xff0000;
    case 1: return 0xffff00;
    case 2: return 0x00ff00;
    case 3: return 0x00ff00;  // white is drawn green
    case 4: return 0x0000ff;
    case 5: return 0x000000;
    default: return 0x00ffff;
    }
}

std::vector<ChartColumn> chartColumns(TrafficSignalTable& table, int index, float cycle, int width, int height)
{
    std::vector<ChartColumn> columns;
    if (!inTable(table, index) || width < 2 || height <= 0)
        return columns;
    columns.resize(static_cast<size_t>(width - 1));
    const TrafficSignal& signal = table.signal(index);
    const int lights = std::min(signal.lightCount, kSignalLightSlots);
    // The signal's own time as the table takes it (start offset, a repeating signal wrapped into
    // its cycle), worked out once per column rather than once per light.
    const double start = table.timing(index).start;
    const double length = table.signal(index).cycleLength();
    const bool wraps = signal.repeating && length > 0;
    int litStates[kSignalLightSlots];
    for (int x = 0; x < width - 1; ++x) {
        ChartColumn& column = columns[static_cast<size_t>(x)];
        column.x = x;
        column.time = static_cast<float>(x) / static_cast<float>(width) * cycle;
        double local = static_cast<double>(column.time) - start;
        if (wraps && (local < 0 || local > length)) {
            local = std::fmod(local, length);
            if (local < 0)
                local += length;
            else if (local == 0 && column.time - start > 0)
                local = length;
        }
        int lit = 0;
        for (int light = 0; light < lights; ++light) {
            litStates[light] = signal.lightStateAt(light, static_cast<float>(local));
            if (litStates[light] != 0)
                ++lit;
        }
        if (lit == 0) {
            column.bands.push_back(ChartBand{0, height, chartColour(5)});
            continue;
        }
        column.bands.reserve(static_cast<size_t>(lit));
        int k = 0;
        for (int light = 0; light < lights; ++light) {
            if (litStates[light] == 0)
                continue;
            const SignalLightState& state = litStates[light] == 1 ? signal.lights[light].primary
                                                                  : signal.lights[light].secondary;
            ChartBand band;
            band.top = static_cast<int>(static_cast<double>(height) * k / lit);
            band.bottom = static_cast<int>(static_cast<double>(height) * (k + 1) / lit);
            band.rgb = chartColour(state.colour);
            column.bands.push_back(band);
            ++k;
        }
    }
    return columns;
}

std::vector<ChartRect> chartRects(const std::vector<ChartColumn>& columns)
{
    const auto sameBands = [](const ChartColumn& a, const ChartColumn& b) {
        if (a.bands.size() != b.bands.size())
            return false;
        for (size_t i = 0; i < a.bands.size(); ++i)
            if (a.bands[i].top != b.bands[i].top || a.bands[i].bottom != b.bands[i].bottom ||
                a.bands[i].rgb != b.bands[i].rgb)
                return false;
        return true;
    };
    std::vector<ChartRect> rects;
    for (size_t first = 0; first < columns.size();) {
        size_t end = first + 1;
        while (end < columns.size() && columns[end].x == columns[end - 1].x + 1 &&
               sameBands(columns[first], columns[end]))
            ++end;
        const ChartColumn& column = columns[first];
        const int width = columns[end - 1].x - column.x + 1;
        for (const ChartBand& band : column.bands)
            if (band.bottom > band.top)
                rects.push_back(ChartRect{column.x, band.top, width, band.bottom - band.top, band.rgb});
        first = end;
    }
    return rects;
}

Calibration calibrateScale(ImagePlacement placement, ImageMarkerPair markers, float knownDistance)
{
    Calibration result{placement, markers, {}};
    const float marked = markers.distance();
    if (!(marked > 0) || !(placement.width > 0) || !(knownDistance > 0)) {
        result.refusal = "ErImageScaleNoFactor";
        return result;
    }
    const float factor = knownDistance / marked;
    result.placement.setSize(placement.width * factor);
    result.markers.scale(factor);
    return result;
}

Calibration calibrateRotate(ImagePlacement placement, ImageMarkerPair markers, float angle)
{
    Calibration result{placement, markers, {}};
    result.placement.setRotation(angle);
    return result;
}

Calibration calibrateOrigin(ImagePlacement placement, ImageMarkerPair markers, float x, float y)
{
    Calibration result{placement, markers, {}};
    result.markers.reset();
    result.placement.setOrigin(x, y);
    return result;
}

void storeAerial(const ImagePlacement& placement, float aspect, EnTerrain& terrain)
{
    // The record keeps the angle first, then the origin's x and y.
    terrain.aerialOrigin[0] = placement.angle;
    terrain.aerialOrigin[1] = placement.originX;
    terrain.aerialOrigin[2] = placement.originY;
    const float w = placement.width / 2;
    terrain.aerialBounds[0] = -w;
    terrain.aerialBounds[1] = -aspect * w;
    terrain.aerialBounds[2] = w;
    terrain.aerialBounds[3] = aspect * w;
}

float scalePixels(const ImagePlacement& placement, const ImageMarkerPair& markers, float pixelWidth)
{
    if (!(placement.width > 0))
        return 0;
    return pixelWidth * markers.distance() / placement.width;
}

SbVec2f originReadout(const ImagePlacement& placement, const ImageMarkerPair& markers)
{
    return SbVec2f(placement.originX + markers.second[0], placement.originY + markers.second[1]);
}

}  // namespace signalrules
