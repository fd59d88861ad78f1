/*
 * Lets dialog factories be stacked, so that a derived layer changes a few dialogs and inherits the
 * rest. Each object owns the next factory down, and a call moves along that chain until a layer's
 * own override answers it; the result comes back by the same route. The owning pointer is the one
 * piece of state. Data given by reference or pointer reaches the answering layer as the caller's
 * own object, so edits made there are seen by the caller.
 */
#pragma once
// A layer of the program's dialog factory: every call goes to the factory beneath, unless the
// subsystem's layer answers it itself by overriding the function. A layer that answers a dialog
// of DialogKind also overrides provides(), answering true for it and this class's provides()
// for the rest.
#include "app/DialogFactory.h"
#include "app/commands/EditorCommands.h"

#include <utility>

// A function added to DialogFactory needs a forward here too: without one, a pure virtual leaves
// this class abstract, and one with a default body answers from the base without asking the
// factory beneath. The override on each forward makes the compiler reject a signature that no
// longer matches the base.
class ForwardingDialogFactory : public DialogFactory {
public:
    // Takes over the factory beneath, which must not be null, since the forwards use the pointer
    // without testing it. To stack two layers, wrap the base factory in the first and move that
    // into the second; the last one built is the first asked.
    explicit ForwardingDialogFactory(std::unique_ptr<DialogFactory> beneath)
        : beneath_(std::move(beneath))
    {
    }
    // For a derived layer that answers some cases itself and passes the others down. The reference
    // owns nothing and must not outlive this layer; a const layer still gives out a changeable
    // factory, because constness stops at the pointer.
    DialogFactory& beneath() const { return *beneath_; }

    // The dialogs of the layers beneath.
    bool provides(DialogKind dialog) const override { return beneath_->provides(dialog); }

