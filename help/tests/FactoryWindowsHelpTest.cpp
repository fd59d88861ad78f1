// F1 over every control of every dialog the dialog factory opens, on the offscreen platform: the
// program's dialog layers made over a shell that holds the sample case, each dialog asked for as
// the shell's commands and the clicks on the shown objects ask for it, and every dialog those
// open through their buttons. Each control's F1 opens the page of its dialog or property page at
// a section that names the control's label. The shell's own option dialogs are made as their
// commands make them.
//
// With VELDRA_HELP_CONTROL_TABLE set to a file, each test writes the rows of the pages it swept
// into that control table instead of judging them (help/README.md).
#include "help/tests/HelpSweepSupport.h"

#include "app/CVELDRAApp.h"
#include "app/MethodHeaderRequests.h"
#include "app/commands/SetupCommands.h"
#include "calc/MethodHeaderProbe.h"
#include "app/CFileSaveAs.h"
#include "app/FeatureMgr.h"
#include "app/ShellDialogLayers.h"
#include "app/api/dialogs/BrakeDialogs.h"
#include "app/api/dialogs/ChassisDialogs.h"
#include "app/api/dialogs/DamageDialogs.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/api/dialogs/EventDriverDialogs.h"
#include "app/api/dialogs/EventMethodsDialogs.h"
#include "app/api/dialogs/EventSetupDialogs.h"
#include "app/api/dialogs/HumanEditorDialogs.h"
#include "app/api/dialogs/ShellDialogs.h"
#include "app/api/dialogs/TireDialogs.h"
#include "app/api/dialogs/VehicleEditorDialogs.h"
#include "app/options/CDistanceToolDlg.h"
#include "app/options/CErrorDlg.h"
#include "app/options/CGridDlg.h"
#include "app/options/CRenderDlg.h"
#include "app/options/CTechSupport.h"
#include "app/options/CUnitsDlg.h"
#include "app/options/CUserPrefDlg.h"
#include "app/options/CVeldraAbout.h"
#include "app/options/CameraNameDlg.h"
#include "editors/vehicle/dialogs/CInterVehicleConnectionDlg3D.h"
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "editors/vehicle/dialogs/CVehWizardDlg.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/setup/tests/OccupiedEvent.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/HumanNode.h"
#include "model/VdbCatalog.h"
#include "model/records/EnInfo.h"
#include "model/OverlayList.h"
#include "model/records/MaterialProperties.h"
#include "calc/records/CalcInfo.h"
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "events/setup/CContactsDlg.h"
#include "foundation/widgets/ControlIds.h"
#include "calc/records/VehicleCalcRecords.h"


#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QMainWindow>
#include <gtest/gtest.h>

