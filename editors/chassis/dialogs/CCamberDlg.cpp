/*
 * Supplies the table-and-graph base with three columns and two graphs, and moves rows between the
 * base and the record copy work_. The constructor shows the record's rows and draws the graphs;
 * storeRows writes accepted rows into work_, and setUpGraphs draws from work_ and not from the
 * grid. A graph therefore shows the table as last stored, not cells still being edited.
 */
#include "editors/chassis/dialogs/CCamberDlg.h"

#include "editors/chassis/WheelRules.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"

namespace {

// The order is that of the columns in the record's curve; setUpGraphs relies on it when it takes
// the units and formats of columns 0, 1 and 2.
const char* const kCamberColumns[3] = {"VehJounceRbnd", "VehWheelCamber", "VehHalfTrack"};

// Empty when the resources or the entry are missing; the heading then shows empty brackets.
std::string camberUnitOf(const char* key)
{
    const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
    return entry ? entry->unitName().value_or(std::string()) : std::string();
}

TableGraphDialog::Setup camberSetup()
{
    TableGraphDialog::Setup setup;
    setup.gridId = CCamberDlg::IDC_GRID;
    setup.applyId = CCamberDlg::IDC_APPLY;
    setup.printId = CCamberDlg::IDC_PRINT;
    setup.columnKeys.assign(std::begin(kCamberColumns), std::end(kCamberColumns));
    setup.headings = {"Jounce Rebound (" + camberUnitOf(kCamberColumns[0]) + ")",
                      "Wheel Camber (" + camberUnitOf(kCamberColumns[1]) + ")",
                      "Half-Track Change    (" + camberUnitOf(kCamberColumns[2]) + ")"};
    setup.recordRows = VeCamber::kMaxRows;
    setup.graphIds = {CCamberDlg::IDC_CAMBER_GRAPH, CCamberDlg::IDC_HALF_TRACK_GRAPH};
    return setup;
}

}  // namespace

std::vector<std::string> CCamberDlg::languageKeys()
{
    return {"VehJounceRbnd",   "VehWheelCamber",   "VehHalfTrack",     "VehCamberTableTitle",
            "VehHalfGraphTitle", "VehCamberXTitle", "VehCamberY1Title", "ErDuplicateRows", "ErTableRowsMax"};
}

CCamberDlg::CCamberDlg(const VeCamber& record, int axle, int side, QWidget* parent)
    : TableGraphDialog(camberSetup(), parent), work_(record)
{
    setWindowTitle(QString::fromStdString(languageText("VehCamberTableTitle") + "  " +
                                          languageText(axleTextKey(axle)) + " (" + languageText(sideTextKey(side)) +
                                          " Side)"));
    // The curve is passed as its first cell with a width of 3 and its row capacity; tableLength
    // says how many rows are in use.
    showRows(recordRows(&work_.curve[0][0], 3, VeCamber::kMaxRows, work_.tableLength));
    setUpGraphs();
}

void CCamberDlg::storeRows(const TableRows& rows)
{
    storeRecordRows(rows, &work_.curve[0][0], 3, VeCamber::kMaxRows, work_.tableLength);
}

void CCamberDlg::setUpGraphs()
{
    const std::string xTitle = languageText("VehCamberXTitle") + "(" + copy().unitName(0) + ")";
    // Both graphs share column 0 as their x axis and differ in the column drawn against it.
    const struct {
        const char* title;
        std::string yTitle;
        int column;
    } graphs[2] = {
        {"VehCamberTableTitle", languageText("VehCamberY1Title") + "(" + copy().unitName(1) + ")", 1},
        {"VehHalfGraphTitle", "Half-track(" + copy().unitName(2) + ")", 2},
    };
    const TableRows rows = recordRows(&work_.curve[0][0], 3, VeCamber::kMaxRows, work_.tableLength);
    for (int g = 0; g < 2; ++g) {
        GraphPlot& plot = graph(g);
        plot.clear();
        // The window title's text without its closing colon.
        std::string title = languageText(graphs[g].title);
        // A title ending in " : " loses all three characters. The empty test comes first because
        // back() must not be called on an empty string.
        while (!title.empty() && (title.back() == ':' || title.back() == ' '))
            title.pop_back();
        plot.setTitle(title);
        plot.setXAxisTitle(xTitle);
        plot.xLabelFormat = copy().format(0);
        plot.setYAxisTitle(graphs[g].yTitle);
        // Each graph's numbers in its own column's format.
        plot.yLabelFormat = copy().format(graphs[g].column);
        plot.currentSeries = 0;
        plot.setSeriesColor(255, 0, 0);
        // The series is sized for the rows before its points are set.
        plot.allocateSeries(static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            plot.setPoint(static_cast<int>(i), copy().shownValue(0, rows[i][0]),
                          copy().shownValue(graphs[g].column, rows[i][static_cast<size_t>(graphs[g].column)]));
        if (plot.window())
            plot.window()->update();
    }
}
