// F1 over every control of the windows that draw a 3-D scene, which need OpenGL and so the X
// server (xcb, an X server of each test's own): the main window (the section of a toolbar
// control, else the help's contents), the traffic signal editor and the image tool, the 3-D
// editor with its object dialogs, the result windows, the Video Creator and the other windows
// of a calculated event in Playback mode, and the damage windows of a run that crushes the cars,
// each opened from the menus as the analyst opens them in the running program with the sample
// case. The dialogs that draw no scene are swept on the
// offscreen platform (FactoryWindowsHelpTest).
//
// With VELDRA_HELP_CONTROL_TABLE set to a file, each test writes the rows of the pages it swept
// into that control table instead of judging them (help/README.md).
#include "help/tests/HelpSweepSupport.h"

#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "calc/records/ResultRecords.h"
#include "foundation/Configuration.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/HelpWindow.h"
#include "results/VariableOutputRules.h"
#include "results/windows/CPlayBackDlg.h"
#include "results/windows/CPreviewWindowDialog.h"
#include "results/windows/CTrajectoryReportDlg.h"
#include "results/windows/CVariableOutputReportDlg.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ProgramWindowsHelpTest : public helptest::SweepFixture {
protected:
    void SetUp() override
    {
        helptest::SweepFixture::SetUp();
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {copySample()});
        ASSERT_TRUE(running->started);
        running->view()->physicsProcess()->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) +
                                                            "/resources/SupportFiles/CalcMethods");
    }
    void TearDown() override
    {
        if (running && running->frame())
            if (HelpWindow* help = contextHelpWindowOf(running->frame()))
                help->close();
        if (PhysicsProcess* process = running ? running->view()->physicsProcess() : nullptr;
            process && process->IsConnected())
            process->Stop();
        if (running)
            running->document()->setModified(0);
        running.reset();
        helptest::SweepFixture::TearDown();
    }

    // The command as its menu entry runs it, when it is enabled; the windows it opens are swept.
    bool command(int id)
    {
        QAction* action = running->frame()->action(id);
        if (!action)
            return false;
        running->frame()->refreshCommandStates();
        if (!action->isEnabled())
            return false;
        action->trigger();
        return sweep->settle();
    }
    CalcNode* event() const { return running->view()->currentEvent(); }

    std::unique_ptr<apptest::RunningApp> running;
};

TEST_F(ProgramWindowsHelpTest, TheMainWindowsControlsAndItsContents)
{
    CMainFrame* frame = running->frame();
    ASSERT_TRUE(apptest::waitFor([&] { return frame->isActiveWindow() || (frame->activateWindow(), false); }));
    // F1 where no control has a section: the contents.
    running->view()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    HelpWindow* help = nullptr;
    ASSERT_TRUE(apptest::waitFor([&] { return (help = contextHelpWindowOf(frame)) && help->isVisible(); }));
    EXPECT_EQ(help->pageFile().toStdString(), helptest::builtHelpFolder() + kHelpContentsPage);
    help->close();
    // Help > Contents, wherever the focus is.
    frame->toolBar()->objectCombo()->setFocus();
    ASSERT_TRUE(command(cmd::HelpContents));
    ASSERT_TRUE(apptest::waitFor([&] { return (help = contextHelpWindowOf(frame)) && help->isVisible(); }));
    EXPECT_EQ(help->pageFile().toStdString(), helptest::builtHelpFolder() + kHelpContentsPage);
    help->close();
    // The toolbar's controls, each at its section of the main window's page.
    sweep->sweepControlsOf(frame);
    judge();
}

TEST_F(ProgramWindowsHelpTest, TheSignalEditorTheImageToolAndThe3DEditor)
{
    ASSERT_TRUE(command(cmd::ModeEnvironment));
    // The Signal tool without the 3-D editor places a signal and opens its editor.
    command(cmd::ShapeSignal);
    running->view()->dialogs().ask(&ImageToolDialog::imageTool, running->frame());
    ASSERT_TRUE(sweep->settle());
    ASSERT_TRUE(command(cmd::EditorLaunch));
    for (int id : {cmd::EditorViewer, cmd::ShapeBox, cmd::ShapeCone, cmd::ShapeCylinder, cmd::ShapeSphere,
                   cmd::ShapeText, cmd::ShapeLight, cmd::ShapeSurface, cmd::ShapeSignal, cmd::EditorObjectAttributes,
                   cmd::EditorMaterialTexture, cmd::EditorMaterialColor})
        command(id);
    command(cmd::EditorClose);
    judge();
}

