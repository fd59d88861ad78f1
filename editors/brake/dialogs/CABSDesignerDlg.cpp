/*
 * Edits the anti-lock values of one wheel in two groups, kinematics and pressure modulation. The
 * constructor copies eleven fields of the caller's record into values_, and the rows work on that
 * array. The vehicle's sample and delay methods, read once at opening, decide whether the cycle
 * rate and the two delays can be typed. onOk() checks the open rows in the order given by
 * checkOrder() and writes values_ back only when the check succeeds, so Cancel leaves the record
 * alone.
 */
#include "editors/brake/dialogs/CABSDesignerDlg.h"

#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/dialogs/BrakeFieldRows.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// Joins a row's resource key, its record field and its three control ids. The field is a pointer
// to member, so the same entry serves for loading and for storing.
struct AbsRowSpec {
    const char* key;
    float VeBrakes::*field;
    int edit, slider, label;
};

// Entries must stand in the order of the Row enum: the enum values index this table, values_ and
// the rows alike. An entry out of place would grey or check the wrong row.
const AbsRowSpec kAbsRows[CABSDesignerDlg::kRowCount] = {
    {"AbsWheelMinAbsVelocity", &VeBrakes::velWheelMin, CABSDesignerDlg::IDC_MIN_VELOCITY,
     CABSDesignerDlg::IDC_MIN_VELOCITY_SLIDER, CABSDesignerDlg::IDC_MIN_VELOCITY_LABEL},
    {"AbsWheelTireSlipMin", &VeBrakes::slipWheelMin, CABSDesignerDlg::IDC_SLIP_MIN, CABSDesignerDlg::IDC_SLIP_MIN_SLIDER,
     CABSDesignerDlg::IDC_SLIP_MIN_LABEL},
    {"AbsWheelTireSlipMax", &VeBrakes::slipWheelMax, CABSDesignerDlg::IDC_SLIP_MAX, CABSDesignerDlg::IDC_SLIP_MAX_SLIDER,
     CABSDesignerDlg::IDC_SLIP_MAX_LABEL},
    {"AbsWheelSpinAccelMin", &VeBrakes::omegaDotDotWheelMin, CABSDesignerDlg::IDC_SPIN_MIN,
     CABSDesignerDlg::IDC_SPIN_MIN_SLIDER, CABSDesignerDlg::IDC_SPIN_MIN_LABEL},
    {"AbsWheelSpinAccelMax", &VeBrakes::omegaDotDotWheelMax, CABSDesignerDlg::IDC_SPIN_MAX,
     CABSDesignerDlg::IDC_SPIN_MAX_SLIDER, CABSDesignerDlg::IDC_SPIN_MAX_LABEL},
    {"AbsWheelCycleRate", &VeBrakes::dtSample, CABSDesignerDlg::IDC_CYCLE_RATE, CABSDesignerDlg::IDC_CYCLE_RATE_SLIDER,
     CABSDesignerDlg::IDC_CYCLE_RATE_LABEL},
    {"AbsWheelApplyDelay", &VeBrakes::applyDelay, CABSDesignerDlg::IDC_APPLY_DELAY,
     CABSDesignerDlg::IDC_APPLY_DELAY_SLIDER, CABSDesignerDlg::IDC_APPLY_DELAY_LABEL},
    {"AbsWheelApplyRatePri", &VeBrakes::applyRatePri, CABSDesignerDlg::IDC_APPLY_RATE_PRI,
     CABSDesignerDlg::IDC_APPLY_RATE_PRI_SLIDER, CABSDesignerDlg::IDC_APPLY_RATE_PRI_LABEL},
    {"AbsWheelApplyRateSec", &VeBrakes::applyRateSec, CABSDesignerDlg::IDC_APPLY_RATE_SEC,
     CABSDesignerDlg::IDC_APPLY_RATE_SEC_SLIDER, CABSDesignerDlg::IDC_APPLY_RATE_SEC_LABEL},
    {"AbsWheelReleaseDelay", &VeBrakes::releaseDelay, CABSDesignerDlg::IDC_RELEASE_DELAY,
     CABSDesignerDlg::IDC_RELEASE_DELAY_SLIDER, CABSDesignerDlg::IDC_RELEASE_DELAY_LABEL},
    {"AbsWheelReleaseRate", &VeBrakes::releaseRate, CABSDesignerDlg::IDC_RELEASE_RATE,
     CABSDesignerDlg::IDC_RELEASE_RATE_SLIDER, CABSDesignerDlg::IDC_RELEASE_RATE_LABEL},
};

}  // namespace

