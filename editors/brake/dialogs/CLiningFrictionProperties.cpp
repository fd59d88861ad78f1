/*
 * Shows a brake's two friction tables with their curves above, and edits them in a copy of the
 * brake record. The record copy feeds both views: showTables fills the grids from it and
 * setUpGraph computes the curves from it. Text typed in a grid therefore reaches the curves only
 * after a store. Apply and OK both go through checkAndStore, which checks the two grids together
 * and writes either both tables or neither. The constructor limits the stored point counts before
 * anything reads the tables.
 */
#include "editors/brake/dialogs/CLiningFrictionProperties.h"

#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Null when no resources are loaded or the key is unknown; frictionHeading then shows the key
// itself as the heading.
const ResourceNode* frictionEntry(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

// A column's heading: its two label lines and, where it has one, its unit.
std::string frictionHeading(const std::string& key)
{
    const ResourceNode* entry = frictionEntry(key);
    if (!entry)
        return key;
    std::string heading = entry->text + "\n" + entry->text2;
    // A missing unit name and the name "*" both mean that no unit line is added, so such a heading
    // keeps just its two label lines.
    const std::string unit = entry->unitName().value_or(std::string());
    if (!unit.empty() && unit != "*")
        heading += "\n(" + unit + ")";
    return heading;
}

// Builds an empty table whose columns, formats and headings come from the record copy. The cells
// are filled later by showTables.
CEditGrid* makeFrictionGrid(int id, const TableRecordCopy& copy)
{
    auto* grid = withControlId(new CEditGrid, id);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    grid->setCols(copy.columns());
    // Row 0 is the heading, so the data rows run from 1 to kBrakeTableLastRow.
    grid->setRows(kBrakeTableLastRow + 1);
    for (int c = 0; c < copy.columns(); ++c) {
        grid->columnFormats.push_back(copy.format(c));
        grid->setTextMatrix(0, c, frictionHeading(copy.key(c)));
    }
    // Called after the headings are in place, because the widths are fitted to text and the
    // minimum width below adds up the fitted columns.
    grid->fitColumnWidths();
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    // Three row heights give room for two label lines and a unit line.
    grid->setRowHeight(0, rowHeight * 3);
    int width = grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0;
    for (int c = 0; c < copy.columns(); ++c)
        width += grid->columnWidth(c);
    grid->setMinimumWidth(width + grid->frameWidth() * 2 + grid->fontMetrics().averageCharWidth() * 3);
    // The heading counts as 3 rows and the data as kBrakeTableLastRow more, so the whole table
    // fits without scrolling.
    grid->setMinimumHeight(rowHeight * (kBrakeTableLastRow + 3) + grid->frameWidth() * 2);
    return grid;
}

}  // namespace

std::vector<std::string> CLiningFrictionProperties::languageKeys()
{
    return {"LiningTemp",          "LiningFriction",   "SlidingSpeed",  "FrictionMult",
            "BrakeFrictionTitle",  "BrakeFrictionGraphTitle", "BrakeTemperature", "BrakeFriction",
            "ErDuplicateRows",     "ErTableRowsMax",   "ErBrakeTableNotRising"};
}

CLiningFrictionProperties::CLiningFrictionProperties(const VeBrakes& brakes, const std::string& typeText,
                                                     QWidget* parent)
    : CQelDialog(parent), work_(brakes), temperatureCopy_(liningTemperatureKeys()), speedCopy_(slidingSpeedKeys())
{
    setWindowTitle(QString::fromStdString(languageText("BrakeFrictionTitle") + typeText));
    auto* layout = new QVBoxLayout(this);
    auto* area = withControlId(new QWidget, IDC_GRAPH);
    // A plain child widget does not paint its palette's window colour unless this is on, and the
    // white set below would not show.
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, Qt::white);
    area->setPalette(palette);
    area->setMinimumSize(fontMetrics().averageCharWidth() * 64, fontMetrics().height() * 14);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(area, 1);
    // The plot needs its widget before setUpGraph runs, which asks that widget to repaint.
    graph_.setWindow(area);

    auto* tables = new QGroupBox;
    auto* tableRow = new QHBoxLayout(tables);
    temperatures_ = makeFrictionGrid(IDC_TEMPERATURES, temperatureCopy_);
    temperatures_->setAccessibleName(QStringLiteral("Lining temperature table"));
    speeds_ = makeFrictionGrid(IDC_SPEEDS, speedCopy_);
    speeds_->setAccessibleName(QStringLiteral("Sliding speed table"));
    tableRow->addWidget(temperatures_);
    tableRow->addWidget(speeds_);
    layout->addWidget(tables);
    auto* buttons = new QHBoxLayout;
    auto* print = withControlId(new QPushButton(QStringLiteral("&Print ...")), IDC_PRINT);
    auto* applyButton = withControlId(new QPushButton(QStringLiteral("&Apply")), IDC_APPLY);
    // Push buttons in a QDialog are auto-default, so Enter could press Print or Apply. Switching
    // it off for both leaves Enter to the OK and Cancel row.
    print->setAutoDefault(false);
    applyButton->setAutoDefault(false);
    buttons->addWidget(print);
    buttons->addWidget(applyButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(makeOkCancel());

    // Counts read from a file are held to the six points the tables have.
    work_.numLiningTemps = brakeTableCount(work_.numLiningTemps);
    work_.numLiningVels = brakeTableCount(work_.numLiningVels);
    showTables();
    setUpGraph();
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(print, &QPushButton::clicked, this, [this] { graph_.print(); });
}