TEST_F(ProgramWindowsHelpTest, TheWindowsOfACalculatedEvent)
{
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_NE(event(), nullptr);
    command(cmd::PlayPlay);
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(apptest::waitFor([&] { return event()->calculated == 1 && !process->IsConnected(); }, 120000));
    ASSERT_TRUE(command(cmd::ModePlayback));
    for (int id : {cmd::ReportAccidentHistory, cmd::ReportDamageData, cmd::ReportDamageProfiles, cmd::ReportDriverData,
                   cmd::ReportEnvironmentData, cmd::ReportEventData, cmd::ReportHumanData, cmd::ReportInjuryData,
                   cmd::ReportMessages, cmd::ReportMomDiagramDamage, cmd::ReportMomDiagramScene,
                   cmd::ReportProgramData, cmd::ReportReferences, cmd::ReportResults, cmd::ReportSiteDrawing,
                   cmd::ReportNoAction, cmd::ReportVariableOutput, cmd::ReportVehicleData})
        command(id);
    for (int id : {cmd::AddNewObject, cmd::FileVideo, cmd::FileExport, cmd::SetCameraMenu, cmd::PlaybackOptions,
                   cmd::ShowKeyResults})
        command(id);
    judge();
}

// The camera set-up of the event; the variable output with variables that can be edited, its
// graph and its editor; a trajectory simulation window added with Edit > Add > New..., then the
// Video Creator with its video set-up (the compressor choice, and the MPEG compression of a
// setting kept from an MPEG recording), its key results, its traffic signals and its audit trail.
TEST_F(ProgramWindowsHelpTest, TheVideoCreatorTheCameraAndTheVariableOutput)
{
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_NE(event(), nullptr);
    command(cmd::PlayPlay);
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(apptest::waitFor([&] { return event()->calculated == 1 && !process->IsConnected(); }, 120000));
    ASSERT_TRUE(command(cmd::SetCameraMenu));
    ASSERT_TRUE(command(cmd::ModePlayback));

    // Windows the sweep leaves open: the trajectory window and the Video Creator (which the next
    // steps need), the variable output once (its buttons are pressed at its second showing).
    bool outputKept = false;
    sweep->finish = [&](QWidget* window) {
        if (auto* dialog = qobject_cast<CPreviewWindowDialog*>(window)) {
            auto* types = findControl<QComboBox>(dialog, CPreviewWindowDialog::IDC_REPORT_TYPE);
            const int trajectory = types ? types->findText(QString::fromStdString(languageText("TrajectorySimulation"))) : -1;
            if (trajectory < 0)
                return false;
            types->setCurrentIndex(trajectory);
            findControl<QPushButton>(dialog, kIdOk)->click();
            return true;
        }
        if (qobject_cast<CVariableOutputReportDlg*>(window) && !outputKept)
            return outputKept = true;
        return qobject_cast<CTrajectoryReportDlg*>(window) || qobject_cast<CPlayBackDlg*>(window);
    };
    // The window's own Play and Pause play the scene; they open nothing.
    sweep->leaveButtons.insert({languageText("PlayBkPlayButton"), languageText("PlayBkPauseButton")});

    // Reports > Variable Output of two variables that can be edited; the window is swept again
    // once its buttons have come up (the Graph, the Edit and the Select dialogs).
    CaDataNode* vehicle = event()->vehicleData.count() > 0 ? event()->vehicleData.dataAt(0) : nullptr;
    ASSERT_NE(vehicle, nullptr);
    for (int index : {0, 1})
        event()->variableList.addVariable(event(), vehicle, {0, index});
    ASSERT_FALSE(varout::editableVariables(event()->variableList).isEmpty());
    ASSERT_TRUE(command(cmd::ReportVariableOutput));
    ASSERT_FALSE(running->view()->resultWindows.list(ResultList::VariableOutput).empty());
    QWidget* output = running->view()->resultWindows.list(ResultList::VariableOutput).back()->widget();
    output->setProperty("veldraHelpSwept", false);
    output->hide();
    output->show();
    ASSERT_TRUE(sweep->settle());

    // Edit > Add > New...: a trajectory simulation window of the event.
    ASSERT_TRUE(command(cmd::AddNewObject));
    ASSERT_FALSE(running->view()->resultWindows.list(ResultList::Trajectory).empty());
    // File > Video Creator...
    ASSERT_TRUE(command(cmd::FileVideo));
    CPlayBackDlg* creator = CPlayBackDlg::current();
    ASSERT_NE(creator, nullptr);
    // Video Setup ... again with the MPEG type a setting kept from an MPEG recording shows: its
    // compressor button opens the MPEG compression.
    Configuration* settings = theConfiguration();
    ASSERT_NE(settings, nullptr);
    const int32_t format = settings->videoFormat;
    settings->videoFormat = 1;
    sweep->forgetPresses();
    creator->videoSetupButton()->click();
    ASSERT_TRUE(sweep->settle());
    settings->videoFormat = format;
    judge();
}