// brakes_ is a reference, so the caller's record must outlive the dialog. Method 0 means that the
// vehicle's system sets the value, which closes the row here; other methods open it.
CABSDesignerDlg::CABSDesignerDlg(VeBrakes& brakes, const VehicleNode& vehicle, int axle, int side, QWidget* parent)
    : CQelDialog(parent), brakes_(brakes), cycleRateOpen_(vehicle.brakeSystem.abs.tSampleMethod != 0),
      delaysOpen_(vehicle.brakeSystem.abs.tDelayMethod != 0), rows_(std::make_unique<BrakeFieldRows>())
{
    setWindowTitle(QString::fromStdString(absWheelTitle(axle, side)));
    auto* layout = new QVBoxLayout(this);
    auto* kinematics = new QGroupBox(QString::fromStdString(languageText("AbsWheelKinematicsGroup")));
    auto* kinematicRows = new QGridLayout(kinematics);
    auto* modulation = new QGroupBox(QString::fromStdString(languageText("AbsPressureModulationGroup")));
    auto* modulationRows = new QGridLayout(modulation);
    for (int i = 0; i < kRowCount; ++i) {
        const AbsRowSpec& spec = kAbsRows[i];
        values_[i] = brakes_.*spec.field;
        const bool wheel = i < kCycleRate;
        rows_->add(wheel ? kinematicRows : modulationRows, wheel ? i : i - kCycleRate, spec.key, &values_[i],
                   spec.edit, spec.slider, spec.label);
    }
    layout->addWidget(kinematics);
    layout->addWidget(modulation);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    rows_->load();
    // Set after load(), with the same two flags that onOk() gives to checkOrder(), so a greyed row
    // is never among those checked.
    rows_->setEnabled(kCycleRate, cycleRateOpen_);
    rows_->setEnabled(kApplyDelay, delaysOpen_);
    rows_->setEnabled(kReleaseDelay, delaysOpen_);
}

CABSDesignerDlg::~CABSDesignerDlg() = default;

// Both delays come before the three rates, unlike on screen, where the release delay follows the
// apply rates. With both flags false the result is 0, 1, 2, 3, 4, 7, 8, 10; with both true it is
// 0, 1, 2, 3, 4, 5, 6, 9, 7, 8, 10.
std::vector<int> CABSDesignerDlg::checkOrder(bool cycleRateOpen, bool delaysOpen)
{
    std::vector<int> order = {kMinVelocity, kSlipMin, kSlipMax, kSpinMin, kSpinMax};
    if (cycleRateOpen)
        order.push_back(kCycleRate);
    if (delaysOpen) {
        order.push_back(kApplyDelay);
        order.push_back(kReleaseDelay);
    }
    for (int row : {kApplyRatePri, kApplyRateSec, kReleaseRate})
        order.push_back(row);
    return order;
}

bool CABSDesignerDlg::onOk()
{
    if (!rows_->store(checkOrder(cycleRateOpen_, delaysOpen_)))
        return false;
    // Covers all the rows, also those left out of the check; their values_ were filled from this
    // same record at opening.
    for (int i = 0; i < kRowCount; ++i)
        brakes_.*kAbsRows[i].field = values_[i];
    return true;
}
