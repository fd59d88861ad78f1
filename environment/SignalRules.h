#pragma once
// The rules of the traffic-signal dialogs and the background image tool, kept apart from the
// windows: layouts and orientations as the combo boxes list them, the timing values a store
// writes into a signal and its group, the start of a signal that follows another, the next
// light change of the test mode, the aim of a signal head from its rotation, the timing chart
// of the event signal set-up, and the calibration of an aerial photo.
#include "kits/scene/EnvironmentKit.h"
#include "model/records/SignalTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct EnTerrain;

namespace signalrules {

// ---- Layouts: a flashing signal lists codes 0 and 1, a sequence signal codes 2 to 12.
int layoutEntryCount(int type);
// The combo entry of a code for the type; -1 when the type does not list it.
int layoutEntryOfCode(int type, int code);
// The code of a combo entry for the type; -1 for an entry the type does not have.
int layoutCodeOfEntry(int type, int entry);
// The language key naming the layout, by type as the signals page shows it; null for a code
// the type does not have.
const char* layoutKey(int type, int code);
const char* typeKey(int type);

// ---- Orientations of the head, in combo order.
constexpr int kOrientationCount = 4;
float orientationAngle(int entry);
const char* orientationKey(int entry);
// The entry whose angle lies within 1e-4 rad of the angle; -1 when none does.
int orientationEntryOf(float angle);

// ---- Timing of the environment's signals
// A follow index that names another signal of the table; anything else (outside the table, the
// signal itself) counts as none.
bool isUsableFollow(const TrafficSignalTable& table, int self, int follow);
// The start (seconds) of a signal that follows signal f with the overlap (seconds): the moment
// f's first light ends its primary state, moved earlier by the overlap.
float followStartTime(const TrafficSignalTable& table, int followed, float overlap);

// What the signals page stores into a signal.
struct TimingValues {
    int32_t isActive = 1;
    int32_t timingMode = 0;
    float startTime = 0;
    int32_t followIndex = -1;
    float overlap = 0;
    int32_t isRepeating = 1;
};
TimingValues timingOf(const TrafficSignalTable& table, int index);
// Writes the values into the anchor and every group member (indices outside the table are
// skipped; a follow index that is not usable for a signal is stored as -1) and makes the anchor
// the table's current signal. Nothing for an anchor outside the table.
void storeTiming(TrafficSignalTable& table, int anchor, const std::vector<int>& group, const TimingValues& values);
// The selected signals (list order) that join the anchor's group: those of the anchor's type,
// the anchor itself excluded. dropped receives the other selected signals except the anchor.
std::vector<int> groupOfSameType(const TrafficSignalTable& table, int anchor, const std::vector<int>& selected,
                                 std::vector<int>* dropped = nullptr);
// The follow combo: the signals (table order) not selected in the list; empty below two signals.
std::vector<int> followChoices(const TrafficSignalTable& table, const std::vector<int>& selected);
// The first signal whose sequence length differs from the first signal's by more than 0.01 s;
// -1 when all agree.
int firstDifferentSequenceLength(const TrafficSignalTable& table);

// ---- Test mode of the signal editor
// The next moment after t, up to the sequence length, at which an active state of a light below
// the light count begins or ends.
float nextTransition(const TrafficSignal& signal, float t);
// The azimuth and zenith of a head turned by three rotation angles: the X axis turned by the
// matrix of the angles taken in reverse order.
void aimFromRotation(float first, float second, float third, float& azimuth, float& zenith);

// ---- Event signal set-up
// Table indices of the active signals, in table order.
std::vector<int> activeSignals(const TrafficSignalTable& table);
// The combo entry for a stored signal id (a position in the active list): 0 for a negative id
// or one past the list, -1 when there is no active signal.
int firstSignalEntry(int32_t storedId, int activeCount);

// The timing chart: one column per pixel x while x < width - 1, sampled at x / width * cycle.
// A column is black when no light is lit; otherwise each lit light takes the next of n equal
// bands from the top, in its state's colour.
struct ChartBand {
    int top = 0;
    int bottom = 0;  // exclusive
    uint32_t rgb = 0;
};
struct ChartColumn {
    int x = 0;
    float time = 0;
    std::vector<ChartBand> bands;
};
uint32_t chartColour(int colourCode);
std::vector<ChartColumn> chartColumns(TrafficSignalTable& table, int index, float cycle, int width, int height);
// The chart as rectangles to fill: neighbouring columns that show the same bands become one
// rectangle per band, giving the same picture pixel for pixel. A signal changes its lights a few
// times a cycle, so a chart of a thousand columns is a few dozen rectangles.
struct ChartRect {
    int x = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    uint32_t rgb = 0;
};
std::vector<ChartRect> chartRects(const std::vector<ChartColumn>& columns);
// The same rectangles sampled straight from the signal, without the columns in between.
std::vector<ChartRect> chartRects(TrafficSignalTable& table, int index, float cycle, int width, int height);

// ---- Background image calibration
enum class ImageStep { Scale = 0, Rotate = 1, Origin = 2 };
struct Calibration {
    ImagePlacement placement;
    ImageMarkerPair markers;
    // The language key of the refusal; empty when the step was applied.
    std::string refusal;
};
// Scale: the picture grows about the scene origin so that the markers lie the known distance
// apart, the markers with it. Refused (nothing changed) when the markers coincide, the picture
// has no width or the distance is not positive.
Calibration calibrateScale(ImagePlacement placement, ImageMarkerPair markers, float knownDistance);
Calibration calibrateRotate(ImagePlacement placement, ImageMarkerPair markers, float angle);
// Origin: the chosen picture point becomes the scene origin; the marker goes to (0, 0).
Calibration calibrateOrigin(ImagePlacement placement, ImageMarkerPair markers, float x, float y);
// The environment record after a calibration: angle, origin, and bounds of +-width/2 by
// +-aspect * width/2.
void storeAerial(const ImagePlacement& placement, float aspect, EnTerrain& terrain);
// The readouts: the markers' distance in picture pixels (0 for a picture of no width), and the
// picture point under the single marker as the new origin.
float scalePixels(const ImagePlacement& placement, const ImageMarkerPair& markers, float pixelWidth);
SbVec2f originReadout(const ImagePlacement& placement, const ImageMarkerPair& markers);

}  // namespace signalrules
