/*
 * Holds two constant tables and the small functions that build or read them: one row of texts per
 * command, and the tree of menus that arranges commands by id. The id alone joins the two: the
 * layout carries no command text, so whoever walks it gets the row of an id from findCommand. Both
 * tables are built on the first call and handed out by const reference, so pointers into them stay
 * good while the program runs. A new menu command needs a row in the first table and an item in
 * the second; a toolbar-only command needs just the row.
 */
#include "app/CommandTable.h"

#include "app/CommandIds.h"

#include <cstring>

// The command ids are used without their namespace inside the two tables only: at file scope the
// using-directive would reach the files compiled after this one in a unity batch. The record types
// SimulationControls, TorvexOptions and RenderOptions share names with commands: those commands are
// named with their namespace.

const std::vector<CommandSpec>& commandTable()
{
    using namespace cmd;
    // Each row is id, menu text, tool tip. An ampersand in the menu text marks the mnemonic letter
    // for Qt, and whatever follows the tab is taken as the key. The empty strings carry meaning:
    // SetCamera has a tip but no menu text, so it is a button only, while SetCameraMenu has a menu
    // text but no tip. The texts are kept as bare pointers, which works because string literals
    // last as long as the program; a text built at run time would have to live as long.
    static const std::vector<CommandSpec> table = {
        {FileNew, "&New\tCtrl+N", "New"},
        {FileOpen, "&Open...\tCtrl+O", "Open"},
        {FileSave, "&Save\tCtrl+S", "Save"},
        {FileSaveAs, "Save &As...", ""},
        {FilePrint, "&Print...\tCtrl+P", "Print"},
        {FilePrintAll, "Print All...", ""},
        {FileVideo, "&Video Creator...", ""},
        {FileExport, "Export...", ""},
        {AppExit, "E&xit", ""},
        {EditUndo, "&Undo\tCtrl+Z", ""},
        {EditCut, "Cu&t\tCtrl+X", "Cut"},
        {EditCopy, "&Copy\tCtrl+C", "Copy"},
        {EditPaste, "&Paste\tCtrl+V", "Paste"},
        {EditDelete, "&Delete\tDel", "Delete"},
        {AddNewObject, "New...", "Add New Object"},
        {AddPreviousObject, "Previous...", ""},
        {ObjectInfo, "Information...\tCtrl+I", "Object Info"},
        {ModeHuman, "&Human\tCtrl+1", "Human"},
        {ModeVehicle, "&Vehicle\tCtrl+2", "Vehicle"},
        {ModeEnvironment, "E&nvironment\tCtrl+3", "Environment"},
        {ModeEvent, "&Event\tCtrl+4", "Event"},
        {ModePlayback, "&Playback\tCtrl+5", "Playback"},
        {PlayReset, "Rese&t\tF8", "Reset"},
        {PlayRewind, "Rewind to &Start\tCtrl+Home", "Rewind"},
        {PlayReverse, "Re&verse\tShift+F5", "Reverse"},
        {PlayPause, "P&ause\tF6", "Pause"},
        {PlayPlay, "&Play\tF5", "Play"},
        {PlayEnd, "Advance to &End\tCtrl+End", "End"},
        {SetCameraMenu, "Set Ca&mera...", ""},
        {SetCamera, "", "Set Camera"},
        {Overlays, "&Overlays...", ""},
        {SetupPositionVelocity, "Position / &Velocity...\tCtrl+Shift+P", ""},
        {SetupDriverControls, "&Driver Controls...\tCtrl+D", ""},
        {SetupDamageProfiles, "Damage &Profiles...\tCtrl+M", ""},
        {SetupCollisionPulse, "&Collision Pulse...\tCtrl+U", ""},
        {SetupVehicleMesh, "Vehicle Mesh...", ""},
        {SetupPayload, "Pay&load...", ""},
        {SetupWheels, "&Wheels...\tCtrl+W", ""},
        {SetupAccelerometers, "&Accelerometers...", ""},
        {SetupContacts, "Con&tacts...\tCtrl+T", ""},
        {SetupAirbags, "Airbags...\tCtrl+G", ""},
        {SetupBelts, "Belts...\tCtrl+B", ""},
        {SetupSignals, "Signals", ""},
        {CreateDatabase, "Create DB", ""},
        {ShowKeyResults, "Show Key Results", ""},
        {ShowAxes, "Show Axes", ""},
        {ShowContacts, "Show Contacts", ""},
        {ShowBeltAnchors, "Show Belt Anchors", ""},
        {ShowVelocityVectors, "Show Velocity Vectors", ""},
        {ShowSkidmarks, "Show Skidmarks", ""},
        {ShowTracks, "Show Tracks", ""},
        {ShowTargets, "Show Targets", ""},
        {ShowConnections, "Show Connections", ""},
        {Autoposition, "Autoposition", ""},
        {DistanceTool, "Distance Tool...", "Distance Tool"},
        {ShowPath, "Show Path...", ""},
        {Grid, "Grid...", ""},
        {cmd::SimulationControls, "Simulation Controls...\tCtrl+Y", ""},
        {CalculationOptions, "Calculation Options...\tCtrl+J", ""},
        {cmd::TorvexOptions, "TORVEX....", ""},
        {GetSurfaceInfo, "Get Surface Info...", ""},
        {cmd::RenderOptions, "Render...\tCtrl+R", ""},
        {PlaybackOptions, "Playback...", ""},
        {Preferences, "Preferences...\tCtrl+F", ""},
        {Units, "Units...", ""},
        {EditorLaunch, "Launch 3-D Editor\tCtrl+L", ""},
        {EditorClose, "Close 3-D Editor", ""},
        {EditorViewer, "Viewer", ""},
        {EditorMaterialColor, "Material Color...", ""},
        {EditorMaterialTexture, "Material Texture...", ""},
        {EditorObjectAttributes, "Object Attributes...", ""},
        {ManipulatorDirect, "Direct", ""},
        {ManipulatorJack, "Jack", ""},
        {ManipulatorTrackball, "Trackball", ""},
        {ManipulatorCenterball, "Centerball", ""},
        {ManipulatorHandleBox, "Handle Box", ""},
        {ManipulatorTransformBox, "Transform Box", ""},
        {ManipulatorTabBox, "Tab Box", ""},
        {ShapeSurface, "", "Surface"},
        {ShapeCone, "", "Cone"},
        {ShapeCylinder, "", "Cylinder"},
        {ShapeSphere, "", "Sphere"},
        {ShapeBox, "", "Box"},
        {ShapeText, "", "Text"},
        {ShapeLight, "", "Light"},
        {ShapeSignal, "", "Signal"},
        {ShapeEdit, "", "Edit"},
        {ReportAccidentHistory, "Accident History", ""},
        {ReportDamageData, "Damage Data", ""},
        {ReportDamageProfiles, "Damage Profiles", ""},
        {ReportDriverData, "Driver Data", ""},
        {ReportEnvironmentData, "Environment Data", ""},
        {ReportEventData, "Event Data", ""},
        {ReportHumanData, "Human Data", ""},
        {ReportInjuryData, "Injury Data", ""},
        {ReportMessages, "Messages", ""},
        {ReportMomDiagramDamage, "Momentum Diagram (Damage)", ""},
        {ReportMomDiagramScene, "Momentum Diagram (Scene)", ""},
        {ReportProgramData, "Program Data", ""},
        {ReportReferences, "References", ""},
        {ReportResults, "Results", ""},
        {ReportSiteDrawing, "Site Drawing", ""},
        {ReportNoAction, "Trajectory Simulation", ""},
        {ReportVariableOutput, "Variable Output", ""},
        {ReportVehicleData, "Vehicle Data", ""},
        {FontSize8, "8", ""},
        {FontSize10, "10", ""},
        {FontSize12, "12", ""},
        {FontSize14, "14", ""},
        {FontSize16, "16", ""},
        {HelpContents, "&Contents", ""},
        {AppAbout, "About...", ""},
        {TechnicalSupport, "&Tech Support", ""},
    };
    // The vector is const and never rebuilt, so a caller may keep the address of a row as well as
    // the reference.
    return table;
}

