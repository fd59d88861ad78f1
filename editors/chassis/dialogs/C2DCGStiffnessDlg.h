#pragma once
// The distance from the centre of gravity to one side of the two-dimensional vehicle's body
// (front, back, right or left) with the dimensions that follow from it, and that side's crush
// stiffness A, B and Kv. One class for the four sides; each dialog's object name is its side's
// class name (C2DCGToFrontStiffnessDlg, ...). The distance is shown in the user's dimensions
// basis. OK checks the distance, then A, B and Kv, and writes the vehicle's records itself
// (CgSideRules); Cancel leaves the vehicle alone.
#include "editors/chassis/CgSideRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class SliderRows;
class VehicleNode;

class C2DCGStiffnessDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDC_DIMENSIONS = 4158, IDC_STIFFNESS_GROUP = 4157, IDC_A = 1732, IDC_A_SLIDER = 1731, IDC_A_LABEL = 2315,
           IDC_B = 1734, IDC_B_SLIDER = 1733, IDC_B_LABEL = 2316, IDC_KV = 1736, IDC_KV_SLIDER = 1735,
           IDC_KV_LABEL = 2317 };

    C2DCGStiffnessDlg(VehicleNode& vehicle, CgSide side, const BasisOffset& offset, QWidget* parent = nullptr);
    ~C2DCGStiffnessDlg() override;

    // Every language key the side's dialog reads (checked before it is made).
    static std::vector<std::string> languageKeys(CgSide side);

protected:
    bool onOk() override;

private:
    void distanceTyped();

    VehicleNode& vehicle_;
    CgSide side_;
    BasisOffset offset_;
    std::unique_ptr<SliderRows> rows_;
    float distance_ = 0;  // program units, shown basis
    float a_ = 0, b_ = 0, kv_ = 0;
    QLineEdit* first_ = nullptr;
    QLineEdit* second_ = nullptr;
};
