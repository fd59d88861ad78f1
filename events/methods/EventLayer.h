#pragma once
// The dialogs of event management in the program: the layer that opens the event information,
// copy event and simulation controls dialogs and the calculation-method options, and makes the
// event objects window. The only file of the folder that knows the shell: the dialogs see it
// through EventDialogHost, which ShellEventDialogHost does over the shell's services.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EventMethodsDialogs.h"
#include "events/methods/EventDialogHost.h"

#include <memory>

class ShellServices;

// What the dialogs ask of the main view, done through the shell's services.
class ShellEventDialogHost : public EventDialogHost {
public:
    explicit ShellEventDialogHost(ShellServices& shell) : shell_(shell) {}

    CalcManager* caseEvents() override;
    HumanManager* caseHumans() override;
    VehicleManager* caseVehicles() override;
    void renewResultWindowTitles() override;
    std::unique_ptr<PhysicsProcess> makeProbeProcess() override;
    void resetPlaybackToStart() override;
    void setDocumentModified() override;
    void setSelectedObject(int32_t id, bool isHuman) override;
    void setPositionWindowShowsHuman(bool human) override;
    void hidePositionVelocityWindow() override;
    void redrawView() override;
    void hideKeyResultsWindows() override;

private:
    ShellServices& shell_;
};

class EventLayer : public DialogLayer,
                   public EventInfoDialog,
                   public CopyEventDialog,
                   public SimulationControlsDialog,
                   public EventObjectsTreeDialog,
                   public CalculationOptionsDialog,
                   public TorvexOptionsDialog,
                   public VehicleMeshDialog,
                   public SurfaceInfoDialog {
public:
    explicit EventLayer(ShellServices& shell);
    ~EventLayer() override;

    bool eventInfo(QWidget* parent, HumanManager& humans, VehicleManager& vehicles, CalcNode& event,
                   bool edit) override;
    bool copyEvent(QWidget* parent, CalcManager& events) override;
    bool simulationControls(QWidget* parent, SimulationControls& controls) override;
    EventObjectsWindow* eventObjectsTree(QWidget* parent) override;

    // The options of the current event: one dialog per method, the TORVEX options, the vehicle
    // mesh of the view's selected vehicle and the surface information options.
    bool calculationOptions(QWidget* parent, CalcOptionsDialog dialog, CalcNode& event) override;
    bool torvexOptions(QWidget* parent, CalcNode& event, TorvexOptions& options) override;
    bool vehicleMesh(QWidget* parent, CaMeshData& mesh) override;
    bool surfaceInfo(QWidget* parent, SurfaceInfoOptions& options) override;

    EventDialogHost& host() { return *host_; }

private:
    ShellServices& shell_;
    std::unique_ptr<EventDialogHost> host_;
};

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installEventDialogs();
