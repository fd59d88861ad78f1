#pragma once
// The "Payload" dialog: whether a vehicle of the current event carries a payload, where its
// centre of gravity lies in the vehicle, its weight (the mass follows) and its moments of
// inertia. It changes nothing before OK; OK stores the first entry of the vehicle's payload
// record and moves the vehicle's centre of gravity at every position by the change.
#include "events/setup/PayloadRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <array>

class CaVeDataNode;
class CalcNode;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
struct CaPayloadData;

class CPayloadDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 148,
        IDC_EXISTS = 1212,
        IDC_COORDS_GROUP = 1213,
        IDC_X = 1214,
        IDC_Y = 1215,
        IDC_Z = 1216,
        IDC_WEIGHT = 1217,
        IDC_MASS = 1218,
        IDC_ROLL_INERTIA = 1219,
        IDC_PITCH_INERTIA = 1220,
        IDC_YAW_INERTIA = 1221,
        IDC_INERTIA_GROUP = 2502,
    };

    // The event and its calculation vehicle may be null: the dialog then opens unfilled and its
    // OK stores nothing.
    CPayloadDlg(CalcNode* event, CaVeDataNode* vehicle, QWidget* parent = nullptr);

protected:
    bool onOk() override;

private:
    void applyEnabledState();
    void showMass();

    CalcNode* event_;
    CaVeDataNode* vehicle_;
    placing::PayloadValues values_;
    std::array<float, 3> basis_ {};
    float gravity_ = 0;
    bool totalMass_ = false;
    bool filling_ = false;
    QCheckBox* exists_ = nullptr;
    QGroupBox* coordsGroup_ = nullptr;
    QGroupBox* inertiaGroup_ = nullptr;
    std::array<QLineEdit*, 3> cg_ {};
    std::array<QLabel*, 3> cgLabels_ {};
    std::array<QLineEdit*, 3> inertia_ {};
    std::array<QLabel*, 3> inertiaLabels_ {};
    QLineEdit* weight_ = nullptr;
    QLabel* weightLabel_ = nullptr;
    QLineEdit* mass_ = nullptr;
    QLabel* massLabel_ = nullptr;
};
