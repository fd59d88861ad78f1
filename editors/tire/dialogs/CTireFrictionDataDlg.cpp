/*
 * Edits a working copy of one tire's friction table and plots the friction curve of the selected
 * load and speed. The constructor brings the table's counts into range, describes the lists and
 * six fields to the base class, and shows the first values. From then on pairToShown and
 * shownToPair carry values between the table and the shown fields, and setUpGraph draws from the
 * table. The caller's tire is untouched, since record() hands out the copy.
 */
#include "editors/tire/dialogs/CTireFrictionDataDlg.h"

#include "editors/tire/TireRules.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "editors/tire/dialogs/TableEntries.h"
#include "foundation/Resources.h"

namespace {

// The order matters: position i here is also shown(i) in the two transfer methods and edits[i] in
// the constructor.
const char* const kFieldKeys[6] = {"TireMuxPeak",     "TireMuyPeak",       "TireMuSlide",
                                   "TireSlipMuxPeak", "TireLongStiffness", "TireInUse"};



// Without resources or without the entry the axis labels fall back to "%g".
std::string formatOf(const std::string& key)
{
    const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
    return entry ? fieldFormat(*entry) : std::string("%g");
}

}  // namespace

std::vector<std::string> CTireFrictionDataDlg::languageKeys()
{
    std::vector<std::string> keys(std::begin(kFieldKeys), std::end(kFieldKeys));
    for (const char* key : {"TireFrictionTableTitle", "TireLoadLabel", "TireSpeedLabel", "VehFrictionGraphTitle",
                            "VehFrictGraphXTitle", "VehLongSlipCol", "VehFrictGraphYTitle", "VehFrictionCol",
                            "ErMorethan3", "ErDelLoadSp", "ErEditLoaSp", "ErNoValuesToEdit", "ErInDeleteLastItem",
                            "ErTireValueExists", "WaTireTableCounts"})
        keys.push_back(key);
    return keys;
}

CTireFrictionDataDlg::CTireFrictionDataDlg(const VeTireInfo& tire, bool threeD, QWidget* parent)
    : TirePairFieldsDlg(parent), work_(tire.friction), lists_(frictionLists(work_))
{
    setWindowTitle(QString::fromStdString(tireDialogTitle("TireFrictionTableTitle", tire)));
    // The counts must be in range before build() and showPair() use the table; the result is kept
    // so the warning can come once the fields are filled.
    clamped_ = clampTableCounts(work_);
    LoadSpeedPanel::Setup lists;
    lists.firstKey = "TireLoadLabel";
    lists.secondKey = "TireSpeedLabel";
    lists.firstList = IDC_LOADS;
    lists.secondList = IDC_SPEEDS;
    lists.firstLabel = IDC_LOAD_LABEL;
    lists.secondLabel = IDC_SPEED_LABEL;
    lists.threeD = threeD;
    const int edits[6] = {IDC_MUX, IDC_MUY, IDC_SLIDE, IDC_SLIP, IDC_STIFFNESS, IDC_IN_USE};
    std::vector<Field> fields;
    // The third value is the edit's id less one (1743 gives 1742), so each edit id needs the
    // number below it free.
    for (int i = 0; i < 6; ++i)
        fields.push_back({kFieldKeys[i], 2319 + i, edits[i] - 1, edits[i]});
    build(lists, loadSpeedAccess(lists_), fields, {IDC_GRAPH, IDC_PRINT, IDC_APPLY});
    showPair();
    control(IDC_MUX)->setFocus();
    if (clamped_)
        showMessageKey("WaTireTableCounts", MsgButtons::Ok, MsgIcon::Warning);
}

void CTireFrictionDataDlg::pairToShown()
{
    // Five values belong to the selected pair; inUse belongs to the whole record and stays the
    // same whichever pair is selected.
    const VeTireFrictionEntry& e = work_.entries[firstIndex()][secondIndex()];
    const float values[6] = {e.muxPeak, e.muyPeak, e.muSlide, e.slipMuxPeak, e.longStiffness, work_.inUse};
    for (int i = 0; i < 6; ++i)
        shown(i) = values[i];
}

void CTireFrictionDataDlg::shownToPair()
{
    VeTireFrictionEntry& e = work_.entries[firstIndex()][secondIndex()];
    e.muxPeak = shown(0);
    e.muyPeak = shown(1);
    e.muSlide = shown(2);
    e.slipMuxPeak = shown(3);
    e.longStiffness = shown(4);
    work_.inUse = shown(5);
}

void CTireFrictionDataDlg::setUpGraph()
{
    GraphPlot& plot = graph();
    plot.clear();
    plot.setTitle(languageText("VehFrictionGraphTitle"));
    plot.setXAxisTitle(axisTitle(languageText("VehFrictGraphXTitle"), tableUnit("VehLongSlipCol")));
    plot.xLabelFormat = formatOf("VehLongSlipCol");
    plot.setYAxisTitle(languageText("VehFrictGraphYTitle"));
    plot.yLabelFormat = formatOf("VehFrictionCol");
    plot.smoothing = 2;
    // The curve reads work_, not the fields, so an edit shows up only after shownToPair has stored
    // it.
    const auto curve = frictionCurve(work_.entries[firstIndex()][secondIndex()], work_.inUse,
                                     work_.loads[firstIndex()]);
    // Degenerate data (a stiffness or load of 0, the peak at x3) give points that cannot be drawn.
    const std::vector<CurvePoint> points = finitePoints(std::vector<CurvePoint>(curve.begin(), curve.end()));
    // Points are numbered after the filtering, so a dropped one leaves no gap in the series.
    plot.currentSeries = 0;
    plot.allocateSeries(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        plot.setPoint(static_cast<int>(i), points[i].x, points[i].y);
}
