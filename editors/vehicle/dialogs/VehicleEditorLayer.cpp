/*
 * Runs the vehicle dialogs for the shell: each method builds its dialog, runs it modally and
 * reports whether it was accepted. vehicleCG opens the vehicle menu with a MenuHost, through which
 * the menu starts its child dialogs, updates the vehicle's kit and reaches the shell. Some
 * children are built here, while others are asked for through the shell's DialogRegistry and
 * depend on what is registered there. Kit work goes through kit.built() and is skipped when that
 * gives null.
 */
#include "editors/vehicle/dialogs/VehicleEditorLayer.h"

#include "app/api/ProfilePath.h"
#include "app/api/ShellServices.h"
#include "app/api/dialogs/ChassisDialogs.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/vehicle/dialogs/CCGExtentDlg.h"
#include "editors/vehicle/dialogs/CInterVehicleConnectionDlg3D.h"
#include "editors/vehicle/dialogs/CMoveCgDlg.h"
#include "editors/vehicle/dialogs/CVeContactSurfaceDlg.h"
#include "editors/vehicle/dialogs/CVeInertiaDlg.h"
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "editors/vehicle/dialogs/CVehCGDlg.h"
#include "editors/vehicle/dialogs/CVehHandlingPropertiesDlg.h"
#include "editors/vehicle/dialogs/VehLightsDlg.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/CgBasis.h"
#include "model/VehicleManager.h"
#include "platform/Files.h"

#include <Inventor/nodes/SoSeparator.h>

#include <cstring>
#include <memory>

namespace {

// Installing and removing must use the same name, or the removal would not find the layer.
constexpr const char* kLayerName = "editors/vehicle";

}  // namespace

VehicleEditorLayer::VehicleEditorLayer(ShellServices& shell) : shell_(shell) {}

// request carries values both ways. The dialog works on a copy of *request.info, and the request
// is written only after OK, so a cancelled dialog leaves it as it was. A null info is refused
// before a dialog is made.
bool VehicleEditorLayer::vehicleInfo(QWidget* parent, VehicleInfoRequest& request)
{
    if (!request.info)
        return false;
    VehicleInfoRules::Setup setup;
    setup.info = *request.info;
    setup.initFromVehicle = request.edit;
    setup.usedByCalculatedEvent = request.inCalculatedEvent;
    setup.vehicleId = request.id;
    CVeInfoDlg dialog(setup, shell_.caseVehicles(), request.vehicle, parent);
    // Has to be set before exec, which does not return until the dialog is closed.
    dialog.setGravity(shell_.gravity());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *request.info = dialog.info();
    // The wizard fields are written only when a wizard was applied; otherwise they keep what the
    // caller put there.
    if (dialog.wizardApplied()) {
        request.wizard = true;
        const VeInfo& info = dialog.info();
        // The name is a fixed array that may be full with no terminating zero, so the length is
        // limited to its size. "Van" gives 3 characters, and a full array gives exactly sizeof
        // info.name.
        request.wizardName.assign(info.name, strnlen(info.name, sizeof info.name));
        request.wizardVehicle = dialog.takeWizardVehicle();
    }
    // A reference into the dialog, so the selections have to be read before this function ends and
    // the dialog goes.
    const VehicleInfoRules& rules = dialog.rules();
    request.type = rules.typeIndex();
    request.make = rules.list(VehicleInfoRules::Make).selectedText();
    request.model = rules.list(VehicleInfoRules::Model).selectedText();
    request.year = rules.list(VehicleInfoRules::Year).selectedText();
    request.style = rules.list(VehicleInfoRules::Style).selectedText();
    request.databaseFile = rules.databaseEntry();
    return true;
}

