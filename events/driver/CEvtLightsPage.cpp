/*
 * Edits when and how each of a vehicle's lights is switched on, one light at a time, with the
 * option of giving several lights the same settings. showLight copies a light's entry into the
 * controls, validateShown checks what was typed, and storeShown writes it back; they run in the
 * order validate, store, show when the user picks another light. current_ is the light in the
 * controls and multi_ the lights that receive the same settings when it is stored. Changes the
 * program makes to the list itself are wrapped in switching_, so that onSelectionChanged ignores
 * them.
 */
#include "events/driver/CDriverControlsSheet.h"

#include "calc/CalcNode.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/DialogFields.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>

using namespace driver;

namespace {

QString lightText(const std::string& key)
{
    return QString::fromStdString(languageText(key));
}

const ResourceNode* lightEntry(const char* key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

// Reads a leading number and ignores what follows it, so "2.5 s" gives 2.5. Blank text or text
// without a number gives 0.
double lightNumber(const QString& text)
{
    return std::strtod(text.trimmed().toStdString().c_str(), nullptr);
}

// Converts a stored value to the display unit and formats it. Together with lightProgram it must
// be used in pairs: convert with 1 goes to display units, with 0 back to program units. Without an
// entry both leave the value unconverted.
QString lightCellText(const char* key, float program)
{
    const ResourceNode* entry = lightEntry(key);
    if (!entry)
        return QString::number(program);
    return QString::fromStdString(formatNumber(fieldFormat(*entry), entry->convert(program, 1))).trimmed();
}

float lightProgram(const char* key, double display)
{
    const ResourceNode* entry = lightEntry(key);
    return entry ? entry->convert(static_cast<float>(display), 0) : static_cast<float>(display);
}

}  // namespace

CEvtLightsPage::CEvtLightsPage(CDriverControlsSheet& sheet) : CQelPropertyPage(lightText("LightPage")), sheet_(sheet)
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(lightText("VehLightNameListLbl") + QStringLiteral(" :"));
    list_ = withControlId(new QListWidget, IDC_LIST);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(listLabel);
    left->addWidget(list_, 1);
    connectCaption(listLabel, list_);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* typeRow = new QFormLayout;
    auto* typeLabel = new QLabel(lightText("Type") + QStringLiteral(" :"));
    type_ = withControlId(new QLineEdit, IDC_TYPE);
    type_->setReadOnly(true);
    typeRow->addRow(typeLabel, type_);
    connectCaption(typeLabel, type_);
    right->addLayout(typeRow);
    active_ = withControlId(new QCheckBox(lightText("VehLightIsActiveLbl")), IDC_ACTIVE);
    right->addWidget(active_);
    auto* group = new QGroupBox(lightText("VehLightInUseGroup"));
    inUse_ = group;
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(new QLabel(lightText("VehLightActivationLbl") + QStringLiteral(" :")));
    driver_ = withControlId(new QRadioButton(lightText("VehLightActivationDriver")), IDC_DRIVER);
    table_ = withControlId(new QRadioButton(lightText("VehLightActivationTable")), IDC_TABLE_RADIO);
    inner->addWidget(driver_);
    inner->addWidget(table_);
    grid_ = withControlId(new CEditGrid, IDC_GRID);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    // One heading row and five interval rows, the number the loops over rows 1 to 5 and the
    // light's entry rely on.
    grid_->setRows(6);
    grid_->setCols(2);
    grid_->setAccessibleName(lightText("VehLightActivationTable"));
    const char* keys[2] = {"VehLightTimeStart", "VehLightTimeEnd"};
    for (int c = 0; c < 2; ++c) {
        const ResourceNode* entry = lightEntry(keys[c]);
        std::string heading = entry ? entry->text : std::string(keys[c]);
        if (entry && entry->unitName())
            heading += "\n(" + *entry->unitName() + ")";
        // The formats line up with the columns by position, start time first. A missing entry
        // still gets a format, so both columns have one.
        grid_->columnFormats.push_back(entry ? fieldFormat(*entry) : std::string("%10.3f"));
        grid_->setTextMatrix(0, c, QString::fromStdString(heading));
    }
    inner->addWidget(grid_, 1);
    auto* numbers = new QFormLayout;
    auto* cycleLabel = new QLabel;
    cycle_ = withControlId(new QLineEdit, IDC_CYCLE);
    auto* toggleLabel = new QLabel;
    toggle_ = withControlId(new QLineEdit, IDC_TOGGLE);
    numbers->addRow(cycleLabel, cycle_);
    numbers->addRow(toggleLabel, toggle_);
    for (auto [label, key, edit] : {std::tuple{cycleLabel, "VehLightCycleTime", cycle_},
                                    std::tuple{toggleLabel, "VehLightToggleAng", toggle_}}) {
        const ResourceNode* entry = lightEntry(key);
        label->setText(entry ? fieldCaption(*entry) : lightText(key));
        connectCaption(label, edit);
    }
    inner->addLayout(numbers);
    right->addWidget(group, 1);
    layout->addLayout(right, 2);

