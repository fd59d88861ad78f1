/*
 * Edits the anti-lock settings that hold for a whole vehicle: the controlling vehicle, three
 * method lists and six numbers. The numbers are edited in values_, and for each list the last
 * accepted choice is remembered. A new choice passes through onMethod(), which first validates the
 * open rows and then either accepts it or puts the old one back. updateEnabled() derives from the
 * source and the remembered choices which controls are open, and validate() checks just those.
 * Nothing is written to system_ until onOk() has validated once more.
 */
#include "editors/brake/dialogs/CABSSystemDlg.h"

#include "editors/brake/BrakeSystemRules.h"
#include "editors/brake/dialogs/BrakeFieldRows.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString absText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

// Builds a method list whose item positions are the numbers kept in the record. A stored number
// outside the list selects the first item: the algorithm list has two entries, so a stored 2 or -1
// opens as 0.
QComboBox* absMethodBox(int id, std::initializer_list<const char*> keys, int selected)
{
    auto* box = withControlId(new QComboBox, id);
    for (const char* key : keys)
        box->addItem(absText(key));
    box->setCurrentIndex(selected >= 0 && selected < box->count() ? selected : 0);
    return box;
}

}  // namespace

CABSSystemDlg::CABSSystemDlg(VeBrakeSystem& system, const VehicleNode& vehicle, QWidget* parent)
    : CQelDialog(parent), system_(system), rows_(std::make_unique<BrakeFieldRows>())
{
    setWindowTitle(QString::fromStdString(languageText("AbsDataTitle") + vehicle.getName()));
    auto* layout = new QVBoxLayout(this);
    auto* general = new QGroupBox(absText("AbsSysGeneralGroup"));
    auto* grid = new QGridLayout(general);
    auto* sourceLabel =
        withControlId(new QLabel(QString::fromStdString(languageText("AbsSysSourceControlLabel") + " :")), IDC_SOURCE_LABEL);
    thisVehicle_ = withControlId(new QRadioButton(absText("AbsSysSourceThisVehLabel")), IDC_THIS_VEHICLE);
    towVehicle_ = withControlId(new QRadioButton(absText("AbsSysSourceTowVehLabel")), IDC_TOW_VEHICLE);
    // The group makes the two buttons exclusive, so one toggled signal is enough to follow both.
    auto* sources = new QButtonGroup(this);
    sources->addButton(thisVehicle_);
    sources->addButton(towVehicle_);
    grid->addWidget(sourceLabel, 0, 0);
    grid->addWidget(thisVehicle_, 0, 1, 1, 2);
    grid->addWidget(towVehicle_, 1, 1, 1, 2);
    const VeAbsData& abs = system.abs;
    rememberedAlgorithm_ = abs.method;
    rememberedControl_ = abs.tSampleMethod;
    rememberedDelay_ = abs.tDelayMethod;
    auto addCombo = [&](int line, const char* labelKey, int labelId, QComboBox* box) {
        auto* label = withControlId(new QLabel(QString::fromStdString(languageText(labelKey) + " :")), labelId);
        grid->addWidget(label, line, 0);
        grid->addWidget(box, line, 1, 1, 2);
        connectCaption(label, box);
    };
    algorithm_ = absMethodBox(IDC_ALGORITHM, {"AbsSysAlgorithm1", "AbsSysAlgorithm2"}, abs.method);
    controlMethod_ = absMethodBox(IDC_CONTROL_METHOD, {"AbsSysMethodSystem", "AbsSysMethodAxle", "AbsSysMethodWheel"},
                                  abs.tSampleMethod);
    delayMethod_ = absMethodBox(IDC_DELAY_METHOD, {"AbsSysMethodSystem", "AbsSysMethodAxle", "AbsSysMethodWheel"},
                                abs.tDelayMethod);
    // Taken from the boxes and not from the record, because a number outside the list was replaced
    // by 0. The remembered value must be an index that onMethod() can restore.
    rememberedAlgorithm_ = algorithm_->currentIndex();
    rememberedControl_ = controlMethod_->currentIndex();
    rememberedDelay_ = delayMethod_->currentIndex();
    addCombo(2, "AbsSysAlgorithm", IDC_ALGORITHM_LABEL, algorithm_);
    addCombo(3, "AbsSysSampleMethod", IDC_CONTROL_LABEL, controlMethod_);
    values_[kCycleRate] = abs.dtSample;
    values_[kPressure] = abs.pressMin;
    values_[kVelocity] = abs.velMin;
    values_[kFriction] = abs.muThreshold[0];
    values_[kApplyDelay] = abs.applyDelay;
    values_[kReleaseDelay] = abs.releaseDelay;
    // The row constants address both values_ and rows_, so a new row needs its constant and its
    // place among these add() calls kept in step. The values have to be in place before load().
    rows_->add(grid, 4, "AbsSysCycleRate", &values_[kCycleRate], IDC_CYCLE_RATE, 2473, 3546);
    rows_->add(grid, 5, "AbsSysMinAbsPress", &values_[kPressure], IDC_PRESSURE, 2474, 3547);
    rows_->add(grid, 6, "AbsSysMinAbsVelocity", &values_[kVelocity], IDC_VELOCITY, 2475, 3548);
    rows_->add(grid, 7, "AbsSysFrictThreshold", &values_[kFriction], IDC_FRICTION, 2476, 3556);
    layout->addWidget(general);
    auto* delay = new QGroupBox(absText("AbsSysDelayGroup"));
    auto* delayGrid = new QGridLayout(delay);
    auto* delayLabel =
        withControlId(new QLabel(QString::fromStdString(languageText("AbsSysDelayMethod") + " :")), IDC_DELAY_LABEL);
    delayGrid->addWidget(delayLabel, 0, 0);
    delayGrid->addWidget(delayMethod_, 0, 1, 1, 2);
    connectCaption(delayLabel, delayMethod_);
    rows_->add(delayGrid, 1, "AbsSysApplyDelay", &values_[kApplyDelay], IDC_APPLY_DELAY, 3554, 3552);
    rows_->add(delayGrid, 2, "AbsSysReleaseDelay", &values_[kReleaseDelay], IDC_RELEASE_DELAY, 3555, 3553);
    layout->addWidget(delay);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    rows_->load();

    (abs.sourceVeh == 0 ? towVehicle_ : thisVehicle_)->setChecked(true);
    // A vehicle that tows nothing and is towed by nothing has only its own controller.
    if (vehicle.connection.frontType == 0) {
        thisVehicle_->setEnabled(false);
        towVehicle_->setEnabled(false);
    }
    // Called once by hand because the signals are connected below. Connecting them earlier would
    // let the initial selections run the handlers on a half-built dialog.
    updateEnabled();
    connect(thisVehicle_, &QRadioButton::toggled, this, &CABSSystemDlg::updateEnabled);
    // The three lists share one handler; each connection passes its box together with the
    // remembered index that belongs to it.
    connect(algorithm_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onMethod(algorithm_, rememberedAlgorithm_); });
    connect(controlMethod_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onMethod(controlMethod_, rememberedControl_); });
    connect(delayMethod_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onMethod(delayMethod_, rememberedDelay_); });
}

