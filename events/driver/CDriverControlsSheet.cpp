/*
 * Edits a driver's steering, braking and throttle time tables as text in a grid and builds the
 * tabbed sheet around them. fillTable turns a record of the working copy into cells, and gridCells
 * with storeTable takes them back when another table is chosen, the page is left or Apply runs.
 * The shared base page holds this logic; the three derived pages supply the tables offered, their
 * columns and texts, and the record to edit. shown_ names the table whose cells the grid holds, so
 * edits must be stored before it changes. The sheet passes its two row buttons to the active page.
 */
#include "events/driver/CDriverControlsSheet.h"

#include "calc/CalcNode.h"
#include "events/driver/CPathFollowerNewDlg.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace driver;

namespace {

QString textOfKey(const std::string& key)
{
    return QString::fromStdString(languageText(key));
}

// Row 0 of a grid column: the entry's two heading lines and its unit in parentheses.
QString columnHeading(const std::string& key)
{
    const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
    // Without loaded resources, or without an entry for the key, the key itself becomes the
    // heading, so the column still has a name.
    if (!entry)
        return QString::fromStdString(key);
    std::string heading = entry->text + "\n" + entry->text2;
    // A unit of "*" is left out like an empty one. The second line stays even when text2 is empty:
    // text "Time", no text2 and unit "sec" give "Time", a blank line and "(sec)".
    if (auto unit = entry->unitName(); unit && !unit->empty() && *unit != "*")
        heading += "\n(" + *unit + ")";
    return QString::fromStdString(heading);
}

// Counts lines as rows to paste. A closing line break opens no further line, but blank lines in
// between count: "a\nb\n" gives 2, "a\n\nb" gives 3 and empty text gives 0.
int countTextLines(const std::string& text)
{
    int lines = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++lines;
        const size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            break;
        pos = eol + 1;
    }
    return lines;
}

}  // namespace

// ============================================================================ time-table page

CTimeTablePage::CTimeTablePage(CDriverControlsSheet& sheet, Page page, int listId, int captionId, int gridId)
    : CQelPropertyPage(textOfKey(pageKey(page))), sheet_(sheet), page_(page)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    auto* listLabel = new QLabel(QStringLiteral("Table : "));
    list_ = withControlId(new QComboBox, listId);
    top->addRow(listLabel, list_);
    connectCaption(listLabel, list_);
    layout->addLayout(top);
    caption_ = withControlId(new QLabel, captionId);
    layout->addWidget(caption_);
    grid_ = withControlId(new CEditGrid, gridId);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->options.arrowKeysMoveCell = true;
    grid_->setPasteGrowHook(this);
    grid_->setAccessibleName(windowTitle());
    layout->addWidget(grid_, 1);
    flag_ = new QCheckBox;
    flag_->hide();
    layout->addWidget(flag_);
    // activated comes from the user's choice only, so the setCurrentIndex call in onSetActive does
    // not lead to onTableChosen.
    connect(list_, QOverload<int>::of(&QComboBox::activated), this, &CTimeTablePage::onTableChosen);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { updateRowButtons(); });
    // itemChanged can also come from texts the program writes, not just from typing. onKillActive
    // therefore sets checked_ after its last write to the grid.
    connect(grid_, &QTableWidget::itemChanged, this, [this] { checked_ = false; });
    grid_->setKillFocusCallback([this] { updateRowButtons(); });
}

// Leaves out the heading row, so cells[i] is grid row i + 1, and blank rows below the data are
// included. Text in an open cell editor is not part of the result yet, which is why the callers
// run commitEdit first.
TableCells CTimeTablePage::gridCells() const
{
    TableCells cells;
    const int columns = grid_->cols();
    cells.reserve(std::max(grid_->rows() - 1, 0));
    for (int r = 1; r < grid_->rows(); ++r) {
        std::vector<std::string> line;
        line.reserve(columns);
        for (int c = 0; c < columns; ++c)
            line.push_back(grid_->textMatrix(r, c).toStdString());
        cells.push_back(std::move(line));
    }
    return cells;
}

