#include "damage/windows/DamageLayer.h"

#include "app/api/DialogRegistry.h"
#include "app/api/ShellServices.h"
#include "app/api/dialogs/DamageDialogs.h"
#include "app/api/dialogs/EventSetupDialogs.h"
#include "damage/VehicleBodyMesh.h"
#include "damage/windows/CDamageProfileDlg.h"
#include "damage/windows/CDamageProfilesReportDlg.h"
#include "damage/windows/CDamageStudioReportDlg.h"
#include "damage/kits/DamageStudioKits.h"
#include "model/CgBasis.h"
#include "model/InertiaTransfer.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <memory>

namespace {

// The analysis's view of a vehicle: its extents from the centre of gravity, its mass and its
// stored yaw inertia; the whole vehicle's yaw inertia only when asked (it walks the axles).
CdcVehicleData cdcVehicleOf(const VehicleNode& vehicle, float gravity, bool withYawInertia)
{
    CdcVehicleData data;
    data.cgToFront = vehicle.cgToFront.length;
    data.cgToRear = vehicle.cgToRear.length;
    data.cgToRight = vehicle.cgToRightSide.distance;
    data.cgToLeft = vehicle.cgToLeftSide.distance;
    data.halfWidth = (data.cgToRight - data.cgToLeft) / 2;
    data.storedYawInertia = vehicle.inertialData.inertia[2];
    data.mass = vehicle.inertialData.mass;
    data.yawInertia = data.storedYawInertia;
    if (withYawInertia) {
        // The stored inertia is the sprung body's; the whole vehicle turns under the force.
        float sprung = data.storedYawInertia, total = 0;
        const InertiaTransfer transfer(vehicle, BasisOffset::ofVehicle(vehicle, gravity));
        if (transfer.transferInertia(sprung, total, 2, false) && total > 0)
            data.yawInertia = total;
    }
    return data;
}

// The dialogs of the damage analysis the shell opens.
class DamageDialogLayer : public DialogLayer, public DamageProfileDialog {
public:
    explicit DamageDialogLayer(ShellServices& shell) : shell_(shell) {}

    bool damageProfile(QWidget* parent, VehicleDamageData& profile, int32_t vehicleId) override
    {
        VehicleManager* vehicles = shell_.caseVehicles();
        const VehicleNode* vehicle = vehicles ? vehicles->findVehicle(vehicleId) : nullptr;
        if (!vehicle)
            return false;
        DamageProfileContext context;
        context.vehicleName = vehicle->getName();
        const float yaw = cdcVehicleOf(*vehicle, shell_.gravity(), true).yawInertia;
        // Looked up at each refresh: the dialog may outlast nothing, but the vehicle is read afresh.
        context.vehicle = [this, vehicleId, yaw] {
            VehicleManager* list = shell_.caseVehicles();
            const VehicleNode* found = list ? list->findVehicle(vehicleId) : nullptr;
            CdcVehicleData data = found ? cdcVehicleOf(*found, shell_.gravity(), false) : CdcVehicleData {};
            data.yawInertia = yaw;
            return data;
        };
        // The vehicle keeps its sides as front, right, rear, left.
        for (size_t side = 0; side < context.stiffness.size(); ++side)
            context.stiffness[side] = {vehicle->crushStiffness[side].a, vehicle->crushStiffness[side].b};
        if (shell_.dialogs().has<CrushStiffnessDialog>())
            context.editStiffness = [this](QWidget* owner, bool aCoefficients, VehicleDamageData& record, int side) {
                return shell_.dialogs().ask(&CrushStiffnessDialog::crushStiffness, owner,
                                            aCoefficients ? CrushStiffness::A : CrushStiffness::B, record, side);
            };
        CDamageProfileDlg dialog(profile, std::move(context), parent ? parent : shell_.mainWindow());
        return dialog.exec() == QDialog::Accepted;
    }

private:
    ShellServices& shell_;
};

}  // namespace

void installDamageLayer()
{
    registerDamageStudioKits();
    installVehicleBodyMeshes();
    installDamageProfilesWindows();
    installDamageStudioWindows();
    addProgramDialogLayer("damage", [](ShellServices& shell) { return std::make_unique<DamageDialogLayer>(shell); });
}

void removeDamageLayer()
{
    removeProgramDialogLayer("damage");
    removeDamageStudioWindows();
    removeDamageProfilesWindows();
    removeVehicleBodyMeshes();
}
