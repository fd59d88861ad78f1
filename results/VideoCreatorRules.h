#pragma once
// The Video Creator's rules without widgets: the trajectory windows its table lists, the times a
// row applies and the times every event gets back when the window closes, the viewer frame at the
// aspect of a video size, and the audit trail's rows and printed lines.
#include "results/SyncTable.h"

#include <string>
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
