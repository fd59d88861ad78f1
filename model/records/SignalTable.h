#pragma once
// Traffic signals: signal heads of up to 12 lights switching on a timed cycle, the timing of
// each signal, and the table of both that the environment information record holds.
#include <cstddef>
#include <cstdint>
#include <vector>

class CBinFile;

constexpr int kSignalLightSlots = 12;

// One state (primary or secondary) of a signal light.
struct SignalLightState {
    int32_t lightNumber;  // slot index, -1 when reset
    int32_t active;
    int32_t shape;        // 0 solid ... 11 vertical bar
    char name[31];        // "S:%d_L:%d_"
    char pad0;
    float diameter;
    int32_t colour;       // 0 red, 1 yellow, 2 green, 3 white
    float start;          // seconds into the cycle
    float duration;
    int32_t hood;
    int32_t louvers;
    float louverAngle;
    int32_t blinker;
    float blinkerCycle;
    float onFraction;     // part of the blinker cycle that is lit
    int32_t pairs[6];     // kept and stored, no reader

    void reset(bool primary);
    int transfer(CBinFile& file, int direction);
};
static_assert(sizeof(SignalLightState) == 108, "signal light state image");
static_assert(offsetof(SignalLightState, diameter) == 44, "signal light state image");
static_assert(offsetof(SignalLightState, pairs) == 84, "signal light state image");

struct SignalLightSlot {
    SignalLightState primary;
    SignalLightState secondary;
    int32_t value;
};
static_assert(sizeof(SignalLightSlot) == 220, "signal light slot image");

struct TrafficSignal {
    int32_t id;  // -1 until assigned
    char name[31];
    char pad0;
    int32_t object;
    int32_t type;
    int32_t layout;  // 1 to 12
    float position[3];  // program length units
    float azimuth;      // radians
    float zenith;
    float orientation;
    int32_t currentLight;  // the light the editor shows
    float cycle;  // seconds, recomputed from the lights
    float value80;
    float value84;
    int32_t repeating;
    int32_t pairs[6];
    int32_t lightCount;
    SignalLightSlot lights[kSignalLightSlots];

    TrafficSignal();
    TrafficSignal(const TrafficSignal& other);
    TrafficSignal& operator=(const TrafficSignal& other);

    void resetLights();
    void setLayout(int32_t code);
    float cycleLength();
    void makeCopyName();
    void makeLightNames();
    // 0 dark, 1 primary lit, 2 secondary lit.
    int lightStateAt(int light, float t) const;
    // The colour code of the lit state, 5 when dark.
    int lightColourAt(int light, float t) const;
    int transfer(CBinFile& file, int direction);
};
static_assert(sizeof(TrafficSignal) == 2760, "traffic signal image");
static_assert(offsetof(TrafficSignal, object) == 36, "traffic signal image");
static_assert(offsetof(TrafficSignal, orientation) == 68, "traffic signal image");
static_assert(offsetof(TrafficSignal, cycle) == 76, "traffic signal image");
static_assert(offsetof(TrafficSignal, repeating) == 88, "traffic signal image");
static_assert(offsetof(TrafficSignal, lightCount) == 116, "traffic signal image");
static_assert(offsetof(TrafficSignal, lights) == 120, "traffic signal image");

struct TrafficSignalTiming {
    int32_t active;
    int32_t mode;  // 0 start time, 1 follow another signal
    float start;   // event time at which the cycle starts
    int32_t value12;
    char name[31];
    char pad0;
    int32_t followed;  // -1 none
    float overlap;
    int32_t values56[5];

    TrafficSignalTiming();
    int transfer(CBinFile& file, int direction);
};
static_assert(sizeof(TrafficSignalTiming) == 76, "signal timing image");
static_assert(offsetof(TrafficSignalTiming, followed) == 48, "signal timing image");

// The 16-byte image of the table inside the environment record (the arrays as 4-byte slots).
struct TrafficSignalTableImage {
    int32_t count;
    int32_t kept;
    uint32_t timingSlot;
    uint32_t signalSlot;
};
static_assert(sizeof(TrafficSignalTableImage) == 16, "signal table image");

// The language keys of the light shapes (0 to 11) and colours (0 to 3); null for other codes.
const char* signalLightShapeKey(int shape);
const char* signalLightColourKey(int colour);

// Light number from a light name ("S:7_L:1_" gives 1); -1 when the name has none or the
// number is no light slot (0 to 11).
int signalLightIndexFromName(const char* name);

class TrafficSignalTable {
public:
    int32_t count() const { return static_cast<int32_t>(signals_.size()); }
    // The signal the environment's signals page shows first (stored with the table).
    int32_t currentIndex() const { return kept_; }
    void setCurrentIndex(int32_t value) { kept_ = value; }
    int32_t keptValue() const { return kept_; }
    void setKeptValue(int32_t value) { kept_ = value; }
    TrafficSignal& signal(int index) { return signals_[static_cast<size_t>(index)]; }
    const TrafficSignal& signal(int index) const { return signals_[static_cast<size_t>(index)]; }
    TrafficSignalTiming& timing(int index) { return timings_[static_cast<size_t>(index)]; }
    const TrafficSignalTiming& timing(int index) const { return timings_[static_cast<size_t>(index)]; }

    int addSignals(int n);
    void removeSignal(int id);
    void clear();
    int nextId() const;
    int indexOfId(int id) const;
    TrafficSignal* findById(int id);
    TrafficSignal* findByLightName(const char* lightName);
    const char* lightName(int light) const;
    int stateAt(const char* lightName, float t);
    int stateAtIndex(int index, int light, float t);
    int colourAtIndex(int index, int light, float t);
    bool isLightOn(int index, int light, float t) { return stateAtIndex(index, light, t) != 0; }
    int countLightsOn(int index, float t);
    int countActive() const;

    int transfer(CBinFile& file, int direction);
    TrafficSignalTableImage image() const;

private:
    // The signal's own time from the event time: start offset, then the wrap into the cycle.
    float cycleTime(int index, float t);

    int32_t kept_ = 0;
    std::vector<TrafficSignalTiming> timings_;
    std::vector<TrafficSignal> signals_;
};

// The most signals a stored table may claim; more cannot come from a real environment.
constexpr int32_t kMaxStoredSignals = 10000;
