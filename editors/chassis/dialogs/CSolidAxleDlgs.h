#pragma once
// The small dialogs of a solid axle's suspension: its weight and roll/yaw inertia, its single
// camber angle and its single roll steer coefficient (in place of the tables of an independent
// suspension). Each edits a copy; the caller takes record() or value() after OK.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

#include <memory>

class SliderRows;

class CInertiasDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 272,
        IDC_WEIGHT = 1657, IDC_WEIGHT_SLIDER = 1656, IDC_WEIGHT_LABEL = 2221,
        IDC_INERTIA = 1659, IDC_INERTIA_SLIDER = 1658, IDC_INERTIA_LABEL = 2222,
    };
    // gravity: the case's; the weight is shown as mass times gravity, its ranges those of the
    // axle mass times gravity.
    CInertiasDlg(const VeInertias& record, int axle, float gravity, QWidget* parent = nullptr);
    ~CInertiasDlg() override;

    // After OK: the weight entered, the mass that weight over gravity, the inertia.
    const VeInertias& record() const { return work_; }

protected:
    bool onOk() override;

private:
    VeInertias work_;
    float gravity_;
    float weight_ = 0;
    std::unique_ptr<SliderRows> rows_;
};

// One value of a solid axle's suspension, with its slider.
class CSolidAxleValueDlg : public CQelDialog {
    Q_OBJECT
public:
    ~CSolidAxleValueDlg() override;
    float value() const { return value_; }

protected:
    bool onOk() override;
    CSolidAxleValueDlg(float value, const std::string& title, const char* key, int editId, int sliderId, int labelId,
                       QWidget* parent);

private:
    float value_;
    std::unique_ptr<SliderRows> rows_;
};

// The camber of a solid axle (in place of the camber table).
class CSmallCamberDlg : public CSolidAxleValueDlg {
    Q_OBJECT
public:
    enum { IDD = 332, IDC_CAMBER = 2383, IDC_CAMBER_SLIDER = 2381, IDC_CAMBER_LABEL = 2382 };
    CSmallCamberDlg(float solidCamber, int axle, int side, QWidget* parent = nullptr);
};

// The roll steer coefficient of a solid axle (in place of the roll steer polynomial).
class CSmallRollSteerDlg : public CSolidAxleValueDlg {
    Q_OBJECT
public:
    enum { IDD = 333, IDC_ROLL_STEER = 2498, IDC_ROLL_STEER_SLIDER = 2385, IDC_ROLL_STEER_LABEL = 2384 };
    CSmallRollSteerDlg(float solidCoefficient, int axle, QWidget* parent = nullptr);
};
