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

namespace {

// Samples the chart column by column into a fixed array of bands, so that neither form of the
// chart allocates per column.
class ChartSampler {
public:
    ChartSampler(TrafficSignalTable& table, int index, float cycle, int width, int height)
        : signal_(table.signal(index)), cycle_(cycle), width_(width), height_(height)
    {
        lights_ = std::min(signal_.lightCount, kSignalLightSlots);
        // The signal's own time as the table takes it (start offset, a repeating signal wrapped
        // into its cycle), worked out once per column rather than once per light.
        start_ = table.timing(index).start;
        length_ = table.signal(index).cycleLength();
        wraps_ = signal_.repeating && length_ > 0;
    }
    int columns() const { return width_ - 1; }
    // The column's time; bands_[0 .. count) its bands, top to bottom.
    float sample(int x)
    {
        const float time = static_cast<float>(x) / static_cast<float>(width_) * cycle_;
        double local = static_cast<double>(time) - start_;
        if (wraps_ && (local < 0 || local > length_)) {
            local = std::fmod(local, length_);
            if (local < 0)
                local += length_;
            else if (local == 0 && time - start_ > 0)
                local = length_;
        }
        int litStates[kSignalLightSlots];
        int lit = 0;
        for (int light = 0; light < lights_; ++light) {
            litStates[light] = signal_.lightStateAt(light, static_cast<float>(local));
            if (litStates[light] != 0)
                ++lit;
        }
        count_ = 0;
        if (lit == 0) {
            bands_[count_++] = ChartBand{0, height_, chartColour(5)};
            return time;
        }
        for (int light = 0; light < lights_; ++light) {
            if (litStates[light] == 0)
                continue;
            const SignalLightState& state = litStates[light] == 1 ? signal_.lights[light].primary
                                                                  : signal_.lights[light].secondary;
            ChartBand& band = bands_[count_];
            band.top = static_cast<int>(static_cast<double>(height_) * count_ / lit);
            band.bottom = static_cast<int>(static_cast<double>(height_) * (count_ + 1) / lit);
            band.rgb = chartColour(state.colour);
            ++count_;
        }
        return time;
    }
    int count() const { return count_; }
    const ChartBand* bands() const { return bands_; }

private:
    const TrafficSignal& signal_;
    float cycle_;
    int width_;
    int height_;
    int lights_ = 0;
    double start_ = 0;
    double length_ = 0;
    bool wraps_ = false;
    ChartBand bands_[kSignalLightSlots];
    int count_ = 0;
};

bool sameBands(const ChartBand* a, size_t aCount, const ChartBand* b, size_t bCount)
{
    if (aCount != bCount)
        return false;
    for (size_t i = 0; i < aCount; ++i)
        if (a[i].top != b[i].top || a[i].bottom != b[i].bottom || a[i].rgb != b[i].rgb)
            return false;
    return true;
}

// Adds one rectangle per band of a run of equal columns; bands without height paint nothing.
void addRun(std::vector<ChartRect>& rects, int x, int width, const ChartBand* bands, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bands[i].bottom > bands[i].top)
            rects.push_back(ChartRect{x, bands[i].top, width, bands[i].bottom - bands[i].top, bands[i].rgb});
}

}  // namespace

std::vector<ChartColumn> chartColumns(TrafficSignalTable& table, int index, float cycle, int width, int height)
{
    std::vector<ChartColumn> columns;
    if (!inTable(table, index) || width < 2 || height <= 0)
        return columns;
    ChartSampler sampler(table, index, cycle, width, height);
    columns.resize(static_cast<size_t>(sampler.columns()));
    for (int x = 0; x < sampler.columns(); ++x) {
        ChartColumn& column = columns[static_cast<size_t>(x)];
        column.x = x;
        column.time = sampler.sample(x);
        column.bands.assign(sampler.bands(), sampler.bands() + sampler.count());
    }
    return columns;
}

std::vector<ChartRect> chartRects(const std::vector<ChartColumn>& columns)
{
    std::vector<ChartRect> rects;
    for (size_t first = 0; first < columns.size();) {
        const ChartColumn& column = columns[first];
        size_t end = first + 1;
        while (end < columns.size() && columns[end].x == columns[end - 1].x + 1 &&
               sameBands(column.bands.data(), column.bands.size(), columns[end].bands.data(), columns[end].bands.size()))
            ++end;
        addRun(rects, column.x, columns[end - 1].x - column.x + 1, column.bands.data(), column.bands.size());
        first = end;
    }
    return rects;
}

std::vector<ChartRect> chartRects(TrafficSignalTable& table, int index, float cycle, int width, int height)
{
    std::vector<ChartRect> rects;
    if (!inTable(table, index) || width < 2 || height <= 0)
        return rects;
    ChartSampler sampler(table, index, cycle, width, height);
    ChartBand run[kSignalLightSlots];
    size_t runCount = 0;
    int runStart = 0;
    for (int x = 0; x < sampler.columns(); ++x) {
        sampler.sample(x);
        const size_t count = static_cast<size_t>(sampler.count());
        if (x > 0 && sameBands(run, runCount, sampler.bands(), count))
            continue;
        if (x > 0)
            addRun(rects, runStart, x - runStart, run, runCount);
        std::copy(sampler.bands(), sampler.bands() + count, run);
        runCount = count;
        runStart = x;
    }
    addRun(rects, runStart, sampler.columns() - runStart, run, runCount);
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