namespace {

// Hands the distance tool a marker list of its own and ignores the tool attaching itself, so the
// dialog can be opened without a view. The list is returned by reference, so the host must outlive
// the dialog that is opened over it.
class NoDistanceMarkers : public DistanceToolHost {
public:
    DistanceMarkers& distanceMarkers() override { return markers; }
    void attachDistanceTool(CDistanceToolDlg*) override {}
    MarkerList markers;
};

// The methods the program ships (SupportFiles/CalcMethods).
const char* const kMethods[] = {"BRUNIK", "DOWRIN", "FAXELT", "GRIMEL", "HOLVAN", "KENFAL", "MORDEX",
                                "QOJ",    "RAVLIN", "SOLPAR", "TALVEC", "TALVEC4", "VUSK"};

// Puts the sample case behind a fake shell and registers the program's dialogs over it. gtest
// makes a new fixture for each test, so what a test does to the car or the event in the loaded
// case does not reach the next test. The tests ask for dialogs through dialogs(), let the sweep go
// through the windows and end with judge().
class FactoryWindowsHelpTest : public helptest::SweepFixture {
protected:
    // The order matters: the case is loaded first, then the shell is pointed at its sections. A
    // failed ASSERT here makes gtest skip the test's body, but TearDown still runs.
    void SetUp() override
    {
        helptest::SweepFixture::SetUp();
        CVELDRAApp::initSceneGraph();
        ASSERT_TRUE(loadGenericDatabase());
        ASSERT_TRUE(sample.load(copySample(), false)) << messages.lastText();
        shell.events = sample.sectionAs<CalcManager>(CaseSection::Events);
        shell.humans = sample.sectionAs<HumanManager>(CaseSection::Humans);
        shell.vehicles = sample.sectionAs<VehicleManager>(CaseSection::Vehicles);
        // The shell wants the model inside the holder, not the section itself. Without an
        // environment section nothing is assigned, which is why TheEnvironment checks the pointer
        // before using it.
        if (auto* holder = sample.sectionAs<EnvironmentHolder>(CaseSection::Environment))
            shell.environment = holder->model();
        // The one window serves as both the shell's main window and its view, and parent() gives
        // it to the dialogs as well.
        shell.main = &mainWindow;
        shell.view = &mainWindow;
        shell.methods = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods/";
        mainWindow.resize(900, 700);
        mainWindow.show();
        shell.registry.add(makeShellDialogs());
        addProgramDialogLayers(shell.registry, shell);
        // After these checks a test can use car and event without testing them for null. The first
        // vehicle is also made the current one, since several dialogs are asked for with no
        // vehicle among their arguments.
        ASSERT_NE(shell.vehicles, nullptr);
        ASSERT_GE(shell.vehicles->count(), 1);
        car = shell.vehicles->vehicleAt(0);
        shell.vehicles->setCurrentId(car->id());
        event = shell.events ? shell.events->getCurrentNode() : nullptr;
        ASSERT_NE(event, nullptr);
    }
    // The layers hear that the case is closing while they are still registered, then they are
    // removed, and the base fixture goes last, the reverse of SetUp. The case and the main window
    // still exist here, as members are destroyed only after TearDown.
    void TearDown() override
    {
        shell.registry.caseClosing();
        shell.registry.clear();
        helptest::SweepFixture::TearDown();
    }
    DialogRegistry& dialogs() { return shell.registry; }
    // The event as one of the method's: its name and the header the method answers with (what it
    // offers decides which set-up dialogs and pages there are).
    bool useMethod(const char* name)
    {
        // The method answers into a local header, so if it does not answer, the event keeps its
        // former name and header and the caller gets false. On success the event is changed in
        // place and stays with that method until the next call.
        MethodHeaderProbe::Settings settings;
        settings.methodsFolder = shell.methods;
        CALC_HEADER header;
        if (!MethodHeaderProbe::askMethod(name, settings, header, [] { return true; }))
            return false;
        MethodHeaderRequests::takeMethodWords(event->header, header);
        // The size given to snprintf bounds the copy: a name too long for the field is cut and
        // still ends with a null.
        std::snprintf(event->calcMethodName, sizeof event->calcMethodName, "%s", name);
        return true;
    }
    QWidget* parent() { return &mainWindow; }
    // An event of a three-dimensional method with a driver in the car: the car given three contact
    // surfaces, a belt and an airbag; the event current, with the ids of its car and driver.
    CalcNode* addOccupiedEvent(int32_t& carId, int32_t& humanId)
    {
        // With no catalog, no humans in it or a human that does not load, the result is null and
        // neither carId nor humanId is written, so callers must check the result before they use
        // the ids.
        VdbCatalog* catalog = theVdbCatalog();
        if (!catalog || catalog->humans().empty())
            return nullptr;
        std::unique_ptr<HumanNode> made = catalog->loadHumanByInfo(catalog->humans().front().info);
        if (!made)
            return nullptr;
        made->info.location = 0;
        // The plain pointer is taken before release() empties the unique_ptr. From then on the
        // human belongs to the shell's manager, and the pointer is kept only to read its id.
        HumanNode* human = made.get();
        shell.humans->addNode(made.release());
        car->contactSurfaces.count = 3;
        const char* surfaces[] = {"Dash", "Windshield", "Door"};
        for (int i = 0; i < 3; ++i)
            std::snprintf(car->contactSurfaces.surfaces[i].name, 32, "%s", surfaces[i]);
        // std::max only ever raises the count: a car with 2 belts keeps 2, a car with none gets 1.
        // Either way belt 0 exists and has both its parts in use. The airbags below are treated
        // alike.
        car->belts.count = std::max(car->belts.count, 1);
        car->belts.belts[0].numParts = 2;
        car->belts.belts[0].parts[0].inUse = 1;
        car->belts.belts[0].parts[1].inUse = 1;
        car->airbags.count = std::max(car->airbags.count, 1);
        car->airbags.airbags[0].inUse = 1;

        shell.events->setCaseFile(&sample);
        // Made with new and never deleted here: addEvent takes the pointer further down. The
        // method's name is written before setCalcMethodDefaults is called, as the call is given no
        // method of its own.
        auto* occupied = new CalcNode(shell.events);
        std::snprintf(occupied->eventName, sizeof occupied->eventName, "%s", "TALVEC, Restraints");
        std::snprintf(occupied->calcMethodName, sizeof occupied->calcMethodName, "%s", "TALVEC");
        occupied->setCalcMethodDefaults();
        // The words are set by hand instead of asking the method as useMethod does, and after the
        // defaults so that those cannot overwrite them. The event therefore offers belts, airbags
        // and contacts whatever the method itself would answer.
        for (int word : {CALC_HEADER::isThreeDimensional, CALC_HEADER::carriesHumans, CALC_HEADER::acceptsBelts,
                         CALC_HEADER::acceptsAirbags, CALC_HEADER::acceptsContacts, CALC_HEADER::contactsCountWord})
            occupied->header.setWord(word, 1);
        shell.events->addEvent(occupied);
        carId = car->id();
        humanId = human->id();
        // Seating needs both ids and an event the manager already holds, so it comes after
        // addEvent. The new event then becomes the manager's current one, while the fixture's
        // event member still points at the sample's own event.
        setuptest::seatHumanInVehicle(*occupied, carId, humanId, "help test");
        shell.events->setCurrentId(occupied->id());
        return occupied;
    }

