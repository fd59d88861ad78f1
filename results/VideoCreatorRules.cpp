#include "results/VideoCreatorRules.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/FormatText.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/ResultWindowKinds.h"

#include <algorithm>

FrameRect fitFrame(const FrameRect& full, int w, int h)
{
    if (w < 1 || h < 1)
        return full;
    const double W = full.width(), H = full.height();
    const double g = double(h) / double(w);
    FrameRect out = full;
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
    lines.push_back(formatText("%-8s", "Preview") + formatText("%-31s", "Event Name") + formatText("%-31s", "Object Name")
                    + formatText("%12.12s", "startT(sec)") + formatText("%10.10s", "endT(sec)"));
    lines.push_back("\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string number = formatText("%d", int(i));
        lines.push_back(formatText("%4.4s    ", number.c_str()) + formatText("%-31s", rows[i].eventName.substr(0, 30).c_str())
                        + formatText("%-31s", rows[i].objectName.substr(0, 30).c_str())
                        + formatText("%12s", rows[i].start.c_str()) + formatText("%10s", rows[i].end.c_str()));
    }
    return lines;
}
