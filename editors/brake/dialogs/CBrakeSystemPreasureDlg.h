#pragma once
// The vehicle's brake system: hydraulic or air, disc or drum per axle, the pedal ratio and whether
// an anti-lock system is installed; "Edit..." opens the anti-lock controller (CABSSystemDlg) on the
// same copy. Edits a copy of the vehicle's record: the caller takes system() back after OK and
// marks the document and the events when its bytes changed; Cancel leaves the vehicle as it was.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

class CQelSlider;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VehicleNode;

class CBrakeSystemPreasureDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 291,
        IDC_HYDRAULIC = 1016, IDC_AIR = 1017, IDC_DISC = 1014, IDC_DRUM = 1015, IDC_AXLE = 4082,
        IDC_AXLE_LABEL = 2082, IDC_ASSEMBLY_LABEL = 2083, IDC_TYPE_LABEL = 2084, IDC_HAS_ABS = 1013,
        IDC_EDIT = 1010, IDC_RATIO = 1817, IDC_RATIO_SLIDER = 1816, IDC_RATIO_LABEL = 2081,
        IDC_ASSEMBLY_GROUP = 4464,
    };

    CBrakeSystemPreasureDlg(const VeBrakeSystem& system, const VehicleNode& vehicle, QWidget* parent = nullptr);

    const VeBrakeSystem& system() const { return work_; }

protected:
    bool onOk() override;

private:
    void onAxleChange(int index);
    void onAssemblyType();
    void onEdit();

    VeBrakeSystem work_;
    const VehicleNode& vehicle_;
    float ratio_ = 0;  // program units
    QRadioButton* hydraulic_ = nullptr;
    QRadioButton* air_ = nullptr;
    QRadioButton* disc_ = nullptr;
    QRadioButton* drum_ = nullptr;
    QComboBox* axle_ = nullptr;
    QCheckBox* hasAbs_ = nullptr;
    QPushButton* edit_ = nullptr;
    QLineEdit* ratioEdit_ = nullptr;
    CQelSlider* ratioSlider_ = nullptr;
    QString ratioShown_;
};
