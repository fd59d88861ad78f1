#pragma once
// The torsion of the vehicle's body: the height of its torsion axis (in the user's dimensions
// basis) and the torsional stiffness, each with a slider. Edits a copy; the caller takes
// record() after OK.
#include "foundation/widgets/CQelDialog.h"
#include "model/CgBasis.h"
#include "model/records/VeInfo.h"

#include <QString>
#include <memory>
#include <string>

class SliderRows;

class CBodyTorsionDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 257,
        IDC_AXIS = 1606, IDC_AXIS_SLIDER = 1604, IDC_AXIS_LABEL = 2071,
        IDC_STIFFNESS = 1607, IDC_STIFFNESS_SLIDER = 1605, IDC_STIFFNESS_LABEL = 2072,
    };

    CBodyTorsionDlg(const VeTorsionData& record, const std::string& vehicleName, const BasisOffset& offset,
                    QWidget* parent = nullptr);
    ~CBodyTorsionDlg() override;

    const VeTorsionData& record() const { return work_; }

protected:
    bool onOk() override;

private:
    VeTorsionData work_;
    BasisOffset offset_;
    float axis_;       // shown basis, program units
    float stiffness_;
    std::unique_ptr<SliderRows> rows_;
    QString shownTexts_[2];
};
