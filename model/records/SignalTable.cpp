/*
 * Builds traffic signal heads from layout codes, answers which light is lit at an event time, and
 * stores the signals in a binary file. The table keeps signals and timings in parallel arrays, so
 * both must change together and one index serves both. A query turns event time into the signal's
 * own cycle time, then tests the light's primary and secondary state against it. Light names carry
 * the signal id and slot number, so they are rebuilt when either the id or the layout is set.
 */
#include "model/records/SignalTable.h"

#include "foundation/CBinFile.h"
#include "foundation/FixedText.h"
#include "foundation/PlainNumbers.h"
#include "foundation/RecordIo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr float kEighthPi = 0.3926991f;

// The fewest bytes one stored signal and its timing entry take (all names empty).
constexpr int64_t kMinStoredTimingSize = 2 + 16 + 4 + 8 + 20;
constexpr int64_t kMinStoredStateSize = 12 + 4 + 40 + 24;
// A signal's own fields come to 94 bytes and its slots to 12 * (4 + 160) = 1968, so 2062, or 2112
// with its 50-byte timing. The sums mirror the transfer methods: a stored field added or dropped
// there must change them too, or the table's count check goes wrong.
constexpr int64_t kMinStoredSignalSize = 2 + 4 + 4 + 12 + 20 + 4 + 4 + 4 + 8 + 4 + 24 + 4 +
                                         kSignalLightSlots * (4 + 2 * kMinStoredStateSize);



}  // namespace

// Only a primary state starts active, so a light has a single state until a layout switches its
// secondary on.
void SignalLightState::reset(bool primary)
{
    std::memset(this, 0, sizeof(*this));
    lightNumber = -1;
    active = primary ? 1 : 0;
    diameter = 10.0f;
    duration = 10.0f;
    hood = 1;
    louverAngle = kEighthPi;
    blinkerCycle = 1.0f;
    onFraction = 0.5f;
}

int SignalLightState::transfer(CBinFile& file, int direction)
{
    if (!transferAll(file, direction, lightNumber, active, shape))
        return 0;
    if (!file.transferString(name, sizeof(name), direction))
        return 0;
    if (!transferAll(file, direction, diameter, colour, start, duration, hood, louvers, louverAngle, blinker,
                     blinkerCycle, onFraction))
        return 0;
    // The six values are stored interleaved, as 0, 2, 4, 1, 3, 5, not in memory order.
    for (int k = 0; k < 2; ++k)
        if (!transferAll(file, direction, pairs[k], pairs[k + 2], pairs[k + 4]))
            return 0;
    return 1;
}

// A fresh signal names layout 3 but has no lights: lightCount is 0 until setLayout runs. The id of
// -1 marks it for addSignals to number.
TrafficSignal::TrafficSignal()
{
    std::memset(this, 0, sizeof(*this));
    id = -1;
    copyBoundedText(name, sizeof(name), "Untitled Signal");
    type = 1;
    layout = 3;
    cycle = 20.0f;
    value80 = 40.0f;
    value84 = 15.0f;
    repeating = 1;
    resetLights();
}

TrafficSignal::TrafficSignal(const TrafficSignal& other)
{
    // Containers copy signals as they lie; the field-wise copy is the assignment.
    std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
}

// Builds the layout's lights afresh and overlays the source's settings. lightCount therefore comes
// from the layout code, not from the source, and this signal's own six pairs keep their values,
// unlike in the copy constructor.
TrafficSignal& TrafficSignal::operator=(const TrafficSignal& other)
{
    if (this == &other)
        return *this;
    id = other.id;
    std::memcpy(name, other.name, sizeof(name));
    object = other.object;
    type = other.type;
    repeating = other.repeating;
    layout = other.layout;
    std::memcpy(position, other.position, sizeof(position));
    azimuth = other.azimuth;
    zenith = other.zenith;
    orientation = other.orientation;
    currentLight = other.currentLight;
    cycle = other.cycle;
    value80 = other.value80;
    value84 = other.value84;
    // Has to run before the loop, since it resets every slot; it also zeroes the pairs of each
    // state, which the loop leaves alone.
    setLayout(layout);
    for (int n = 0; n < lightCount && n < kSignalLightSlots; ++n) {
        SignalLightSlot& to = lights[n];
        const SignalLightSlot& from = other.lights[n];
        for (int s = 0; s < 2; ++s) {
            SignalLightState& a = s == 0 ? to.primary : to.secondary;
            const SignalLightState& b = s == 0 ? from.primary : from.secondary;
            // Everything from the light number to the on fraction; the trailing pairs stay.
            std::memcpy(&a, &b, offsetof(SignalLightState, pairs));
        }
        to.value = from.value;
    }
    cycleLength();
    return *this;
}