namespace {

// Every event of the list that uses the vehicle rebuilds its contact pairs before it is next
// played; an entry of the list whose event cannot be found is said ("ErBadCN") and skipped.
void markContactsChanged(CalcManager* events, int32_t vehicleId)
{
    // Without an event list there is nothing to mark.
    if (!events)
        return;
    for (int32_t i = 0; i < events->count(); ++i) {
        CalcNode* event = events->getEvent(events->idAt(i), "CVeContactSurfaceDlg");
        if (!event) {
            showMessageKey("ErBadCN");
            continue;
        }
        // Only the flag is set here. With three events of which the first and third use the
        // vehicle, those two are flagged and the second is left alone.
        if (event->isObjectInEvent(vehicleId))
            event->contactsChanged = 1;
    }
}

// The caller owns the dialog and must test for null, which is the answer to a value that matches
// no case.
std::unique_ptr<CCGExtentDlg> makeExtentDialog(CgExtent which, VehicleNode& vehicle, const BasisOffset& offset,
                                               QWidget* parent)
{
    // There is no default label, so a compiler that checks enum switches can point out a CgExtent
    // added without a dialog.
    switch (which) {
    case CgExtent::Front:
        return std::make_unique<CCGToFrontDlg>(vehicle, offset, parent);
    case CgExtent::Back:
        return std::make_unique<CCGToBackDlg>(vehicle, offset, parent);
    case CgExtent::RightSide:
        return std::make_unique<CCgToRightSideDlg>(vehicle, offset, parent);
    case CgExtent::LeftSide:
        return std::make_unique<CCgToLeftSideDlg>(vehicle, offset, parent);
    case CgExtent::Top:
        return std::make_unique<CCgToTop>(vehicle, offset, parent);
    case CgExtent::Bottom:
        return std::make_unique<CCgToBottDlg>(vehicle, offset, parent);
    }
    return nullptr;
}

// The vehicle menu's view of the shell: the marks, the kit and the child dialogs of one vehicle.
class MenuHost : public VehicleMenuWindowHost {
public:
    // Shell and vehicle are held by reference and must outlive the host; vehicleCG keeps the host
    // on its stack for one run of the menu.
    MenuHost(ShellServices& shell, VehicleNode& vehicle, QWidget* parent)
        : shell_(shell), vehicle_(vehicle), parent_(parent)
    {
    }

    void setCaseModified() override { shell_.setCaseModified(); }
    void markEventsUsingObject(int32_t id, const std::string& reasonKey) override
    {
        shell_.markEventsUsingObject(id, reasonKey);
    }
    void markMeshDirty(int32_t id) override { shell_.markMeshDirty(id); }
    void rebuildKit(bool reloadGeometry) override
    {
        // A vehicle with no built kit has nothing to rebuild, but the view is redrawn either way.
        if (VehicleKit* kit = vehicle_.kit.built())
            kit->rebuild(reloadGeometry ? 1 : 0);
        shell_.redraw();
    }
    void buildBeltAnchors() override
    {
        // Reads the belts from the vehicle, so it shows an edit only after runChild has stored it
        // there.
        if (VehicleKit* kit = vehicle_.kit.built())
            kit->buildBeltAnchors(vehicle_.belts);
        shell_.redraw();
    }
    void buildAirbagIcons() override
    {
        if (VehicleKit* kit = vehicle_.kit.built())
            kit->buildAirbagIcons(vehicle_.airbags);
        shell_.redraw();
    }
    void setStatusText(const std::string& text) override { shell_.setStatusText(text); }
    std::string statusText() const override { return shell_.statusText(); }
    void redraw() override { shell_.redraw(); }

    // The children built in this file are always available; the rest depend on the registry. Each
    // has<> names the interface that runChild asks for the same command, so the two switches must
    // be changed together.
    bool available(VehicleMenuCommand command) const override
    {
        DialogRegistry& dialogs = shell_.dialogs();
        switch (command) {
        case VehicleMenuCommand::Inertias:
        case VehicleMenuCommand::MoveCG:
        case VehicleMenuCommand::Handling:
        case VehicleMenuCommand::Color:
        case VehicleMenuCommand::GeometryFile:
        case VehicleMenuCommand::ContactSurfaces:
            return true;
        case VehicleMenuCommand::Belts:
            return dialogs.has<BeltRestraintsDialog>();
        case VehicleMenuCommand::Airbags:
            return dialogs.has<AirbagDialog>();
        case VehicleMenuCommand::Connections:
            return dialogs.has<InterVehicleConnectionDialog>();
        case VehicleMenuCommand::Drag:
            return dialogs.has<AerodynamicDragDialog>();
        case VehicleMenuCommand::BodyTorsion:
            return dialogs.has<BodyTorsionDialog>();
        case VehicleMenuCommand::Lights:
            return true;
        }
        return false;
    }