// Rebuilds the grid for one table and makes that table the current one, both in shown_ and in the
// record's own selection. Whatever the grid held is lost, so edits worth keeping must be stored
// before the call. fillTable passes cells made from the record; onKillActive passes the compacted
// cells it has just stored.
void CTimeTablePage::fillCells(int table, const TableCells& cells)
{
    const TableColumns cols = columns(table);
    grid_->endEdit();
    // Cutting the grid down to its heading row first drops the old table's cells; otherwise they
    // would remain below a shorter new table.
    grid_->setRows(1);
    grid_->setCols(static_cast<int>(cols.size()));
    grid_->columnFormats.clear();
    for (size_t c = 0; c < cols.size(); ++c) {
        grid_->columnFormats.push_back(columnFormat(cols[c].key));
        grid_->setTextMatrix(0, static_cast<int>(c), columnHeading(cols[c].key));
    }
    // The grid holds the whole table, with room below it.
    grid_->setRows(gridRowsFor(static_cast<int>(cells.size())));
    // Cells beyond the table's last column are skipped, since the grid has no column for them.
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size() && c < cols.size(); ++c)
            grid_->setTextMatrix(static_cast<int>(r) + 1, static_cast<int>(c), QString::fromStdString(cells[r][c]));
    grid_->fitColumnWidths();
    grid_->setRowCol(1, 0);
    caption_->setText(QString::fromStdString(captionText(table)));
    checked_ = false;
    shown_ = table;
    selectedTable() = table;
    flag_->setVisible(flagShown(table));
}

void CTimeTablePage::fillTable(int table)
{
    TableCells cells = tableToCells(record().table(table), columns(table));
    // A table of one zero row is an empty table.
    if (cells.size() == 1 && record().table(table)[0].time == 0.0f) {
        const TimeRow& row = record().table(table)[0];
        // All wheel values are tested, whether or not columns(table) shows them, so a row with
        // anything set is kept. Time 0 with value 0 and all wheels 0 opens as a blank grid; time 0
        // with value 0.5 stays a row.
        bool zero = row.value == 0.0f;
        for (float w : row.wheels)
            zero = zero && w == 0.0f;
        if (zero)
            cells.clear();
    }
    fillCells(table, cells);
}

void CTimeTablePage::storeTable(int table, const TableCells& cells)
{
    // A cell's meaning comes from its position, so the column list must be the one the grid was
    // filled with. No check happens here: onKillActive and onApply run theirs before they call.
    record().table(table) = cellsToTable(cells, columns(table));
}

// Rebuilds the list at each showing, because the offered tables are asked for anew, then opens the
// table that tableToShow names. If that table is not in the list, findData gives -1: the list
// shows no choice, and shown_ = -1 makes leaving and Apply skip the table.
void CTimeTablePage::onSetActive()
{
    filling_ = true;
    list_->clear();
    for (int table : entries())
        list_->addItem(QString::fromStdString(languageText(entryKey(table))), table);
    const int table = tableToShow();
    const int index = list_->findData(table);
    list_->setCurrentIndex(index);
    if (index >= 0)
        fillTable(table);
    else
        shown_ = -1;
    // The check box state is loaded even when the shown table hides the box, because switching
    // tables later changes only its visibility and not its state.
    if (flagWord()) {
        flag_->setText(textOfKey(flagKey()));
        flag_->setChecked(*flagWord() != 0);
    }
    // fillCells has already set this for a shown table; the test of shown_ also hides the box when
    // no table is shown.
    flag_->setVisible(shown_ >= 0 && flagShown(shown_));
    filling_ = false;
    sheet_.enableRowButtons(false, false);
}

void CTimeTablePage::onTableChosen(int index)
{
    if (filling_)
        return;
    grid_->commitEdit();
    const int table = list_->itemData(index).toInt();
    // On pages that reread, choosing the same entry again stores the grid and fills it from the
    // record, so the cells come back as the record formats them.
    if (table == shown_ && !rereadSameEntry())
        return;
    // The edits exist only in the grid until now, so the outgoing table is stored under its old
    // number before fillTable overwrites both the cells and shown_.
    if (shown_ >= 0)
        storeTable(shown_, gridCells());
    fillTable(table);
}