void TrafficSignal::resetLights()
{
    for (SignalLightSlot& slot : lights) {
        slot.primary.reset(true);
        slot.secondary.reset(false);
        slot.value = 0;
    }
    lightCount = 0;
}

// Replaces all lights, so earlier edits to them are lost, and names the new ones from the current
// id. A code outside 1 to 12 is kept as given and gets one blinking red light.
void TrafficSignal::setLayout(int32_t code)
{
    layout = code;
    resetLights();
    int n = 1;
    switch (code) {
    case 1: case 2: n = 2; break;
    case 4: case 6: n = 4; break;
    case 5: case 11: case 12: n = 5; break;
    case 7: n = 6; break;
    case 8: n = 8; break;
    case 3: case 9: case 10: n = 3; break;
    default: n = 1; break;
    }
    lightCount = n;
    for (int i = 0; i < n; ++i) {
        for (SignalLightState* s : {&lights[i].primary, &lights[i].secondary}) {
            s->lightNumber = -1;
            s->hood = 1;
            s->louvers = 0;
            s->louverAngle = kEighthPi;
            s->blinker = 0;
            s->blinkerCycle = 1.0f;
            s->onFraction = 0.5f;
        }
        lights[i].primary.active = 1;
        lights[i].primary.shape = 0;
        lights[i].primary.diameter = 10.0f;
        lights[i].secondary.active = 0;
    }
    auto P = [this](int i) -> SignalLightState& { return lights[i].primary; };
    auto S = [this](int i) -> SignalLightState& { return lights[i].secondary; };
    // Colour 0 is red, 1 yellow and 2 green; shape 0 is solid and 4 the left arrow.
    auto set = [](SignalLightState& s, int colour, int shape, int blinker, float start, float duration) {
        s.colour = colour;
        s.shape = shape;
        s.blinker = blinker;
        s.start = start;
        s.duration = duration;
    };
    switch (code) {
    // Two reds blink in turn: the second starts 0.5 * 1.0 = 0.5 s later, so at 0.75 s the first is
    // dark and the second lit.
    case 1:
        set(P(0), 0, 0, 1, 0, 1000000);
        set(P(1), 0, 0, 1, P(0).onFraction * P(0).blinkerCycle, 1000000);
        break;
    case 2:
        set(P(0), 0, 0, 0, 0, 5);
        set(P(1), 2, 0, 0, 5, 2);
        break;
    case 3:
    case 4:
        set(P(0), 0, 0, 0, 0, 30);
        set(P(1), 1, 0, 0, 56, 4);
        set(P(2), 2, 0, 0, 30, 26);
        if (code == 4)
            set(P(3), 1, 4, 1, 30, 10);
        break;
    // The arrows run during the solid green: green arrow 30 to 40, blinking yellow arrow 40 to 56.
    // Light 0's secondary stays inactive.
    case 5:
        set(P(0), 0, 0, 0, 0, 30);
        S(0).colour = 0;
        S(0).shape = 4;
        set(P(1), 1, 0, 0, 56, 4);
        set(P(2), 2, 0, 0, 30, 26);
        set(P(3), 1, 4, 1, 40, 16);
        set(P(4), 2, 4, 0, 30, 10);
        break;
    // Reds alternate until 15, then yellows until 30. Each partner starts half a blink later and
    // runs that much shorter, 0.5 + 14.5 = 15, so both end together.
    case 6: {
        set(P(0), 0, 0, 1, 0, 15);
        set(P(1), 1, 0, 1, 15, 15);
        float first = P(0).onFraction * P(0).blinkerCycle;
        set(P(2), 0, 0, 1, first, 15 - first);
        float second = P(1).onFraction * P(1).blinkerCycle;
        set(P(3), 1, 0, 1, second + 15, 15 - second);
        break;
    }
    // Light 1 uses both states for its yellow arrow: blinking from 40 to 56 as primary, then
    // steady from 56 to 60 as secondary.
    case 7:
        set(P(0), 0, 4, 0, 0, 30);
        set(P(1), 1, 4, 1, 40, 16);
        S(1).active = 1;
        set(S(1), 1, 4, 0, 56, 4);
        set(P(2), 2, 4, 0, 30, 10);
        set(P(3), 0, 0, 0, 0, 30);
        set(P(4), 1, 0, 0, 56, 4);
        set(P(5), 2, 0, 0, 30, 26);
        break;
    case 8:
        set(P(0), 0, 0, 0, 0, 5);
        set(P(1), 0, 0, 0, 5, 1);
        set(P(2), 1, 0, 0, 6, 1);
        set(P(3), 2, 0, 0, 7, 5);
        set(P(4), 0, 0, 0, 0, 5);
        set(P(5), 0, 0, 0, 5, 1);
        set(P(6), 1, 0, 0, 6, 1);
        set(P(7), 2, 0, 0, 7, 5);
        break;
    case 9: {
        set(P(0), 0, 0, 0, 0, 30);
        set(P(1), 1, 0, 1, 30, 30);
        float lit = P(1).onFraction * P(1).blinkerCycle;
        set(P(2), 1, 0, 1, lit + 30, 30 - lit);
        break;
    }
    // Yellow blinks from 0 to 5, both reds are steady from 5 to 15, and their secondaries then
    // blink in turn until 25.
    case 10: {
        set(P(0), 0, 0, 0, 5, 10);
        S(0).active = 1;
        set(S(0), 0, 0, 1, 15, 10);
        set(P(1), 1, 0, 1, 0, 5);
        set(P(2), 0, 0, 0, 5, 10);
        S(2).active = 1;
        float lit = S(0).onFraction * S(0).blinkerCycle;
        set(S(2), 0, 0, 1, lit + 15, 10 - lit);
        break;
    }
    // Light 2 shows its secondary first, a green arrow from 30 to 35, then its primary, a blinking
    // yellow arrow until 40.
    case 11:
        set(P(0), 0, 0, 0, 0, 30);
        set(P(1), 1, 4, 0, 40, 4);
        set(P(2), 1, 4, 1, 35, 5);
        S(2).active = 1;
        set(S(2), 2, 4, 0, 30, 5);
        set(P(3), 1, 0, 0, 56, 4);
        set(P(4), 2, 0, 0, 30, 26);
        break;
    // One state holds one interval, so the red arrow needs both: 0 to 30 and again 44 to 60.
    case 12:
        set(P(0), 0, 4, 0, 0, 30);
        S(0).active = 1;
        set(S(0), 0, 4, 0, 44, 16);
        set(P(1), 1, 4, 0, 40, 4);
        set(P(2), 2, 0, 0, 30, 26);
        set(P(3), 0, 0, 0, 0, 30);
        set(P(4), 1, 0, 0, 56, 4);
        break;
    default:
        P(0).duration = 1000000;
        P(0).blinker = 1;
        break;
    }
    // Layout 10 starts its first light at 5 s, and that start has to survive.
    if (code != 10)
        P(0).start = 0;
    P(0).colour = 0;
    cycleLength();
    makeLightNames();
}

