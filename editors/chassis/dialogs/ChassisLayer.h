#pragma once
// The chassis editors in the program: the layer that answers the wheel menu of a click on a
// wheel and the steering of a click on the steering wheel, made over the shell's services. The only file of the folder that knows the shell.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/ChassisDialogs.h"
#include "editors/chassis/dialogs/ChassisHost.h"

class ShellServices;

class ChassisLayer : public DialogLayer,
                     public WheelDialog,
                     public DrivetrainDialog,
                     public SteeringSystemDialog,
                     public AerodynamicDragDialog,
                     public BodyTorsionDialog,
                     public AirbagDialog,
                     public BeltRestraintsDialog,
                     private ChassisHost {
public:
    explicit ChassisLayer(ShellServices& shell) : shell_(shell) {}

    // The wheel menu of the vehicle on show; true only after "Brake...".
    bool wheel(QWidget* parent, const std::string& wheelId) override;
    // The steering of the vehicle on show: the full model's dialog or, while vehicles are edited
    // with the two-dimensional model, its own. On OK the record is written, the case modified and
    // the events that use the vehicle marked; true then.
    bool steeringSystem(QWidget* parent, VeSteeringSystem& steering) override;
    // The drivetrain of the vehicle on show (a click on its engine): on OK the record is
    // written, the case modified and the events that use the vehicle marked; true then.
    bool drivetrain(QWidget* parent, VeDrivetrain& drivetrain) override;
    // The vehicle menu's drag and torsion of the vehicle on show; true after OK (the record
    // then holds the new values).
    bool aerodynamicDrag(QWidget* parent, VeDrag& drag) override;
    bool bodyTorsion(QWidget* parent, VeTorsionData& torsion) override;
    // The airbags and belts of the vehicle on show (the vehicle menu's buttons and the view's
    // icon clicks); true after OK, the record then holding every slot edited. The callers mark.
    bool airbag(QWidget* parent, VeAirbags& airbags) override;
    bool beltRestraints(QWidget* parent, VeBeltRestraints& belts) override;

    // What the folder's dialogs see of the shell.
    ChassisHost& host() { return *this; }

private:
    VehicleNode* vehicleOnShow() const override;
    int threeDMode() const override;
    float gravity() const override;
    void setCaseModified() override;
    void markEventsUsingVehicle(int32_t vehicleId, const std::string& reasonKey) override;
    std::string statusText() const override;
    void setStatusText(const std::string& text) override;
    std::string chooseFile(const FileRequest& request) override;
    void redraw() override;
    bool hasTireDialog() const override;
    bool tireInfo(QWidget* parent, VehicleNode& vehicle, int axle, int side, VeWheelInfo& slot) override;

    ShellServices& shell_;
};

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installChassisDialogs();