// Refuses to leave while the shown table has a fault, and otherwise stores it in compacted form.
// Missing cells are looked for before ranges, so checkRanges sees only complete rows. Duplicate
// times count here only if duplicatesOnLeave says so; the steer page says no, and its duplicates
// are caught by Apply instead.
bool CTimeTablePage::onKillActive()
{
    grid_->commitEdit();
    if (shown_ < 0) {
        sheet_.rememberPage(windowTitle());
        return true;
    }
    const TableCells cells = gridCells();
    const TableColumns cols = columns(shown_);
    TableFault fault;
    if (duplicatesOnLeave())
        fault = findDuplicateTimes(cells);
    if (fault.kind == TableFault::None)
        fault = findIncompleteRow(cells, static_cast<int>(cols.size()));
    // Only the faults found above go to showTableFault; one returned by checkRanges does not pass
    // through it.
    if (fault.kind != TableFault::None)
        showTableFault(fault);
    else
        fault = checkRanges(cells, cols);
    if (fault.kind != TableFault::None) {
        grid_->setFocus(Qt::OtherFocusReason);
        // Fault rows are grid rows, with 0 as the heading row. A fault that names no data row puts
        // the focus on the grid but leaves the current cell where it is.
        if (fault.row > 0 && fault.row < grid_->rows())
            grid_->setRowCol(fault.row, fault.column);
        return false;
    }
    const TableCells compact = compactRows(cells);
    storeTable(shown_, compact);
    // The grid shows the compacted table when blank rows stood between filled ones.
    size_t filledEnd = cells.size();
    // Trailing blank rows are not counted, as they are just the room below the table. Rows A,
    // blank, B, blank give filledEnd 3 against 2 compacted rows, so the grid is refilled; A, B,
    // blank give 2 and 2, and it stays.
    while (filledEnd > 0 && isBlankRow(cells[filledEnd - 1]))
        --filledEnd;
    // The refill must come before checked_ is set, because fillCells clears it.
    if (compact.size() != filledEnd)
        fillCells(shown_, compact);
    // Apply's checks are those of leaving, with duplicate times for a page that left them out.
    checked_ = duplicatesOnLeave() || findDuplicateTimes(compact).kind == TableFault::None;
    // The flag is stored only while its table is shown; with any other table in the grid the word
    // keeps its value.
    if (flagWord() && flagShown(shown_))
        *flagWord() = flag_->isChecked() ? 1 : 0;
    sheet_.rememberPage(windowTitle());
    return true;
}

bool CTimeTablePage::onApply()
{
    // Left a moment ago with its checks passed and stored: nothing has changed since.
    if (shown_ < 0 || checked_)
        return true;
    grid_->commitEdit();
    const TableCells cells = gridCells();
    // Unlike leaving, this refuses duplicate times on every table page, whatever duplicatesOnLeave
    // returns.
    const TableFault fault = checkTable(cells, columns(shown_));
    if (fault.kind != TableFault::None) {
        // A refused Apply keeps the sheet open on this page; nothing is stored.
        grid_->setFocus(Qt::OtherFocusReason);
        if (fault.row > 0 && fault.row < grid_->rows())
            grid_->setRowCol(fault.row, fault.column);
        return false;
    }
    storeTable(shown_, cells);
    if (flagWord() && flagShown(shown_))
        *flagWord() = flag_->isChecked() ? 1 : 0;
    return true;
}

void CTimeTablePage::growTableForPaste(CEditGrid& grid, const std::string& clipboardText)
{
    // Only rows are added: what the table holds stays until the paste's own checks pass.
    const int rows = gridRowsForPaste(grid.rows(), countTextLines(clipboardText), grid.row());
    if (rows > grid.rows())
        grid.setRows(rows);
}

// Decides which of the sheet's row buttons fit the current cell. It runs when the current cell
// changes and when the grid loses focus.
void CTimeTablePage::updateRowButtons()
{
    QWidget* focus = QApplication::focusWidget();
    // The two buttons count as part of the grid: clicking one moves the focus to it, and disabling
    // it at that moment would swallow the click. With no focus widget at all, the current cell
    // still decides.
    const bool ours = focus && (focus == grid_ || grid_->isAncestorOf(focus) || focus == sheet_.fillRowButton() ||
                                focus == sheet_.insertRowButton());
    if (!ours && focus) {
        sheet_.enableRowButtons(false, false);
        return;
    }
    const int r = grid_->row();
    bool data = false;
    // On the heading row, or with no current row, the loop does not run and data stays false. A
    // single filled cell is enough to allow duplicating the row.
    for (int c = 0; r >= 1 && c < grid_->cols(); ++c)
        data = data || !isBlankCell(grid_->textMatrix(r, c).toStdString());
    // Filling across needs a current cell outside the time column and at least two value columns:
    // a table of time and one value has 2 columns and never enables it.
    sheet_.enableRowButtons(data, grid_->col() > 0 && grid_->cols() >= 3);
}