CABSSystemDlg::~CABSSystemDlg() = default;

// Works from the remembered methods, not from the boxes, so the open rows always follow an
// accepted choice. The source button is read directly, since changing it needs no validation.
void CABSSystemDlg::updateEnabled()
{
    AbsSystemState state;
    state.thisVehicle = thisVehicle_->isChecked();
    state.controlMethod = rememberedControl_;
    state.delayMethod = rememberedDelay_;
    const bool general = absGeneralEnabled(state);
    algorithm_->setEnabled(general);
    controlMethod_->setEnabled(general);
    delayMethod_->setEnabled(general);
    rows_->setEnabled(kCycleRate, absCycleRateEnabled(state));
    for (int row : {kPressure, kVelocity, kFriction})
        rows_->setEnabled(row, general);
    rows_->setEnabled(kApplyDelay, absDelaysEnabled(state));
    rows_->setEnabled(kReleaseDelay, absDelaysEnabled(state));
}

bool CABSSystemDlg::validate()
{
    // The enabled state of the edit boxes decides what is checked, so the rules stay in
    // updateEnabled(). A closed row cannot block OK with a text the user is unable to correct.
    std::vector<int> open;
    for (int row = 0; row < kRowCount; ++row)
        if (rows_->row(row).edit->isEnabled())
            open.push_back(row);
    return rows_->store(open);
}

// Runs after the box has already changed. Validation comes first, while the rows of the old method
// are still open: a row that the new method closes would otherwise escape the check with a bad
// text in it.
void CABSSystemDlg::onMethod(QComboBox* box, int& remembered)
{
    if (!validate()) {
        // Restoring the index would emit the change signal again and re-enter this handler, so
        // signals are blocked until the return. If the control method goes from 0 to 2 while the
        // pressure text is invalid, the box returns to 0 and remembered stays 0.
        const QSignalBlocker block(box);
        box->setCurrentIndex(remembered);
        return;
    }
    // Must precede updateEnabled(), which reads the remembered value through the member.
    remembered = box->currentIndex();
    updateEnabled();
}

bool CABSSystemDlg::onOk()
{
    if (!validate())
        return false;
    VeAbsData& abs = system_.abs;
    // 0 stands for the towing vehicle and 1 for this one. At opening any value other than 0
    // selects this vehicle, so such a value is stored as 1.
    abs.sourceVeh = thisVehicle_->isChecked() ? 1 : 0;
    abs.method = algorithm_->currentIndex();
    abs.tSampleMethod = controlMethod_->currentIndex();
    // The numbers of closed rows are written too, from values_, which was filled from the record
    // at opening.
    abs.dtSample = values_[kCycleRate];
    abs.pressMin = values_[kPressure];
    abs.velMin = values_[kVelocity];
    // Only the first friction threshold is shown and stored; other elements of the array keep
    // their values.
    abs.muThreshold[0] = values_[kFriction];
    abs.tDelayMethod = delayMethod_->currentIndex();
    abs.applyDelay = values_[kApplyDelay];
    abs.releaseDelay = values_[kReleaseDelay];
    return true;
}
