/*
 * Edits an angle and force table with one curve for each load and speed pair, shared by the slip
 * angle and camber angle dialogs, which differ in their keys and source record. All work happens
 * on table_: showPair copies the selected curve into grid and fields, and storeShown takes them
 * back. Both are given to the load and speed panel as callbacks, and OK is a last storeShown. The
 * graph is drawn from table_, so it shows stored rows rather than cells still being typed.
 */
#include "editors/tire/dialogs/CFyVsSlipAngleDlg.h"

#include "editors/chassis/dialogs/SliderRows.h"
#include "editors/tire/TireRules.h"
#include "editors/tire/dialogs/LoadSpeedPanel.h"
#include "editors/tire/dialogs/TirePairFieldsDlg.h"
#include "foundation/MessageBox.h"
#include "editors/tire/dialogs/TableEntries.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {


// Runs before any member of the dialog exists, as its result is the argument of the base
// constructor; it therefore works from the keys alone. Column 0 is the angle and column 1 the
// force, the indexes setUpGraphs uses for units and formats.
TableGraphDialog::Setup fySetup(const CFyTableDlg::Keys& keys)
{
    TableGraphDialog::Setup setup;
    setup.gridId = CFyTableDlg::IDC_GRID;
    setup.applyId = CFyTableDlg::IDC_APPLY;
    setup.printId = CFyTableDlg::IDC_PRINT;
    setup.columnKeys = {keys.angle, keys.force};
    // angleHeading already ends in an open parenthesis, so just the unit and the closing one are
    // added.
    setup.headings = {keys.angleHeading + tableUnit(keys.angle) + ")", "Fy              (" + tableUnit(keys.force) + ")"};
    // Must agree with the nine points that showPair, storeRows and setUpGraphs use for a curve.
    setup.recordRows = 9;
    setup.graphIds = {CFyTableDlg::IDC_GRAPH};
    // A record's default curve (nine equal points) is kept when the table is not touched.
    setup.keepUnchangedTable = true;
    return setup;
}

}  // namespace

const CFyTableDlg::Keys& CFyTableDlg::slipKeys()
{
    // Static, because the dialog keeps a reference to the keys in keys_ and it must outlive the
    // constructor call. The strings are given in the member order of Keys.
    static const Keys keys{"TireCalfaTableTitle", "TireCalfa",           "VehCalfaTableAlfa",   "VehCalfaTableFy",
                           "TireCalfaGraphTitle", "TireCalfaGraphXAxis", "TireCalfaGraphYAxis", "Slip      Angle   ("};
    return keys;
}

const CFyTableDlg::Keys& CFyTableDlg::camberKeys()
{
    static const Keys keys{"TireCgammaTableTitle", "TireCgamma",           "VehCgammaTableAlfa",
                           "VehCgammaTableFy",     "TireCgammaGraphTitle", "TireCgammaGraphXAxis",
                           "TireCgammaGraphYAxis", "Camber Angle    ("};
    return keys;
}

std::vector<std::string> CFyTableDlg::languageKeys(const Keys& keys)
{
    // angleHeading is left out since it is literal heading text and not a language key.
    return {keys.title,      keys.stiffness,     keys.angle,          keys.force,          keys.graphTitle,
            keys.graphX,     keys.graphY,        "TireLoadLabel",     "TireSpeedLabel",    "TireInUse",
            "ErMorethan3",   "ErDelLoadSp",      "ErEditLoaSp",       "ErDuplicateRows",   "ErTableRowsMax",
            "ErNoValuesToEdit", "ErInDeleteLastItem", "ErTireValueExists", "WaTireTableCounts"};
}

// lists_ is built from the member table_ and not from the caller's record, so table_ has to stay
// declared before lists_ in the class. The caller's tire is read during construction and not kept.
CFyTableDlg::CFyTableDlg(const Keys& keys, const VeFyTable& record, const VeTireInfo& tire, bool threeD,
                         QWidget* parent)
    : TableGraphDialog(fySetup(keys), parent), keys_(keys), table_(record), lists_(fyTableLists(table_)),
      fields_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(tireDialogTitle(keys.title, tire)));
    // The counts are held in range before the panel and showPair use them as list sizes and
    // indexes. The result is remembered so that the warning can wait until the dialog is complete.
    clamped_ = clampTableCounts(table_);
    // The local variable hides the method of the same name, hence this->. The cast requires that
    // the base class has installed a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* top = new QGridLayout;
    LoadSpeedPanel::Setup lists;
    lists.firstKey = "TireLoadLabel";
    lists.secondKey = "TireSpeedLabel";
    lists.firstList = IDC_LOADS;
    lists.secondList = IDC_SPEEDS;
    lists.firstLabel = IDC_LOAD_LABEL;
    lists.secondLabel = IDC_SPEED_LABEL;
    lists.threeD = threeD;
    panel_ = std::make_unique<LoadSpeedPanel>(lists, loadSpeedAccess(lists_), this, top, 0);
    // The callbacks capture this, which is sound because the dialog owns the panel.
    panel_->storeShown = [this] { return storeShown(); };
    panel_->showSelected = [this] { showPair(); };
    layout->insertLayout(0, top);
    auto* fieldGrid = new QGridLayout;
    fields_->add(fieldGrid, 0, keys.stiffness, &stiffness_, IDC_STIFFNESS, IDC_STIFFNESS_SLIDER, IDC_STIFFNESS_LABEL);
    fields_->add(fieldGrid, 1, "TireInUse", &inUse_, IDC_IN_USE, IDC_IN_USE_SLIDER, IDC_IN_USE_LABEL);
    // The lists were inserted at 0, which moved the base's first item to 1; index 2 puts the
    // fields directly below that item.
    layout->insertLayout(2, fieldGrid);
    // A value typed outside the valid range is held at its nearer end when the box is left.
    for (int i = 0; i < fields_->count(); ++i)
        clampWhenLeft(fields_->row(i));
    // Needs the panel, which supplies the selected indexes, and both field rows, which it loads.
    showPair();
    setTabOrder(control(IDC_SPEEDS), grid());
    if (clamped_)
        showMessageKey("WaTireTableCounts", MsgButtons::Ok, MsgIcon::Warning);
}

