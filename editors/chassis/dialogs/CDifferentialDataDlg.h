#pragma once
// The differential of a drivetrain: one to three speeds with a ratio each, and its type (only
// "Limited Slip" can be chosen; a stored standard or locked type is shown). The ratios of each
// number of speeds are kept apart, so choosing another number shows its own. Edits a copy; the
// caller takes record() after OK.
#include "editors/chassis/DrivetrainParts.h"
#include "foundation/TableRecordCopy.h"
#include "foundation/widgets/CQelDialog.h"

#include <string>
#include <vector>

class CEditGrid;
class QComboBox;
class QRadioButton;

class CDifferentialDataDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 289, IDC_SPEEDS = 1638, IDC_GRID = 3282, IDC_TYPE_LABEL = 4161, IDC_STANDARD = 4160,
        IDC_LIMITED_SLIP = 4162, IDC_LOCKED = 4163,
    };

    CDifferentialDataDlg(const VeDifferentialData& record, const std::string& vehicleName, QWidget* parent = nullptr);

    const VeDifferentialData& record() const { return table_.record(); }
    int shownSpeeds() const { return table_.speeds(); }
    // Another number of speeds shown, as a choice in the list does.
    void chooseSpeeds(int speeds);
    CEditGrid* grid() const { return grid_; }
    static std::vector<std::string> languageKeys();

protected:
    bool onOk() override;

private:
    void showSpeeds();
    std::vector<float> shownRatios() const;

    DifferentialTable table_;
    TableRecordCopy ratios_;
    CEditGrid* grid_ = nullptr;
    QComboBox* speeds_ = nullptr;
    QRadioButton* types_[3] = {};
};
