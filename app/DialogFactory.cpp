#include "app/DialogFactory.h"

#include "app/commands/EditorCommands.h"

namespace {

// Every dialog of a subsystem still to come answers as Cancel does.
class UnavailableDialogs : public DialogFactory {
public:
    PositionVelocityWindow* positionVelocity(QWidget*, CalcNode&, int32_t, bool, int) override { return nullptr; }
    bool driverControls(QWidget*, const std::string&, CaDriverControls&) override { return false; }
    bool damageProfile(QWidget*, VehicleDamageData&, int32_t) override { return false; }
    bool collisionPulse(QWidget*, CaCollisionPulse&) override { return false; }
    bool vehicleMesh(QWidget*, CaMeshData&) override { return false; }
    bool payload(QWidget*, CaPayloadData*) override { return false; }
    bool wheels(QWidget*, VehicleCalcRecords&) override { return false; }
    bool accelerometers(QWidget*, CaAccelerometerData&) override { return false; }
    int contacts(QWidget*, CaContactData&, int32_t, bool) override { return 0; }
    bool airbags(QWidget*, CalcNode&, int32_t) override { return false; }
    bool belts(QWidget*, CalcNode&, int32_t) override { return false; }
    bool eventSignals(QWidget*, CalcNode&, TrafficSignalTable&) override { return false; }
    bool calculationOptions(QWidget*, CalcOptionsDialog, CalcNode&) override { return false; }
    bool torvexOptions(QWidget*, CalcNode&, TorvexOptions&) override { return false; }
    bool surfaceInfo(QWidget*, SurfaceInfoOptions&) override { return false; }
    bool showPath(QWidget*, ShowPathOptions&) override { return false; }
    bool simulationControls(QWidget*, SimulationControls&) override { return false; }
    bool openReportWindow(QWidget*, int, CalcNode&, const std::string&) override { return false; }
    bool playbackOptions(QWidget*) override { return false; }
    bool cameraSetup(QWidget*) override { return false; }
    bool overlays(QWidget*, OverlayList&) override { return false; }
    bool customKeyResults(QWidget*, CalcNode&, int32_t, PlVariableList&) override { return false; }
    bool exportVariables(QWidget*, std::string&) override { return false; }
    std::unique_ptr<EditorSession> createEditor(QWidget*) override { return nullptr; }
    bool editorViewerOptions(QWidget*) override { return false; }
};

}  // namespace

std::unique_ptr<DialogFactory> makeProgramDialogFactory()
{
    return std::make_unique<UnavailableDialogs>();
}
