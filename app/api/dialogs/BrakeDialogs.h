#pragma once
// The dialogs of the brake editors (editors/brake).

class QWidget;
class VehicleNode;
struct VeBrakeSystem;
struct VeBrakes;

// The vehicle's brake system (a click on the brake pedal), on a copy of the record: true after OK
// (the caller writes it back and marks the events when its bytes changed).
class BrakeSystemPressureDialog {
public:
    virtual ~BrakeSystemPressureDialog() = default;
    virtual bool brakeSystemPressure(QWidget* parent, VeBrakeSystem& brakes) = 0;
};

// The brake assembly of one wheel (axle 0..2, side 1 left, 0 right) on a copy of its brakes.
class BrakeAssemblyDialog {
public:
    virtual ~BrakeAssemblyDialog() = default;
    virtual bool brakeAssembly(QWidget* parent, VeBrakes& brakes, VehicleNode& vehicle, int axle, int side) = 0;
};

// The brake of one wheel in the two-dimensional model (antilock, copies, the air brake's S-cam
// geometry) on a copy of its brakes; axle 0..2, side 1 left, 0 right.
class BrakeAssembly2DDialog {
public:
    virtual ~BrakeAssembly2DDialog() = default;
    virtual bool brakeAssembly2D(QWidget* parent, VeBrakes& brakes, VehicleNode& vehicle, int axle, int side) = 0;
};
