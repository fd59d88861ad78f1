#pragma once
// The dialogs of other subsystems that the main view's commands open, one function each. The
// view holds one factory (CVELDRAView::setDialogFactory): the program's factory builds the real
// dialogs as their subsystems provide them, and tests install a recording fake that answers
// from a script. Each function runs its dialog modally over parent and answers whether the user
// pressed OK. Records are passed by reference: a copy that the caller writes back after OK, or
// the event's own record where the dialog edits in place; the caller, not the dialog, marks the
// document modified and the events for recalculation.
//
// A subsystem that brings a dialog implements its function in the program's factory; a command
// whose dialog does not exist yet behaves as if the user pressed Cancel.
#include <cstdint>
#include <memory>
#include <string>

class CaCollisionPulse;
class EditorSession;
class PositionVelocityWindow;
class CaContactData;
class CaDriverControls;
class CalcNode;
class OverlayList;
class PlVariableList;
class QWidget;
class TrafficSignalTable;
class VehicleCalcRecords;
struct CaAccelerometerData;
struct CaMeshData;
struct CaPayloadData;
struct SimulationControls;
struct ShowPathOptions;
struct SurfaceInfoOptions;
struct TorvexOptions;
struct VehicleDamageData;

// The calculation-options dialogs, one per method family, chosen by the event's method name.
enum class CalcOptionsDialog {
    Mordex,
    Brunik,
    Talvec,
    TalvecFour,
    Solpar,
    Dowrin,
    Faxelt,
    Ravlin,
    Vusk,
    Qoj,
    Grimel,
};

class DialogFactory {
public:
    virtual ~DialogFactory() = default;

    // ---- Event set-up: the records of one object of the current event
    // The event's position/velocity window (modeless, owned by its subsystem), shown for the
    // object at the position; null while there is none.
    virtual PositionVelocityWindow* positionVelocity(QWidget* parent, CalcNode& event, int32_t objectId, bool isHuman,
                                                     int position) = 0;
    // The seven pages (steering, braking, throttle, gears, path following, wheel data, lights)
    // edit the copy; title is the sheet's caption.
    virtual bool driverControls(QWidget* parent, const std::string& title, CaDriverControls& controls) = 0;
    virtual bool damageProfile(QWidget* parent, VehicleDamageData& profile, int32_t vehicleId) = 0;
    virtual bool collisionPulse(QWidget* parent, CaCollisionPulse& pulse) = 0;
    // Edits the vehicle's mesh options in place.
    virtual bool vehicleMesh(QWidget* parent, CaMeshData& mesh) = 0;
    // payload is null for a human (the dialog then shows nothing to edit).
    virtual bool payload(QWidget* parent, CaPayloadData* payload) = 0;
    // The blow-out, brake, displacement and tire-terrain pages edit the vehicle's records in place.
    virtual bool wheels(QWidget* parent, VehicleCalcRecords& records) = 0;
    virtual bool accelerometers(QWidget* parent, CaAccelerometerData& accelerometers) = 0;
    // The dialog's own result: 0 when it could not be shown, 1 OK, 2 Cancel.
    virtual int contacts(QWidget* parent, CaContactData& contacts, int32_t selectedId, bool isHuman) = 0;
    virtual bool airbags(QWidget* parent, CalcNode& event, int32_t selectedId) = 0;
    virtual bool belts(QWidget* parent, CalcNode& event, int32_t selectedId) = 0;
    // The event's signal list against the environment's signal table.
    virtual bool eventSignals(QWidget* parent, CalcNode& event, TrafficSignalTable& table) = 0;

    // ---- Options of the current event
    // The options dialog of a method family; each reads the current event itself. Grimel's
    // dialog also edits the event's download-file text and the options word it is given.
    virtual bool calculationOptions(QWidget* parent, CalcOptionsDialog dialog, CalcNode& event) = 0;
    virtual bool torvexOptions(QWidget* parent, CalcNode& event, TorvexOptions& options) = 0;
    virtual bool surfaceInfo(QWidget* parent, SurfaceInfoOptions& options) = 0;
    virtual bool showPath(QWidget* parent, ShowPathOptions& options) = 0;
    virtual bool simulationControls(QWidget* parent, SimulationControls& controls) = 0;

    // ---- Results and the environment
    // Opens the result window of a report kind for the event with the title as its caption
    // (modeless; it registers itself with the view). False when no window could be made.
    virtual bool openReportWindow(QWidget* parent, int kind, CalcNode& event, const std::string& title) = 0;
    virtual bool playbackOptions(QWidget* parent) = 0;
    virtual bool cameraSetup(QWidget* parent) = 0;
    virtual bool overlays(QWidget* parent, OverlayList& overlays) = 0;
    // The custom key-results list of an event object (the variable selection in its key-results
    // mode), given the list read from the user's key-results file.
    virtual bool customKeyResults(QWidget* parent, CalcNode& event, int32_t objectId, PlVariableList& list) = 0;
    // The variable export; on OK outputPath names the file written.
    virtual bool exportVariables(QWidget* parent, std::string& outputPath) = 0;

    // ---- 3-D editor
    // The 3-D object editor over the view's window; null while there is none.
    virtual std::unique_ptr<EditorSession> createEditor(QWidget* parent) = 0;
    virtual bool editorViewerOptions(QWidget* parent) = 0;
};

// The program's factory while the subsystems' dialogs are still to come: every dialog answers
// as Cancel does (contacts: not shown).
std::unique_ptr<DialogFactory> makeProgramDialogFactory();
