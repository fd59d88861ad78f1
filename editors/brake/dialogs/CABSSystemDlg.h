#pragma once
// The vehicle's anti-lock controller: where it sits (this vehicle or the tow vehicle), its
// algorithm, the control and delay methods, the cycle rate, the thresholds and the delays. Writes
// into the brake system record it is given (the brake system dialog's copy) at OK only. A method
// chosen while a value is out of its valid range is refused: the previous method comes back.
#include "foundation/widgets/CQelDialog.h"

#include <memory>

class BrakeFieldRows;
class QComboBox;
class QRadioButton;
class VehicleNode;
struct VeBrakeSystem;

class CABSSystemDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 469,
        IDC_THIS_VEHICLE = 1014, IDC_TOW_VEHICLE = 1015, IDC_SOURCE_LABEL = 3589,
        IDC_ALGORITHM = 1000, IDC_ALGORITHM_LABEL = 3543, IDC_CONTROL_METHOD = 3545, IDC_CONTROL_LABEL = 3544,
        IDC_DELAY_METHOD = 3550, IDC_DELAY_LABEL = 3551,
        IDC_CYCLE_RATE = 1001, IDC_PRESSURE = 1002, IDC_VELOCITY = 1003, IDC_FRICTION = 1006,
        IDC_APPLY_DELAY = 1004, IDC_RELEASE_DELAY = 1005,
    };
    enum Row { kCycleRate, kPressure, kVelocity, kFriction, kApplyDelay, kReleaseDelay, kRowCount };

    CABSSystemDlg(VeBrakeSystem& system, const VehicleNode& vehicle, QWidget* parent = nullptr);
    ~CABSSystemDlg() override;

protected:
    bool onOk() override;

private:
    // The rows that take typing read and checked; false (the focus on the refused box) when one is
    // refused.
    bool validate();
    void onMethod(QComboBox* box, int& remembered);
    void updateEnabled();

    VeBrakeSystem& system_;
    float values_[kRowCount] = {};
    std::unique_ptr<BrakeFieldRows> rows_;
    QRadioButton* thisVehicle_ = nullptr;
    QRadioButton* towVehicle_ = nullptr;
    QComboBox* algorithm_ = nullptr;
    QComboBox* controlMethod_ = nullptr;
    QComboBox* delayMethod_ = nullptr;
    int rememberedAlgorithm_ = 0, rememberedControl_ = 0, rememberedDelay_ = 0;
};