// Stores the latest end of any active state in cycle. In layout 3 the ends are 30, 60 and 56,
// giving 60. With no active state the result is 0, and cycleTime then does not wrap.
float TrafficSignal::cycleLength()
{
    float value = 0;
    int n = lightCount < kSignalLightSlots ? lightCount : kSignalLightSlots;
    for (int i = 0; i < n; ++i) {
        const SignalLightState& p = lights[i].primary;
        const SignalLightState& s = lights[i].secondary;
        if (p.active && p.start + p.duration > value)
            value = p.start + p.duration;
        if (s.active && s.start + s.duration > value)
            value = s.start + s.duration;
    }
    cycle = value;
    return value;
}

// Appends id + 1 to the present name, so id 0 gives "Untitled Signal 1". The id must be set first,
// and a second call appends another number.
void TrafficSignal::makeCopyName()
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.30s %d", name, id + 1);
    copyBoundedText(name, sizeof(name), text);
}

// Both states of a slot share one name, since it identifies the light and not its state.
// signalLightIndexFromName reads the slot number back out, so the format here has to suit that
// parser.
void TrafficSignal::makeLightNames()
{
    int n = lightCount < kSignalLightSlots ? lightCount : kSignalLightSlots;
    for (int i = 0; i < n; ++i) {
        char text[64];
        std::snprintf(text, sizeof(text), "S:%d_L:%d_", id, i);
        copyBoundedText(lights[i].primary.name, sizeof(lights[i].primary.name), text);
        copyBoundedText(lights[i].secondary.name, sizeof(lights[i].secondary.name), text);
    }
}