// Walks the table from the top, so the cost grows with the number of rows and, were an id entered
// twice, the first row would win and the second would never be found. The result points into the
// static table: the caller does not own it.
const CommandSpec* findCommand(int id)
{
    for (const CommandSpec& spec : commandTable())
        if (spec.id == id)
            return &spec;
    // An id without a row ends here. FileMruFirst is such an id: it stands in the File menu of the
    // layout but has no row, so code that builds menus must handle it, or test for null, before it
    // reads a text.
    return nullptr;
}

namespace {

// Leaves popupText null and the submenu empty, which is what marks the entry as a command. Only
// the id is stored; it is not checked against the command table.
MenuEntry item(int id)
{
    MenuEntry entry;
    entry.id = id;
    return entry;
}

// The defaults of MenuEntry are the separator: id 0, no popup text, no children.
MenuEntry separator()
{
    return MenuEntry();
}

// Builds a submenu entry. Its id stays 0, as a separator's does, so a reader must look at
// popupText before it takes id 0 for a separator. The "Font Size" popup, for example, has id 0,
// that text and five child entries.
MenuEntry popup(const char* text, std::vector<MenuEntry> entries)
{
    MenuEntry entry;
    // Only the pointer is kept, so the text must outlive the entry; the callers below pass string
    // literals.
    entry.popupText = text;
    // The list came in by value, so moving it hands over its storage without copying the children
    // again.
    entry.popup = std::move(entries);
    return entry;
}

}  // namespace

