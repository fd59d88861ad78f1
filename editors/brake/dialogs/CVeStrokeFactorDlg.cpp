/*
 * Sets up the shared table-and-graph dialog for an air brake's stroke factor. strokeFactorSetup
 * describes the grid, columns, row limit and graph to the base class, and the constructor then
 * fills the table from its record copy. The two overrides are the link back to that copy:
 * storeRows writes rows into it, and setUpGraphs draws the curve from it.
 */
#include "editors/brake/dialogs/CVeStrokeFactorDlg.h"

#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeTableRules.h"
#include "foundation/Resources.h"

namespace {

// Gives the two label lines and, unless the unit is empty or "*", the unit in brackets on a third
// line. An unknown key serves as its own heading.
std::string strokeHeading(const char* key)
{
    const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
    if (!entry)
        return key;
    std::string heading = entry->text + "\n" + entry->text2;
    const std::string unit = entry->unitName().value_or(std::string());
    if (!unit.empty() && unit != "*")
        heading += "\n(" + unit + ")";
    return heading;
}

// A free function, because its result goes to the base class constructor, before any member of the
// dialog exists.
TableGraphDialog::Setup strokeFactorSetup()
{
    TableGraphDialog::Setup setup;
    setup.gridId = CVeStrokeFactorDlg::IDC_GRID;
    setup.applyId = CVeStrokeFactorDlg::IDC_APPLY;
    setup.printId = CVeStrokeFactorDlg::IDC_PRINT;
    setup.columnKeys = strokeFactorKeys();
    setup.headings = {strokeHeading("BrakeStroke"), strokeHeading("BrakeStrokeFactor")};
    setup.recordRows = kBrakeTablePoints;
    setup.graphIds = {CVeStrokeFactorDlg::IDC_GRAPH};
    setup.tooManyRowsKey = "ErBrkDesgrTooManyBrkStk";
    return setup;
}

}  // namespace

std::vector<std::string> CVeStrokeFactorDlg::languageKeys()
{
    return {"BrakeStroke",       "BrakeStrokeFactor",          "BrakeStrokeFactorTitle",
            "BrakeStrokeFactorGraphLbl", "BrakeStrokeFactorGraphXLbl", "BrakeStrokeFactorGraphYLbl",
            "ErDuplicateRows",   "ErBrkDesgrTooManyBrkStk"};
}

CVeStrokeFactorDlg::CVeStrokeFactorDlg(const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : TableGraphDialog(strokeFactorSetup(), parent), work_(brakes)
{
    setWindowTitle(QString::fromStdString(languageText("BrakeStrokeFactorTitle") + "  (" +
                                          languageText(brakeAxleKey(axle)) + ", " +
                                          languageText(brakeSideKey(side)) + ")"));
    // A count read from a file is held to the six points the table has.
    work_.auxCurveLength = brakeTableCount(work_.auxCurveLength);
    // Needs the limited count from the line above, as does the graph, since both read the rows
    // back from work_.
    showRows(strokeFactorRows(work_));
    setUpGraphs();
}

void CVeStrokeFactorDlg::storeRows(const TableRows& rows)
{
    storeStrokeFactorRows(rows, work_);
}

void CVeStrokeFactorDlg::setUpGraphs()
{
    GraphPlot& plot = graph(0);
    plot.clear();
    plot.smoothing = 0;
    plot.setTitle(languageText("BrakeStrokeFactorGraphLbl"));
    plot.setXAxisTitle(languageText("BrakeStrokeFactorGraphXLbl") + " (" + copy().unitName(0) + ")");
    plot.setYAxisTitle(languageText("BrakeStrokeFactorGraphYLbl"));
    plot.xLabelFormat = copy().format(0);
    plot.yLabelFormat = copy().format(1);
    plot.currentSeries = 0;
    plot.setSeriesColor(0, 0, 255);
    // The rows hold the record's own values, and shownValue turns each into the number the table
    // displays, so curve and table agree in any unit set.
    const TableRows rows = strokeFactorRows(work_);
    plot.allocateSeries(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        plot.setPoint(static_cast<int>(i), copy().shownValue(0, rows[i][0]), copy().shownValue(1, rows[i][1]));
    if (plot.window())
        plot.window()->update();
}
