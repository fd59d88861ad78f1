#pragma once
// The location (x, y, z) of one wheel. OK checks the entered location against the entry's
// ranges, against the other wheel of the axle and against the order of the axles, and then
// writes the wheel locations of the whole vehicle (WheelLocationRules), the partner wheel
// mirrored when "Copy To Other Side" is set. Locations are shown from the centre of gravity of
// the user's dimensions basis. With the two-dimensional model z cannot change and the wheel is
// always mirrored. The caller moves the wheels in the scene and marks the events.
#include "editors/chassis/WheelRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QString>
#include <array>

class QCheckBox;
class VehicleNode;

class CWheelLocationDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 259,
        IDC_X = 1811,
        IDC_Y = 1812,
        IDC_Z = 1813,
        IDC_X_LABEL = 2357,
        IDC_Y_LABEL = 2358,
        IDC_Z_LABEL = 2359,
        IDC_COPY_TO_OTHER_SIDE = 3353,
    };

    // gravity: the case's; threeDMode: the view's (0: the two-dimensional model);
    // totalMassDimensions: the user's dimensions basis (1: from the total-mass CG).
    CWheelLocationDlg(VehicleNode& vehicle, int axle, int side, float gravity, int threeDMode,
                      int32_t totalMassDimensions, QWidget* parent = nullptr);

    // The state of the check box at OK.
    bool copyToOtherSide() const { return copyToOtherSide_; }

protected:
    bool onOk() override;

private:
    VehicleNode& vehicle_;
    WheelLocationRules rules_;
    std::array<float, 3> values_ {};
    // The texts the edit boxes showed: a box left as it was keeps the exact location.
    std::array<QString, 3> shownTexts_;
    QCheckBox* copy_ = nullptr;
    bool copyToOtherSide_ = false;
};