// Takes the signal's own cycle time. A state covers its start but not its end: in layout 3 at 56 s
// green is already off and yellow on. When both states cover t the secondary decides, even in the
// dark part of its blink.
int TrafficSignal::lightStateAt(int light, float t) const
{
    // Only the lights the signal has; a number from a name may point past them.
    if (light < 0 || light >= kSignalLightSlots || light >= lightCount)
        return 0;
    int result = 0;
    const SignalLightState* states[2] = {&lights[light].primary, &lights[light].secondary};
    for (int s = 0; s < 2; ++s) {
        const SignalLightState& state = *states[s];
        if (!state.active || !(state.start <= t && t < state.start + state.duration))
            continue;
        result = s + 1;
        if (state.blinker) {
            // Blinking counts from the state's start. With a 1 s blinker cycle and an on fraction
            // of 0.5, 0.5 s is still lit and 0.6 s is dark.
            float phase = std::fmod(t - state.start, state.blinkerCycle);
            if (phase / state.blinkerCycle > state.onFraction)
                result = 0;
        }
    }
    return result;
}

int TrafficSignal::lightColourAt(int light, float t) const
{
    switch (lightStateAt(light, t)) {
    case 1:
        return lights[light].primary.colour;
    case 2:
        return lights[light].secondary.colour;
    default:
        return 5;
    }
}

// All twelve slots are stored whatever lightCount says. A failure while reading leaves the signal
// partly filled.
int TrafficSignal::transfer(CBinFile& file, int direction)
{
    int16_t version = 1;
    if (!file.transferValue(version, direction) || !file.transferValue(id, direction))
        return 0;
    if (!file.transferString(name, sizeof(name), direction))
        return 0;
    if (!transferAll(file, direction, object, type, layout, position[0], position[1], position[2], azimuth,
                     zenith, orientation, currentLight, cycle, value80, value84, repeating))
        return 0;
    for (int k = 0; k < 2; ++k)
        if (!transferAll(file, direction, pairs[k], pairs[k + 2], pairs[k + 4]))
            return 0;
    int32_t count = lightCount;
    if (!file.transferValue(count, direction))
        return 0;
    if (isReading(direction)) {
        if (count < 0 || count > kSignalLightSlots)
            return 0;
        lightCount = count;
    }
    for (SignalLightSlot& slot : lights) {
        if (!file.transferValue(slot.value, direction) || !slot.primary.transfer(file, direction) ||
            !slot.secondary.transfer(file, direction))
            return 0;
    }
    return 1;
}

TrafficSignalTiming::TrafficSignalTiming()
{
    std::memset(this, 0, sizeof(*this));
    active = 1;
    followed = -1;
}

int TrafficSignalTiming::transfer(CBinFile& file, int direction)
{
    int16_t version = 1;
    if (!file.transferValue(version, direction) || !transferAll(file, direction, active, mode, start, value12))
        return 0;
    if (!file.transferString(name, sizeof(name), direction))
        return 0;
    return transferAll(file, direction, followed, overlap, values56[0], values56[1], values56[2], values56[3],
                       values56[4])
               ? 1
               : 0;
}

// The position in the list is the stored shape code, so the order is fixed.
const char* signalLightShapeKey(int shape)
{
    static const char* const keys[] = {
        "EnvSigLightPropsShapeSolid",     "EnvSigLightPropsShapeArrowRt",    "EnvSigLightPropsShapeArrowRt45",
        "EnvSigLightPropsShapeArrowRt135", "EnvSigLightPropsShapeArrowLt",   "EnvSigLightPropsShapeArrowLt45",
        "EnvSigLightPropsShapeArrowLt135", "EnvSigLightPropsShapeArrowUp",   "EnvSigLightPropsShapeArrowDn",
        "EnvSigLightPropsShapeCross",      "EnvSigLightPropsShapeBarHorz",   "EnvSigLightPropsShapeBarVert"};
    return shape >= 0 && shape < 12 ? keys[shape] : nullptr;
}

