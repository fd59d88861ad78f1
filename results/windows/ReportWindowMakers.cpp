#include "results/windows/ReportWindowMakers.h"

#include "results/ResultWindowMakers.h"
#include "results/windows/CCommReportsDlg.h"
#include "results/windows/CCommSceneReportsDlg.h"
#include "results/windows/CTrajectoryReportDlg.h"

bool isTextReportWindowKind(int kind)
{
    return (kind >= 0 && kind <= 1) || (kind >= 3 && kind <= 8) || (kind >= 11 && kind <= 13) || kind == 17;
}

void installReportWindowMakers(ResultWindowHost& host, const std::function<void()>& made)
{
    for (int kind = 0; kind < kResultWindowKindCount; ++kind) {
        const bool text = isTextReportWindowKind(kind);
        const bool graphic = kind == 2 || kind == 9 || kind == 10 || kind == 14;
        const bool trajectory = kind == 15;
        if (!text && !graphic && !trajectory)
            continue;
        resultWindowMakers().install(kind, [&host, made](const ResultWindowRequest& r) {
            const int shownAs = r.place.kind;
            if (r.place.list == ResultList::TextReport && isTextReportWindowKind(shownAs))
                new CCommReportsDlg(host, *r.node, r.event, r.place, r.title, r.restoring);
            else if (r.place.list == ResultList::SceneReport)
                new CCommSceneReportsDlg(host, *r.node, r.event, r.place, r.title, r.restoring);
            else if (r.place.list == ResultList::Trajectory)
                new CTrajectoryReportDlg(host, *r.node, r.event, r.place, r.title, r.restoring);
            else
                makeBasicResultWindow(host, *r.node, r.event, r.place, r.title, r.restoring);
            if (made)
                made();
            return true;
        });
    }
}