    // True means the child was accepted. Handling is the exception: it answers false however its
    // dialog ends, so an OK there cannot be read from the result.
    bool runChild(VehicleMenuCommand command) override
    {
        const float gravity = shell_.gravity();
        // Worked out again on each call, from the vehicle as it stands then, so that a change made
        // by an earlier child is counted.
        const BasisOffset offset = BasisOffset::ofVehicle(vehicle_, gravity);
        DialogRegistry& dialogs = shell_.dialogs();
        switch (command) {
        case VehicleMenuCommand::Inertias: {
            CVeInertiaDlg dialog(vehicle_, vehicle_.inertialData, offset, gravity, applicationProfilePath(), parent_);
            // The order matters: with an entry missing, exec is not reached and the dialog never
            // appears.
            return !dialog.entriesMissing() && dialog.exec() == QDialog::Accepted;
        }
        case VehicleMenuCommand::MoveCG: {
            const Configuration* configuration = theConfiguration();
            // The total basis needs a configuration whose totalMassDimensions is exactly 1; no
            // configuration, or another value, gives false.
            const bool totalBasis = configuration && configuration->totalMassDimensions == 1;
            CMoveCgDlg dialog(vehicle_, offset, totalBasis, gravity, parent_);
            if (dialog.entriesMissing() || dialog.exec() != QDialog::Accepted)
                return false;
            // The three components are copied only after OK, so a cancelled move leaves changeCG
            // alone.
            for (int k = 0; k < 3; ++k)
                vehicle_.changeCG[k] = dialog.moveVector()[size_t(k)];
            shell_.redraw();
            return true;
        }
        case VehicleMenuCommand::Handling: {
            CVehHandlingPropertiesDlg dialog(vehicle_, parent_);
            if (!dialog.entriesMissing())
                dialog.exec();
            return false;
        }
        case VehicleMenuCommand::Belts: {
            // The belts are edited on a copy, so a refused or cancelled dialog leaves the
            // vehicle's belts untouched.
            VeBeltRestraints belts = vehicle_.belts;
            if (!dialogs.ask(&BeltRestraintsDialog::beltRestraints, parent_, belts))
                return false;
            vehicle_.belts = belts;
            return true;
        }
        case VehicleMenuCommand::Airbags:
            // Unlike the belts, the airbags are handed over as the vehicle's own record, so any
            // change the dialog makes is made directly in the vehicle. The connection, drag and
            // torsion below work the same way.
            return dialogs.ask(&AirbagDialog::airbag, parent_, vehicle_.airbags);
        case VehicleMenuCommand::Connections:
            return dialogs.ask(&InterVehicleConnectionDialog::interVehicleConnection, parent_, vehicle_.connection);
        case VehicleMenuCommand::Drag:
            return dialogs.ask(&AerodynamicDragDialog::aerodynamicDrag, parent_, vehicle_.drag);
        case VehicleMenuCommand::BodyTorsion:
            return dialogs.ask(&BodyTorsionDialog::bodyTorsion, parent_, vehicle_.torsion);
        case VehicleMenuCommand::ContactSurfaces:
            return runContactSurfaces(offset);
        case VehicleMenuCommand::Lights:
            return runLights();
        // These two commands have no child dialog here and end in the false below.
        case VehicleMenuCommand::Color:
        case VehicleMenuCommand::GeometryFile:
            break;
        }
        return false;
    }

    void loadGeometry(const std::string& name, bool inImagesFolder) override
    {
        if (VehicleKit* kit = vehicle_.kit.built())
            kit->loadGeometry(name, inImagesFolder);
        shell_.redraw();
    }
    void scanLights() override
    {
        if (VehicleKit* kit = vehicle_.kit.built()) {
            // The scan comes before the attachment, so the shell receives the kit with its lights
            // already scanned.
            kit->scanLights();
            shell_.attachVehicleLights(kit);
        }
    }
    bool exportBodyGeometry(const std::string& path) override
    {
        VehicleKit* kit = vehicle_.kit.built();
        // False both when there is no built kit and when the export itself fails.
        return kit && kit->exportBodyGeometry(path);
    }
    bool confirmReplaceGeometry(const std::string& name) override
    {
        // Only Yes replaces the geometry; any other answer counts as a refusal.
        return showMessage(formatText(languageText("QuReplaceGeometryFile"), name), MsgButtons::YesNo,
                           MsgIcon::Question) == MsgAnswer::Yes;
    }
    // Serves both opening and saving: save changes the title and the request's mode, while folder
    // and filters stay the same.
    std::string chooseGeometryFile(bool save, const std::string& currentName) override
    {
        // The dialog starts in the vehicle images folder, made when the data folder has none yet.
        platform::makeDirectories(imagesFolder());
        FileRequest request;
        request.title = save ? "Save As" : "Open";
        request.folder = imagesFolder();
        request.currentName = currentName;
        request.filters = "Qel Geometry Files (*.q3d);;AllFiles (*.*)";
        request.save = save;
        return shell_.chooseFile(request);
    }
    std::string imagesFolder() const override { return folderPath(DP_VEHICLESIMAGES); }

private:
    // The contact surfaces on a copy, kept on OK. A deleted surface changes the contact pairs of
    // the events that use the vehicle: they rebuild them when next played.
    bool runContactSurfaces(const BasisOffset& offset)
    {
        CVeContactSurfaceDlg::StatusText status;
        // The callbacks hold this host by pointer, which works because the dialog is local and
        // ends before the host does.
        status.get = [this] { return shell_.statusText(); };
        status.set = [this](const std::string& text) { shell_.setStatusText(text); };
        CVeContactSurfaceDlg dialog(vehicle_.contactSurfaces, vehicle_.getName(), offset, status, parent_);
        if (dialog.entriesMissing() || dialog.exec() != QDialog::Accepted)
            return false;
        vehicle_.contactSurfaces = dialog.rules().record();
        // Surfaces that were only edited or added do not mark the events; one deletion is enough
        // to mark every event found that uses the vehicle.
        if (dialog.rules().deletedAny())
            markContactsChanged(shell_.caseEvents(), vehicle_.id());
        return true;
    }

