/*
 * Answers dialog calls without showing a widget, so commands can run in a test with nobody at the
 * screen. Most overrides hand a dialog name, the address of the record and a detail text to run(),
 * which logs the call, lets the edit hook change the record in place and then looks up the
 * scripted answer by name. Dialogs whose result is not a plain yes or no return a field the test
 * sets instead. The script fields must be filled before the command runs; the log only grows, as
 * nothing here empties it.
 */
#pragma once
// A dialog layer for tests: it has every dialog a command opens, records which one each command
// opened (with the record it was given) and answers from a script; edit lets a test change the
// record as the user would. The view's replaceDialogs puts it alone above the shell's small
// dialogs.
#include "app/api/DialogRegistry.h"
#include "app/api/EditorSession.h"
#include "app/api/dialogs/DamageDialogs.h"
#include "app/api/dialogs/Editor3dDialogs.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/api/dialogs/EventDriverDialogs.h"
#include "app/api/dialogs/EventMethodsDialogs.h"
#include "app/api/dialogs/EventSetupDialogs.h"
#include "app/api/dialogs/ResultsDialogs.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

// One object implements all the dialog interfaces, so calls to different dialogs land in one log
// in the order they were made.
class RecordingDialogLayer : public DialogLayer,
                             public PositionVelocityDialog,
                             public DriverControlsDialog,
                             public DamageProfileDialog,
                             public CollisionPulseDialog,
                             public VehicleMeshDialog,
                             public PayloadDialog,
                             public WheelsDialog,
                             public AccelerometersDialog,
                             public ContactsDialog,
                             public AirbagsDialog,
                             public BeltsDialog,
                             public EventSignalsDialog,
                             public CalculationOptionsDialog,
                             public TorvexOptionsDialog,
                             public SurfaceInfoDialog,
                             public ShowPathDialog,
                             public SimulationControlsDialog,
                             public ReportWindowDialog,
                             public PlaybackOptionsDialog,
                             public CameraSetupDialog,
                             public OverlaysDialog,
                             public CustomKeyResultsDialog,
                             public ExportVariablesDialog,
                             public EditorDialog,
                             public EditorViewerOptionsDialog,
                             public SignalEditorDialog {
public:
    struct Call {
        // For calls that go through run() this is also the key into answers, so a test must script
        // exactly the spelling the override uses.
        std::string dialog;
        // The arguments as text, joined by single spaces; empty when the override passes none.
        std::string detail;
    };

    std::vector<Call> calls;
    // The answer of each dialog by name (OK when true); Cancel for a dialog not named.
    std::map<std::string, bool> answers;
    // The result contacts answers (1 OK with a change, 2 Cancel or nothing changed, 0 not shown).
    int contactsResult = 2;
    // Runs while the dialog is "open": the dialog's name and the record it edits.
    std::function<void(const std::string&, void*)> edit;
    // The path the variable export answers with.
    std::string exportPath;

    std::vector<std::string> dialogNames() const
    {
        // Keeps call order and repeats, so a dialog opened twice appears twice.
        std::vector<std::string> names;
        for (const Call& c : calls)
            names.push_back(c.dialog);
        return names;
    }

    // The editor the layer makes (none unless set).
    std::function<std::unique_ptr<EditorSession>()> editor;
    PositionVelocityWindow* window = nullptr;

    PositionVelocityWindow* positionVelocity(QWidget*, CalcNode& e, int32_t id, bool human, int position) override
    {
        // The answer from run() is dropped, so an entry in answers has no effect here; the caller
        // gets window, which is null unless the test set it. The spaces are part of the literals:
        // id 3, human, position 1 gives "3 human 1".
        run("positionVelocity", &e, std::to_string(id) + (human ? " human " : " vehicle ") + std::to_string(position));
        return window;
    }
    std::unique_ptr<EditorSession> createEditor(QWidget*) override
    {
        // Logged directly and not through run(), so neither the edit hook nor answers takes part.
        // The entry is made even when no editor results.
        calls.push_back({"createEditor", ""});
        // Calling an empty std::function throws, hence the test before the call.
        return editor ? editor() : nullptr;
    }
    bool driverControls(QWidget*, const std::string& title, CaDriverControls& r) override
    {
        return run("driverControls", &r, title);
    }
    bool damageProfile(QWidget*, VehicleDamageData& r, int32_t id) override
    {
        return run("damageProfile", &r, std::to_string(id));
    }
    bool collisionPulse(QWidget*, CaCollisionPulse& r) override { return run("collisionPulse", &r); }
    bool vehicleMesh(QWidget*, CaMeshData& r) override { return run("vehicleMesh", &r); }
    bool payload(QWidget*, CaPayloadData* r) override { return run("payload", r, r ? "vehicle" : "human"); }
    bool wheels(QWidget*, VehicleCalcRecords& r) override { return run("wheels", &r); }
    bool accelerometers(QWidget*, CaAccelerometerData& r) override { return run("accelerometers", &r); }
    int contacts(QWidget*, CaContactData& r, int32_t id, bool human) override
    {
        // The hook still runs, but the yes or no of run() cannot carry three results and is
        // dropped. A hook that changes the contacts must be paired with contactsResult = 1, since
        // the default 2 reports that nothing changed.
        run("contacts", &r, std::to_string(id) + (human ? " human" : " vehicle"));
        return contactsResult;
    }
    bool airbags(QWidget*, CalcNode& e, int32_t id) override { return run("airbags", &e, std::to_string(id)); }
    bool belts(QWidget*, CalcNode& e, int32_t id) override { return run("belts", &e, std::to_string(id)); }
    bool eventSignals(QWidget*, CalcNode& e, TrafficSignalTable&) override { return run("eventSignals", &e); }
    bool calculationOptions(QWidget*, CalcOptionsDialog d, CalcNode& e) override
    {
        // The enumerator is logged as its number, so reordering CalcOptionsDialog changes the text
        // tests compare with.
        return run("calculationOptions", &e, std::to_string(static_cast<int>(d)));
    }
    bool torvexOptions(QWidget*, CalcNode&, TorvexOptions& r) override { return run("torvexOptions", &r); }
    bool surfaceInfo(QWidget*, SurfaceInfoOptions& r) override { return run("surfaceInfo", &r); }
    bool showPath(QWidget*, ShowPathOptions& r) override { return run("showPath", &r); }
    bool simulationControls(QWidget*, SimulationControls& r) override { return run("simulationControls", &r); }
    bool openReportWindow(QWidget*, int kind, CalcNode& e, const std::string& title) override
    {
        return run("reportWindow", &e, std::to_string(kind) + " " + title);
    }
    bool playbackOptions(QWidget*) override { return run("playbackOptions", nullptr); }
    bool cameraSetup(QWidget*) override { return run("cameraSetup", nullptr); }
    bool overlays(QWidget*, OverlayList& r, bool) override { return run("overlays", &r); }
    bool customKeyResults(QWidget*, CalcNode& e, int32_t id, PlVariableList&) override
    {
        // The hook receives only the node; the variable list is not passed on.
        return run("customKeyResults", &e, std::to_string(id));
    }
    bool exportVariables(QWidget*, std::string& path) override
    {
        // The hook gets the address of path itself, but an OK then overwrites it with exportPath.
        // A path written by the hook therefore survives only a Cancel.
        const bool ok = run("exportVariables", &path);
        if (ok)
            path = exportPath;
        return ok;
    }
    bool editorViewerOptions(QWidget*) override { return run("editorViewerOptions", nullptr); }
    // The signal tool's editor is there, and opens nothing.
    void signalEditor(QWidget*, int32_t) override {}

private:
    bool run(const std::string& name, void* record, const std::string& detail = std::string())
    {
        // Logged before the hook runs, so a dialog opened from inside the hook comes after this
        // one in calls.
        calls.push_back({name, detail});
        // The hook must cast the untyped pointer to the type that the override of this name
        // passed. It is null for dialogs without a record, such as playbackOptions, and for
        // payload when the caller gave none. The hook also runs when the answer will be Cancel, so
        // the record can be changed either way.
        if (edit)
            edit(name, record);
        // Looked up with find because operator[] would add an entry for each dialog asked. A name
        // scripted as false and a name not scripted both cancel.
        auto it = answers.find(name);
        return it != answers.end() && it->second;
    }
};

}  // namespace apptest
