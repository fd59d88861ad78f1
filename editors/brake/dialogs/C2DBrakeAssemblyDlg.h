#pragma once
// The brake of one wheel in the two-dimensional model: the antilock switch and its effectiveness,
// the copies to the other side and the other axles, and, for trucks, trailers and dollies, the
// S-cam geometry of the air brake (C2DBrakeDesigner). The brake type and its torque ratio are the
// full model's business and stay. Edits a copy of the wheel's record: the caller takes brakes()
// back after OK; the copies go into the vehicle at OK.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

#include <memory>

class BrakeFieldRows;
class BrakeHost;
class QCheckBox;
class QPushButton;
class VehicleNode;

class C2DBrakeAssemblyDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 463,
        IDC_EFFECT_LABEL = 3461, IDC_EFFECT_SLIDER = 2473, IDC_EFFECT = 1001, IDC_ANTILOCK_ON = 1013,
        IDC_COPY_SIDE = 3462, IDC_COPY_AXLES = 3463, IDC_DESIGNER = 3790,
    };

    C2DBrakeAssemblyDlg(BrakeHost& host, const VeBrakes& brakes, VehicleNode& vehicle, int axle, int side,
                        QWidget* parent = nullptr);
    ~C2DBrakeAssemblyDlg() override;

    const VeBrakes& brakes() const { return work_; }

protected:
    bool onOk() override;

private:
    void updateRows();
    void onDesigner();

    BrakeHost& host_;
    VeBrakes work_;
    VehicleNode& vehicle_;
    int axle_, side_;
    float effectiveness_ = 0;  // program units
    std::unique_ptr<BrakeFieldRows> rows_;
    QCheckBox* antilockOn_ = nullptr;
    QCheckBox* copySide_ = nullptr;
    QCheckBox* copyAxles_ = nullptr;
    QPushButton* designer_ = nullptr;
};
