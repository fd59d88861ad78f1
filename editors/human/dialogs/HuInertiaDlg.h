#pragma once
// The mass and principal inertias of one segment: the weight typed, the mass following it
// through the case's gravity, the human's total weight beside them. Writes into the segment only
// on OK, after every value passed its checks.
#include "editors/human/HumanSegmentRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <string>

class QLineEdit;

class HuInertiaDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 140,
        IDC_WEIGHT_LABEL = 2215, IDC_WEIGHT = 1482,
        IDC_MASS_LABEL = 2216, IDC_MASS = 1483,
        IDC_ROLL_LABEL = 2217, IDC_ROLL = 1484,
        IDC_PITCH_LABEL = 2218, IDC_PITCH = 1485,
        IDC_YAW_LABEL = 2219, IDC_YAW = 1486,
        IDC_TOTAL_LABEL = 2220, IDC_TOTAL = 1487,
    };

    // segment: the record written on OK; totalWeight in program units.
    HuInertiaDlg(HuSegment& segment, int segmentIndex, const std::string& humanName, double gravity,
                 double totalWeight, QWidget* parent = nullptr);

    const SegmentInertiaRules& rules() const { return rules_; }

protected:
    bool onOk() override;

private:
    void weightTyped(const QString& text);
    // The number in the box; false (message shown, focus there) when it holds none.
    bool readNumber(QLineEdit* edit, double& value);

    HuSegment& segment_;
    SegmentInertiaRules rules_;
    QLineEdit* weight_ = nullptr;
    QLineEdit* mass_ = nullptr;
    QLineEdit* inertia_[3] = {};
    float openedMass_ = 0;
    Vector3 openedInertia_;
    QString openedWeightText_;
    QString openedInertiaText_[3];
};
