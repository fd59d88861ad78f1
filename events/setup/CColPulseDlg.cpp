/*
 * Edits a collision pulse as a table of times and values, one pulse kind at a time, with a graph
 * beneath. The dialog works on its own copy, pulse_; typed cells reach it only through storeGrid,
 * and the graph is drawn from it. Handlers that replace the table change pulse_ first and then
 * refill the source list, the grid and the graph in that order, because the selected source
 * decides whether the grid may be edited. Checking, closing up blank rows and storing share one
 * snapshot of the cell texts. The last accepted kind and source are remembered so that a refused
 * choice can be undone.
 */
#include "events/setup/CColPulseDlg.h"

#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/setup/CColPulseFactorsDlg.h"
#include "events/setup/CColPulseOptions.h"
#include "events/setup/PulseFile.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ConfirmDlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QWindow>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The row of the pulse's own table in the source list. fillDataSourceList must add that entry
// before any other event's, since ownSourceSelected tests only the row.
constexpr int kOwnSourceIndex = 0;

// A name stored in a record or a file that may be used as a file of the kind's folder.
bool isPlainPulseFileName(const std::string& name)
{
    // onSourceChosen appends the name to the kind's folder, so a separator or a dot entry would
    // lead to something other than a file in it.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

QPushButton* pulseButton(const char* text, int id)
{
    auto* button = withControlId(new QPushButton(QString::fromUtf8(text)), id);
    // Qt makes push buttons in a dialog auto-default, so Enter could otherwise press one of these,
    // such as New, instead of OK.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

void acceptedPulseKinds(const CalcNode& event, bool accepted[4])
{
    // The header holds one four-byte word per kind, one after another, and any non-zero value
    // means accepted. Kind 2 is read 8 bytes after the first.
    for (int k = 0; k < CaCollisionPulse::kNumKinds; ++k)
        accepted[k] = event.header.word(CALC_HEADER::acceptsPulse + 4 * k) != 0;
}

// Compares the fixed part byte for byte and then the table of each kind, so a difference in a kind
// that is not on show counts too.
bool samePulse(const CaCollisionPulse& a, const CaCollisionPulse& b)
{
    const CaCollisionPulseImage ia = a.image(), ib = b.image();
    if (std::memcmp(&ia, &ib, sizeof ia) != 0)
        return false;
    for (int k = 0; k < CaCollisionPulse::kNumKinds; ++k)
        if (a.tableImage(k) != b.tableImage(k))
            return false;
    return true;
}

CColPulseDlg::CColPulseDlg(const CaCollisionPulse& pulse, const PulseEditorContext& context, QWidget* parent)
    : CQelDialog(parent), context_(context)
{
    // The caller's pulse is copied whole and not written to here; all editing happens in pulse_.
    pulse_.assignWhole(pulse);
    setWindowTitle(QString::fromStdString(languageText("EventCollPulseTitle") + context_.vehicleName));

    auto* top = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* sourceLabel = new QLabel(QStringLiteral("Pulse Data Source :"));
    sourceList_ = withControlId(new QComboBox, IDC_DATA_SOURCE);
    sourceList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* kindLabel = new QLabel(QStringLiteral("Pulse Type :"));
    kindList_ = withControlId(new QComboBox, IDC_PULSE_TYPE);
    lists->addWidget(sourceLabel);
    lists->addWidget(sourceList_, 1);
    lists->addSpacing(fontMetrics().averageCharWidth() * 3);
    lists->addWidget(kindLabel);
    lists->addWidget(kindList_);
    top->addLayout(lists);
    connectCaption(sourceLabel, sourceList_);
    connectCaption(kindLabel, kindList_);

    // The table above its graph: the seven columns then keep the dialog's whole width, which a
    // scaled desktop's screen leaves room for.
    auto* middle = new QVBoxLayout;
    grid_ = withControlId(new CEditGrid, IDC_GRID);
    grid_->setAccessibleName(QStringLiteral("Collision pulse table"));
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setPasteGrowHook(this);
    middle->addWidget(grid_, 3);
    graphArea_ = withControlId(new QWidget, IDC_GRAPH);
    graphArea_->setMinimumSize(fontMetrics().averageCharWidth() * 50, fontMetrics().height() * 12);
    middle->addWidget(graphArea_, 2);
    top->addLayout(middle, 1);
    graph_.setWindow(graphArea_);

    auto* buttons = new QHBoxLayout;
    QPushButton* apply = pulseButton("Apply", IDC_APPLY);
    QPushButton* print = pulseButton("Print ...", IDC_PRINT);
    QPushButton* factors = pulseButton("Factors ...", IDC_FACTORS);
    QPushButton* fresh = pulseButton("New", IDC_NEW);
    QPushButton* open = pulseButton("Open ...", IDC_OPEN);
    QPushButton* saveAs = pulseButton("Save As ...", IDC_SAVE_AS);
    QPushButton* options = pulseButton("Options ...", IDC_OPTIONS);
    for (QPushButton* b : {apply, print, factors, fresh, open, saveAs, options})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(makeOkCancel());
    top->addLayout(buttons);
    // The heading row and about eight rows of values.
    grid_->setMinimumHeight(fontMetrics().height() * 14);

    connect(apply, &QPushButton::clicked, this, &CColPulseDlg::onApply);
    connect(print, &QPushButton::clicked, this, &CColPulseDlg::onPrint);
    connect(factors, &QPushButton::clicked, this, &CColPulseDlg::onFactors);
    connect(fresh, &QPushButton::clicked, this, &CColPulseDlg::onNew);
    connect(open, &QPushButton::clicked, this, &CColPulseDlg::onOpen);
    connect(saveAs, &QPushButton::clicked, this, &CColPulseDlg::onSaveAs);
    connect(options, &QPushButton::clicked, this, &CColPulseDlg::onOptions);
    connect(kindList_, QOverload<int>::of(&QComboBox::activated), this, &CColPulseDlg::onKindChosen);
    connect(sourceList_, QOverload<int>::of(&QComboBox::activated), this, &CColPulseDlg::onSourceChosen);

    // An empty result means that the user cancelled; onOpen and onSaveAs then stop. Both also do
    // nothing when chooseFile itself is unset.
    chooseFile = [this](bool save, const std::string& folder, const std::string& filter) {
        const QString dir = QString::fromStdString(folder);
        const QString f = QString::fromStdString(filter);
        const QString chosen = save ? QFileDialog::getSaveFileName(this, QString(), dir, f)
                                    : QFileDialog::getOpenFileName(this, QString(), dir, f);
        return chosen.toStdString();
    };

    // Must be taken before the first fillGrid, which may grey the grid; this colour is what makes
    // an editable table look editable again.
    ownBackground_ = grid_->palette().color(QPalette::Base);
    // Sets kind_, which is negative when there is no kind to show. The source list, the grid and
    // the graph then stay unfilled.
    fillKindList();
    if (kind_ >= 0) {
        fillDataSourceList();
        fillGrid();
        updateGraph();
    }
}

CColPulseDlg::~CColPulseDlg() = default;

std::string CColPulseDlg::kindFolder() const
{
    // kind_ must be a real kind; callers return earlier when it is negative. File names are
    // appended without a separator, so the folder path has to end in one.
    return folderPath(pulseKindInfo(kind_).folderId);
}

void CColPulseDlg::fillKindList()
{
    // Without an event no kind counts as accepted and the list stays empty.
    bool accepted[4] = {false, false, false, false};
    if (context_.event)
        acceptedPulseKinds(*context_.event, accepted);
    kindList_->clear();
    // The kind goes in as item data because skipped kinds shift the rows: if only kinds 0 and 2
    // are accepted, kind 2 sits in row 1.
    for (int k = 0; k < CaCollisionPulse::kNumKinds; ++k)
        if (accepted[k])
            kindList_->addItem(QString::fromStdString(languageText(pulseKindInfo(k).listKey)), k);
    kind_ = startingPulseKind(pulse_.pulseType, accepted);
    if (kind_ < 0)
        return;
    // The copy's type follows the kind on show, which may differ from the one it was opened with.
    pulse_.pulseType = kind_;
    selectKindEntry(kind_);
    rememberedKind_ = kind_;
}

int CColPulseDlg::selectedKind() const
{
    return kindList_->currentIndex() < 0 ? -1 : kindList_->currentData().toInt();
}

void CColPulseDlg::selectKindEntry(int kind)
{
    // A kind that is not in the list falls back to the first row.
    const int index = kindList_->findData(kind);
    kindList_->setCurrentIndex(index < 0 ? 0 : index);
}

void CColPulseDlg::fillDataSourceList()
{
    sourceList_->clear();
    const int32_t ownId = context_.event ? context_.event->id() : -1;
    // The own table is listed by its file name when it has one, else under a default title with -1
    // as its id.
    if (pulse_.pulseName[0])
        sourceList_->addItem(QString::fromUtf8(pulse_.pulseName), ownId);
    else
        sourceList_->addItem(QString::fromStdString(languageText("DefaultTitleName")), -1);
    if (context_.events && kind_ >= 0) {
        for (int32_t i = 0; i < context_.events->count(); ++i) {
            CalcNode* other = context_.events->eventAt(i);
            if (!other || other->id() == ownId)
                continue;
            // Only events that provide the kind on show are offered, so the list has to be rebuilt
            // whenever the kind changes.
            if (other->header.word(CALC_HEADER::providesPulse + 4 * kind_) == 0)
                continue;
            // An event qualifies when one of its vehicles bears this vehicle's name. Leaving at
            // the first match keeps the event to a single entry even if two vehicles share the
            // name.
            for (int32_t v = 0; v < other->vehicleData.count(); ++v) {
                CaVeDataNode* vehicle = other->vehicleData.vehicleAt(v);
                if (vehicle && vehicle->getName() == context_.vehicleName) {
                    sourceList_->addItem(QString::fromStdString(other->getName()), other->id());
                    break;
                }
            }
        }
    }
    // The own table is selected unless the recorded source event is in the list; an event that is
    // gone or no longer qualifies falls back to row 0.
    int selected = kOwnSourceIndex;
    if (pulse_.sourceEventId >= 0) {
        const int found = sourceList_->findData(pulse_.sourceEventId);
        if (found >= 0)
            selected = found;
    }
    sourceList_->setCurrentIndex(selected);
    rememberedSource_ = selected;
}

bool CColPulseDlg::ownSourceSelected() const
{
    return sourceList_->currentIndex() == kOwnSourceIndex;
}

void CColPulseDlg::fillGrid()
{
    // The cell editor is closed and hidden first, so that it does not stay open over a cell whose
    // contents are about to be replaced.
    grid_->endEdit();
    grid_->editor()->hide();
    const LanguagePulseColumns columns(kind_);
    const PulseKindInfo& info = pulseKindInfo(kind_);
    grid_->clearContents();
    grid_->setCols(kPulseColumns);
    grid_->columnFormats.clear();
    for (int c = 0; c < kPulseColumns; ++c)
        grid_->columnFormats.push_back(columns.format(c));
    const int n = pulse_.count(kind_);
    grid_->setRows(pulseGridRows(n));
    for (int c = 0; c < kPulseColumns; ++c) {
        // Column 0 is the time, with a key shared by the kinds; column c takes the kind's key c -
        // 1. The heading stacks text, second text and unit on three lines, and a key without a
        // language entry appears as it is.
        const ResourceNode* entry = columns.entry(c);
        const std::string key = c == 0 ? kPulseTimeKey : info.columnKeys[c - 1];
        std::string heading = entry ? entry->text : key;
        heading += "\n" + (entry ? entry->text2 : std::string());
        if (entry)
            heading += "\n(" + entry->unitName().value_or("") + ")";
        grid_->setTextMatrix(0, c, heading);
    }
    const std::vector<PulseRow>& table = pulse_.table(kind_);
    // Grid row 0 holds the headings, so table row r goes to grid row r + 1, and its values[c - 1]
    // to column c.
    for (int r = 0; r < n; ++r) {
        const PulseRow& row = table[static_cast<size_t>(r)];
        grid_->setTextMatrix(r + 1, 0, columns.cellText(0, row.time));
        for (int c = 1; c < kPulseColumns; ++c)
            grid_->setTextMatrix(r + 1, c, columns.cellText(c, row.values[c - 1]));
    }
    // An empty table shows one row of zeros instead of blanks. onNew recognises that row as
    // nothing worth asking about.
    if (n == 0)
        for (int c = 0; c < kPulseColumns; ++c)
            grid_->setTextMatrix(1, c, columns.cellText(c, 0.0f));
    QPalette palette = grid_->palette();
    // Only the own table can be edited; another event's is shown on the window's colour. This
    // reads the source list, which therefore has to show the right entry before the grid is
    // filled.
    if (ownSourceSelected()) {
        grid_->enableEditing();
        palette.setColor(QPalette::Base, ownBackground_);
    } else {
        grid_->disableEditing();
        palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
    }
    grid_->setPalette(palette);
    grid_->fitColumnWidths();
    fitGridWidth();
    // The baseline for isTableChanged, which compares the cells with this row count and the stored
    // table.
    loadedRows_ = n;
}

// The wanted width is the columns, a vertical scroll bar, both frame edges and 2 pixels to spare:
// 600 + 16 + 2 + 2 gives 620. A 1920-pixel screen leaves 1880, so 620 is used; a 640-pixel one
// leaves 600, and the grid scrolls. The minimum is never below 40 average characters. Before the
// window has a handle, the primary screen is measured.
void CColPulseDlg::fitGridWidth()
{
    int columns = 0;
    for (int c = 0; c < grid_->columnCount(); ++c)
        columns += grid_->columnWidth(c);
    const int wanted = columns + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth() + 2;
    // Past the screen's width the grid scrolls instead.
    const QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 40 : wanted;
    grid_->setMinimumWidth(std::max(fontMetrics().averageCharWidth() * 40, std::min(wanted, room)));
}

void CColPulseDlg::showEvent(QShowEvent* event)
{
    // The base class goes first; the frame measured below includes the title bar and borders,
    // which belong to the window on screen.
    CQelDialog::showEvent(event);
    const QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    QRect frame = frameGeometry();
    // The frame's own share is taken off the free area before the contents are limited: with 1080
    // pixels free and 32 for title bar and borders, the contents get at most 1048.
    const QSize inside = size().boundedTo(free.size() - (frame.size() - size()));
    if (inside != size())
        resize(inside);
    frame = frameGeometry();
    // Wholly on the screen, its left and top edges first.
    frame.moveRight(std::min(frame.right(), free.right()));
    frame.moveBottom(std::min(frame.bottom(), free.bottom()));
    // Left and top are set after right and bottom, so they win when the window is too large for
    // both. With columns 0 to 1919 free, a 600-wide frame at 1500 is first pulled back to 1320 and
    // then stays there.
    frame.moveLeft(std::max(frame.left(), free.left()));
    frame.moveTop(std::max(frame.top(), free.top()));
    if (frame.topLeft() != frameGeometry().topLeft())
        move(frame.topLeft());
}

void CColPulseDlg::updateGraph()
{
    // Draws from pulse_ and not from the cells, so typed changes appear only after storeGrid;
    // onApply and onPrint store first for that reason.
    graph_.clear();
    graph_.currentSeries = 0;
    if (kind_ < 0)
        return;
    const PulseKindInfo& info = pulseKindInfo(kind_);
    Resources* table = theResources();
    const ResourceNode* time = table ? table->findNode("EventCollTime") : nullptr;
    // The table as typed: a line per translational column that holds values, with their signs,
    // drawn straight from row to row so every peak shows as typed.
    const LanguagePulseColumns columns(kind_);
    // Values go through the column entry's conversion when it has a unit; without an entry or a
    // unit the stored number is drawn as it is.
    const auto lines = pulseGraphSeries(pulse_, kind_, [&columns](int column, float value) {
        const ResourceNode* entry = columns.entry(column);
        return entry && entry->hasUnit() ? entry->convert(value, 1) : value;
    });
    static const uint8_t kColours[3][3] = {{0, 0, 160}, {176, 0, 0}, {0, 128, 0}};
    for (size_t i = 0; i < lines.size(); ++i) {
        // The calls below take no series number and work on the current one, so it has to be set
        // before them.
        graph_.currentSeries = int(i);
        const PulseGraphSeries& line = lines[i];
        graph_.allocateSeries(static_cast<int>(line.points.size()));
        for (size_t p = 0; p < line.points.size(); ++p)
            graph_.setPoint(static_cast<int>(p), line.points[p].x, line.points[p].y);
        const ResourceNode* entry = columns.entry(line.column);
        graph_.setSeriesName(entry && !entry->text2.empty() ? entry->text2 : languageText(info.listKey));
        // The colour follows the column, not the position in lines, so a column keeps its colour
        // when an earlier one has no line. Column 3 gets the third colour even if it is the only
        // line.
        const uint8_t* colour = kColours[(line.column - 1) % 3];
        graph_.setSeriesColor(colour[0], colour[1], colour[2]);
    }
    graph_.smoothing = 0;
    // Ticks at round values that span the table's values (a pulse that stays at or below 0 ends
    // its axis at 0).
    graph_.fitAxesToPoints();
    // Column 1 supplies the unit and number format of the y axis for all the lines.
    const ResourceNode* first = columns.entry(1);
    graph_.setXAxisTitle(languageText("EventCollPulseGraphXTitle") + "(" +
                         (time ? time->unitName().value_or("") : std::string()) + ")");
    graph_.setTitle(languageText(info.graphTitleKey));
    graph_.setYAxisTitle(languageText(info.yTitleKey) + "(" +
                         (first ? first->unitName().value_or("") : std::string()) + ")");
    // Labels that show the ticks' values, never the same text twice.
    graph_.xLabelFormat = GraphPlot::exactLabelFormat(time ? fieldFormat(*time) : std::string("%g"), graph_.xMin(),
                                                      graph_.xMax());
    // Both label formats depend on the final axis limits, so they have to be made after
    // fitAxesToPoints.
    graph_.yLabelFormat = GraphPlot::exactLabelFormat(first ? fieldFormat(*first) : std::string("%g"), graph_.yMin(),
                                                      graph_.yMax());
    graphArea_->update();
}

int CColPulseDlg::countTableRows() const
{
    return countPulseTableRows(cellTextOf(*grid_), grid_->rows());
}

bool CColPulseDlg::isTableChanged() const
{
    if (kind_ < 0)
        return false;
    return isPulseTableChanged(cellTextOf(*grid_), grid_->rows(), loadedRows_, pulse_.table(kind_),
                               LanguagePulseColumns(kind_));
}

void CColPulseDlg::storeGrid()
{
    if (kind_ < 0)
        return;
    // Text still in the open cell editor is committed before the snapshot is taken, or it would be
    // left out. Nothing is checked here; a caller that needs a checked table runs checkTable
    // first.
    grid_->commitEdit();
    GridTextSnapshot texts(*grid_);
    storeGrid(texts);
}

void CColPulseDlg::storeGrid(GridTextSnapshot& texts)
{
    const LanguagePulseColumns columns(kind_);
    std::vector<PulseRow> rows = pulseRowsFromGrid(texts.cells(), texts.rows(), columns);
    // Covers the block about to be rewritten and has to live until the loop ends. With three rows
    // and seven columns it spans cells (1, 0) to (3, 6).
    const CEditGrid::QuietCellWrite quiet(*grid_, 1, 0, static_cast<int>(rows.size()), kPulseColumns - 1);
    // Each cell shows its stored value in the column's format; a cell that shows it so already
    // is left as it is.
    for (size_t r = 0; r < rows.size(); ++r) {
        texts.write(*grid_, static_cast<int>(r) + 1, 0, columns.cellText(0, rows[r].time));
        for (int c = 1; c < kPulseColumns; ++c)
            texts.write(*grid_, static_cast<int>(r) + 1, c, columns.cellText(c, rows[r].values[c - 1]));
    }
    // The old table goes only after the new rows are complete. The rows are moved, so the loop
    // above, which still reads them, has to come first.
    pulse_.freeTable(kind_);
    pulse_.table(kind_) = std::move(rows);
}

void CColPulseDlg::removeBlankRows(GridTextSnapshot& texts)
{
    // The filled rows move up over the blank ones, in their order, and the rows left below them
    // are emptied; only the cells whose text changes are written.
    const GridCellText cell = texts.cells();
    // The filled rows are listed in full before the first write, since writing changes the texts
    // the test reads. With rows 1, 3 and 4 filled and row 2 blank, row 2 takes the texts of 3, row
    // 3 those of 4, and row 4 is emptied.
    std::vector<int> kept;
    for (int r = 1; r < texts.rows(); ++r)
        if (!isGridRowBlank(cell, r, kPulseColumns))
            kept.push_back(r);
    // Row r takes the texts of a row at or below it, which is still unwritten.
    for (int r = 1; r < texts.rows(); ++r) {
        const size_t i = static_cast<size_t>(r - 1);
        for (int c = 0; c < kPulseColumns; ++c)
            texts.write(*grid_, r, c, i < kept.size() ? texts.text(kept[i], c) : std::string());
    }
}

// Tests in turn for repeated times, missing entries and values out of range, and stops at the
// first failure with the focus in the grid. Some tests read the grid and others the snapshot, so
// the open edit must be committed and the snapshot taken just before the call.
bool CColPulseDlg::checkTable(const GridTextSnapshot& texts)
{
    int first = 0, second = 0;
    // Two rows may not share a time in column 0; the message names both rows.
    if (grid_->findDuplicateValue(0, first, second)) {
        showMessage(formatText(languageText("ErDuplicateRows"), first, second), MsgButtons::Ok, MsgIcon::Error);
        grid_->setFocus();
        return false;
    }
    const GridCellText cell = texts.cells();
    if (hasIncompleteGridRow(cell, grid_->rows(), kPulseColumns)) {
        const int row = firstIncompleteGridRow(cell, grid_->rows(), kPulseColumns);
        showMessage(formatText("Row %d of table has missing entry(ies).", row), MsgButtons::Ok, MsgIcon::Error,
                    "Error");
        grid_->setFocus();
        return false;
    }
    // Every filled row is checked, also those after a blank row, which are stored with the others.
    const LanguagePulseColumns columns(kind_);
    // Each column's limits are read and formatted once, not once per cell.
    std::vector<std::unique_ptr<GridCellRangeCheck>> ranges(kPulseColumns);
    // A column without a language entry has no limits to read; its slot stays null and its cells
    // are not range-checked.
    for (int c = 0; c < kPulseColumns; ++c)
        if (const ResourceNode* entry = columns.entry(c))
            ranges[static_cast<size_t>(c)] = std::make_unique<GridCellRangeCheck>(*entry);
    for (int r = 1; r < grid_->rows(); ++r) {
        if (isGridRowBlank(cell, r, kPulseColumns))
            continue;
        for (int c = 0; c < kPulseColumns; ++c) {
            const GridCellRangeCheck* range = ranges[static_cast<size_t>(c)].get();
            // True means that the value was refused. The offending cell then becomes the current
            // one, so the user lands on it.
            if (range && range->check(std::atof(cell(r, c).c_str()), r, c)) {
                grid_->setCurrentCell(r, c);
                grid_->setFocus();
                return false;
            }
        }
    }
    return true;
}

void CColPulseDlg::onApply()
{
    if (kind_ < 0)
        return;
    grid_->commitEdit();
    selectKindEntry(pulse_.pulseType);
    // The cells are read once for the checks, the removal of blank rows and the store.
    GridTextSnapshot texts(*grid_);
    if (!checkTable(texts))
        return;
    // Blank rows are removed only after the checks, so the row numbers in a message match the
    // table the user is looking at.
    removeBlankRows(texts);
    storeGrid(texts);
    // The stored rows become the new baseline, against which later edits are measured.
    loadedRows_ = pulse_.count(kind_);
    updateGraph();
}

bool CColPulseDlg::onOk()
{
    // Without a kind there is no table to check or store, so OK is simply accepted.
    if (kind_ < 0)
        return true;
    grid_->commitEdit();
    GridTextSnapshot texts(*grid_);
    if (!checkTable(texts))
        return false;
    // Only one origin is kept: a table taken from another event drops the file name, and the own
    // table drops the source event.
    if (!ownSourceSelected())
        pulse_.pulseName[0] = '\0';
    else
        pulse_.sourceEventId = -1;
    removeBlankRows(texts);
    storeGrid(texts);
    return true;
}

bool CColPulseDlg::confirmDroppingEdits()
{
    // True means go ahead, either because nothing was edited or because the question was answered
    // so. The question can be switched off through the profile.
    if (!isTableChanged())
        return true;
    return confirmUnlessSwitchedOff(context_.profilePath, "CollisionPulse", "LoseChanges",
                                    languageText("ConfirmColPulseTitle"), languageText("ConfirmChangeColPulse"), this);
}

void CColPulseDlg::onKindChosen(int index)
{
    const int kind = kindList_->itemData(index).toInt();
    // Choosing the kind already on show does nothing, so it neither asks nor clears the file name
    // and source.
    if (kind == rememberedKind_ || !isPulseKind(kind))
        return;
    if (!confirmDroppingEdits()) {
        selectKindEntry(rememberedKind_);
        return;
    }
    // The grid stays with the old kind when it is the user's own table.
    if (ownSourceSelected())
        storeGrid();
    // storeGrid files the cells under kind_, so kind_ may change only after it. Each kind has its
    // own table in pulse_, and the old one is still there when the user switches back. The file
    // name and source belong to the old kind and are cleared.
    kind_ = kind;
    rememberedKind_ = kind;
    pulse_.pulseType = kind;
    pulse_.pulseName[0] = '\0';
    pulse_.sourceEventId = -1;
    fillDataSourceList();
    fillGrid();
    updateGraph();
}

void CColPulseDlg::onSourceChosen(int index)
{
    if (kind_ < 0 || index < 0)
        return;
    const bool ownWasRemembered = rememberedSource_ == kOwnSourceIndex;
    // Only the own table can hold typed changes, so leaving another event's table asks nothing.
    if (ownWasRemembered && !confirmDroppingEdits()) {
        sourceList_->setCurrentIndex(rememberedSource_);
        return;
    }
    const int32_t id = sourceList_->itemData(index).toInt();
    if (index != kOwnSourceIndex) {
        CalcNode* source = context_.events ? context_.events->getEvent(id, "CColPulseDlg::onSourceChosen") : nullptr;
        // The list entry may outlive its event; the previous choice is then restored and pulse_ is
        // untouched.
        if (!source) {
            sourceList_->setCurrentIndex(rememberedSource_);
            return;
        }
        // The kind's table is emptied before the source event fills it for this vehicle. The file
        // name is not cleared here, because going back to row 0 uses it to read the file again.
        pulse_.freeTable(kind_);
        pulse_.sourceEventId = id;
        source->makeCollisionPulse(context_.vehicleId, pulse_, kind_);
        rememberedSource_ = index;
        fillGrid();
        updateGraph();
        return;
    }
    const std::string name = pulse_.pulseName;
    if (name.empty()) {
        // The own table without a file: an empty table.
        pulse_.freeTable(kind_);
        fillDataSourceList();
        fillGrid();
        updateGraph();
        return;
    }
    // The own table of a file: read again from the kind's folder.
    CaCollisionPulse read;
    // The file is read into a copy, so a failed read leaves pulse_ as it was and only the list has
    // to be put back.
    read.assignWhole(pulse_);
    if (!isPlainPulseFileName(name)) {
        showMessageKey("ErFileOpen", MsgButtons::Ok, MsgIcon::Error);
        sourceList_->setCurrentIndex(rememberedSource_);
        return;
    }
    if (readPulseFile(kindFolder() + name, read, kind_) != PulseFileStatus::Ok) {
        sourceList_->setCurrentIndex(rememberedSource_);
        return;
    }
    pulse_.assignWhole(read);
    fillDataSourceList();
    fillGrid();
    updateGraph();
}

void CColPulseDlg::onNew()
{
    if (kind_ < 0)
        return;
    if (ownSourceSelected()) {
        const GridCellText cell = cellTextOf(*grid_);
        const int rows = countTableRows();
        // No rows, or a single row of zeros such as fillGrid shows for an empty table, can be
        // replaced without asking. Two rows ask even if all their values are zero, and so does one
        // row with any other value.
        bool zeros = rows <= 1;
        for (int c = 0; zeros && rows == 1 && c < kPulseColumns; ++c)
            zeros = std::atof(cell(1, c).c_str()) == 0.0;
        if (!zeros && showMessage(languageText("ConfirmChangeColPulse"), MsgButtons::YesNo, MsgIcon::Question) !=
                          MsgAnswer::Yes)
            return;
    }
    // Only the table of the kind on show is emptied, but the name, source, threshold, start time,
    // impulse centre and factors are reset for the pulse as a whole.
    pulse_.freeTable(kind_);
    pulse_.pulseName[0] = '\0';
    pulse_.sourceEventId = -1;
    pulse_.pulseThreshold = 0;
    pulse_.pulseStartTime = 0;
    std::fill(std::begin(pulse_.pulseImpulseCenter), std::end(pulse_.pulseImpulseCenter), 0.0f);
    std::fill(std::begin(pulse_.factors), std::end(pulse_.factors), 1.0f);
    fillDataSourceList();
    fillGrid();
    updateGraph();
}

void CColPulseDlg::onOpen()
{
    if (kind_ < 0 || !chooseFile)
        return;
    for (;;) {
        const std::string path = chooseFile(false, kindFolder(), pulseKindInfo(kind_).fileFilter);
        if (path.empty())
            return;
        const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        // The limit counts bytes of UTF-8, so an accented letter takes two or more of the 30. A
        // longer name brings the file dialog back instead of being cut.
        if (name.size() > 30) {
            showMessageKey("ErNameTooLong", MsgButtons::Ok, MsgIcon::Error);
            continue;
        }
        CaCollisionPulse read;
        // Name and table go into a copy together, so pulse_ never gets a new name without the
        // table that belongs to it.
        read.assignWhole(pulse_);
        std::snprintf(read.pulseName, sizeof read.pulseName, "%s", name.c_str());
        // A failed read changes nothing; the message was shown.
        if (readPulseFile(path, read, kind_) == PulseFileStatus::Ok) {
            pulse_.assignWhole(read);
        }
        fillDataSourceList();
        fillGrid();
        updateGraph();
        return;
    }
}

void CColPulseDlg::onSaveAs()
{
    if (kind_ < 0 || !chooseFile)
        return;
    grid_->commitEdit();
    // One check before the loop is enough, since the cells cannot be edited while the file dialog
    // is asked again.
    if (!checkTable(GridTextSnapshot(*grid_)))
        return;
    for (;;) {
        const std::string path = chooseFile(true, kindFolder(), pulseKindInfo(kind_).fileFilter);
        if (path.empty())
            return;
        std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        // A name typed without an extension gets the kind's.
        if (name.find('.') == std::string::npos)
            name += pulseKindInfo(kind_).extension;
        // Tested after the extension is added, so that counts towards the 30 as well. A name that
        // already has a dot anywhere keeps its own ending.
        if (name.size() > 30) {
            showMessageKey("ErNameTooLong", MsgButtons::Ok, MsgIcon::Error);
            continue;
        }
        GridTextSnapshot texts(*grid_);
        removeBlankRows(texts);
        storeGrid(texts);
        CaCollisionPulse saved;
        // The new name goes into a copy first. If the write fails, pulse_ keeps its old name and
        // source, although its table already holds the cells.
        saved.assignWhole(pulse_);
        std::snprintf(saved.pulseName, sizeof saved.pulseName, "%s", name.c_str());
        saved.sourceEventId = -1;
        // The file goes into the kind's folder whatever folder was chosen.
        if (writePulseFile(kindFolder() + name, saved, kind_) != PulseFileStatus::Ok)
            return;
        std::memcpy(pulse_.pulseName, saved.pulseName, sizeof pulse_.pulseName);
        // Once saved, the table is the pulse's own, even if it came from another event; the
        // refilled list then selects row 0 and the grid becomes editable.
        pulse_.sourceEventId = -1;
        fillDataSourceList();
        fillGrid();
        updateGraph();
        return;
    }
}

void CColPulseDlg::onFactors()
{
    CColPulseFactorsDlg dialog(pulse_, context_.vehicleName, this);
    dialog.exec();
}

void CColPulseDlg::onOptions()
{
    CColPulseOptions dialog(pulse_, kind_, context_.vehicleName, this);
    dialog.exec();
}

void CColPulseDlg::onPrint()
{
    // The cells are stored and the graph redrawn first, so the print shows the table as it stands
    // and not as last applied.
    storeGrid();
    updateGraph();
    graph_.print();
}

void CColPulseDlg::growTableForPaste(CEditGrid& grid, const std::string& clipboardText)
{
    // Rows only: the paste's own checks may still refuse it, and then nothing has changed.
    grid.endEdit();
    grid.editor()->hide();
    // The grid only ever grows here; a paste that needs fewer rows than it has leaves the row
    // count alone.
    const int rows = pulseGridRowsForPaste(clipboardText);
    if (rows > grid.rows())
        grid.setRows(rows);
}