    // The lights on a copy of the vehicle's list, kept on OK; Test colours the lights of the
    // vehicle's kit.
    bool runLights()
    {
        const int32_t id = vehicle_.id();
        ShellServices& shell = shell_;
        // Holds the vehicle's id, not the vehicle, and looks it up on each call. If the vehicle or
        // its kit cannot be found, no light is coloured and the view is just redrawn.
        const auto colourLights = [&shell, id](VeLightList& lights) {
            VehicleManager* vehicles = shell.caseVehicles();
            VehicleNode* vehicle = vehicles ? vehicles->findVehicle(id) : nullptr;
            // The lights live in the body read from the geometry file.
            if (VehicleKit* kit = vehicle ? vehicle->kit.built() : nullptr)
                applyVehicleLightColors(lights, kit->getBodySeparator(true));
            shell.redraw();
        };
        VehLightsDlg dialog(vehicle_.lights, vehicle_.getName(), colourLights, parent_);
        if (dialog.entriesMissing() || dialog.exec() != QDialog::Accepted)
            return false;
        vehicle_.lights = dialog.result();
        // The dialog does not colour the lights on OK, so the accepted list is applied here. After
        // Cancel the dialog has already put the earlier colours back.
        colourLights(vehicle_.lights);
        return true;
    }

    ShellServices& shell_;
    VehicleNode& vehicle_;
    QWidget* parent_;
};

}  // namespace

// Works on the case's current vehicle; with no vehicle list or no current vehicle it returns false
// without opening the menu.
bool VehicleEditorLayer::vehicleCG(QWidget* parent, const std::string&)
{
    VehicleManager* vehicles = shell_.caseVehicles();
    auto* vehicle = vehicles ? static_cast<VehicleNode*>(vehicles->getNode(vehicles->currentId(), "CVehCGDlg")) : nullptr;
    if (!vehicle)
        return false;
    // Declared before the menu that refers to it, so it is destroyed after the menu.
    MenuHost host(shell_, *vehicle, parent);
    CVehCGDlg menu(*vehicle, host, parent);
    return menu.exec() == QDialog::Accepted;
}

bool VehicleEditorLayer::interVehicleConnection(QWidget* parent, VeConnection& connection)
{
    VehicleManager* vehicles = shell_.caseVehicles();
    auto* vehicle = vehicles ? static_cast<VehicleNode*>(vehicles->getNode(vehicles->currentId(), "CInterVehicleConnectionDlg3D"))
                             : nullptr;
    // The dialog also runs without a current vehicle, then with an empty name and a default
    // offset. The connection being edited is the caller's either way.
    const BasisOffset offset = vehicle ? BasisOffset::ofVehicle(*vehicle, shell_.gravity()) : BasisOffset();
    CInterVehicleConnectionDlg3D dialog(connection, vehicle ? vehicle->getName() : std::string(), offset, parent);
    return !dialog.entriesMissing() && dialog.exec() == QDialog::Accepted;
}

// The vehicle comes from the caller, not from the case's current id as in the two methods above.
bool VehicleEditorLayer::cgExtent(QWidget* parent, CgExtent which, VehicleNode& vehicle)
{
    std::unique_ptr<CCGExtentDlg> dialog =
        makeExtentDialog(which, vehicle, BasisOffset::ofVehicle(vehicle, shell_.gravity()), parent);
    // Null has to be tested first, since makeExtentDialog may return no dialog to ask about its
    // entries.
    if (!dialog || dialog->entriesMissing())
        return false;
    return dialog->exec() == QDialog::Accepted;
}

void installVehicleEditorDialogs()
{
    // Registers a function, not a layer: each call of it makes a new layer bound to the shell it
    // is given.
    addProgramDialogLayer(kLayerName, [](ShellServices& shell) { return std::make_unique<VehicleEditorLayer>(shell); });
}

void removeVehicleEditorDialogs()
{
    // Takes out what installVehicleEditorDialogs registered, by name alone.
    removeProgramDialogLayer(kLayerName);
}