    connect(list_, &QListWidget::itemSelectionChanged, this, &CEvtLightsPage::onSelectionChanged);
    // clicked comes from the user and not from setChecked, so showLight can set these buttons
    // without triggering applyEnabling halfway through; it calls it itself at the end.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{active_, driver_, table_})
        connect(b, &QAbstractButton::clicked, this, &CEvtLightsPage::applyEnabling);
}

// Prepares the lights record and the list once the page is created. A vehicle without lights gets
// a message and a page with its controls disabled; current_ then stays -1, and leaving the page
// stores nothing.
void CEvtLightsPage::onInitPage()
{
    CaLightData& lights = sheet_.controls().lights;
    const VehicleNode& vehicle = sheet_.vehicle();
    if (vehicle.lights.count() == 0)
        showMessageKey("ErLightSystemNone");
    // Without the numbers' language entries nothing could be shown, converted or checked: each
    // missing entry is named once, the page is switched off and the lights record left as it was.
    bool missing = false;
    for (const char* key : {"VehLightCycleTime", "VehLightToggleAng", "VehLightTimeStart", "VehLightTimeEnd"}) {
        if (!lightEntry(key)) {
            showMessage(std::string("Unable to find resource for \"") + key + "\"!");
            missing = true;
        }
    }
    if (missing) {
        switchedOff_ = true;
        setEnabled(false);
        return;
    }
    // The record is matched to the vehicle's lights before the current index is limited, as the
    // limit depends on the number of entries.
    lights.syncWithVehicle(vehicle.lights);
    // A stored current entry outside the entries shows the first light.
    clampCurrentLight(lights);
    // Clearing and filling the list can emit itemSelectionChanged, which would otherwise be taken
    // for a click by the user.
    switching_ = true;
    list_->clear();
    for (const VeLight& light : vehicle.lights.entries)
        list_->addItem(QString::fromUtf8(light.name));
    switching_ = false;
    const bool any = lights.count() > 0 && list_->count() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{type_, list_, grid_, active_, driver_, table_, cycle_, toggle_})
        w->setEnabled(any);
    if (any) {
        switching_ = true;
        // The guard keeps this selection from running onSelectionChanged, so showLight has to be
        // called directly afterwards.
        list_->setCurrentRow(std::min(lights.current, list_->count() - 1));
        switching_ = false;
        showLight(list_->currentRow());
    }
}

// Loads one light into the controls and ends any multiple selection. Edits to the light shown
// before are overwritten, so they must be stored first. An index outside the record changes
// nothing.
void CEvtLightsPage::showLight(int index)
{
    CaLightData& lights = sheet_.controls().lights;
    if (index < 0 || index >= lights.count())
        return;
    current_ = index;
    multi_.clear();
    const LightEntry& e = lights.entries[index];
    type_->setText(lightText(lightKindKey(e.type)));
    driver_->setChecked(e.activation == 0);
    table_->setChecked(e.activation != 0);
    active_->setChecked(e.isActive != 0);
    for (int r = 1; r <= 5; ++r) {
        // Rows past numRows are blanked, so no text of the previous light stays: with numRows 2,
        // rows 1 and 2 show times and rows 3 to 5 are empty.
        const bool used = r <= e.numRows;
        grid_->setTextMatrix(r, 0, used ? lightCellText("VehLightTimeStart", e.rows[r - 1].start) : QString());
        grid_->setTextMatrix(r, 1, used ? lightCellText("VehLightTimeEnd", e.rows[r - 1].end) : QString());
    }
    cycle_->setText(lightCellText("VehLightCycleTime", e.cycleTime));
    toggle_->setText(lightCellText("VehLightToggleAng", e.toggleAngle));
    // Comes last because it reads the active box and the driver button just set above.
    applyEnabling();
}

