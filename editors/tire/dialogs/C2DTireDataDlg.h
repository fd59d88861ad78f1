#pragma once
// The tire page of one wheel of the two-dimensional vehicle: eight single values of its tire
// (TwoDTireRules), single or dual tires, the copies to the other side and the other axles, and
// the roll-off table in its reduced form. OK checks the values in their order, then writes the
// slot (the caller copies it into the wheel) and the copies into the vehicle, modifies the case
// and marks the events that use the vehicle. Cancel discards everything, a roll-off table
// accepted with OK included.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

#include <memory>
#include <string>
#include <vector>

class SliderRows;
class TireHost;
class VehicleNode;

class C2DTireDataDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 465, IDC_MUX = 1001, IDC_SLIDE = 1002, IDC_SLIP = 1003, IDC_VELOCITY = 1004, IDC_CORNERING = 1005,
           IDC_MIN_SKID = 1006, IDC_RADIUS = 1759, IDC_DEFL_RATE = 1761, IDC_DUALS = 1013, IDC_COPY_OTHER_SIDE = 3474,
           IDC_COPY_AXLES = 4168, IDC_ROLLOFF = 1010 };

    C2DTireDataDlg(TireHost& host, VehicleNode& vehicle, int axle, int side, const VeWheelInfo& slot,
                   QWidget* parent = nullptr);
    ~C2DTireDataDlg() override;

    const VeWheelInfo& slot() const { return slot_; }
    const VeTireInfo& tireCopy() const { return tire_; }
    static std::vector<std::string> languageKeys();

protected:
    bool onOk() override;

private:
    void onRollOff();

    TireHost& host_;
    VehicleNode& vehicle_;
    int axle_, side_;
    VeWheelInfo slot_;
    VeTireInfo tire_;
    std::unique_ptr<SliderRows> rows_;
    float values_[8] = {};
};