CLiningFrictionProperties::~CLiningFrictionProperties() = default;

void CLiningFrictionProperties::showTables()
{
    struct Table {
        CEditGrid* grid;
        TableRecordCopy* copy;
        TableRows rows;
    };
    Table tables[2] = {{temperatures_, &temperatureCopy_, brakeTableRows(work_.frictionTempData, work_.numLiningTemps)},
                       {speeds_, &speedCopy_, brakeTableRows(work_.frictionVelData, work_.numLiningVels)}};
    for (Table& t : tables) {
        const std::vector<std::vector<std::string>> texts = t.copy->cellTexts(t.rows);
        // Covers the data cells of one table, without the heading row, and lasts until that table
        // is completely written.
        CEditGrid::QuietCellWrite quiet(*t.grid, 1, 0, t.grid->rows() - 1, t.copy->columns() - 1);
        for (int r = 1; r < t.grid->rows(); ++r)
            for (int c = 0; c < t.copy->columns(); ++c) {
                // Grid row 1 shows point 0. With four stored points, rows 1 to 4 are filled and
                // the rows after them are written blank, which clears text left from rows that
                // were removed.
                const size_t i = static_cast<size_t>(r - 1);
                t.grid->setTextMatrix(r, c, i < texts.size() ? texts[i][static_cast<size_t>(c)] : std::string());
            }
    }
}

// Draws from the stored record and not from the grids, so after a refused Apply the old curves
// stay.
void CLiningFrictionProperties::setUpGraph()
{
    graph_.clear();
    graph_.setTitle(languageText("BrakeFrictionGraphTitle"));
    graph_.setXAxisTitle(languageText("BrakeTemperature") + "(" + temperatureCopy_.unitName(0) + ")");
    graph_.setYAxisTitle(languageText("BrakeFriction"));
    graph_.xLabelFormat = temperatureCopy_.format(0);
    graph_.yLabelFormat = temperatureCopy_.format(1);
    const std::vector<FrictionSeries> series = frictionSeries(work_, temperatureCopy_, speedCopy_);
    // Curves beyond the plot's series limit are dropped.
    for (size_t j = 0; j < series.size() && j < static_cast<size_t>(GraphPlot::kMaxSeries); ++j) {
        const FrictionSeries& s = series[j];
        // The name, colour, size and points set below go to the current series, so it has to be
        // selected first.
        graph_.currentSeries = static_cast<int>(j);
        graph_.setSeriesName(s.name);
        graph_.setSeriesColor(static_cast<uint8_t>(s.red), static_cast<uint8_t>(s.green),
                              static_cast<uint8_t>(s.blue));
        graph_.allocateSeries(static_cast<int>(s.points.size()));
        for (size_t i = 0; i < s.points.size(); ++i)
            graph_.setPoint(static_cast<int>(i), s.points[i].first, s.points[i].second);
    }
    graph_.currentSeries = 0;
    if (graph_.window())
        graph_.window()->update();
}

bool CLiningFrictionProperties::checkAndStore()
{
    // Text still in an open cell editor is not yet in the grid. Without these two commits the last
    // cell typed would be missing from the check and the store.
    temperatures_->commitEdit();
    speeds_->commitEdit();
    // Each grid is read once, and the same texts are checked and then stored, so what was checked
    // is what is written.
    const GridCellText temperatureCells = cellTextOf(*temperatures_);
    const GridCellText speedCells = cellTextOf(*speeds_);
    const BrakeTableFault fault = checkFrictionTables(temperatureCopy_, temperatureCells, speedCopy_, speedCells);
    if (fault.kind != BrakeTableFault::None) {
        // Table 0 is the temperatures. A negative fault column means no single cell is to blame,
        // and the selected cell then stays where it is.
        CEditGrid* grid = fault.table == 0 ? temperatures_ : speeds_;
        if (fault.column >= 0)
            grid->setRowCol(fault.row, fault.column);
        // Equal keys leave the focus where it was.
        if (fault.kind != BrakeTableFault::DuplicateKeys)
            grid->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Temperatures before speeds; blank rows closed up, the spare row never stored.
    storeBrakeTableRows(brakeTablePoints(temperatureCopy_, temperatureCells), work_.frictionTempData,
                        work_.numLiningTemps);
    storeBrakeTableRows(brakeTablePoints(speedCopy_, speedCells), work_.frictionVelData, work_.numLiningVels);
    // Filling the grids again shows what was really stored: points typed in rows 1 and 3 come back
    // in rows 1 and 2.
    showTables();
    return true;
}

bool CLiningFrictionProperties::apply()
{
    if (!checkAndStore())
        return false;
    setUpGraph();
    return true;
}

// The curves are not drawn again, since an accepted OK closes the dialog.
bool CLiningFrictionProperties::onOk()
{
    return checkAndStore();
}
