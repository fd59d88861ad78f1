#pragma once
// The dialogs of other subsystems that the main view's commands open, one function each. The
// view holds one factory (CVELDRAView::setDialogFactory): the program's factory builds the real
// dialogs as their subsystems provide them, and tests install a recording fake that answers
// from a script. Each function runs its dialog modally over parent and answers whether the user
// pressed OK. Records are passed by reference: a copy that the caller writes back after OK, or
// the event's own record where the dialog edits in place; the caller, not the dialog, marks the
// document modified and the events for recalculation.
//
// A subsystem that brings dialogs adds a layer to the program's factory at start-up
// (addProgramDialogLayer): a factory that answers the functions of its dialogs and hands every
// other call to the factory beneath it (ForwardingDialogFactory). provides() says which dialogs
// exist: a layer answers true for its own and asks the layer beneath for the rest. A command
// whose dialog does not exist yet is disabled, and behaves as if the user pressed Cancel should
// it run.
#include "environment/EnvironmentServices.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CaCollisionPulse;
class CVELDRAView;
class EditorSession;
class EventObjectsWindow;
class PositionVelocityWindow;
class CalcManager;
class EnInfo;
class HumanManager;
class HumanNode;
class VehicleManager;
class VehicleNode;
struct CGToBottom;
struct CGToFront;
struct CGToLeftSide;
struct CGToRear;
struct CGToRightSide;
struct CGToTop;
struct HuInfo;
struct MaterialProperties;
struct VeAirbags;
struct VeBeltRestraints;
struct VeBrakeSystem;
struct VeBrakes;
struct VeConnection;
struct VeCrushStiffness;
struct VeDrivetrain;
struct VeInfo;
struct VeSteeringSystem;
class CaContactData;
class CaDriverControls;
class CalcNode;
class OverlayList;
class PlVariableList;
class PlayPrevNode;
class ResultWindowTitles;
class QWidget;
class TrafficSignalTable;
struct EventSignal;
class PickableSignalKit;
struct TrafficSignal;
class VehicleCalcRecords;
struct CaAccelerometerData;
struct CaMeshData;
struct CaPayloadData;
struct SimulationControls;
struct ShowPathOptions;
struct SurfaceInfoOptions;
struct TorvexOptions;
struct VehicleDamageData;

// What the human body-data generator works on.
struct HumanBodyDataRequest {
    HuInfo* info = nullptr;            // the working information record
    std::unique_ptr<HumanNode> human;  // the human it fills; it may put another in its place
    HumanNode* edited = nullptr;       // editing: the case's human (the dialog works on it)
    bool newHuman = true;
    int32_t id = 0;
    bool notInCalculatedEvent = true;
};

// What the vehicle information dialog is given and gives back.
struct VehicleInfoRequest {
    VeInfo* info = nullptr;  // the working copy: name, number of axles, driver side, engine, drive axle
    VehicleNode* vehicle = nullptr;  // the edited vehicle (none for a new one)
    int32_t id = 0;
    bool edit = false;
    bool inCalculatedEvent = false;
    // The database key chosen.
    int32_t type = 0;
    std::string make, model, year, style, databaseFile;
    // A wizard built the vehicle: its name, and the vehicle when the dialog keeps one.
    bool wizard = false;
    std::string wizardName;
    std::unique_ptr<VehicleNode> wizardVehicle;
};

// The file and the object picked for Add Previous.
struct PickedObject {
    std::string filePath;
    std::string objectName;
    int32_t objectOffset = 0;
};

// What the new-result-window dialog is given and gives back.
struct PreviewWindowRequest {
    // Edit mode: the window's node and its name (only the name can change).
    PlayPrevNode* editNode = nullptr;
    std::string name;
    bool damageStudioAvailable = false;
    // New mode, after OK: the kind (-1 none), the event, the title and its report-type part.
    int32_t kind = -1;
    int32_t eventId = -1;
    std::string title;
    std::string reportType;
};

// The six CG-extent dialogs.
enum class CgExtent { Front, Back, LeftSide, RightSide, Top, Bottom };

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