const char* signalLightColourKey(int colour)
{
    static const char* const keys[] = {"EnvSigLightPropsColorRed", "EnvSigLightPropsColorYellow",
                                       "EnvSigLightPropsColorGreen", "EnvSigLightPropsColorWhite"};
    return colour >= 0 && colour < 4 ? keys[colour] : nullptr;
}

// The underscore after the digits is required: "S:7_L:1" gives -1, and so does "S:7_L:12_", whose
// number is past the last slot.
int signalLightIndexFromName(const char* name)
{
    if (!name || !*name)
        return -1;
    const char* marker = std::strstr(name, "_L:");
    if (!marker)
        return -1;
    const char* digits = marker + 3;
    const char* end = std::strchr(digits, '_');
    if (!end)
        return -1;
    std::string number(digits, end);
    int value = plainAtoi(number.c_str());
    // A signal has twelve light slots, 0 to 11.
    if (value < 0 || value >= kSignalLightSlots)
        return -1;
    return value;
}

// Returns the id of the first signal it numbers, or -1 when n is not positive. Growing the vectors
// can move their storage, so signal pointers fetched earlier must be looked up again.
int TrafficSignalTable::addSignals(int n)
{
    if (n <= 0)
        return -1;
    size_t old = signals_.size();
    // Fresh arrays: the old entries copied as they lie, the new ones with their defaults.
    timings_.resize(old + static_cast<size_t>(n));
    signals_.resize(old + static_cast<size_t>(n));
    int first = -1;
    // An id of -1 is how the loop spots new entries. nextId sees ids just given, so after 0 and 4
    // two new signals get 5 and 6.
    for (TrafficSignal& s : signals_) {
        if (s.id >= 0)
            continue;
        // This names the lights with id -1, so makeLightNames has to run again once the id is set.
        s.setLayout(3);
        s.id = nextId();
        s.makeCopyName();
        s.makeLightNames();
        if (first < 0)
            first = s.id;
    }
    return first;
}

// An unknown id changes nothing. Removing the only signal goes through clear, which also zeroes
// kept_; otherwise kept_ stays as it is.
void TrafficSignalTable::removeSignal(int id)
{
    int index = indexOfId(id);
    if (index < 0)
        return;
    if (signals_.size() == 1) {
        clear();
        return;
    }
    // push_back copies through the copy constructor, which keeps each signal whole. Erasing in
    // place would shift entries by assignment, which rebuilds lights from the layout and skips the
    // signal's pairs.
    std::vector<TrafficSignalTiming> timings;
    std::vector<TrafficSignal> signals;
    timings.reserve(timings_.size() - 1);
    signals.reserve(signals_.size() - 1);
    for (size_t i = 0; i < signals_.size(); ++i) {
        if (static_cast<int>(i) == index)
            continue;
        timings.push_back(timings_[i]);
        signals.push_back(signals_[i]);
    }
    timings_.swap(timings);
    signals_.swap(signals);
}

void TrafficSignalTable::clear()
{
    timings_.clear();
    signals_.clear();
    kept_ = 0;
}

// Gaps are not filled: ids 0 and 4 give 5. An empty table gives 0.
int TrafficSignalTable::nextId() const
{
    int highest = -1;
    for (const TrafficSignal& s : signals_)
        if (s.id > highest)
            highest = s.id;
    return highest + 1;
}

