/*
 * Supplies the roll-off parts of a dialog whose frame, lists, fields and graph are built by
 * TirePairFieldsDlg. The constructor copies the record into work_ and describes the controls;
 * after that the overrides move one pair of factors between work_ and the shown fields and draw
 * the lines. Field 0 is the longitudinal factor and field 1 the lateral one throughout. The
 * threeD_ flag decides whether the lateral factor may be changed.
 */
#include "editors/tire/dialogs/CSlipVsRollOffDlg.h"

#include "editors/chassis/dialogs/SliderRows.h"
#include "editors/tire/TireRules.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "editors/tire/dialogs/TableEntries.h"
#include "foundation/Resources.h"

#include <QComboBox>

namespace {


// A program value as the graph shows it: in display units, rounded by the entry's format.
float shownBy(const char* key, float value)
{
    const ResourceNode* entry = tableEntry(key);
    // Without a table entry the program value is plotted as it is. With a format of three
    // decimals, a converted 0.12345 is plotted as 0.123.
    return entry ? static_cast<float>(roundByFormat(fieldFormat(*entry), entry->convert(value, 1))) : value;
}



}  // namespace

std::vector<std::string> CSlipVsRollOffDlg::languageKeys()
{
    return {"TireRolloffTableTitle", "TireRolloffGraphTitle", "TireRolloffGraphXAxis", "VehSlipCol",
            "TireRolloffGraphYAxis", "TireLongRolloff",       "TireLatRolloff",        "TireLongSlip",
            "TireSlipAngle",         "ErMorethan6",           "ErDelLSoSA",            "ErEditLoaSp",
            "ErNoValuesToEdit",      "ErInDeleteLastItem",    "ErTireValueExists",     "WaTireTableCounts"};
}

// work_ must be initialised before lists_, which is built from it; the declaration order in the
// class ensures this. The caller's record stays untouched.
CSlipVsRollOffDlg::CSlipVsRollOffDlg(const VeSlipVsRollOff& record, const VeTireInfo& titleTire, bool threeD,
                                     QWidget* parent)
    : TirePairFieldsDlg(parent), work_(record), lists_(rollOffLists(work_)), threeD_(threeD)
{
    setWindowTitle(QString::fromStdString(tireDialogTitle("TireRolloffTableTitle", titleTire)));
    // Done before build(), so that the lists are filled from counts that fit the record.
    clamped_ = clampTableCounts(work_);
    LoadSpeedPanel::Setup lists;
    lists.firstKey = "TireLongSlip";
    lists.secondKey = "TireSlipAngle";
    lists.firstList = IDC_SLIPS;
    lists.secondList = IDC_ANGLES;
    lists.firstLabel = IDC_SLIP_LABEL;
    lists.secondLabel = IDC_ANGLE_LABEL;
    lists.threeD = threeD;
    // The order of the two field entries defines the indexes of shown() and fields(): longitudinal
    // 0, lateral 1.
    build(lists, loadSpeedAccess(lists_),
          {{"TireLongRolloff", IDC_LONG_LABEL, IDC_LONG_SLIDER, IDC_LONG},
           {"TireLatRolloff", IDC_LAT_LABEL, IDC_LAT_SLIDER, IDC_LAT}},
          {IDC_GRAPH, IDC_PRINT, IDC_APPLY});
    showPair();
    if (!threeD) {
        // The two-dimensional model: the longitudinal factors at the first slip angle alone.
        this->lists().list(TableKind::Second)->setEnabled(false);
        fields().setEnabled(1, false);
    }
    control(IDC_LONG)->setFocus();
    if (clamped_)
        showMessageKey("WaTireTableCounts", MsgButtons::Ok, MsgIcon::Warning);
}

void CSlipVsRollOffDlg::pairToShown()
{
    const RollOffEntry& e = rollOffEntry(work_, firstIndex(), secondIndex());
    shown(0) = e.longRollOff;
    shown(1) = e.latRollOff;
}

// The lateral factor is written back just for the three-dimensional model. In the reduced form its
// field is disabled, and skipping it keeps the stored value bit for bit instead of passing it
// through the field's display rounding.
void CSlipVsRollOffDlg::shownToPair()
{
    RollOffEntry& e = rollOffEntry(work_, firstIndex(), secondIndex());
    e.longRollOff = shown(0);
    if (threeD_)
        e.latRollOff = shown(1);
}

void CSlipVsRollOffDlg::setUpGraph()
{
    GraphPlot& plot = graph();
    plot.clear();
    const RollOffLines lines = rollOffLines(work_, secondIndex(), threeD_);
    // The plot was cleared before this return, so a record without longitudinal points leaves an
    // empty graph and no old lines.
    if (lines.longitudinal.empty())
        return;
    plot.setTitle(languageText("TireRolloffGraphTitle"));
    plot.setXAxisTitle(axisTitle(languageText("TireRolloffGraphXAxis"), tableUnit("VehSlipCol")));
    // A missing entry falls back to a plain number format, as there is no field format to take.
    plot.xLabelFormat = tableEntry("VehSlipCol") ? fieldFormat(*tableEntry("VehSlipCol")) : std::string("%g");
    plot.setYAxisTitle(axisTitle(languageText("TireRolloffGraphYAxis"), tableUnit("TireLongRolloff")));
    plot.yLabelFormat = tableEntry("TireLongRolloff") ? fieldFormat(*tableEntry("TireLongRolloff")) : std::string("%g");
    // Each line has a fixed series number, so the longitudinal one stays series 1 and blue even
    // when the lateral one is empty and skipped. Green is 0 for both and therefore has no member.
    const struct {
        const std::vector<CurvePoint>* points;
        int series;
        uint8_t r, b;
        const char* name;
        const char* key;
    } series[2] = {{&lines.lateral, 0, 255, 0, "Lat", "TireLatRolloff"},
                   {&lines.longitudinal, 1, 0, 255, "Long", "TireLongRolloff"}};
    for (const auto& s : series) {
        if (s.points->empty())
            continue;
        plot.currentSeries = s.series;
        plot.setSeriesColor(s.r, 0, s.b);
        plot.setSeriesName(s.name);
        plot.allocateSeries(static_cast<int>(s.points->size()));
        for (size_t i = 0; i < s.points->size(); ++i)
            plot.setPoint(static_cast<int>(i), shownBy("VehSlipCol", (*s.points)[i].x),
                          shownBy(s.key, (*s.points)[i].y));
    }
    // The loop ends on series 1, as the longitudinal line is not empty here; the selection is put
    // back to the first series.
    plot.currentSeries = 0;
}