// Enables the controls that make sense for the light's type and activation. Only the state of the
// controls changes; neither the record nor the typed text is touched.
void CEvtLightsPage::applyEnabling()
{
    CaLightData& lights = sheet_.controls().lights;
    // With several lights selected, the topmost of them decides by its type; otherwise the current
    // light does.
    const int deciding = !multi_.empty() ? multi_.front() : current_;
    if (deciding < 0 || deciding >= lights.count())
        return;
    const bool on = active_->isChecked();
    // The whole group is switched first, and for an active light the type's own rules then narrow
    // it down. An inactive light stops after the colouring, with all of these disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{driver_, table_, grid_, cycle_, toggle_, inUse_})
        w->setEnabled(on);
    const LightEnabling e = lightEnabling(lights.entries[deciding].type, driver_->isChecked());
    const QBrush normal = grid_->palette().base(), off = grid_->palette().button();
    // Colours each column by whether it can be edited: a light that uses only start times shows
    // the end column in the button colour. Cells without an item are passed over.
    for (int r = 1; r <= 5; ++r)
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem* item = grid_->item(r, c))
                item->setBackground(on && (c == 0 ? e.startColumn : e.endColumn) ? normal : off);
    if (!on)
        return;
    driver_->setEnabled(e.driverControls);
    // The grid as a whole follows the start column, so end times can be typed only where start
    // times can; column1Editable then decides about the end column.
    grid_->setEnabled(e.startColumn);
    grid_->column1Editable = e.endColumn;
    cycle_->setEnabled(e.cycleTime);
    toggle_->setEnabled(e.toggleAngle);
}

