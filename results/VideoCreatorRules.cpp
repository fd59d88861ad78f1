/*
 * Works out what the Video Creator's table, viewer frame and audit trail show, from the playback
 * windows, the events and the sync table. Apart from restoreNaturalPlaybackTimes, which writes
 * into the events, the functions return their result and leave storing it to the caller.
 * syncTimeEdit answers with cell texts and optional times, and auditRows makes the rows that
 * auditPrintLines lays out.
 */
#include "results/VideoCreatorRules.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/FormatText.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/ResultWindowKinds.h"

#include <algorithm>
#include <cmath>

FrameRect fitFrame(const FrameRect& full, int w, int h)
{
    if (w < 1 || h < 1)
        return full;
    const double W = full.width(), H = full.height();
    const double g = double(h) / double(w);
    FrameRect out = full;
    // A video taller in proportion than the rectangle keeps the full height, others the full
    // width. In 1000 by 600, a 640 by 480 video (0.75 against 0.6) becomes 800 wide with left at
    // 100; a 1920 by 1080 one becomes 562 high with top at 19. Testing W first avoids a division
    // by zero.
    if (W > 0 && g > H / W) {
        const int width = int(H / g);
        out.left = full.left + int((W - width) / 2);
        out.right = out.left + width;
    } else {
        const int height = int(W * g);
        out.top = full.top + int((H - height) / 2);
        out.bottom = out.top + height;
    }
    return out;
}

std::vector<TrajectoryRow> listTrajectoryRows(const PlaybackManager& windows)
{
    std::vector<TrajectoryRow> rows;
    for (int32_t i = 0; i < windows.count() && rows.size() < size_t(PlaybackWindowList::kCapacity); ++i) {
        PlayPrevNode* node = windows.resultNodeAt(i);
        if (!node || node->kind() != kindNumber(ResultWindowKind::TrajectorySimulation))
            continue;
        CalcNode* event = node->getCalcNode(0);
        if (!event)
            continue;
        const int32_t eventId = event->id();
        // A second window of an event takes no place, since the limit above counts rows and not
        // windows.
        if (std::any_of(rows.begin(), rows.end(), [eventId](const TrajectoryRow& r) { return r.eventId == eventId; }))
            continue;
        rows.push_back({node->id(), eventId});
    }
    return rows;
}

void restoreNaturalPlaybackTimes(CalcManager& events)
{
    for (int32_t i = 0; i < events.count(); ++i)
        if (CalcNode* event = events.eventAt(i)) {
            const float end = event->getEndTime();
            event->report.setTimes(0.0f, 0.0f, end);
            event->setPlaybackTimes(0.0f, 0.0f, end);
        }
}

SyncTimeEdit syncTimeEdit(int column, double shift, double start, double end, float eventEndTime, float enteredStart,
                          float enteredEnd)
{
    SyncTimeEdit edit;
    // The event's end to the table's four decimals.
    const double d = std::floor((eventEndTime + 0.00005) * 10000.0) / 10000.0;
    // One step of the table's last decimal, so that rounding in the cells does not decide a
    // comparison.
    const double tolerance = 0.0001;
    auto cell = [](double v) { return formatText("%7.4f", v); };
    if ((column == kSyncShiftColumn || column == kSyncStartColumn) && shift < 0) {
        edit.refusal = SyncTimeEdit::Refusal::NegativeShift;
        edit.cells.emplace_back(kSyncShiftColumn, "0.0000");
        return edit;
    }
    if (column == kSyncShiftColumn) {
        // Has to be found from the old start and end, before the steps below move them. With d 5,
        // a window 0 to 5 and a new shift of 2, the result is 2 to 7.
        const bool wasWhole = std::fabs(start - (end - d)) <= tolerance || std::fabs(end - (start + d)) <= tolerance;
        const double width = end - start;
        // A part window moves only as far as it must. With d 10 and a window 2 to 4, a shift of 5
        // gives 5 to 7 with the width kept, while a shift of 3 gives 3 to 4, because the old end
        // still fits.
        if (shift > start || start > d + shift)
            start = shift;
        if (shift > end || start > end)
            end = start + width;
        if (end > d + shift)
            end = d + shift;
        if (wasWhole) {
            start = shift;
            end = d + shift;
        }
        edit.cells.emplace_back(kSyncStartColumn, cell(start));
        edit.cells.emplace_back(kSyncEndColumn, cell(end));
        edit.start = static_cast<float>(start);
        edit.end = static_cast<float>(end);
    } else if (column == kSyncStartColumn) {
        // On refusal edit.start stays empty, so there is nothing to store, and the cell gets back
        // the start it had on entry.
        if (start < shift || start > end) {
            edit.refusal = SyncTimeEdit::Refusal::StartOutOfRange;
            edit.rangeMin = shift;
            edit.rangeMax = end;
            edit.cells.emplace_back(kSyncStartColumn, cell(enteredStart));
        } else {
            edit.start = static_cast<float>(start);
        }
    } else if (column == kSyncEndColumn) {
        if (end < start || end > d + shift + tolerance) {
            edit.refusal = SyncTimeEdit::Refusal::EndOutOfRange;
            edit.rangeMin = start;
            edit.rangeMax = d + shift;
            double restored = enteredEnd;
            // The end shown before may no longer fit if the start or shift has changed since, so
            // it passes the same test as the new one.
            if (start > restored || restored > d + shift + tolerance)
                restored = d + shift;
            edit.cells.emplace_back(kSyncEndColumn, cell(restored));
        } else {
            edit.end = static_cast<float>(end);
        }
    }
    return edit;
}

std::vector<AuditRow> auditRows(const PlaybackNode& node, const SyncTable& table)
{
    std::vector<AuditRow> rows;
    const std::vector<EventObject> objects = table.allObjects();
    for (int i = 0; i < node.getCalcNodeCount(); ++i) {
        const CalcNode* event = node.getCalcNode(i);
        if (!event)
            continue;
        for (const EventObject& object : objects)
            for (const EventObjectUse& use : table.uses(object)) {
                // The table's uses cover other events too; this test sorts them under the window's
                // event. The number i + 1 counts places without an event as well, so numbers can
                // have gaps.
                if (use.eventId != event->id())
                    continue;
                rows.push_back({formatText("Preview #%d", i + 1), event->getName(), table.objectName(use),
                                formatText("%7.4f", use.start), formatText("%7.4f", use.end)});
            }
    }
    return rows;
}

std::vector<std::string> auditPrintLines(const std::vector<AuditRow>& rows)
{
    std::vector<std::string> lines;
    // The widths 8, 31, 31, 12 and 10 must match those of the rows below, or the columns drift
    // apart. Names cut to 30 in a field of 31 leave at least one space between columns.
    lines.push_back(formatText("%-8s", "Preview") + formatText("%-31s", "Event Name") + formatText("%-31s", "Object Name")
                    + formatText("%12.12s", "startT(sec)") + formatText("%10.10s", "endT(sec)"));
    lines.push_back("\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        // The first column prints the row's index from 0, not its preview text.
        const std::string number = formatText("%d", int(i));
        lines.push_back(formatText("%4.4s    ", number.c_str()) + formatText("%-31s", rows[i].eventName.substr(0, 30).c_str())
                        + formatText("%-31s", rows[i].objectName.substr(0, 30).c_str())
                        + formatText("%12s", rows[i].start.c_str()) + formatText("%10s", rows[i].end.c_str()));
    }
    return lines;
}