// 3-D Edit > Viewer, then the damage windows of a run whose method crushes the bodies: the
// sample's two cars side by side at rest in an event of the crushing stand-in, played to its end;
// in Playback mode Edit > Add > New... with the damage profiles' kind, then with the damage
// studio's (its Options ... with it).
TEST_F(ProgramWindowsHelpTest, TheDamageWindowsOfACrushedRunAndTheViewerOptions)
{
    ASSERT_TRUE(command(cmd::EditorViewer));
    CalcNode* sample = event();
    ASSERT_NE(sample, nullptr);
    ASSERT_GE(sample->info.numVehicles, 2);
    const int32_t cars[2] = {sample->info.vehicleIds[0], sample->info.vehicleIds[1]};
    auto& events = *running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    auto* crushed = new CalcNode(&events);
    events.addEvent(crushed);
    std::snprintf(crushed->calcMethodName, sizeof crushed->calcMethodName, "%s", "HOLVAN");
    std::snprintf(crushed->eventName, sizeof crushed->eventName, "%s", "HOLVAN, Front crush");
    crushed->setCalcMethodDefaults();
    // What the crushing stand-in says of itself: a simulation of all eight positions that uses
    // the vehicles' body meshes.
    crushed->header.setWord(CALC_HEADER::isSimulation, 1);
    for (int position = 0; position < 8; ++position)
        crushed->header.setWord(CALC_HEADER::firstPositionWord + 4 * position, 1);
    crushed->header.setWord(CALC_HEADER::acceptsVehicleMesh, 1);
    crushed->header.setWord(CALC_HEADER::usesBodyMesh, 1);
    crushed->info.simControls.outputInterval = 0.1f;
    crushed->info.simControls.vehicleTrajectoryStep = 0.1f;
    crushed->info.simControls.maxTime = 10.0f;
    crushed->info.numVehicles = 2;
    for (int i = 0; i < 2; ++i) {
        crushed->info.vehicleIds[i] = cars[i];
        crushed->vehicleData.add(crushed->vehicleData.createNode(), cars[i]);
        CaVeDataNode& v = *crushed->vehicleData.findVehicle(cars[i]);
        ASSERT_TRUE(v.takeCaseVehicle("help test"));
        v.recomputeTireTerrain();
        PosVel& p = v.records.positions[0];
        p = PosVel();
        p.isUsed = 1;
        p.yPos = 130.0f * float(i);
        p.zPos = -20;
    }
    crushed->InitVehicleNodeCopies();
    crushed->addObjectVariables();
    events.setCurrentId(crushed->id());
    PhysicsProcess* process = running->view()->physicsProcess();
    process->setExtraEnvironment({"VELDRA_STANDIN_STEPS=6"});

    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_EQ(event(), crushed);
    command(cmd::PlayPlay);
    ASSERT_TRUE(apptest::waitFor([&] { return crushed->calculated == 1 && !process->IsConnected(); }, 180000));
    // The impulses' messages come after the run has ended; they make the damage-studio data.
    ASSERT_TRUE(apptest::waitFor([&] { return crushed->damageStudioFlag != 0 && crushed->damageStudio(); }, 30000));
    // The method's offer of the damage profiles (the stand-in sends no damage-profile record: the
    // event is given one, as such a method would send).
    crushed->header.setWord(280 + 4 * 2, 1);
    crushed->setDamageProfile(std::make_unique<RPT_DAMAGE_PROFILE_DATA>());
    ASSERT_TRUE(command(cmd::ModePlayback));
    // Edit > Add > New... once the dialog was swept: the crushed event, the kind and OK. (Reports >
    // Damage Profiles opens the profiles of a reconstruction's positions only.)
    QString wanted;
    bool chosen = false;
    sweep->finish = [&](QWidget* window) {
        auto* dialog = qobject_cast<CPreviewWindowDialog*>(window);
        auto* list = dialog ? findControl<QListWidget>(dialog, CPreviewWindowDialog::IDC_EVENT_LIST) : nullptr;
        auto* types = dialog ? findControl<QComboBox>(dialog, CPreviewWindowDialog::IDC_REPORT_TYPE) : nullptr;
        auto* ok = dialog ? findControl<QPushButton>(dialog, kIdOk) : nullptr;
        if (!list || !types || !ok)
            return false;
        const QList<QListWidgetItem*> rows = list->findItems(QString::fromUtf8(crushed->eventName), Qt::MatchExactly);
        if (rows.isEmpty())
            return false;
        list->setCurrentItem(rows.front());
        if (types->findText(wanted) < 0)
            return false;
        types->setCurrentIndex(types->findText(wanted));
        chosen = true;
        ok->click();
        return true;
    };
    // A method that offers the damage-studio results has the studio in the list where the damage
    // profiles would be: the profiles without that offer (report word 3), the studio with it.
    for (const char* kind : {"DamageProfiles", "DamageStudio"}) {
        crushed->header.setWord(280 + 4 * 3, std::strcmp(kind, "DamageStudio") == 0 ? 1 : 0);
        wanted = QString::fromStdString(languageText(kind));
        chosen = false;
        ASSERT_TRUE(command(cmd::AddNewObject));
        EXPECT_TRUE(chosen) << kind << " was not offered";
    }
    sweep->finish = nullptr;
    judge();
}

}  // namespace
