/*
 * Shows an anti-pitch curve as a two-column table with a graph, on top of TableGraphDialog. The
 * setup is built first for the base class, then the record's rows are displayed and the plot
 * drawn. storeRows puts grid rows into the working copy, and setUpGraphs draws from that copy, not
 * from the grid, so an edit has to be stored before it can appear in the curve.
 */
#include "editors/chassis/dialogs/CAntiPitchDlg.h"

#include "editors/chassis/WheelRules.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"

namespace {

// Gives an empty string when the resources, the entry or its unit is absent, which leaves empty
// brackets in the heading.
std::string antiPitchUnitOf(const char* key)
{
    const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
    return entry ? entry->unitName().value_or(std::string()) : std::string();
}

TableGraphDialog::Setup antiPitchSetup()
{
    TableGraphDialog::Setup setup;
    setup.gridId = CAntiPitchDlg::IDC_GRID;
    setup.applyId = CAntiPitchDlg::IDC_APPLY;
    setup.printId = CAntiPitchDlg::IDC_PRINT;
    setup.columnKeys = {"VehJounceRbnd", "VehAntiPitchCol"};
    // The anti-pitch heading in one piece: the grid does not wrap "Anti-" and "Pitch" onto two lines.
    setup.headings = {"Jounce Rebound (" + antiPitchUnitOf("VehJounceRbnd") + ")",
                      "Anti-Pitch (" + antiPitchUnitOf("VehAntiPitchCol") + ")"};
    // The same limit is passed when the record is read and when it is stored, so the three uses
    // must stay equal.
    setup.recordRows = VeAntiPitch::kMaxRows;
    setup.fixedKeyColumn = true;
    setup.duplicateKeys = false;
    setup.graphIds = {CAntiPitchDlg::IDC_GRAPH};
    return setup;
}

}  // namespace

std::vector<std::string> CAntiPitchDlg::languageKeys()
{
    return {"VehJounceRbnd",         "VehAntiPitchCol",       "VehAntipitchTableTitle", "VehAntipitchGraphTitle",
            "VehAntipitchTableDefl", "VehAntipitchTableData", "VeRollSteerGraph",       "ErTableRowsMax"};
}

CAntiPitchDlg::CAntiPitchDlg(const VeAntiPitch& record, int axle, int side, QWidget* parent)
    : TableGraphDialog(antiPitchSetup(), parent), work_(record)
{
    setWindowTitle(QString::fromStdString(languageText("VehAntipitchTableTitle") + "  " +
                                          languageText(axleTextKey(axle)) + " (" + languageText(sideTextKey(side)) +
                                          ")"));
    // The curve is handed over as a flat array of two-column rows: row 3 starts at element 6.
    // tableLength tells how many rows are filled.
    showRows(recordRows(&work_.curve[0][0], 2, VeAntiPitch::kMaxRows, work_.tableLength));
    setUpGraphs();
}

void CAntiPitchDlg::storeRows(const TableRows& rows)
{
    storeRecordRows(rows, &work_.curve[0][0], 2, VeAntiPitch::kMaxRows, work_.tableLength);
}

void CAntiPitchDlg::setUpGraphs()
{
    GraphPlot& plot = graph(0);
    plot.clear();
    plot.setTitle(languageText("VehAntipitchGraphTitle"));
    plot.setXAxisTitle(languageText("VehAntipitchTableDefl") + "(" + copy().unitName(0) + ")");
    plot.setYAxisTitle(languageText("VehAntipitchTableData") + "(" + copy().unitName(1) + ")");
    // The x axis has a number format of its own and falls back to that of the first column when
    // the entry is not found.
    const ResourceNode* xFormat = theResources() ? theResources()->findNode("VeRollSteerGraph") : nullptr;
    plot.xLabelFormat = xFormat ? fieldFormat(*xFormat) : copy().format(0);
    plot.yLabelFormat = copy().format(1);
    plot.currentSeries = 0;
    plot.setSeriesColor(255, 0, 0);
    const TableRows rows = recordRows(&work_.curve[0][0], 2, VeAntiPitch::kMaxRows, work_.tableLength);
    // Space is allocated for exactly the rows read, before the points are set by index.
    plot.allocateSeries(static_cast<int>(rows.size()));
    // Both values pass through shownValue, so the points are in the units named by the axis
    // titles.
    for (size_t i = 0; i < rows.size(); ++i)
        plot.setPoint(static_cast<int>(i), copy().shownValue(0, rows[i][0]), copy().shownValue(1, rows[i][1]));
    if (plot.window())
        plot.window()->update();
}