// The dialogs of other subsystems that commands open and nothing else: while the program has
// no such dialog, its commands are disabled (commandDialog, DialogFactory::provides).
enum class DialogKind {
    PositionVelocity,
    DriverControls,
    DamageProfile,
    CollisionPulse,
    VehicleMesh,
    Payload,
    Wheels,
    Accelerometers,
    Contacts,
    Airbags,
    Belts,
    EventSignals,
    CalculationOptions,
    TorvexOptions,
    SurfaceInfo,
    ShowPath,
    SimulationControls,
    ReportWindow,
    PlaybackOptions,
    CameraSetup,
    Overlays,
    ExportVariables,
    Editor,
    EditorViewerOptions,
    SignalEditor,
    // Opened by the vehicle mesh dialog's "Advanced...", not by a command.
    AdvancedMeshOptions,
    // Opened by the damage-profile dialog's "A Stiff..." and "B Stiff...", not by a command.
    CrushStiffness,
};

// The coefficients a crush stiffness zone dialog edits.
enum class CrushStiffness { A, B };

// The dialog a command opens when that is all the command does; false for another command.
bool commandDialog(int command, DialogKind& kind);

class DialogFactory {
public:
    virtual ~DialogFactory() = default;

    // Whether the factory has the dialog (a factory that answers one of the functions below
    // with a real dialog says so here).
    virtual bool provides(DialogKind /*dialog*/) const { return true; }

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
    // The advanced mesh options (the super-tessellation and cull regions) of a vehicle of the
    // event, edited in place on OK (the vehicle mesh dialog's "Advanced..." opens it); true when
    // they changed. Default: Cancel.
    virtual bool advancedMeshOptions(QWidget* parent, CalcNode& event, int32_t vehicleId);
    // The A or B crush stiffness coefficients of the damage record's nine zones (the zones beyond
    // its zone count are shown disabled), written into the record only on OK. side: the damage
    // profile's side (0 front, 1 back, 2 right, 3 left; another names none). Default: Cancel.
    virtual bool crushStiffness(QWidget* parent, CrushStiffness which, VehicleDamageData& record, int side);
    // 0 when the dialog could not be shown, 1 when OK changed the table, 2 for Cancel or an OK
    // that changed nothing.
    virtual int contacts(QWidget* parent, CaContactData& contacts, int32_t selectedId, bool isHuman) = 0;
    virtual bool airbags(QWidget* parent, CalcNode& event, int32_t selectedId) = 0;
    virtual bool belts(QWidget* parent, CalcNode& event, int32_t selectedId) = 0;
    // The event's signal list against the environment's signal table.
    virtual bool eventSignals(QWidget* parent, CalcNode& event, TrafficSignalTable& table) = 0;
    // A playback window's own signal start (its "Traffic Signals..." button) against the
    // environment's signal table; written only on OK. Default: Cancel.
    virtual bool playbackSignals(QWidget* parent, EventSignal& start, TrafficSignalTable& table);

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
    // The new-result-window dialog over the case's events and the open windows' titles; in edit
    // mode (request.editNode set) it changes the name only. Default: Cancel.
    virtual bool previewWindow(QWidget* parent, CalcManager* events, const ResultWindowTitles& titles,
                               PreviewWindowRequest& request);
    virtual bool playbackOptions(QWidget* parent) = 0;
    virtual bool cameraSetup(QWidget* parent) = 0;
    // The environment's overlays; hasBackgroundImage enables the backdrop's check box.
    virtual bool overlays(QWidget* parent, OverlayList& overlays, bool hasBackgroundImage) = 0;
    // The custom key-results list of an event object (the variable selection in its key-results
    // mode), given the list read from the user's key-results file.
    virtual bool customKeyResults(QWidget* parent, CalcNode& event, int32_t objectId, PlVariableList& list) = 0;
    // The variable export; on OK outputPath names the file written.
    virtual bool exportVariables(QWidget* parent, std::string& outputPath) = 0;

    // ---- 3-D editor
    // The 3-D object editor over the view's window; null while there is none.
    virtual std::unique_ptr<EditorSession> createEditor(QWidget* parent) = 0;
    virtual bool editorViewerOptions(QWidget* parent) = 0;

