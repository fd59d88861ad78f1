#pragma once
// The dialogs of event management in the program: the layer of the program's dialog factory
// that opens the event information, copy event and simulation controls dialogs and makes the
// event objects window, over the main view (the view's services reach them through
// EventDialogHost). The calculation-method option dialogs join this layer as they come.
#include "app/ForwardingDialogFactory.h"
#include "events/methods/EventDialogHost.h"

#include <memory>

class CVELDRAView;

// What the dialogs ask of the main view, done on the view.
class ViewEventDialogHost : public EventDialogHost {
public:
    explicit ViewEventDialogHost(CVELDRAView& view) : view_(view) {}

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
    CVELDRAView& view_;
};

class EventDialogs : public ForwardingDialogFactory {
public:
    EventDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath);
    ~EventDialogs() override;

    bool provides(DialogKind dialog) const override;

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
    CVELDRAView& view_;
    std::unique_ptr<EventDialogHost> host_;
};

// Adds the layer to the program's dialog factory (the program calls it once at start-up).
void installEventDialogs();
