#include "results/ReportScroll.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

ReportScrollBar setupReportScrollBar(int visible, int textSize, int page, int position, int barPosition)
{
    ReportScrollBar bar;
    if (visible < textSize) {
        if (page > 0 && position > 0)
            position = int(int64_t(position) * visible / page);
        bar.page = visible;
        bar.position = std::max(0, std::min(position, textSize - visible - 1));
        bar.delta = barPosition - bar.position;
        bar.maximum = textSize - 1;
    } else {
        bar.delta = barPosition;
    }
    return bar;
}

int reportScrollDelta(ReportScrollCode code, int position, int page, int textSize, int track)
{
    if (page <= 0)
        return 0;
    int d = 0;
    switch (code) {
    case ReportScrollCode::LineUp: d = -kReportLineStep; break;
    case ReportScrollCode::LineDown: d = kReportLineStep; break;
    case ReportScrollCode::PageUp: d = -page; break;
    case ReportScrollCode::PageDown: d = page; break;
    case ReportScrollCode::ThumbPosition:
    case ReportScrollCode::ThumbTrack: d = track - position; break;
    case ReportScrollCode::Other: return 0;
    }
    if (position + d > textSize - page)
        d = textSize - page - position;
    else if (position + d < 0)
        d = -position;
    return d;
}

ReportWheelSteps reportWheelSteps(int wheelLines, int delta)
{
    ReportWheelSteps steps;
    steps.up = delta > 0;
    if (wheelLines == -1) {
        steps.pages = true;
        steps.steps = 1;
        return steps;
    }
    steps.steps = std::max(1, wheelLines * (std::abs(delta) / 120) / 3);
    return steps;
}