    // ---- Objects: adding, editing, copying (defaults: Cancel)
    // The body-data generator (human information when a human is made or was made by it). It may
    // replace the human it is given: after OK `human` is the one to keep (none: it could not
    // make one).
    virtual bool humanBodyData(QWidget* parent, HumanBodyDataRequest& request);
    // The human information of a human not made by the body-data generator; edits the copy.
    virtual bool humanInfo(QWidget* parent, HuInfo& info, int32_t id, bool notInCalculatedEvent);
    // The vehicle information (type, database key, name, axles; a wizard may build a vehicle).
    virtual bool vehicleInfo(QWidget* parent, VehicleInfoRequest& request);
    // The environment information on a record; the two outputs say what changed (preset by the
    // caller, only ever set by the dialog).
    virtual bool environmentInfo(QWidget* parent, EnInfo& info, bool newEnvironment, bool& terrainChanged,
                                 bool& skyChanged, const EnvironmentInfoServices& services);
    // The material of a terrain surface, edited in place (New, Open..., Save As... and Apply
    // change it at once; OK the rest). The 3-D editor's object attributes open it.
    virtual bool terrainMaterial(QWidget* parent, MaterialProperties& material);
    // The event information: on OK the event holds its method, name and objects.
    virtual bool eventInfo(QWidget* parent, HumanManager& humans, VehicleManager& vehicles, CalcNode& event,
                           bool edit);
    // The copy of the current event: on OK the copy is in the events as the current event.
    virtual bool copyEvent(QWidget* parent, CalcManager& events);
    // The event objects window (modeless, a child of parent, which destroys it); null when it
    // cannot be made.
    virtual EventObjectsWindow* eventObjectsTree(QWidget* parent);
    // The name of a copy of a human (mode 1) or vehicle (mode 2); the dialog keeps asking while
    // refusal (a language key) is not empty for the name typed.
    virtual bool copyObjectName(QWidget* parent, int modeValue, const std::string& proposedName, std::string& name,
                                const std::function<std::string(const std::string&)>& refusal);
    // A case or database file and one object of the mode's kind in it (Add Previous).
    virtual bool pickObjectFromFile(QWidget* parent, int modeIndex, PickedObject& picked);

    // ---- Objects: the editors a click in the view opens (defaults: Cancel)
    virtual bool humanSegment(QWidget* parent, int segment);
    virtual bool vehicleCG(QWidget* parent, const std::string& clickedName);
    // The six CG-extent dialogs, each on the vehicle's extent record and one stiffness zone.
    virtual bool cgExtent(QWidget* parent, CgExtent which, VehicleNode& vehicle);
    virtual bool wheel(QWidget* parent, const std::string& wheelId);
    virtual bool drivetrain(QWidget* parent, VeDrivetrain& drivetrain);
    virtual bool brakeSystemPressure(QWidget* parent, VeBrakeSystem& brakes);
    virtual bool steeringSystem(QWidget* parent, VeSteeringSystem& steering);
    virtual bool airbag(QWidget* parent, VeAirbags& airbags);
    virtual bool beltRestraints(QWidget* parent, VeBeltRestraints& belts);
    virtual bool interVehicleConnection(QWidget* parent, VeConnection& connection);
    // The brake assembly of one wheel (axle 0..2, side 1 left, 0 right) on a copy of its brakes.
    virtual bool brakeAssembly(QWidget* parent, VeBrakes& brakes, VehicleNode& vehicle, int axle, int side);
    // The image tool of the environment (modeless): opened or brought to the front.
    virtual void imageTool(QWidget* parent);
    // The traffic signal editor and its light panel (modeless) on a signal of the table and its
    // object in the scene (may be null); Apply writes the signal and rebuilds the object.
    virtual void signalEditor(QWidget* parent, TrafficSignalTable& table, TrafficSignal& signal,
                              PickableSignalKit* kit);
    // Hides the modeless tool windows that belong to one mode (the view leaves it).
    virtual void hideModeToolWindows() {}
};

// The program's factory for the view: the shell's own dialogs, every dialog still to come
// answering as Cancel does (contacts: not shown) and provided by none, under the layers added
// so far.
std::unique_ptr<DialogFactory> makeProgramDialogFactory(CVELDRAView& view);

// A layer of the program's factory: given the view and the factory made so far, the factory
// that answers a subsystem's dialogs and forwards the rest to it.
using DialogFactoryLayer =
    std::function<std::unique_ptr<DialogFactory>(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath)>;
// Adds a layer for every view made afterwards (the program adds its subsystems' layers before
// it makes its window); a layer added under a name already used replaces that one.
void addProgramDialogLayer(const std::string& name, DialogFactoryLayer layer);
void removeProgramDialogLayer(const std::string& name);