    // Declared before the shell on purpose or not, the order counts: members are destroyed in
    // reverse, so the case outlives the shell, which holds plain pointers into its sections.
    CaseFile sample;
    apitest::FakeShellServices shell;
    QMainWindow mainWindow;
    // Points into the case's vehicles and is not owned. Changes made through it alter the loaded
    // case for the rest of the test.
    VehicleNode* car = nullptr;
    CalcNode* event = nullptr;
};

// Most of these are opened directly by class with the arguments their constructors take; the two
// that belong to a registered layer are asked for through the registry. The objects handed over
// are locals of the test, so they last until after judge().
TEST_F(FactoryWindowsHelpTest, TheShellsOwnDialogs)
{
    FeatureMgr features;
    open<CVeldraAbout>(features);
    open<CTechSupport>(features, std::string("Jo Smith"), std::string("Acme"), std::string("U-42"));
    open<CUserPrefDlg>(nullptr);
    open<CUnitsDlg>(nullptr);
    open<CGridDlg>();
    open<CRenderDlg>(nullptr, nullptr, environment.file("p.ini"));
    CameraSetup cameras;
    open<CameraNameDlg>(cameras);
    open<CErrorDlg>();
    NoDistanceMarkers markers;
    open<CDistanceToolDlg>(markers);
    std::string name;
    dialogs().ask(&CopyObjectNameDialog::copyObjectName, parent(), 2, std::string("Car"), name,
                  std::function<std::string(const std::string&)>([](const std::string&) { return std::string(); }));
    PickedObject picked;
    dialogs().ask(&PickObjectFromFileDialog::pickObjectFromFile, parent(), 1, picked);
    open<CFileSaveAs>(std::string("A case"));
    judge();
}

// Everything is gone through twice, first with the shell three-dimensional, then two-dimensional.
// The car is shared by both passes: the lamp and the ABS flag given to it in the first are still
// there in the second, while the suspension is put back.
TEST_F(FactoryWindowsHelpTest, TheVehicleEditors)
{
    for (int threeD : {1, 0}) {
        shell.threeD = threeD;
        // The request points at a copy, so what the dialog writes through info does not reach the
        // car's own record. The copy has to live as long as the request that points at it.
        VeInfo info = car->info;
        VehicleInfoRequest request;
        request.info = &info;
        request.vehicle = car;
        request.id = car->id();
        request.edit = true;
        untilEveryButton([&] { dialogs().ask(&VehicleInfoDialog::vehicleInfo, parent(), request); });
        // A new vehicle of each type and number of axles the lists offer, each with its wizard.
        // (A car and a trailer: the type that decides the wizard's layout.)
        for (int typeIndex : {0, 5}) {
            for (int axlesIndex = 0; axlesIndex < 3; ++axlesIndex) {
                // The hook runs before every window that is swept, so also for windows opened from
                // the vehicle's dialog; the cast below lets those pass untouched. The indexes are
                // captured by value, so the hook does not depend on the loop variables.
                sweep->beforeSweep = [typeIndex, axlesIndex](QWidget* window) {
                    auto* types = findControl<QComboBox>(window, CVeInfoDlg::IDC_TYPE);
                    auto* axles = findControl<QComboBox>(window, CVeInfoDlg::IDC_AXLES);
                    if (!qobject_cast<CVeInfoDlg*>(window) || !types || !axles)
                        return;
                    // As the user picks them.
                    if (typeIndex < types->count()) {
                        // setCurrentIndex does not emit activated, which Qt keeps for a choice
                        // made by the user. It is emitted by hand so that the dialog's handlers
                        // for a user's choice run too. An index past the end of the list is
                        // skipped and the dialog's own choice stays.
                        types->setCurrentIndex(typeIndex);
                        Q_EMIT types->activated(typeIndex);
                    }
                    if (axlesIndex < axles->count()) {
                        axles->setCurrentIndex(axlesIndex);
                        Q_EMIT axles->activated(axlesIndex);
                    }
                };
                // A new zeroed record for each of the six combinations (2 types by 3 axle
                // choices), so that nothing entered for one is carried into the next.
                VeInfo fresh {};
                VehicleInfoRequest added;
                added.info = &fresh;
                // Each combination shows the same dialog. Without this its buttons would count as
                // pressed after the first one, and the wizard would not be opened again for the
                // others.
                sweep->forgetPresses();
                untilEveryButton([&] { dialogs().ask(&VehicleInfoDialog::vehicleInfo, parent(), added); });
            }
        }
        sweep->beforeSweep = nullptr;
        // The wizard of every layout, as Wizard... runs it for the type and axles chosen.
        for (int32_t type : {1, 5}) {
            for (int32_t axles : {1, 2, 3}) {
                VehWizardData layout;
                layout.vehicleType = type;
                layout.numAxles = axles;
                runVehicleWizard(layout, parent());
                // Waits for one layout's windows to be done before the next wizard runs, for six
                // layouts in all. If the bound passes first, the test ends here.
                ASSERT_TRUE(sweep->settle());
            }
        }
        // The vehicle menu; the car is given a lamp, so that its lights can be edited.
        if (car->lights.entries.empty()) {
            // Added only when the car has no lights, so the second pass finds the lamp of the
            // first and adds no other.
            VeLight lamp {};
            std::snprintf(lamp.name, sizeof lamp.name, "%s", "HeadlampLeft");
            car->lights.entries.push_back(lamp);
        }
        untilEveryButton([&] { dialogs().ask(&VehicleCGDialog::vehicleCG, parent(), std::string("cg_sprung")); });
        for (CgExtent extent : {CgExtent::Front, CgExtent::Back, CgExtent::LeftSide, CgExtent::RightSide,
                                CgExtent::Top, CgExtent::Bottom})
            dialogs().ask(&CgExtentDialog::cgExtent, parent(), extent, *car);
        // The connections, one of them in use (its properties can be edited).
        VeConnection connection = car->connection;
        // The second entry is picked only if the list has more than one. The hook is emptied again
        // after the dialog, so it does not run for the windows of the later steps.
        sweep->beforeSweep = [](QWidget* window) {
            if (auto* rear = findControl<QComboBox>(window, CInterVehicleConnectionDlg3D::IDC_REAR_TYPE);
                rear && qobject_cast<CInterVehicleConnectionDlg3D*>(window) && rear->count() > 1)
            {
                rear->setCurrentIndex(1);
                Q_EMIT rear->activated(1);
            }
        };
        untilEveryButton([&] {
            dialogs().ask(&InterVehicleConnectionDialog::interVehicleConnection, parent(), connection);
        });
        sweep->beforeSweep = nullptr;
        // The wheel menu with each suspension type (the suspension's dialogs follow it).
        const VeSuspensionData suspension = car->wheels[0][1].suspension;
        // The type is changed in the car itself, because the wheel dialog is asked for by name
        // (\"1l\") and gets no record. The presses are forgotten each time so that the same menu
        // leads to the dialogs of each type. The whole record is put back after the loop.
        for (int type = 0; type < 4; ++type) {
            car->wheels[0][1].suspension.type = type;
            sweep->forgetPresses();
            untilEveryButton([&] { dialogs().ask(&WheelDialog::wheel, parent(), std::string("1l")); });
        }
        car->wheels[0][1].suspension = suspension;
        // The brake of every type, each with its designer.
        for (int type = 0; type < 12; ++type) {
            // Each type from 0 to 11 starts from a fresh base record, so changes made in one
            // type's dialogs do not reach the next. The car's own brake is not touched by it.
            VeBrakes brakes = baseBrakeRecord(type);
            sweep->forgetPresses();
            if (threeD) {
                brakes.antilockOn = 1;
                untilEveryButton([&] { dialogs().ask(&BrakeAssemblyDialog::brakeAssembly, parent(), brakes, *car, 0, 1); });
            } else {
                // The air brake's S-cam geometry is the two-dimensional designer's.
                car->brakeSystem.brakeSystemType = 1;
                // The air brake system is set on the car only around this call, since the dialog
                // reads the car as well as the brake record. It is 0 again before the next type
                // and for the steps after the loop.
                untilEveryButton([&] { dialogs().ask(&BrakeAssembly2DDialog::brakeAssembly2D, parent(), brakes, *car, 0, 1); });
                car->brakeSystem.brakeSystemType = 0;
            }
        }
        // Set on the car itself and kept, so the second pass starts with it. The presses are
        // forgotten because the brake dialog was already swept in the loop and is now shown for a
        // car with ABS.
        car->brakeSystem.hasABS = 1;
        sweep->forgetPresses();
        VeBrakes withAbs = car->wheels[0][1].brake;
        untilEveryButton([&] { dialogs().ask(&BrakeAssemblyDialog::brakeAssembly, parent(), withAbs, *car, 0, 1); });
        // From here on the dialogs mostly get copies of the car's records, so that what they write
        // stays out of the car.
        VeBrakeSystem system = car->brakeSystem;
        untilEveryButton([&] { dialogs().ask(&BrakeSystemPressureDialog::brakeSystemPressure, parent(), system); });
        VeWheelInfo slot = car->wheels[0][1];
        untilEveryButton([&] { dialogs().ask(&TireInfoDialog::tireInfo, parent(), *car, 0, 1, slot); });
        VeDrivetrain drivetrain = car->drivetrain;
        untilEveryButton([&] { dialogs().ask(&DrivetrainDialog::drivetrain, parent(), drivetrain); });
        VeSteeringSystem steering = car->steering;
        dialogs().ask(&SteeringSystemDialog::steeringSystem, parent(), steering);
        VeAirbags airbags = car->airbags;
        dialogs().ask(&AirbagDialog::airbag, parent(), airbags);
        VeBeltRestraints belts = car->belts;
        dialogs().ask(&BeltRestraintsDialog::beltRestraints, parent(), belts);
        VeDrag drag = car->drag;
        dialogs().ask(&AerodynamicDragDialog::aerodynamicDrag, parent(), drag);
        VeTorsionData torsion = car->torsion;
        dialogs().ask(&BodyTorsionDialog::bodyTorsion, parent(), torsion);
        // The dialogs asked for without untilEveryButton are waited for here, while the local
        // records given to them are still alive; those end with this pass of the loop.
        ASSERT_TRUE(sweep->settle());
    }
    judge();
}

TEST_F(FactoryWindowsHelpTest, TheHumanEditors)
{
    VdbCatalog* catalog = theVdbCatalog();
    ASSERT_TRUE(catalog && !catalog->humans().empty());
    std::unique_ptr<HumanNode> made = catalog->loadHumanByInfo(catalog->humans().front().info);
    ASSERT_NE(made, nullptr);
    HumanNode* human = made.get();
    shell.humans->addNode(made.release());
    // The segment dialog further down is given only a segment number, so the human it concerns
    // must be the shell's current one.
    shell.humans->setCurrentId(human->id());
    {
        HumanBodyDataRequest request;
        // The request owns a human that no manager holds, and info points at a separate working
        // copy of that human's data. The block ends both before the existing human is taken up.
        request.human = std::make_unique<HumanNode>(false, false);
        HuInfo working = request.human->info;
        request.info = &working;
        untilEveryButton([&] { dialogs().ask(&HumanBodyDataDialog::humanBodyData, parent(), request); });
    }
    {
        HuInfo changed = human->info;
        untilEveryButton([&] { dialogs().ask(&HumanInfoDialog::humanInfo, parent(), changed, human->id(), true); });
        // The same dialog for the human in the case: edited points at it and newHuman is off. It
        // works on the record that the human information dialog was given just before, so a change
        // made there is seen here.
        HumanBodyDataRequest request;
        request.info = &changed;
        request.edited = human;
        request.newHuman = false;
        request.id = human->id();
        untilEveryButton([&] { dialogs().ask(&HumanBodyDataDialog::humanBodyData, parent(), request); });
    }
    // Presses are not forgotten between the 20 segments, so F1 is tried over the controls for
    // each, while a button already pressed on a page is not pressed again.
    for (int segment = 0; segment < 20; ++segment)
        untilEveryButton([&] { dialogs().ask(&HumanSegmentDialog::humanSegment, parent(), segment); });
    judge();
}

TEST_F(FactoryWindowsHelpTest, TheEnvironment)
{
    ASSERT_NE(shell.environment, nullptr);
    EnvironmentInfoServices services;
    services.hasGeometry = true;
    for (bool newEnvironment : {true, false}) {
        EnInfo info = shell.environment->info();
        bool terrainChanged = false, skyChanged = false;
        // The two flags must stay opposite: a new environment (true) gives editExisting false, and
        // the second pass turns both round. The environment information is copied anew for each
        // pass.
        services.editExisting = !newEnvironment;
        untilEveryButton([&] {
            dialogs().ask(&EnvironmentInfoDialog::environmentInfo, parent(), info, newEnvironment, terrainChanged,
                          skyChanged, services);
        });
    }
    untilEveryButton([&] {
        dialogs().ask(&OverlaysDialog::overlays, parent(), shell.environment->overlays(), true);
    });
    MaterialProperties material;
    untilEveryButton([&] { dialogs().ask(&TerrainMaterialDialog::terrainMaterial, parent(), material); });
    // A reference to the environment's own table, not a copy: the entry added next is in the
    // loaded case, and both signal dialogs then have one to show.
    TrafficSignalTable& signals = shell.environment->info().signals;
    const int id = signals.addSignals(1);
    untilEveryButton([&] { dialogs().ask(&EventSignalsDialog::eventSignals, parent(), *event, signals); });
    EventSignal start;
    untilEveryButton([&] { dialogs().ask(&PlaybackSignalsDialog::playbackSignals, parent(), start, signals); });
    (void)id;
    judge();
}

TEST_F(FactoryWindowsHelpTest, TheEventsAndTheirOptions)
{
    ASSERT_NE(shell.humans, nullptr);
    for (bool edit : {false, true}) {
        CalcNode fresh;
        // Both branches are objects of one type, so target is a reference to one of them and
        // nothing is copied. The first pass fills a new event that ends with the pass, the second
        // works on the sample's own event.
        CalcNode& target = edit ? *event : fresh;
        untilEveryButton([&] {
            dialogs().ask(&EventInfoDialog::eventInfo, parent(), *shell.humans, *shell.vehicles, target, edit);
        });
    }
    untilEveryButton([&] { dialogs().ask(&CopyEventDialog::copyEvent, parent(), *shell.events); });
    SimulationControls controls = event->info.simControls;
    untilEveryButton([&] { dialogs().ask(&SimulationControlsDialog::simulationControls, parent(), controls); });
    // Each method's options, its event a method's own.
    for (const char* method : kMethods) {
        ASSERT_TRUE(useMethod(method)) << method;
        CalcOptionsDialog family;
        // The family is used only when the method has an options dialog; the others are passed
        // over without a failure. A method that does not answer ends the test, with its name in
        // the message.
        if (calcOptionsDialogOf(method, family))
            untilEveryButton([&] { dialogs().ask(&CalculationOptionsDialog::calculationOptions, parent(), family, *event); });
    }
    // The event still has the last method of the list here, and the dialogs below that take it are
    // shown for that method.
    TorvexOptions torvex = event->info.torvexOptions;
    untilEveryButton([&] { dialogs().ask(&TorvexOptionsDialog::torvexOptions, parent(), *event, torvex); });
    SurfaceInfoOptions surface = event->info.surfaceInfo;
    untilEveryButton([&] { dialogs().ask(&SurfaceInfoDialog::surfaceInfo, parent(), surface); });
    ShowPathOptions path = event->info.showPath;
    untilEveryButton([&] { dialogs().ask(&ShowPathDialog::showPath, parent(), path); });
    ASSERT_GE(event->vehicleData.count(), 1);
    CaVeDataNode* vehicle = event->vehicleData.vehicleAt(0);
    // The mesh dialog gets only the mesh data, so the vehicle it belongs to is told to the shell
    // as the selected object.
    shell.selectedId = vehicle->id();
    CaMeshData mesh = vehicle->records.mesh;
    untilEveryButton([&] { dialogs().ask(&VehicleMeshDialog::vehicleMesh, parent(), mesh); });
    dialogs().ask(&EventObjectsTreeDialog::eventObjectsTree, parent());
    ASSERT_TRUE(sweep->settle());
    judge();
}

TEST_F(FactoryWindowsHelpTest, TheEventSetUp)
{
    ASSERT_GE(event->vehicleData.count(), 1);
    CaVeDataNode* vehicle = event->vehicleData.vehicleAt(0);
    shell.selectedId = vehicle->id();
    for (const char* method : kMethods) {
        ASSERT_TRUE(useMethod(method)) << method;
        // The header's constants count bytes while words is indexed by word, hence the division by
        // 4: an offset of 8 would be words[2]. setWord, used in addOccupiedEvent, takes the
        // constant undivided.
        const int threeD = event->header.words[CALC_HEADER::isThreeDimensional / 4] != 0 ? 1 : 0;
        shell.threeD = threeD;
        // The same dialogs return for each method, and the method decides what they offer, so
        // their buttons have to be pressed again each time.
        sweep->forgetPresses();
        dialogs().ask(&PositionVelocityDialog::positionVelocity, parent(), *event, vehicle->id(), false, 0);
        ASSERT_TRUE(sweep->settle());
        // The copies are taken anew for each method, so what a dialog changes in them does not
        // reach the next method. The wheels dialog is the exception, as it is given the vehicle's
        // records themselves.
        CaDriverControls driver = vehicle->records.driver;
        untilEveryButton([&] { dialogs().ask(&DriverControlsDialog::driverControls, parent(), std::string("Driver"), driver); });
        untilEveryButton([&] { dialogs().ask(&WheelsDialog::wheels, parent(), vehicle->records); });
        VehicleDamageData damage = vehicle->records.damage;
        untilEveryButton([&] { dialogs().ask(&DamageProfileDialog::damageProfile, parent(), damage, vehicle->id()); });
        CaCollisionPulse pulse;
        pulse.assignWhole(vehicle->records.pulse);
        untilEveryButton([&] { dialogs().ask(&CollisionPulseDialog::collisionPulse, parent(), pulse); });
        CaPayloadData payload = vehicle->records.payload;
        untilEveryButton([&] { dialogs().ask(&PayloadDialog::payload, parent(), &payload); });
        CaAccelerometerData accelerometers = vehicle->records.accelerometers;
        untilEveryButton([&] { dialogs().ask(&AccelerometersDialog::accelerometers, parent(), accelerometers); });
        untilEveryButton([&] { dialogs().ask(&ContactsDialog::contacts, parent(), event->interactions, vehicle->id(), false); });
        untilEveryButton([&] { dialogs().ask(&AirbagsDialog::airbags, parent(), *event, vehicle->id()); });
        untilEveryButton([&] { dialogs().ask(&BeltsDialog::belts, parent(), *event, vehicle->id()); });
        // Both stiffnesses work on the damage copy that the damage profile dialog was given above,
        // so a change made there is seen here.
        for (CrushStiffness which : {CrushStiffness::A, CrushStiffness::B})
            untilEveryButton([&] { dialogs().ask(&CrushStiffnessDialog::crushStiffness, parent(), which, damage, 0); });
        untilEveryButton([&] { dialogs().ask(&AdvancedMeshOptionsDialog::advancedMeshOptions, parent(), *event, vehicle->id()); });
    }
    judge();
}

// An event with a driver in the car: the contacts of the driver's ellipsoids and the car's
// surfaces with their combined materials, the driver's belts and airbags.
TEST_F(FactoryWindowsHelpTest, TheOccupantsContactsBeltsAndAirbags)
{
    int32_t carId = 0, humanId = 0;
    CalcNode* occupied = addOccupiedEvent(carId, humanId);
    ASSERT_NE(occupied, nullptr);

    // The ids are copied into the pairs when the loop starts: the driver first, then the car.
    // selectedId and selectedHuman must be set together, since the flag tells which kind of object
    // the id names.
    for (const auto& [id, isHuman] : {std::pair<int32_t, bool> {humanId, true}, {carId, false}}) {
        shell.selectedId = id;
        shell.selectedHuman = isHuman;
        sweep->forgetPresses();
        untilEveryButton([&] { dialogs().ask(&ContactsDialog::contacts, parent(), occupied->interactions, id, isHuman); });
        untilEveryButton([&] { dialogs().ask(&AirbagsDialog::airbags, parent(), *occupied, id); });
        untilEveryButton([&] { dialogs().ask(&BeltsDialog::belts, parent(), *occupied, id); });
        dialogs().ask(&PositionVelocityDialog::positionVelocity, parent(), *occupied, id, isHuman, 0);
        ASSERT_TRUE(sweep->settle());
    }
    judge();
}

// The S-cam geometry of a truck's air brake in the two-dimensional model (Brake Designer of the
// wheel's brake), and the combined material of a contact pair: in the driver's contacts with the
// car, the first ellipsoid, the car's first surface as its target and segment, and Edit ....
TEST_F(FactoryWindowsHelpTest, TheTwoDimensionalBrakeDesignerAndACombinedMaterial)
{
    shell.threeD = 0;
    car->info.description.Type = 4;
    car->brakeSystem.brakeSystemType = 1;
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    untilEveryButton([&] { dialogs().ask(&BrakeAssembly2DDialog::brakeAssembly2D, parent(), brakes, *car, 0, 1); });
    // EXPECT lets the test go on, so the combined material is still tried when the designer did
    // not open. Pages add up over the whole test, so one opening is enough.
    EXPECT_TRUE(sweep->pages().count("C2DBrakeDesigner")) << "Brake Designer opened nothing";

    shell.threeD = 1;
    int32_t carId = 0, humanId = 0;
    CalcNode* occupied = addOccupiedEvent(carId, humanId);
    ASSERT_NE(occupied, nullptr);
    shell.selectedId = humanId;
    shell.selectedHuman = true;
    const std::string carName = car->getName();
    // Runs after each swept window, also those opened by the clicks below, and acts only on the
    // contacts dialog until the material page has been reached. It returns false throughout, so
    // the sweep closes the window as Cancel does.
    sweep->finish = [&](QWidget* window) {
        if (!qobject_cast<CContactsDlg*>(window) || sweep->pages().count("CCombinedMaterialPropertiesDlg"))
            return false;
        const auto click = [&](int id) {
            if (auto* button = findControl<QPushButton>(window, id); button && button->isEnabled())
                button->click();
        };
        // The car as the target object.
        if (auto* targets = findControl<QComboBox>(window, CContactsDlg::IDC_TARGET_OBJECT)) {
            // findText gives -1 when the car is not listed; the choice then stays as it is. A car
            // already chosen is not activated again.
            const int row = targets->findText(QString::fromStdString(carName));
            if (row >= 0 && row != targets->currentIndex()) {
                targets->setCurrentIndex(row);
                Q_EMIT targets->activated(row);
            }
        }
        // Comes before the rows are picked, because Select below adds a row to the selection and
        // clears nothing.
        click(CContactsDlg::IDC_SOURCES_NONE);
        // The first row of each list made current and selected, as a click on it does.
        for (int id : {CContactsDlg::IDC_SOURCES, CContactsDlg::IDC_TARGETS, CContactsDlg::IDC_SEGMENTS}) {
            // Each list is looked up and counted only when its turn comes, so rows filled in by
            // the choice made just before are seen. An empty or disabled list is skipped, and the
            // check after the sweep then shows whether Edit ... still opened its dialog.
            auto* list = findControl<QListWidget>(window, id);
            if (list && list->count() > 0 && list->isEnabled())
                list->setCurrentRow(0, QItemSelectionModel::Select);
        }
        click(CContactsDlg::IDC_EDIT);
        return false;
    };
    untilEveryButton([&] { dialogs().ask(&ContactsDialog::contacts, parent(), occupied->interactions, humanId, true); });
    // The hook holds references to locals of this test, while the sweep belongs to the fixture and
    // lives longer, so it is emptied before they end.
    sweep->finish = nullptr;
    EXPECT_TRUE(sweep->pages().count("CCombinedMaterialPropertiesDlg")) << "Edit ... opened nothing";
    judge();
}

}  // namespace