// Gives the order in which menus and their entries appear; the order of rows in commandTable has
// no effect on it. Entries nest through popup, so code that walks the layout has to descend into
// the children to reach commands such as AddNewObject or SetupBelts.
const std::vector<MenuSpec>& menuBarLayout()
{
    using namespace cmd;
    // Apart from FileMruFirst, each id placed here has a row in commandTable. The reverse does not
    // hold: SetCamera and the Shape commands have rows but no place here, as they have no menu
    // text. Each separator call makes its own entry, so taking out the last command of a group
    // means taking out its separator too, or two would stand side by side.
    static const std::vector<MenuSpec> layout = {
        {"&File",
         {item(FileNew), item(FileOpen), item(FileSave), item(FileSaveAs), separator(), item(FilePrint),
          item(FilePrintAll), separator(), item(FileVideo), item(FileExport), separator(), item(FileMruFirst),
          separator(), item(AppExit)}},
        {"&Edit",
         {item(EditUndo), separator(), item(EditCut), item(EditCopy), item(EditPaste), item(EditDelete), separator(),
          popup("&Add", {item(AddNewObject), item(AddPreviousObject)}), item(ObjectInfo)}},
        {"&Mode", {item(ModeHuman), item(ModeVehicle), item(ModeEnvironment), item(ModeEvent), item(ModePlayback)}},
        {"Pla&y",
         {item(PlayPlay), item(PlayPause), item(PlayReverse), separator(), item(PlayRewind), item(PlayEnd), separator(),
          item(PlayReset)}},
        {"&Set-up",
         {item(SetupPositionVelocity), item(SetupDriverControls), item(SetupDamageProfiles), item(SetupCollisionPulse),
          item(SetupVehicleMesh), item(SetupPayload), item(SetupWheels), item(SetupAccelerometers),
          item(SetupContacts), popup("Restraints...", {item(SetupAirbags), item(SetupBelts)}), item(SetupSignals),
          separator(), item(SetCameraMenu), item(Overlays)}},
        {"&Options",
         {item(ShowKeyResults), item(ShowAxes), item(ShowContacts), item(ShowBeltAnchors), item(ShowVelocityVectors),
          item(ShowSkidmarks), item(ShowTracks), item(ShowTargets), item(ShowConnections), item(Autoposition),
          separator(), item(DistanceTool), item(ShowPath), item(Grid), separator(), item(cmd::SimulationControls),
          item(CalculationOptions), item(cmd::TorvexOptions), item(GetSurfaceInfo), separator(), item(cmd::RenderOptions),
          item(PlaybackOptions), item(Preferences), item(Units), separator(), item(CreateDatabase)}},
        {"3-&D Edit",
         {item(EditorLaunch), item(EditorClose), separator(), item(EditorViewer),
          popup("Manipulators",
                {item(ManipulatorDirect), item(ManipulatorJack), item(ManipulatorTrackball),
                 item(ManipulatorCenterball), item(ManipulatorHandleBox), item(ManipulatorTransformBox),
                 item(ManipulatorTabBox)}),
          item(EditorMaterialColor), item(EditorMaterialTexture), item(EditorObjectAttributes)}},
        {"&Reports",
         {item(ReportAccidentHistory), item(ReportDamageData), item(ReportDamageProfiles), item(ReportDriverData),
          item(ReportEnvironmentData), item(ReportEventData), item(ReportHumanData), item(ReportInjuryData),
          item(ReportMessages), item(ReportMomDiagramDamage), item(ReportMomDiagramScene), item(ReportProgramData),
          item(ReportReferences), item(ReportResults), item(ReportSiteDrawing), item(ReportNoAction),
          item(ReportVariableOutput), item(ReportVehicleData), separator(),
          popup("Font Size", {item(FontSize8), item(FontSize10), item(FontSize12), item(FontSize14), item(FontSize16)})}},
        {"&Help", {item(HelpContents), separator(), item(AppAbout), item(TechnicalSupport)}},
    };
    return layout;
}

// Returns a pointer into the text it was given, not a copy, so the result is good only as long as
// that text. It never returns null, and the caller can pass it on without a test.
const char* menuTextKey(const char* text)
{
    // The null test comes first because strchr must not be given a null pointer; a null text is
    // then treated like one without a tab.
    const char* tab = text ? std::strchr(text, '\t') : nullptr;
    // Stepping one past the tab drops the tab itself: "&Save\tCtrl+S" gives "Ctrl+S", while
    // "Grid..." has no tab and gives the empty string.
    return tab ? tab + 1 : "";
}