CFyTableDlg::~CFyTableDlg() = default;

int CFyTableDlg::loadIndex() const
{
    return panel_->index(TableKind::First);
}

int CFyTableDlg::speedIndex() const
{
    return panel_->index(TableKind::Second);
}

// Returns a reference into table_, so callers write straight to the working copy. The load index
// comes first, then the speed index; both lists must have a selection.
VeTireCurve& CFyTableDlg::selectedCurve()
{
    return table_.curves[loadIndex()][speedIndex()];
}

void CFyTableDlg::showPair()
{
    VeTireCurve& curve = selectedCurve();
    // The points are passed as one flat run of floats, two per row and nine rows: row 3 has its
    // angle at offset 6 and its force at offset 7. storeRows must use the same layout.
    showRows(recordRows(&curve.points[0][0], 2, 9, curve.numPoints));
    stiffness_ = curve.stiffness;
    // The factor belongs to the whole table, so it is the same for every pair, unlike the
    // stiffness.
    inUse_ = table_.inUse;
    fields_->load();
    graph(0).clear();
    setUpGraphs();
    if (graph(0).window())
        graph(0).window()->update();
}

// Returns false as soon as the table or a field is refused, and the curve's stiffness and the
// in-use factor are then not written. They are assigned last because fields_->store() first has to
// fill the two members bound to the rows.
bool CFyTableDlg::storeShown()
{
    // The table first (equal angles, rows partly filled, cells out of range), then the fields.
    if (!apply())
        return false;
    if (!fields_->store())
        return false;
    selectedCurve().stiffness = stiffness_;
    table_.inUse = inUse_;
    return true;
}

void CFyTableDlg::storeRows(const TableRows& rows)
{
    VeTireCurve& curve = selectedCurve();
    storeRecordRows(rows, &curve.points[0][0], 2, 9, curve.numPoints);
}

void CFyTableDlg::setUpGraphs()
{
    GraphPlot& plot = graph(0);
    plot.clear();
    plot.setTitle(languageText(keys_.graphTitle));
    plot.setXAxisTitle(languageText(keys_.graphX) + "(" + copy().unitName(0) + ")");
    plot.xLabelFormat = copy().format(0);
    plot.setYAxisTitle(languageText(keys_.graphY) + "(" + copy().unitName(1) + ")");
    plot.yLabelFormat = copy().format(1);
    const VeTireCurve& curve = selectedCurve();
    std::vector<CurvePoint> shown;
    // The second bound keeps the loop inside the nine stored points whatever the count says.
    for (int i = 0; i < curve.numPoints && i < 9; ++i)
        shown.push_back({copy().shownValue(0, curve.points[i][0]), copy().shownValue(1, curve.points[i][1])});
    float inUse = table_.inUse;
    // The factor is converted and rounded as its field shows it, so the graph agrees with the
    // visible number: with two decimals 0.857 becomes 0.86, and a force of 1000 is drawn at 860.
    // Without an entry the stored value is used.
    if (const ResourceNode* entry = theResources() ? theResources()->findNode("TireInUse") : nullptr)
        inUse = static_cast<float>(roundByFormat(fieldFormat(*entry), entry->convert(inUse, 1)));
    const std::vector<CurvePoint> points = finitePoints(lateralForceGraph(shown, inUse));
    // One point makes no line; the titles and axes set above remain.
    if (points.size() < 2)
        return;
    // The calls below name no series, so the current one is selected first.
    plot.currentSeries = 0;
    plot.setSeriesColor(255, 0, 0);
    plot.allocateSeries(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        plot.setPoint(static_cast<int>(i), points[i].x, points[i].y);
}

bool CFyTableDlg::onOk()
{
    return storeShown();
}

CFyVsSlipAngleDlg::CFyVsSlipAngleDlg(const VeTireInfo& tire, bool threeD, QWidget* parent)
    : CFyTableDlg(slipKeys(), tire.fyVsSlip, tire, threeD, parent)
{
}

VeFyVsSlipAngle CFyVsSlipAngleDlg::record() const
{
    VeFyVsSlipAngle record;
    // Only the VeFyTable part is assigned from the working copy, through a reference to the base;
    // anything the derived record adds keeps its initial value.
    static_cast<VeFyTable&>(record) = work();
    return record;
}

CFyVsCamberAngleDlg::CFyVsCamberAngleDlg(const VeTireInfo& tire, bool threeD, QWidget* parent)
    : CFyTableDlg(camberKeys(), tire.fyVsCamber, tire, threeD, parent)
{
}

VeFyVsCamberAngle CFyVsCamberAngleDlg::record() const
{
    VeFyVsCamberAngle record;
    // Same base-part assignment as in the slip angle dialog, here into the camber record type.
    static_cast<VeFyTable&>(record) = work();
    return record;
}