// Cuts both ways back to the sheet, the focus callback and the signals. The lambdas were connected
// with the page as their context, so disconnecting the page as receiver removes them too.
void CTimeTablePage::detachFromSheet()
{
    grid_->setKillFocusCallback(nullptr);
    disconnect(grid_, nullptr, this, nullptr);
}

// Works on a copy of the cells: driver::insertDuplicateRow changes the copy using the simulation's
// trajectory step and the time column's number format, and only on success is the grid updated.
// Without a shown table or a current data row nothing happens.
void CTimeTablePage::insertDuplicateRow()
{
    grid_->commitEdit();
    const int r = grid_->row();
    if (r < 1 || shown_ < 0)
        return;
    TableCells cells = gridCells();
    const float step = sheet_.event().info.simControls.vehicleTrajectoryStep;
    const std::string format = grid_->columnFormats.empty() ? std::string("%8.3f") : grid_->columnFormats[0];
    if (!driver::insertDuplicateRow(cells, r - 1, step, format))
        return;
    // The extra 1 is the heading row: 12 rows of cells need 13 grid rows.
    if (static_cast<int>(cells.size()) + 1 > grid_->rows())
        grid_->setRows(static_cast<int>(cells.size()) + 1);
    // Rows above r are unchanged, so rewriting starts at the current row; cells[k - 1] belongs to
    // grid row k. The cursor then moves to row r + 1, in the same column.
    for (int k = r; k <= static_cast<int>(cells.size()); ++k)
        for (int c = 0; c < grid_->cols(); ++c)
            grid_->setTextMatrix(k, c, QString::fromStdString(cells[k - 1][c]));
    grid_->setRowCol(r + 1, grid_->col());
}

void CTimeTablePage::fillRowFromCell()
{
    grid_->fillRowFromCell();
}

// ============================================================================ the three pages

CSteerPage::CSteerPage(CDriverControlsSheet& sheet) : CTimeTablePage(sheet, Page::Steer, IDC_LIST, IDC_CAPTION, IDC_GRID)
{
    setControlId(flag_, IDC_ACKERMANN);
}

std::string CSteerPage::entryKey(int table) const
{
    return table == 0 ? "SteeringWheelLabel" : "SteeringAxleLabel";
}

std::string CSteerPage::captionText(int table) const
{
    return languageText(table == 0 ? "SteeringWheelTableTitle" : "SteeringAxleTableTitle");
}

TableColumns CSteerPage::columns(int table) const
{
    // The columns follow the vehicle's steerable axles and are worked out at each call, so
    // filling, checking and storing agree as long as the vehicle stays the same.
    std::array<bool, 3> steerable{};
    steerableAxles(sheet_.vehicle(), steerable);
    return steerColumns(table, steerable);
}

CaDynTables& CSteerPage::record()
{
    return sheet_.controls().steer;
}

int32_t& CSteerPage::selectedTable()
{
    return sheet_.controls().steer.tableInUse;
}

// Limits the stored choice to the two entries of this page. A stored 7 becomes 0; a stored 2 opens
// table 1, and fillCells then writes 1 back as the choice.
int CSteerPage::tableToShow()
{
    int32_t& selected = selectedTable();
    if (selected < 0 || selected > 2)
        selected = 0;
    return selected == 0 ? 0 : 1;
}

// The box needs table 0 and both header words to be nonzero. When it is hidden, leaving the page
// does not touch its stored word.
bool CSteerPage::flagShown(int table) const
{
    const CALC_HEADER& h = sheet_.header();
    return table == 0 && h.word(CALC_HEADER::acceptsSteer) != 0 && h.word(264) != 0;
}

int32_t* CSteerPage::flagWord()
{
    // This page uses word 3 and the throttle page word 0 of the same options record, so neither
    // overwrites the other's flag.
    return &sheet_.controls().options.words[3];
}

CBrakePage::CBrakePage(CDriverControlsSheet& sheet) : CTimeTablePage(sheet, Page::Brake, IDC_LIST, IDC_CAPTION, IDC_GRID)
{
}

std::vector<int> CBrakePage::entries() const
{
    return brakeTablesOffered(sheet_.vehicle(), sheet_.header());
}

std::string CBrakePage::entryKey(int table) const
{
    static const char* const keys[] = {"BrakePedalForceLabel", "BrakeWheelForceLabel", "BrakeFrictionLabel"};
    // The clamp keeps an unexpected table number inside the key array: -1 gives the first key and
    // 5 the last.
    return keys[std::clamp(table, 0, 2)];
}

