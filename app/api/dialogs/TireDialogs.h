#pragma once
// The dialogs of the tire editors (editors/tire) that another folder opens.

class QWidget;
class VehicleNode;
struct VeWheelInfo;

// The tire of one wheel of the vehicle (axle 0..2, side 0 right, 1 left), chosen from the tire
// databases. slot is a copy of the wheel; after OK (true) it holds the wheel's new tire, tire
// count and spacing, and the dialog has written them (and the copies asked for) into the vehicle.
class TireInfoDialog {
public:
    virtual ~TireInfoDialog() = default;
    virtual bool tireInfo(QWidget* parent, VehicleNode& vehicle, int axle, int side, VeWheelInfo& slot) = 0;
};
