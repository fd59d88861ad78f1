/*
 * Gives the menu, the toolbar and the state rules one shared set of numbers for the same commands.
 * The values are compile-time constants, so they can serve as case labels, and two equal ids in
 * one switch would not compile. The groups follow the use of the commands, not their values, so
 * neighbours here may lie far apart in number. The playback buttons are an exception, because
 * commandState() does arithmetic on their ids.
 */
#pragma once
// The command ids of the main menu and toolbar. A QAction carries its id (CMainFrame), the
// view dispatches on it, and the one state function (CommandState) decides per id whether the
// command is enabled and checked. The numbers are the program's own resource ids.

namespace cmd {

// File
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrint = 57607;
// Shares one state rule with FilePrint: Playback mode with at least one result window open.
constexpr int FilePrintAll = 32984;
constexpr int FileVideo = 33020;
constexpr int FileExport = 33025;
constexpr int FileMruFirst = 57616;  // the recent-file entries, 57616 to 57620
// The last entry is first plus count minus one, 57616 + 5 - 1 = 57620. A higher count would claim
// 57621 and up, which must then stay unused.
constexpr int FileMruCount = 5;
constexpr int AppExit = 57665;
constexpr int AppAbout = 32839;
constexpr int TechnicalSupport = 32975;
constexpr int HelpContents = 57667;

// Edit
constexpr int EditUndo = 57643;
constexpr int EditCut = 57635;
constexpr int EditCopy = 57634;
constexpr int EditPaste = 57637;
constexpr int EditDelete = 32782;
// A second id for deleting; commandState() treats it exactly like EditDelete, so a change to one
// rule reaches both.
constexpr int EditDeleteMenu = 32771;
constexpr int AddNewObject = 32903;
constexpr int AddPreviousObject = 32904;
constexpr int ObjectInfo = 32781;

// Modes
constexpr int ModeHuman = 32774;
constexpr int ModeVehicle = 32775;
constexpr int ModeEnvironment = 32776;
constexpr int ModeEvent = 32777;
constexpr int ModePlayback = 32778;

// Playback buttons
constexpr int PlayReset = 32889;
// The six playback ids must stay consecutive and in this order. commandState() subtracts PlayReset
// to index the button flags, so this one gives 1 and PlayEnd gives 5.
constexpr int PlayRewind = 32890;
constexpr int PlayReverse = 32891;
constexpr int PlayPause = 32892;
constexpr int PlayPlay = 32893;
constexpr int PlayEnd = 32894;

// Toolbar fields (controls, not commands)
constexpr int ObjectCombo = 101;
constexpr int CameraCombo = 102;
constexpr int FieldMaxSimTime = 32952;
constexpr int FieldIntegrationStep = 32953;
constexpr int FieldOutputInterval = 32967;
constexpr int FieldCurrentTime = 32966;
constexpr int FieldFrameNumber = 32964;
constexpr int TimeSlider = 32965;
constexpr int BusyAnimation = 59394;

// Cameras and overlays
constexpr int SetCameraMenu = 32772;
constexpr int SetCamera = 33006;
constexpr int Overlays = 32773;

// Set-up
constexpr int SetupPositionVelocity = 32846;
constexpr int SetupDriverControls = 32796;
constexpr int SetupDamageProfiles = 32797;
constexpr int SetupCollisionPulse = 32799;
constexpr int SetupVehicleMesh = 32982;
constexpr int SetupPayload = 32798;
constexpr int SetupWheels = 32800;
constexpr int SetupAccelerometers = 32801;
constexpr int SetupContacts = 32803;
constexpr int SetupAirbags = 32905;
constexpr int SetupBelts = 32906;
// The set-up ids form no unbroken range, so setupState() names each one; a new set-up command
// needs its own case there.
constexpr int SetupSignals = 33024;

// Options
constexpr int CreateDatabase = 32908;
constexpr int ShowKeyResults = 32825;
constexpr int ShowAxes = 32826;
constexpr int ShowContacts = 32827;
constexpr int ShowBeltAnchors = 32828;
constexpr int ShowVelocityVectors = 32829;
constexpr int ShowSkidmarks = 32830;
constexpr int ShowTracks = 32999;
constexpr int ShowTargets = 32831;
constexpr int ShowConnections = 32994;
constexpr int Autoposition = 32832;
constexpr int DistanceTool = 33001;
constexpr int ShowPath = 33026;
constexpr int Grid = 32833;
constexpr int SimulationControls = 32836;
constexpr int CalculationOptions = 32837;
constexpr int TorvexOptions = 32983;
constexpr int GetSurfaceInfo = 32993;
constexpr int RenderOptions = 32834;
constexpr int PlaybackOptions = 32907;
constexpr int Preferences = 32838;
constexpr int Units = 32843;

// 3-D editor
constexpr int EditorLaunch = 32922;
constexpr int EditorClose = 32923;
// Enabled exactly when EditorClose is disabled, as the two rules are opposites of each other.
constexpr int EditorViewer = 33019;
constexpr int EditorMaterialColor = 32812;
constexpr int EditorMaterialTexture = 32813;
constexpr int EditorObjectAttributes = 32817;
constexpr int ManipulatorDirect = 32818;
constexpr int ManipulatorJack = 32819;
constexpr int ManipulatorTrackball = 32820;
constexpr int ManipulatorCenterball = 32821;
constexpr int ManipulatorHandleBox = 32822;
constexpr int ManipulatorTransformBox = 32823;
constexpr int ManipulatorTabBox = 32824;
constexpr int ShapeSurface = 32851;
constexpr int ShapeCone = 32853;
constexpr int ShapeCylinder = 32895;
constexpr int ShapeSphere = 32855;
constexpr int ShapeBox = 32854;
constexpr int ShapeText = 32857;
constexpr int ShapeLight = 32858;
// The one shape tool that can be enabled without an open 3-D editor.
constexpr int ShapeSignal = 33022;
constexpr int ShapeEdit = 32859;
constexpr int EditorToolbar = 32816;

// Reports (the report kinds of the result windows) and their font sizes
constexpr int ReportAccidentHistory = 32783;
// The order of these ids is not the order of the report flags: ReportDriverData, 32785, has index
// 5, while ReportDamageProfiles, 32791, has index 2. reportIndexOfCommand() holds the mapping and
// needs a case for each new report.
constexpr int ReportDamageData = 32784;
constexpr int ReportDriverData = 32785;
constexpr int ReportEnvironmentData = 32786;
constexpr int ReportEventData = 32787;
constexpr int ReportInjuryData = 32788;
constexpr int ReportProgramData = 32789;
constexpr int ReportVehicleData = 32790;
constexpr int ReportDamageProfiles = 32791;
constexpr int ReportMomDiagramDamage = 32792;
constexpr int ReportSiteDrawing = 32793;
constexpr int ReportVariableOutput = 32794;
constexpr int ReportHumanData = 32924;
constexpr int ReportMessages = 32925;
constexpr int ReportMomDiagramScene = 32926;
constexpr int ReportReferences = 32927;
constexpr int ReportResults = 32928;
constexpr int ReportNoAction = 32929;
constexpr int FontSize8 = 32968;
// The point size cannot be computed from the id, so fontSizeOfCommand() maps each one by name.
constexpr int FontSize10 = 32969;
constexpr int FontSize12 = 32970;
constexpr int FontSize14 = 32971;
constexpr int FontSize16 = 32972;

// The frame's context menu (shown, never handled)
constexpr int ContextInertias = 1001;
constexpr int ContextColor = 1002;
constexpr int ContextEllipsoids = 1003;
constexpr int ContextInjuryTolerance = 1004;
constexpr int ContextJoints = 1005;
constexpr int ContextCancel = 1006;

}  // namespace cmd