std::string CBrakePage::captionText(int table) const
{
    return languageText(entryKey(table)) + " " + languageText("vsTimeHeading");
}

TableColumns CBrakePage::columns(int table) const
{
    return brakeColumns(table, axleCount(sheet_.vehicle()));
}

CaDynTables& CBrakePage::record()
{
    return sheet_.controls().brakes;
}

int32_t& CBrakePage::selectedTable()
{
    return sheet_.controls().brakes.tableInUse;
}

// Returns the stored choice only if the vehicle offers it, otherwise -1. With tables 0 and 2
// offered and 2 stored, the first showing opens 0 and later ones keep the choice. The shown mark
// sits in the event, so it outlives this sheet.
int CBrakePage::tableToShow()
{
    int32_t& selected = selectedTable();
    if (selected < 0 || selected > 2)
        selected = 0;
    const std::vector<int> offered = entries();
    // The first showing in an event opens on the pedal table when it is offered.
    if (!sheet_.event().brakePageShown && !offered.empty() && offered[0] == 0)
        selected = 0;
    sheet_.event().brakePageShown = 1;
    return std::find(offered.begin(), offered.end(), selected) != offered.end() ? selected : -1;
}

CThrottlePage::CThrottlePage(CDriverControlsSheet& sheet)
    : CTimeTablePage(sheet, Page::Throttle, IDC_LIST, IDC_CAPTION, IDC_GRID)
{
    setControlId(flag_, IDC_CLUTCH);
}

std::vector<int> CThrottlePage::entries() const
{
    return throttleTablesOffered(sheet_.vehicle(), sheet_.header());
}

std::string CThrottlePage::entryKey(int table) const
{
    static const char* const keys[] = {"ThrottleWOTLabel", "ThrottleTractiveLabel", "ThrottleFrictionLabel"};
    return keys[std::clamp(table, 0, 2)];
}

std::string CThrottlePage::captionText(int table) const
{
    static const char* const keys[] = {"ThrottleWOTTableLabel", "ThrottleTractiveTableLabel",
                                       "ThrottleFrictionTableLabel"};
    return languageText(keys[std::clamp(table, 0, 2)]);
}

TableColumns CThrottlePage::columns(int table) const
{
    std::array<bool, 3> driven{};
    drivenAxles(sheet_.vehicle().info.NumAxles, sheet_.vehicle().info.DriveAxle, driven);
    return throttleColumns(table, driven);
}

CaDynTables& CThrottlePage::record()
{
    return sheet_.controls().throttle;
}

int32_t& CThrottlePage::selectedTable()
{
    return sheet_.controls().throttle.tableInUse;
}

// With the WOT table offered, any stored choice other than 1 opens table 0. Without it, a result
// of -1 leaves the stored choice as it is, because onSetActive then fills nothing.
int CThrottlePage::tableToShow()
{
    int32_t& selected = selectedTable();
    const bool wot = wotOffered(sheet_.vehicle(), sheet_.header());
    if (wot)
        return selected == 1 ? 1 : 0;
    // Without the WOT table a stored WOT choice selects nothing until a table is chosen.
    return selected == 1 || selected == 2 ? selected : -1;
}

int32_t* CThrottlePage::flagWord()
{
    return &sheet_.controls().options.words[0];
}

// ============================================================================ the sheet

