#pragma once
// The springs and shock absorbers of one wheel: seven fields, each with its slider. The roll
// centre height and the lateral spring spacing belong to an axle and cannot be changed for an
// independent suspension (they are shown and kept). Edits a copy; the caller takes record()
// after OK.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

#include <memory>

class SliderRows;

class CSpringsShocksDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 271,
        IDC_RIDE = 1718, IDC_RIDE_SLIDER = 1717, IDC_RIDE_LABEL = 2300,
        IDC_ROLL_STIFFNESS = 1720, IDC_ROLL_STIFFNESS_SLIDER = 1719, IDC_ROLL_STIFFNESS_LABEL = 2301,
        IDC_ROLL_CENTER = 1722, IDC_ROLL_CENTER_SLIDER = 1721, IDC_ROLL_CENTER_LABEL = 2302,
        IDC_SPACING = 1724, IDC_SPACING_SLIDER = 1723, IDC_SPACING_LABEL = 2303,
        IDC_DAMPING = 1726, IDC_DAMPING_SLIDER = 1725, IDC_DAMPING_LABEL = 2304,
        IDC_FRICTION = 1728, IDC_FRICTION_SLIDER = 1727, IDC_FRICTION_LABEL = 2305,
        IDC_NULL_BAND = 1730, IDC_NULL_BAND_SLIDER = 1729, IDC_NULL_BAND_LABEL = 2306,
    };

    // suspensionType: the type chosen in the suspension dialog (0 independent).
    CSpringsShocksDlg(const VeSpringsShocks& record, int axle, int side, int suspensionType, QWidget* parent = nullptr);
    ~CSpringsShocksDlg() override;

    const VeSpringsShocks& record() const { return work_; }

protected:
    bool onOk() override;

private:
    VeSpringsShocks work_;
    std::unique_ptr<SliderRows> rows_;
};
