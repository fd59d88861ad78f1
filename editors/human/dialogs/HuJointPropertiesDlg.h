#pragma once
// The mechanical properties of one joint: its type (ball and socket or hinge) and, per rotation
// axis i, j and k, the stop angles and elasticities, the stop energy dissipation, the elastic
// coefficients, the damping and the injury tolerance angles. Works on a copy of the human's 14
// joints, written only on OK after every value passed its checks.
#include "editors/human/HumanSegmentRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <string>

class QRadioButton;

class HuJointPropertiesDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 161,
        IDC_BALL = 1499, IDC_HINGE = 1015,
    };
    // The edit boxes of row 0..11, axis i, j, k; the label of each row.
    static int editId(int row, int axis);
    static int labelId(int row) { return 2193 + row; }

    // joints: the human's 14; joint: the one edited (0..13).
    HuJointPropertiesDlg(const HuJoint* joints, int joint, const std::string& humanName, const std::string& jointName,
                         QWidget* parent = nullptr);

    const HuJoint* joints() const { return joints_; }
    int joint() const { return joint_; }

protected:
    bool onOk() override;

private:
    HuJoint joints_[kHumanJointCount];
    int joint_ = 0;
    QRadioButton* ball_ = nullptr;
    QRadioButton* hinge_ = nullptr;
};