CDriverControlsSheet::CDriverControlsSheet(CalcNode& event, const VehicleNode& vehicle, CaDriverControls& controls,
                                           QWidget* parent)
    : CQelPropertySheet(QString::fromStdString("Driver Controls : " + vehicle.getName()), parent), event_(event),
      vehicle_(vehicle), controls_(controls)
{
    // The row buttons take the place of Apply, which this sheet does not show.
    if (auto* box = qobject_cast<QDialogButtonBox*>(applyButton()->parentWidget())) {
        // removeButton takes the button out of the box without deleting it and leaves it without a
        // parent. The sheet adopts and hides it, so the pointer from applyButton() stays valid and
        // the button is still owned.
        box->removeButton(applyButton());
        applyButton()->setParent(this);
        applyButton()->hide();
        insert_ = withControlId(new QPushButton(textOfKey("InsertDuplicateRow")), ID_INSERT_ROW);
        fill_ = withControlId(new QPushButton(textOfKey("ColumnOne")), ID_FILL_ROW);
        for (QPushButton* b : {insert_, fill_}) {
            b->setEnabled(false);
            // Push buttons in a dialog are auto-default, so without this the Enter key could press
            // a row button.
            b->setAutoDefault(false);
            box->addButton(b, QDialogButtonBox::ActionRole);
        }
        connect(fill_, &QPushButton::clicked, this, &CDriverControlsSheet::onFillRow);
        connect(insert_, &QPushButton::clicked, this, &CDriverControlsSheet::onInsertRow);
    }
    // Gear counts and indexes from a case are used only within their lists.
    const bool differential = differentialOffered(vehicle.drivetrain);
    // This runs before any page is made, so the pages are built on gear data already limited to
    // the lengths of this vehicle's gear lists.
    sanitizeGearData(controls_.gear, static_cast<int>(transmissionGearKeys(vehicle.drivetrain).size()),
                     static_cast<int>(differentialGearKeys(vehicle.drivetrain).size()), differential);

    // kinds_, the titles and the tabs must keep the same order and length: pageOf and rememberPage
    // use a position in one as the index of another. Each case therefore adds exactly one page.
    kinds_ = sheetPages(vehicle, event.header, true);
    event.driverControlsPageTitles.clear();
    for (Page kind : kinds_) {
        event.driverControlsPageTitles.push_back(languageText(pageKey(kind)));
        switch (kind) {
        case Page::Steer: addPage(new CSteerPage(*this)); break;
        case Page::Brake: addPage(new CBrakePage(*this)); break;
        case Page::Throttle: addPage(new CThrottlePage(*this)); break;
        case Page::Gear: addPage(new CGearPage(*this)); break;
        case Page::WheelData: addPage(new CWheelDataPage(*this)); break;
        case Page::Light: addPage(new CEvtLightsPage(*this)); break;
        case Page::PathFollower: addPage(new CPathFollowerNewDlg(*this, controls_.pathFollower)); break;
        }
    }
    event.driverControlsPageCount = static_cast<int32_t>(kinds_.size());
    const int open = pageToOpen(event.driverControlsPageTitles, event.driverControlsPage,
                                event.driverControlsPageCount);
    // Leaving a page records it through rememberPage, so switching to the page to open can change
    // the remembered one. The value is saved here and put back afterwards.
    const int32_t remembered = event.driverControlsPage;
    if (open > 0)
        setActivePage(open);
    event.driverControlsPage = remembered;
}

// Runs while the sheet's own members still exist. The grids can lose their focus or current cell
// later, as the widgets are destroyed, and must not call enableRowButtons by then.
CDriverControlsSheet::~CDriverControlsSheet()
{
    for (int i = 0; i < pageCount(); ++i)
        if (auto* table = dynamic_cast<CTimeTablePage*>(page(i)))
            table->detachFromSheet();
}

const CALC_HEADER& CDriverControlsSheet::header() const
{
    return event_.header;
}

CQelPropertyPage* CDriverControlsSheet::pageOf(Page kind) const
{
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i] == kind)
            return page(static_cast<int>(i));
    return nullptr;
}

void CDriverControlsSheet::enableRowButtons(bool insertFlag, bool fillFlag)
{
    // Both pointers stay null if the Apply button was not in a QDialogButtonBox; the pages may
    // call this all the same.
    if (!fill_ || !insert_)
        return;
    insert_->setEnabled(insertFlag);
    fill_->setEnabled(fillFlag);
}

// Finds the page by its title, which matches because tab and title list take their text from the
// same language key. An unknown title leaves the remembered page unchanged.
void CDriverControlsSheet::rememberPage(const QString& title)
{
    const int index = indexOfTitle(event_.driverControlsPageTitles, event_.driverControlsPageCount,
                                   title.toStdString());
    if (index >= 0)
        event_.driverControlsPage = index;
}

void CDriverControlsSheet::onFillRow()
{
    if (auto* page = dynamic_cast<CTimeTablePage*>(activePage()))
        page->fillRowFromCell();
}

void CDriverControlsSheet::onInsertRow()
{
    // Pages without a time table, such as gears or lights, fail the cast and ignore the button.
    if (auto* page = dynamic_cast<CTimeTablePage*>(activePage())) {
        page->insertDuplicateRow();
        // The click took the focus to the button; giving it back lets the user go on typing in the
        // new row.
        page->grid()->setFocus(Qt::OtherFocusReason);
    }
}
