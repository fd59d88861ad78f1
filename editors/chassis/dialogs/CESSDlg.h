#pragma once
// The stability systems of a drivetrain: whether traction control and yaw stability control are
// installed, seven activation thresholds and two activation rates, each with a slider. A row is
// editable when a system it belongs to is checked; OK checks the rows of the systems checked
// (the yaw control's first) and stores every row as shown. Edits a copy; the caller takes
// record() after OK.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class SliderRows;

class CESSDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 528, IDC_TCS = 4080, IDC_YSC = 4081, IDC_THRESHOLDS = 4162, IDC_RATES = 4181,
    };
    // The label, slider and edit ids of each row, in the order of stability::Field.
    static const int kRowIds[9][3];

    CESSDlg(const VeESS& record, const std::string& vehicleName, QWidget* parent = nullptr);
    ~CESSDlg() override;

    const VeESS& record() const { return work_; }
    static std::vector<std::string> languageKeys();

protected:
    bool onOk() override;

private:
    void enableRows();

    VeESS work_;
    float values_[9] = {};
    std::unique_ptr<SliderRows> rows_;
    QCheckBox* tcs_ = nullptr;
    QCheckBox* ysc_ = nullptr;
    QGroupBox* thresholds_ = nullptr;
    QGroupBox* rates_ = nullptr;
};
