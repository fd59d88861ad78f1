#pragma once
// The joints of one segment: the joint chosen in the list, its position (i, j, k) in the
// segment, and "Properties..." for the joint's mechanical properties. Works on copies of the
// segment's joint list and of the human's 14 joints; the opener takes them back after OK.
#include "editors/human/HumanSegmentRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

class HuJointDataDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 160,
        IDC_JOINT = 1488, IDC_I = 1489, IDC_J = 1490, IDC_K = 1491, IDC_PROPERTIES = 1492,
        IDC_I_LABEL = 2190, IDC_J_LABEL = 2191, IDC_K_LABEL = 2192,
    };

    // joints: the human's 14.
    HuJointDataDlg(const HuJointList& list, const HuJoint* joints, int segment, const std::string& humanName,
                   QWidget* parent = nullptr);

    // The status text while the properties editor is open (the opener's status pane); unset: none.
    std::function<std::string()> statusText;
    std::function<void(const std::string&)> setStatusText;

    const SegmentJointRules& rules() const { return rules_; }

protected:
    bool onOk() override;

private:
    void showCurrent();
    // The three boxes read (a text that is no number refused with the focus there) and, with
    // checked, each in its valid range.
    bool readPosition(double (&shown)[3], bool checked);
    void jointChosen(int index);
    void editProperties();

    SegmentJointRules rules_;
    std::string humanName_;
    QComboBox* joint_ = nullptr;
    // Which boxes still show what showCurrent() wrote.
    void untouchedBoxes(bool (&untouched)[3]) const;

    QLineEdit* position_[3] = {};
    QString shownTexts_[3];
    QPushButton* properties_ = nullptr;
    int shownEntry_ = -1;
};