int TrafficSignalTable::indexOfId(int id) const
{
    for (size_t i = 0; i < signals_.size(); ++i)
        if (signals_[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// The pointer leads into signals_ and is good only until the array changes.
TrafficSignal* TrafficSignalTable::findById(int id)
{
    int index = indexOfId(id);
    return index < 0 ? nullptr : &signals_[static_cast<size_t>(index)];
}

TrafficSignal* TrafficSignalTable::findByLightName(const char* lightName)
{
    if (!lightName)
        return nullptr;
    for (TrafficSignal& s : signals_) {
        int n = s.lightCount < kSignalLightSlots ? s.lightCount : kSignalLightSlots;
        for (int i = 0; i < n; ++i)
            if (std::strcmp(s.lights[i].primary.name, lightName) == 0 ||
                std::strcmp(s.lights[i].secondary.name, lightName) == 0)
                return &s;
    }
    return nullptr;
}

// Looks at the first signal only. Slots past its lightCount are accepted; after a reset their name
// is empty.
const char* TrafficSignalTable::lightName(int light) const
{
    if (signals_.empty() || light < 0 || light >= kSignalLightSlots)
        return nullptr;
    return signals_.front().lights[light].primary.name;
}

// The index must be valid. Running cycleLength picks up edits to the lights but also writes the
// signal's cycle, so the queries built on this are not const. A signal that does not repeat keeps
// its unwrapped time and is dark once its last state ends.
float TrafficSignalTable::cycleTime(int index, float t)
{
    TrafficSignal& s = signals_[static_cast<size_t>(index)];
    double local = static_cast<double>(t) - timings_[static_cast<size_t>(index)].start;
    double c = s.cycleLength();
    if (s.repeating && c > 0) {
        // Wraps into (0, C]: a time equal to the cycle length (or a multiple of it) stays C,
        // as stepping by C would leave it. fmod keeps this bounded for any time and cycle.
        if (local < 0) {
            // fmod keeps the sign: with a 60 s cycle, -65 becomes -5 and then 55.
            local = std::fmod(local, c);
            if (local < 0)
                local += c;
        } else if (local > c) {
            // With a 60 s cycle 130 becomes 10, while 120 gives 0 and is put back to 60.
            local = std::fmod(local, c);
            if (local == 0)
                local = c;
        }
    }
    return static_cast<float>(local);
}

// The timing's active flag is not checked here; stateAt does that.
int TrafficSignalTable::stateAtIndex(int index, int light, float t)
{
    if (index < 0 || index >= count())
        return 0;
    return signals_[static_cast<size_t>(index)].lightStateAt(light, cycleTime(index, t));
}

int TrafficSignalTable::colourAtIndex(int index, int light, float t)
{
    if (index < 0 || index >= count())
        return 5;
    return signals_[static_cast<size_t>(index)].lightColourAt(light, cycleTime(index, t));
}

// The signal is found by the light's whole name, and its position also selects the timing. Unknown
// names, inactive timings and dark lights all answer 0.
int TrafficSignalTable::stateAt(const char* lightName, float t)
{
    TrafficSignal* s = findByLightName(lightName);
    if (!s)
        return 0;
    int index = static_cast<int>(s - signals_.data());
    if (index < 0 || index >= count() || !timings_[static_cast<size_t>(index)].active)
        return 0;
    int light = signalLightIndexFromName(lightName);
    if (light < 0)
        return 0;
    return stateAtIndex(index, light, t);
}

int TrafficSignalTable::countLightsOn(int index, float t)
{
    if (index < 0 || index >= count())
        return 0;
    int on = 0;
    int n = signals_[static_cast<size_t>(index)].lightCount;
    for (int light = 0; light < n && light < kSignalLightSlots; ++light)
        if (isLightOn(index, light, t))
            ++on;
    return on;
}

int TrafficSignalTable::countActive() const
{
    int n = 0;
    for (const TrafficSignalTiming& timing : timings_)
        if (timing.active)
            ++n;
    return n;
}

// Each timing is followed by its signal. If an entry fails to read, the table keeps all n entries,
// the later ones still at their defaults.
int TrafficSignalTable::transfer(CBinFile& file, int direction)
{
    int16_t version = 1;
    int32_t n = count();
    if (!file.transferValue(version, direction) || !file.transferValue(n, direction) ||
        !file.transferValue(kept_, direction))
        return 0;
    // A count of 3, for example, needs at least 3 * 2112 = 6336 bytes still ahead.
    if (isReading(direction)) {
        // Each stored signal takes at least kMinStored... bytes: a count the rest of the
        // file cannot hold is a damaged table, refused before anything is allocated.
        if (n < 0 || n > kMaxStoredSignals || n * (kMinStoredTimingSize + kMinStoredSignalSize) > file.bytesLeft())
            return 0;
        timings_.assign(static_cast<size_t>(n), TrafficSignalTiming());
        signals_.assign(static_cast<size_t>(n), TrafficSignal());
    }
    for (int32_t i = 0; i < n; ++i) {
        if (!timings_[static_cast<size_t>(i)].transfer(file, direction) ||
            !signals_[static_cast<size_t>(i)].transfer(file, direction))
            return 0;
    }
    return 1;
}

// Carries the count and the kept index; both array slots are set to 0.
TrafficSignalTableImage TrafficSignalTable::image() const
{
    return TrafficSignalTableImage{count(), kept_, 0, 0};
}