    // The window pointer is handed up as the layer beneath gave it. This layer keeps no copy and
    // does not delete it.
    PositionVelocityWindow* positionVelocity(
        QWidget* parent, CalcNode& event, int32_t objectId, bool isHuman, int position) override
    {
        return beneath_->positionVelocity(parent, event, objectId, isHuman, position);
    }
    bool driverControls(QWidget* parent, const std::string& title, CaDriverControls& controls) override
    {
        return beneath_->driverControls(parent, title, controls);
    }
    bool damageProfile(QWidget* parent, VehicleDamageData& profile, int32_t vehicleId) override
    {
        return beneath_->damageProfile(parent, profile, vehicleId);
    }
    bool collisionPulse(QWidget* parent, CaCollisionPulse& pulse) override
    {
        return beneath_->collisionPulse(parent, pulse);
    }
    bool vehicleMesh(QWidget* parent, CaMeshData& mesh) override { return beneath_->vehicleMesh(parent, mesh); }
    // The payload comes as a pointer and is passed on untested, so a null arrives at the answering
    // layer as null.
    bool payload(QWidget* parent, CaPayloadData* payload) override { return beneath_->payload(parent, payload); }
    bool wheels(QWidget* parent, VehicleCalcRecords& records) override { return beneath_->wheels(parent, records); }
    bool accelerometers(QWidget* parent, CaAccelerometerData& accelerometers) override
    {
        return beneath_->accelerometers(parent, accelerometers);
    }
    // The result is an int, not a bool, so an override must not reduce it to true or false: values
    // other than 0 and 1 would be lost.
    int contacts(QWidget* parent, CaContactData& contacts, int32_t selectedId, bool isHuman) override
    {
        return beneath_->contacts(parent, contacts, selectedId, isHuman);
    }
    bool airbags(QWidget* parent, CalcNode& event, int32_t selectedId) override
    {
        return beneath_->airbags(parent, event, selectedId);
    }
    bool belts(QWidget* parent, CalcNode& event, int32_t selectedId) override
    {
        return beneath_->belts(parent, event, selectedId);
    }
    bool eventSignals(QWidget* parent, CalcNode& event, TrafficSignalTable& table) override
    {
        return beneath_->eventSignals(parent, event, table);
    }
    bool playbackSignals(QWidget* parent, EventSignal& start, TrafficSignalTable& table) override
    {
        return beneath_->playbackSignals(parent, start, table);
    }
    // One function serves all CalcOptionsDialog values. An override that answers one of them has
    // to pass the others to beneath(), or those dialogs no longer reach the layers below.
    bool calculationOptions(QWidget* parent, CalcOptionsDialog dialog, CalcNode& event) override
    {
        return beneath_->calculationOptions(parent, dialog, event);
    }
    bool torvexOptions(QWidget* parent, CalcNode& event, TorvexOptions& options) override
    {
        return beneath_->torvexOptions(parent, event, options);
    }
    bool surfaceInfo(QWidget* parent, SurfaceInfoOptions& options) override
    {
        return beneath_->surfaceInfo(parent, options);
    }
    bool showPath(QWidget* parent, ShowPathOptions& options) override { return beneath_->showPath(parent, options); }
    bool simulationControls(QWidget* parent, SimulationControls& controls) override
    {
        return beneath_->simulationControls(parent, controls);
    }
    bool openReportWindow(QWidget* parent, int kind, CalcNode& event, const std::string& title) override
    {
        return beneath_->openReportWindow(parent, kind, event, title);
    }
    bool previewWindow(QWidget* parent, CalcManager* events, const ResultWindowTitles& titles,
                       PreviewWindowRequest& request) override
    {
        return beneath_->previewWindow(parent, events, titles, request);
    }
    bool playbackOptions(QWidget* parent) override { return beneath_->playbackOptions(parent); }
    bool cameraSetup(QWidget* parent) override { return beneath_->cameraSetup(parent); }
    bool overlays(QWidget* parent, OverlayList& overlays, bool hasBackgroundImage) override
    {
        return beneath_->overlays(parent, overlays, hasBackgroundImage);
    }
    bool customKeyResults(QWidget* parent, CalcNode& event, int32_t objectId, PlVariableList& list) override
    {
        return beneath_->customKeyResults(parent, event, objectId, list);
    }
    bool exportVariables(QWidget* parent, std::string& outputPath) override
    {
        return beneath_->exportVariables(parent, outputPath);
    }
    // Ownership of the session passes up to the caller; the call's result is already a temporary,
    // so it needs no std::move.
    std::unique_ptr<EditorSession> createEditor(QWidget* parent) override { return beneath_->createEditor(parent); }
    bool editorViewerOptions(QWidget* parent) override { return beneath_->editorViewerOptions(parent); }
    bool humanBodyData(QWidget* parent, HumanBodyDataRequest& request) override
    {
        return beneath_->humanBodyData(parent, request);
    }
    bool humanInfo(QWidget* parent, HuInfo& info, int32_t id, bool notInCalculatedEvent) override
    {
        return beneath_->humanInfo(parent, info, id, notInCalculatedEvent);
    }
    bool vehicleInfo(QWidget* parent, VehicleInfoRequest& request) override
    {
        return beneath_->vehicleInfo(parent, request);
    }
    // Neither terrainChanged nor skyChanged is set here: if the answering layer leaves them alone,
    // they keep the values the caller put in.
    bool environmentInfo(QWidget* parent, EnInfo& info, bool newEnvironment, bool& terrainChanged, bool& skyChanged,
        const EnvironmentInfoServices& services) override
    {
        return beneath_->environmentInfo(parent, info, newEnvironment, terrainChanged, skyChanged, services);
    }
    bool terrainMaterial(QWidget* parent, MaterialProperties& material) override
    {
        return beneath_->terrainMaterial(parent, material);
    }
    bool eventInfo(QWidget* parent, HumanManager& humans, VehicleManager& vehicles, CalcNode& event, bool edit) override
    {
        return beneath_->eventInfo(parent, humans, vehicles, event, edit);
    }
    bool copyEvent(QWidget* parent, CalcManager& events) override { return beneath_->copyEvent(parent, events); }
    EventObjectsWindow* eventObjectsTree(QWidget* parent) override { return beneath_->eventObjectsTree(parent); }
    // The refusal function is handed down by reference and not called here. A layer that needs it
    // after the call has to copy it, as the reference may be to a temporary.
    bool copyObjectName(QWidget* parent, int modeValue, const std::string& proposedName, std::string& name,
        const std::function<std::string(const std::string&)>& refusal) override
    {
        return beneath_->copyObjectName(parent, modeValue, proposedName, name, refusal);
    }
    bool pickObjectFromFile(QWidget* parent, int modeIndex, PickedObject& picked) override
    {
        return beneath_->pickObjectFromFile(parent, modeIndex, picked);
    }
    bool humanSegment(QWidget* parent, int segment) override { return beneath_->humanSegment(parent, segment); }
    bool vehicleCG(QWidget* parent, const std::string& clickedName) override
    {
        return beneath_->vehicleCG(parent, clickedName);
    }
    bool cgExtent(QWidget* parent, CgExtent which, VehicleNode& vehicle) override
    {
        return beneath_->cgExtent(parent, which, vehicle);
    }
    bool wheel(QWidget* parent, const std::string& wheelId) override { return beneath_->wheel(parent, wheelId); }
    bool drivetrain(QWidget* parent, VeDrivetrain& drivetrain) override
    {
        return beneath_->drivetrain(parent, drivetrain);
    }
    bool brakeSystemPressure(QWidget* parent, VeBrakeSystem& brakes) override
    {
        return beneath_->brakeSystemPressure(parent, brakes);
    }
    bool steeringSystem(QWidget* parent, VeSteeringSystem& steering) override
    {
        return beneath_->steeringSystem(parent, steering);
    }
    bool airbag(QWidget* parent, VeAirbags& airbags) override { return beneath_->airbag(parent, airbags); }
    bool beltRestraints(QWidget* parent, VeBeltRestraints& belts) override
    {
        return beneath_->beltRestraints(parent, belts);
    }
    bool interVehicleConnection(QWidget* parent, VeConnection& connection) override
    {
        return beneath_->interVehicleConnection(parent, connection);
    }
    // Both axle and side are int, so the compiler would not notice them swapped; keep their order
    // the same in the signature and the call.
    bool brakeAssembly(QWidget* parent, VeBrakes& brakes, VehicleNode& vehicle, int axle, int side) override
    {
        return beneath_->brakeAssembly(parent, brakes, vehicle, axle, side);
    }
    // An override that hides windows of its own must also call the one beneath, or the call ends
    // there and the lower layers never get it.
    void hideModeToolWindows() override { beneath_->hideModeToolWindows(); }
    void imageTool(QWidget* parent) override { beneath_->imageTool(parent); }
    void signalEditor(QWidget* parent, TrafficSignalTable& table, TrafficSignal& signal,
                      PickableSignalKit* kit) override
    {
        beneath_->signalEditor(parent, table, signal, kit);
    }
    bool advancedMeshOptions(QWidget* parent, CalcNode& event, int32_t vehicleId) override
    {
        return beneath_->advancedMeshOptions(parent, event, vehicleId);
    }
    bool crushStiffness(QWidget* parent, CrushStiffness which, VehicleDamageData& record, int side) override
    {
        return beneath_->crushStiffness(parent, which, record, side);
    }

private:
    // Sole owner of the next factory, set in the constructor and not replaced by this class. As a
    // unique_ptr it also makes a layer impossible to copy.
    std::unique_ptr<DialogFactory> beneath_;
};