// Checks the controls of the current light and may rewrite the grid with the sorted intervals.
// current_ must be a valid index, which the callers ensure by testing it first. A false result
// means that nothing may be stored and the light stays in the controls.
bool CEvtLightsPage::validateShown()
{
    grid_->commitEdit();
    // An inactive light needs no checks, because storeShown then leaves its times and numbers
    // alone.
    if (!active_->isChecked())
        return true;
    // Both numbers are checked even if the light's type disables one of them, since storeShown
    // writes both.
    for (auto [edit, key] : {std::pair{cycle_, "VehLightCycleTime"}, std::pair{toggle_, "VehLightToggleAng"}}) {
        const ResourceNode* entry = lightEntry(key);
        double typed = 0.0;
        if (!takeFieldNumber(edit, QString::fromStdString(entry ? entry->realName() : std::string(key)), typed))
            return false;
        if (entry && checkFieldRange(typed, *entry) != 0) {
            edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    const LightEnabling e =
        lightEnabling(sheet_.controls().lights.entries[current_].type, driver_->isChecked());
    bool valid = true;
    const ResourceNode* start = lightEntry("VehLightTimeStart");
    const ResourceNode* end = lightEntry("VehLightTimeEnd");
    for (int r = 1; r <= 5; ++r) {
        const QString a = grid_->textMatrix(r, 0).trimmed(), b = grid_->textMatrix(r, 1).trimmed();
        if (a.isEmpty() && b.isEmpty())
            continue;
        // In a half-filled row the blank cell is checked as 0. The end time is checked only if the
        // start time passed, so a row reports one fault at most, while the loop still goes on to
        // the remaining rows.
        bool failed = e.startColumn && start && checkGridCellRange(lightNumber(a), *start, r, 0) != 0;
        if (!failed && e.endColumn && end)
            failed = checkGridCellRange(lightNumber(b), *end, r, 1) != 0;
        if (failed) {
            valid = false;
            grid_->setFocus(Qt::OtherFocusReason);
        }
    }
    if (!valid)
        return false;
    // Only table activation needs usable intervals; a light switched by the driver is accepted
    // with an empty grid.
    if (table_->isChecked()) {
        std::array<std::pair<std::string, std::string>, 5> rows;
        for (int r = 1; r <= 5; ++r)
            rows[r - 1] = {grid_->textMatrix(r, 0).toStdString(), grid_->textMatrix(r, 1).toStdString()};
        const IntervalCheck check = checkActivationTable(rows);
        // These two results leave the typed cells as they are, so the user can complete them. A
        // Times result is refused only after the sorted intervals have been written back.
        if (check.result == IntervalCheck::Empty || check.result == IntervalCheck::EmptyCell) {
            showMessageKey(intervalMessageKey(check.result));
            grid_->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // The intervals go back sorted, absolute, in display units.
        for (int r = 1; r <= 5; ++r) {
            // Two intervals fill rows 1 and 2 and blank rows 3 to 5, which closes any gaps between
            // the typed rows. The values are in program units, and lightCellText converts them.
            const bool used = r <= static_cast<int>(check.intervals.size());
            grid_->setTextMatrix(r, 0, used ? lightCellText("VehLightTimeStart", check.intervals[r - 1].first) : QString());
            grid_->setTextMatrix(r, 1, used ? lightCellText("VehLightTimeEnd", check.intervals[r - 1].second) : QString());
        }
        if (check.result == IntervalCheck::Times) {
            showMessageKey("ErLightTimes");
            return false;
        }
    }
    return true;
}

// Writes the controls to the current light and then copies the result to the other selected
// lights. It does no checking of its own, so validateShown must have succeeded just before.
void CEvtLightsPage::storeShown()
{
    CaLightData& lights = sheet_.controls().lights;
    if (current_ < 0 || current_ >= lights.count())
        return;
    LightEntry& e = lights.entries[current_];
    e.isActive = active_->isChecked() ? 1 : 0;
    // Remembers the light, so that the next onInitPage opens on it.
    lights.current = current_;
    // For an inactive light only the active mark changes; its activation, times and numbers stay
    // in the record for when it is switched on again.
    if (e.isActive) {
        e.activation = driver_->isChecked() ? 0 : 1;
        int count = 0;
        // All five rows are written, blank cells as the number 0, while numRows counts the filled
        // start cells. For a table, validateShown has moved the intervals to the top, so starts in
        // rows 1 and 2 give 2, exactly the rows showLight will read.
        for (int r = 1; r <= 5; ++r) {
            const QString a = grid_->textMatrix(r, 0).trimmed(), b = grid_->textMatrix(r, 1).trimmed();
            e.rows[r - 1].start = lightProgram("VehLightTimeStart", lightNumber(a));
            e.rows[r - 1].end = lightProgram("VehLightTimeEnd", lightNumber(b));
            count += a.isEmpty() ? 0 : 1;
        }
        e.numRows = count;
        e.cycleTime = lightProgram("VehLightCycleTime", lightNumber(cycle_->text()));
        e.toggleAngle = lightProgram("VehLightToggleAng", lightNumber(toggle_->text()));
    }
    for (int other : multi_) {
        // The current light can itself be in the selection and already holds the values; indexes
        // outside the record are skipped.
        if (other == current_ || other < 0 || other >= lights.count())
            continue;
        LightEntry& o = lights.entries[other];
        o.isActive = e.isActive;
        o.activation = e.activation;
        o.numRows = e.numRows;
        // Only the rows in use are copied. Later rows of the other light keep old values, but its
        // numRows now ends before them. Its type is not copied either.
        for (int k = 0; k < e.numRows && k < 5; ++k)
            o.rows[k] = e.rows[k];
        o.cycleTime = e.cycleTime;
        o.toggleAngle = e.toggleAngle;
    }
}

// A click with Ctrl or Shift only changes which lights share the settings; a plain click stores
// the shown light and moves to the clicked one.
void CEvtLightsPage::onSelectionChanged()
{
    if (switching_)
        return;
    CaLightData& lights = sheet_.controls().lights;
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    const int clicked = list_->currentRow();
    if ((mods & (Qt::ControlModifier | Qt::ShiftModifier)) && current_ >= 0) {
        // Lights of the current light's kind (or of the head, running and tail group) go together.
        switching_ = true;
        // The set is built again from the list at each change, in list order. The controls keep
        // showing the current light, and the others receive its values later, in storeShown.
        multi_.clear();
        const int32_t currentType = lights.entries[current_].type;
        const int32_t clickedType = clicked >= 0 && clicked < lights.count() ? lights.entries[clicked].type : 0;
        for (int i = 0; i < list_->count() && i < lights.count(); ++i) {
            if (!list_->item(i)->isSelected())
                continue;
            // A light that does not fit is deselected, except the current one, which stays marked
            // because the controls still show it. switching_ stops setSelected from calling this
            // method again.
            if (keepsInSelection(currentType, clickedType, lights.entries[i].type))
                multi_.push_back(i);
            else if (i != current_)
                list_->item(i)->setSelected(false);
        }
        switching_ = false;
        return;
    }
    // A plain click on the light already shown ends the multiple selection and loads the stored
    // values into the controls again. Before any light is shown, current_ is -1 and showLight
    // returns at once.
    if (clicked == current_ || clicked < 0) {
        showLight(current_);
        return;
    }
    if (current_ >= 0) {
        // After a refusal the list selection goes back to the light still in the controls, so that
        // the list and the controls do not disagree.
        if (!validateShown()) {
            switching_ = true;
            list_->setCurrentRow(current_);
            switching_ = false;
            return;
        }
        // Must run before showLight, which replaces current_ and empties multi_; afterwards the
        // selected lights could no longer be reached.
        storeShown();
    }
    showLight(clicked);
}

bool CEvtLightsPage::onKillActive()
{
    // A switched-off page can always be left, and it is not recorded as the page to open next
    // time.
    if (switchedOff_)
        return true;
    if (current_ >= 0) {
        // A refusal returns before storing, so the record keeps the light's earlier settings and
        // the remembered page stays unchanged.
        if (!validateShown())
            return false;
        storeShown();
    }
    sheet_.rememberPage(windowTitle());
    return true;
}
