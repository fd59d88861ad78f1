#pragma once
// The dialogs of the chassis editors (editors/chassis) that a click on the shown vehicle or the
// vehicle menu opens.
#include <string>

class QWidget;
struct VeAirbags;
struct VeBeltRestraints;
struct VeDrag;
struct VeDrivetrain;
struct VeSteeringSystem;
struct VeTorsionData;

// The wheel menu of a click on a wheel ("1l" .. "3r").
class WheelDialog {
public:
    virtual ~WheelDialog() = default;
    virtual bool wheel(QWidget* parent, const std::string& wheelId) = 0;
};

class DrivetrainDialog {
public:
    virtual ~DrivetrainDialog() = default;
    virtual bool drivetrain(QWidget* parent, VeDrivetrain& drivetrain) = 0;
};

class SteeringSystemDialog {
public:
    virtual ~SteeringSystemDialog() = default;
    virtual bool steeringSystem(QWidget* parent, VeSteeringSystem& steering) = 0;
};

// A click on an airbag icon or a belt anchor of the vehicle.
class AirbagDialog {
public:
    virtual ~AirbagDialog() = default;
    virtual bool airbag(QWidget* parent, VeAirbags& airbags) = 0;
};
class BeltRestraintsDialog {
public:
    virtual ~BeltRestraintsDialog() = default;
    virtual bool beltRestraints(QWidget* parent, VeBeltRestraints& belts) = 0;
};

// The vehicle menu's aerodynamic drag and body torsion, each on the vehicle's own record; true
// when the record was changed.
class AerodynamicDragDialog {
public:
    virtual ~AerodynamicDragDialog() = default;
    virtual bool aerodynamicDrag(QWidget* parent, VeDrag& drag) = 0;
};
class BodyTorsionDialog {
public:
    virtual ~BodyTorsionDialog() = default;
    virtual bool bodyTorsion(QWidget* parent, VeTorsionData& torsion) = 0;
};
