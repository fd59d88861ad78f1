#pragma once
// The brake of one wheel: timing, brake type with its push-out pressure and torque ratio,
// proportioning valve and simple antilock (or, on a vehicle with an anti-lock system, the wheel's
// anti-lock data), and the copies to the other side and the other axles. Edits a copy of the
// wheel's record: the caller takes brakes() back after OK; the copies and the axle's assembly
// type go into the vehicle at OK. For a designer type the push-out pressure and torque ratio come
// from the torque model (or the type's designer), not from typing.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

#include <memory>

class BrakeFieldRows;
class BrakeHost;
class QCheckBox;
class QComboBox;
class QPushButton;
class VehicleNode;

class CBrakeAssemblyDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 280,
        IDC_LAG = 1610, IDC_LAG_SLIDER = 1608, IDC_LAG_LABEL = 2073,
        IDC_RISE = 1611, IDC_RISE_SLIDER = 1609, IDC_RISE_LABEL = 2074,
        IDC_PUSHOUT = 1616, IDC_PUSHOUT_SLIDER = 1614, IDC_PUSHOUT_LABEL = 2076,
        IDC_TORQUE = 1617, IDC_TORQUE_SLIDER = 1615, IDC_TORQUE_LABEL = 2077,
        IDC_PSTART = 1621, IDC_PSTART_SLIDER = 1619, IDC_PSTART_LABEL = 2078,
        IDC_RATIO = 1622, IDC_RATIO_SLIDER = 1620, IDC_RATIO_LABEL = 2079,
        IDC_EFFECT = 1625, IDC_EFFECT_SLIDER = 1624, IDC_EFFECT_LABEL = 2080,
        IDC_TYPE = 1612, IDC_TYPE_LABEL = 2075, IDC_EDIT = 1613,
        IDC_PROPORTION_ON = 1618, IDC_ANTILOCK_ON = 1623, IDC_ABS_DESIGNER = 1010,
        IDC_COPY_SIDE = 1553, IDC_COPY_AXLES = 1554,
    };

    CBrakeAssemblyDlg(BrakeHost& host, const VeBrakes& brakes, VehicleNode& vehicle, int axle, int side,
                      QWidget* parent = nullptr);
    ~CBrakeAssemblyDlg() override;

    const VeBrakes& brakes() const { return work_; }

protected:
    bool onOk() override;

private:
    void onTypeChange(int type);
    void onEdit();
    void onAbsDesigner();
    void updateRows();
    int chosenType() const;

    BrakeHost& host_;
    VeBrakes work_;
    VehicleNode& vehicle_;
    int axle_, side_;
    // The push-out pressure and torque ratio of a designer type (program units; NaN: undefined,
    // nothing stored), as the model or the designer gave them.
    float designPushOut_ = 0, designTorque_ = 0;
    std::unique_ptr<BrakeFieldRows> rows_;
    QComboBox* type_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* absDesigner_ = nullptr;
    QCheckBox* proportionOn_ = nullptr;
    QCheckBox* antilockOn_ = nullptr;
    QCheckBox* copySide_ = nullptr;
    QCheckBox* copyAxles_ = nullptr;
};
