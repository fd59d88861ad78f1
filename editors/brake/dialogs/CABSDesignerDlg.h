#pragma once
// The anti-lock data of one wheel's brake: the wheel kinematics at which the control acts and
// the pressure modulation. Writes into the caller's record at OK only (the assembly dialog's own
// copy). The cycle rate takes typing only when the vehicle's anti-lock system does not set it for
// the whole system, the two delays likewise; a row without typing is neither checked nor stored.
#include "foundation/widgets/CQelDialog.h"

#include <memory>

class BrakeFieldRows;
class VehicleNode;
struct VeBrakes;

class CABSDesignerDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 470,
        IDC_MIN_VELOCITY = 1001, IDC_MIN_VELOCITY_SLIDER = 2473, IDC_MIN_VELOCITY_LABEL = 3557,
        IDC_SLIP_MIN = 1002, IDC_SLIP_MIN_SLIDER = 2474, IDC_SLIP_MIN_LABEL = 3559,
        IDC_SLIP_MAX = 1005, IDC_SLIP_MAX_SLIDER = 3564, IDC_SLIP_MAX_LABEL = 3560,
        IDC_SPIN_MIN = 1003, IDC_SPIN_MIN_SLIDER = 2475, IDC_SPIN_MIN_LABEL = 3561,
        IDC_SPIN_MAX = 1004, IDC_SPIN_MAX_SLIDER = 3563, IDC_SPIN_MAX_LABEL = 3562,
        IDC_CYCLE_RATE = 1006, IDC_CYCLE_RATE_SLIDER = 3567, IDC_CYCLE_RATE_LABEL = 3566,
        IDC_APPLY_DELAY = 1007, IDC_APPLY_DELAY_SLIDER = 3569, IDC_APPLY_DELAY_LABEL = 3568,
        IDC_APPLY_RATE_PRI = 1008, IDC_APPLY_RATE_PRI_SLIDER = 3570, IDC_APPLY_RATE_PRI_LABEL = 3571,
        IDC_APPLY_RATE_SEC = 1009, IDC_APPLY_RATE_SEC_SLIDER = 3572, IDC_APPLY_RATE_SEC_LABEL = 3573,
        IDC_RELEASE_DELAY = 3574, IDC_RELEASE_DELAY_SLIDER = 3575, IDC_RELEASE_DELAY_LABEL = 3576,
        IDC_RELEASE_RATE = 3577, IDC_RELEASE_RATE_SLIDER = 3578, IDC_RELEASE_RATE_LABEL = 3579,
    };
    // The rows, in table order.
    enum Row {
        kMinVelocity, kSlipMin, kSlipMax, kSpinMin, kSpinMax, kCycleRate, kApplyDelay, kApplyRatePri,
        kApplyRateSec, kReleaseDelay, kReleaseRate, kRowCount
    };

    CABSDesignerDlg(VeBrakes& brakes, const VehicleNode& vehicle, int axle, int side, QWidget* parent = nullptr);
    ~CABSDesignerDlg() override;

    // The order OK checks the rows (the method-dependent rows only when they take typing).
    static std::vector<int> checkOrder(bool cycleRateOpen, bool delaysOpen);

protected:
    bool onOk() override;

private:
    VeBrakes& brakes_;
    bool cycleRateOpen_, delaysOpen_;
    // The values shown, program units; stored into brakes_ at OK.
    float values_[kRowCount] = {};
    std::unique_ptr<BrakeFieldRows> rows_;
};
