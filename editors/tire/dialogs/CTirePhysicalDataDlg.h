#pragma once
// The physical data of one tire: radius, widths, tread, pressure, deflection rates, trail,
// aligning torque, weight, inertias, rolling resistance and the skid-mark threshold, each with a
// slider. The mass is shown as a weight under the case's gravity. The maximum width comes from
// the size designation: shown, not edited. Edits a copy; the caller takes record() after OK.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeTireInfo.h"

#include <memory>

class SliderRows;

class CTirePhysicalDataDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 282,
        IDC_RADIUS = 1759, IDC_RADIUS_SLIDER = 1758, IDC_RADIUS_LABEL = 2325,
        IDC_MAX_WIDTH = 1781, IDC_MAX_WIDTH_SLIDER = 1780, IDC_MAX_WIDTH_LABEL = 2338,
        IDC_TREAD_WIDTH = 1787, IDC_TREAD_WIDTH_SLIDER = 1786, IDC_TREAD_WIDTH_LABEL = 2341,
        IDC_TREAD_DEPTH = 1785, IDC_TREAD_DEPTH_SLIDER = 1784, IDC_TREAD_DEPTH_LABEL = 2340,
        IDC_PRESSURE = 1783, IDC_PRESSURE_SLIDER = 1782, IDC_PRESSURE_LABEL = 2339,
        IDC_DEFL_RATE1 = 1761, IDC_DEFL_RATE1_SLIDER = 1760, IDC_DEFL_RATE1_LABEL = 2326,
        IDC_DEFL_RATE2 = 1763, IDC_DEFL_RATE2_SLIDER = 1762, IDC_DEFL_RATE2_LABEL = 2327,
        IDC_DEFL2 = 1765, IDC_DEFL2_SLIDER = 1764, IDC_DEFL2_LABEL = 2328,
        IDC_DEFL_MAX = 1767, IDC_DEFL_MAX_SLIDER = 1766, IDC_DEFL_MAX_LABEL = 2329,
        IDC_TRAIL = 1769, IDC_TRAIL_SLIDER = 1768, IDC_TRAIL_LABEL = 2330,
        IDC_TORQUE = 1771, IDC_TORQUE_SLIDER = 1770, IDC_TORQUE_LABEL = 2331,
        IDC_WEIGHT = 1773, IDC_WEIGHT_SLIDER = 1772, IDC_WEIGHT_LABEL = 2332,
        IDC_SPIN_INERTIA = 1775, IDC_SPIN_INERTIA_SLIDER = 1774, IDC_SPIN_INERTIA_LABEL = 2333,
        IDC_STEER_INERTIA = 1777, IDC_STEER_INERTIA_SLIDER = 1776, IDC_STEER_INERTIA_LABEL = 2334,
        IDC_ROLL_CONST = 1779, IDC_ROLL_CONST_SLIDER = 1778, IDC_ROLL_CONST_LABEL = 2335,
        IDC_ROLL_LINEAR = 1540, IDC_ROLL_LINEAR_SLIDER = 1557, IDC_ROLL_LINEAR_LABEL = 2336,
        IDC_MIN_SKID = 1541, IDC_MIN_SKID_SLIDER = 1558, IDC_MIN_SKID_LABEL = 2337,
    };

    // tire: the tire edited (its name and key make the title); gravity: the case's.
    CTirePhysicalDataDlg(const VeTireInfo& tire, float gravity, QWidget* parent = nullptr);
    ~CTirePhysicalDataDlg() override;

    const VeTirePhysicalData& record() const { return work_; }

protected:
    bool onOk() override;

private:
    VeTirePhysicalData work_;
    float gravity_;
    float weight_;  // program units
    std::unique_ptr<SliderRows> rows_;
};
