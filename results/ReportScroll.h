#pragma once
// The scroll arithmetic of a text report window, in pixels: how a scroll bar is set up for the
// visible and the whole size of the text, how far a line, page or thumb step moves, and how many
// steps a wheel turn makes. The window (windows/CCommReportsDlg) applies the results to its bars.

// One bar after its set-up: page 0 and maximum 0 when the text fits (the bar is then shown
// disabled, not hidden); delta is how far the content must move (old position - new position).
struct ReportScrollBar {
    int page = 0;
    int position = 0;
    int maximum = 0;
    int delta = 0;
    bool enabled() const { return page > 0; }
};

// Sets a bar up for the visible size and the text size, from its current page and position
// (barPosition: where the bar stands now). A scrolled text keeps its relative place when the
// visible size changes: position x visible / old page, limited to text - visible - 1.
ReportScrollBar setupReportScrollBar(int visible, int textSize, int page, int position, int barPosition);

enum class ReportScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Other };

// One line step of the report, in pixels.
constexpr int kReportLineStep = 60;

// How far one scroll command moves the position, limited to 0 .. textSize - page. track is the
// thumb's position for the two thumb codes. A bar that is not needed (page 0) does not move.
int reportScrollDelta(ReportScrollCode code, int position, int page, int textSize, int track);

// The steps of one wheel turn: wheelLines is the system's lines per notch (-1: a page per
// notch), delta the wheel's angle in eighths of a degree (120 a notch, positive away from the
// user). Line steps: wheelLines x (|delta| / 120) / 3, at least 1.
struct ReportWheelSteps {
    bool pages = false;  // one page step instead of line steps
    bool up = false;
    int steps = 0;
};
ReportWheelSteps reportWheelSteps(int wheelLines, int delta);
