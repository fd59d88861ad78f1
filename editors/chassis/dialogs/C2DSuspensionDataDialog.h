#pragma once
// The suspension of one wheel of the two-dimensional vehicle: the type, the roll couple
// distribution and the inter-tandem load transfer, and a copy of the whole suspension to the
// other wheel of the axle. OK writes the vehicle itself: the roll couple over the axles and
// sides, the wheel's type and transfer, the partner's axle-level values (SuspensionRules) and the
// copy, whose steer-axis point is worked out from its own wheel's location. Cancel and a refused
// value leave the vehicle alone.
#include "foundation/widgets/CQelDialog.h"

#include <memory>
#include <string>
#include <vector>

class SliderRows;
class VehicleNode;

class C2DSuspensionDataDialog : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 100, IDC_TYPE_LABEL = 1005, IDC_TYPE = 1001, IDC_ROLL_LABEL = 1007, IDC_ROLL_SLIDER = 4166,
           IDC_ROLL = 1009, IDC_TANDEM_LABEL = 1006, IDC_TANDEM_SLIDER = 1002, IDC_TANDEM = 1003, IDC_COPY = 1004 };

    C2DSuspensionDataDialog(VehicleNode& vehicle, int axle, int side, QWidget* parent = nullptr);
    ~C2DSuspensionDataDialog() override;

    static std::vector<std::string> languageKeys();

protected:
    bool onOk() override;

private:
    void typeChosen(int index);

    VehicleNode& vehicle_;
    int axle_, side_;
    std::unique_ptr<SliderRows> rows_;
    float interTandem_ = 0, rollCouple_ = 0;
};
