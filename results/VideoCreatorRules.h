#pragma once
// The Video Creator's rules without widgets: the trajectory windows its table lists, the times a
// row applies and the times every event gets back when the window closes, what an edit of a time
// cell of the table does, the viewer frame at the aspect of a video size, and the audit trail's
// rows and printed lines.
#include "results/SyncTable.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CalcManager;
class PlaybackManager;
class PlaybackNode;

// A rectangle by its edges, in pixels.
struct FrameRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const FrameRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// The frame inside its full rectangle at the aspect of a w by h video, centred; the full
// rectangle itself when either size is below 1.
FrameRect fitFrame(const FrameRect& full, int w, int h);

// One row of the Video Creator's table.
struct TrajectoryRow {
    int32_t windowId = 0;
    int32_t eventId = 0;
};

// The trajectory windows of the case in list order, the first of each event, at most ten.
std::vector<TrajectoryRow> listTrajectoryRows(const PlaybackManager& windows);

// Every event of the case gets its own times back: no shift, from 0 to its end.
void restoreNaturalPlaybackTimes(CalcManager& events);

// The table's time columns of a row: 3 the event's shift (Dt), 4 its start (Ts), 5 its end (Te),
// in seconds of the playback.
enum SyncTimeColumn { kSyncShiftColumn = 3, kSyncStartColumn = 4, kSyncEndColumn = 5 };

// What the edit of a time cell does: the cells written back (column and text), the event's new
// start and end to store, and the message that refused the value.
struct SyncTimeEdit {
    enum class Refusal { None, NegativeShift, StartOutOfRange, EndOutOfRange };
    Refusal refusal = Refusal::None;
    double rangeMin = 0;  // the valid range a refusal names
    double rangeMax = 0;
    std::vector<std::pair<int, std::string>> cells;
    std::optional<float> start;
    std::optional<float> end;
};

// The edit of a row's column (3, 4 or 5) with the values its cells now hold, the event's end time
// (its own, without shift), and the start and end the row showed when the cell was entered. A
// new shift moves the window with it (a window over the whole event stays whole) and keeps a part
// window inside the shifted event; a start must lie between the shift and the end; an end between
// the start and the shifted event's end (the end shown before comes back, or the event's end when
// that no longer fits).
SyncTimeEdit syncTimeEdit(int column, double shift, double start, double end, float eventEndTime, float enteredStart,
                          float enteredEnd);

// One row of the audit trail: which event drives which object over which stretch.
struct AuditRow {
    std::string preview;  // "Preview #n", n the event's place in the window list from 1
    std::string eventName;
    std::string objectName;
    std::string start;  // "%7.4f" seconds
    std::string end;
};

// The uses grouped by event in list order, then by physical object, then by time.
std::vector<AuditRow> auditRows(const PlaybackNode& node, const SyncTable& table);
// The printed lines: a header, an empty line, then one line per row (names cut to 30).
std::vector<std::string> auditPrintLines(const std::vector<AuditRow>& rows);
