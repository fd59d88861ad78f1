#pragma once
// A dialog factory for tests: every dialog answers Cancel unless the test scripted it, and every
// call is recorded with its arguments in a line of text ("cgExtent front", "brakeAssembly 0 0").
#include "app/DialogFactory.h"
#include "calc/CalcNode.h"
#include "model/records/EnInfo.h"

#include <functional>
#include <string>
#include <vector>

class RecordingDialogs : public DialogFactory {
public:
    std::vector<std::string> calls;
    // Answers of the object dialogs; none set: Cancel.
    std::function<bool(HumanBodyDataRequest&)> onHumanBodyData;
    std::function<bool(HuInfo&)> onHumanInfo;
    std::function<bool(VehicleInfoRequest&)> onVehicleInfo;
    std::function<bool(EnInfo&, bool&, bool&)> onEnvironmentInfo;
    std::function<bool(CalcNode&)> onEventInfo;
    std::function<bool(std::string&)> onCopyObjectName;
    std::function<bool(PickedObject&)> onPickObject;
    // The click editors' answer.
    bool clickEditorsAccept = false;

    // The subsystems' dialogs of the event set-up: Cancel.
    bool driverControls(QWidget*, const std::string&, CaDriverControls&) override { return record("driverControls"); }
    bool damageProfile(QWidget*, VehicleDamageData&, int32_t) override { return record("damageProfile"); }
    bool collisionPulse(QWidget*, CaCollisionPulse&) override { return record("collisionPulse"); }
    bool vehicleMesh(QWidget*, CaMeshData&) override { return record("vehicleMesh"); }
    bool payload(QWidget*, CaPayloadData*) override { return record("payload"); }
    bool wheels(QWidget*, VehicleCalcRecords&) override { return record("wheels"); }
    bool accelerometers(QWidget*, CaAccelerometerData&) override { return record("accelerometers"); }
    int contacts(QWidget*, CaContactData&, int32_t, bool) override { return record("contacts") ? 1 : 0; }
    bool airbags(QWidget*, CalcNode&, int32_t) override { return record("airbags"); }
    bool belts(QWidget*, CalcNode&, int32_t) override { return record("belts"); }
    bool eventSignals(QWidget*, CalcNode&, TrafficSignalTable&) override { return record("eventSignals"); }
    bool calculationOptions(QWidget*, CalcOptionsDialog, CalcNode&) override { return record("calculationOptions"); }
    bool torvexOptions(QWidget*, CalcNode&, TorvexOptions&) override { return record("torvexOptions"); }
    bool surfaceInfo(QWidget*, SurfaceInfoOptions&) override { return record("surfaceInfo"); }
    bool showPath(QWidget*, ShowPathOptions&) override { return record("showPath"); }
    bool simulationControls(QWidget*, SimulationControls&) override { return record("simulationControls"); }
    bool playbackOptions(QWidget*) override { return record("playbackOptions"); }
    bool cameraSetup(QWidget*) override { return record("cameraSetup"); }
    bool overlays(QWidget*, OverlayList&) override { return record("overlays"); }
    bool customKeyResults(QWidget*, CalcNode&, int32_t, PlVariableList&) override { return record("customKeyResults"); }
    bool exportVariables(QWidget*, std::string&) override { return record("exportVariables"); }
    bool editorViewerOptions(QWidget*) override { return record("editorViewerOptions"); }

    // ---- Objects
    bool humanBodyData(QWidget*, HumanBodyDataRequest& request) override
    {
        calls.push_back(std::string("humanBodyData ") + (request.newHuman ? "new" : "edit"));
        return onHumanBodyData && onHumanBodyData(request);
    }
    bool humanInfo(QWidget*, HuInfo& info, int32_t, bool notInCalculatedEvent) override
    {
        calls.push_back(std::string("humanInfo ") + (notInCalculatedEvent ? "free" : "calculated"));
        return onHumanInfo && onHumanInfo(info);
    }
    bool vehicleInfo(QWidget*, VehicleInfoRequest& request) override
    {
        calls.push_back(std::string("vehicleInfo ") + (request.edit ? "edit" : "new"));
        return onVehicleInfo && onVehicleInfo(request);
    }
    bool environmentInfo(QWidget*, EnInfo& info, bool newEnvironment, bool& terrain, bool& sky) override
    {
        calls.push_back(std::string("environmentInfo ") + (newEnvironment ? "new" : "edit"));
        return onEnvironmentInfo && onEnvironmentInfo(info, terrain, sky);
    }
    bool eventInfo(QWidget*, HumanManager&, VehicleManager&, CalcNode& event, bool edit) override
    {
        calls.push_back(std::string("eventInfo ") + (edit ? "edit" : "new"));
        return onEventInfo && onEventInfo(event);
    }
    bool copyEvent(QWidget*, CalcManager&) override { return record("copyEvent"); }
    bool copyObjectName(QWidget*, int modeValue, const std::string& proposed, std::string& name,
                        const std::function<std::string(const std::string&)>& refusal) override
    {
        calls.push_back("copyObjectName " + std::to_string(modeValue) + " " + proposed);
        if (!onCopyObjectName || !onCopyObjectName(name))
            return false;
        return refusal(name).empty();
    }
    bool pickObjectFromFile(QWidget*, int modeIndex, PickedObject& picked) override
    {
        calls.push_back("pickObjectFromFile " + std::to_string(modeIndex));
        return onPickObject && onPickObject(picked);
    }
    bool humanSegment(QWidget*, int segment) override
    {
        return record("humanSegment " + std::to_string(segment)) || clickEditorsAccept;
    }
    bool vehicleCG(QWidget*, const std::string& name) override { return record("vehicleCG " + name); }
    bool cgExtent(QWidget*, CgExtent which, VehicleNode&) override
    {
        static const char* const names[] = {"front", "back", "leftside", "rightside", "top", "bottom"};
        return record(std::string("cgExtent ") + names[static_cast<int>(which)]) || clickEditorsAccept;
    }
    bool wheel(QWidget*, const std::string& wheelId) override
    {
        return record("wheel " + wheelId) || clickEditorsAccept;
    }
    bool drivetrain(QWidget*, VeDrivetrain&) override { return record("drivetrain"); }
    bool brakeSystemPressure(QWidget*, VeBrakeSystem&) override { return record("brakeSystemPressure"); }
    bool steeringSystem(QWidget*, VeSteeringSystem&) override { return record("steeringSystem"); }
    bool airbag(QWidget*, VeAirbags&) override { return record("airbag"); }
    bool beltRestraints(QWidget*, VeBeltRestraints&) override { return record("beltRestraints"); }
    bool interVehicleConnection(QWidget*, VeConnection&) override { return record("interVehicleConnection"); }
    bool brakeAssembly(QWidget*, VeBrakes&, VehicleNode&, int axle, int side) override
    {
        return record("brakeAssembly " + std::to_string(axle) + " " + std::to_string(side));
    }
    void imageTool(QWidget*) override { record("imageTool"); }

private:
    bool record(const std::string& call)
    {
        calls.push_back(call);
        return false;
    }
};
