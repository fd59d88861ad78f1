// The collision pulse editor, the accelerometers and the advanced mesh options in the running
// program, driven with keys and clicks sent through the X server: the editor opened with Ctrl+U
// on a vehicle of the shipped sample's event, its messages for a repeated time, a time out of
// range and a half-filled row, 10,000 lines pasted from another program's clipboard, the question
// before a change of kind drops edits; then the three records run through the stand-in method,
// which receives them byte for byte as stored.
#include "app/CommandIds.h"
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EventSetupDialogs.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "calc/PhysicsProtocol.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "events/setup/CAccelerometersDlg.h"
#include "events/setup/CAdvancedMeshOptionsDlg.h"
#include "foundation/viewer/tests/ShownFrame.h"
#include "events/setup/CColPulseDlg.h"
#include "events/setup/PulseLayer.h"
#include "foundation/FormatText.h"
#include "foundation/widgets/ConfirmDlg.h"
#include "foundation/widgets/tests/GridCellInk.h"
#include "methods/StandInRecordLog.h"
#include "model/records/MessageType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QWindow>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace eventwindow;
constexpr uint32_t kTab = 0xff09;

class PulseDialogsInstalled {
public:
    PulseDialogsInstalled() { installPulseDialogs(); }
    ~PulseDialogsInstalled() { removeProgramDialogLayer("events/setup/pulses"); }
};

class CollisionPulseWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string>{
            std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel"});
        ASSERT_TRUE(running->started) << messages.lastText();
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        PhysicsProcess* process = running->view()->physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        recordPath = environment.file("received.log");
        process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + recordPath});
        running->frame()->activateWindow();
        pumpUntil(pump, [&] { return running->frame()->isActiveWindow(); }, 10000);
        running->frame()->action(cmd::ModeEvent)->trigger();
        event = events().getCurrentNode();
        ASSERT_NE(event, nullptr);
        // The sample's copy of its method's header was written without the pulse kinds the
        // stand-in offers (it takes the method's own header at the next run): set them here.
        for (int k = 0; k < 4; ++k)
            event->header.setWord(CALC_HEADER::acceptsPulse + 4 * k, 1);
        event->header.setWord(CALC_HEADER::acceptsAccelerometers, 1);
        vehicleId = event->info.vehicleIds[0];
        vehicle = event->vehicleData.findVehicle(vehicleId);
        ASSERT_NE(vehicle, nullptr);
        running->view()->setSelectedObject(vehicleId, false);
        vehicle->records.pulse.allocTable(CaCollisionPulse::acceleration, 2);
        vehicle->records.pulse.table(2)[1].time = 0.01f;
        vehicle->records.pulse.table(2)[1].values[0] = 50.0f;
        vehicle->records.pulse.pulseType = CaCollisionPulse::acceleration;
    }
    void TearDown() override
    {
        script.stop();
        if (PhysicsProcess* process = running ? running->view()->physicsProcess() : nullptr;
            process && process->IsConnected())
            process->Stop();
        if (running)
            running->document()->setModified(0);
        running.reset();
    }
    CalcManager& events() { return *running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    // boundMs: the longest one step may wait (the script as a whole may take longer).
    ::testing::AssertionResult runScript(std::vector<Script::Step> steps, int boundMs = 120000)
    {
        const int total = boundMs * int(steps.size());
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, total))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed() << " ("
                                                 << messages.lastText() << ")";
        return ::testing::AssertionSuccess();
    }
    CColPulseDlg* editor() const { return shownDialog<CColPulseDlg>(); }
    // A click on a cell of the editor's grid, then the text typed and Enter (which stores it and
    // presses OK).
    void typeIntoCell(int row, int column, const QString& text, bool enter = true)
    {
        CEditGrid& grid = editor()->grid();
        grid.scrollToItem(grid.item(row, column));
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        user.click(grid.viewport(), cell.center());
        user.sync();
        pumpUntil(pump, [&] { return grid.row() == row && grid.col() == column; }, 10000);
        // What the cell held is taken back first, as a user does with End and Backspace.
        if (!text.isEmpty() && !grid.textMatrix(row, column).isEmpty()) {
            typeText(user, &grid, QStringLiteral("0"));
            user.typeKey(QApplication::focusWidget(), kEnd);
            for (int i = 0; i < grid.textMatrix(row, column).size() + 2; ++i)
                user.typeKey(QApplication::focusWidget(), kBackSpace);
            user.sync();
        }
        typeText(user, &grid, text);
        if (enter)
            user.typeKey(QApplication::focusWidget(), kReturn);
        user.sync();
    }
    bool messageShown(const std::string& text) const
    {
        for (const auto& m : messages.shown())
            if (m.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    PulseDialogsInstalled layer;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    Script script;
    CalcNode* event = nullptr;
    CaVeDataNode* vehicle = nullptr;
    int32_t vehicleId = 0;
    std::string recordPath;
};

// A picture's name for the scale factor of the run (both runs use the same font DPI).
QString scaled(const char* name)
{
    return QString::fromLatin1(name) + (qEnvironmentVariable("QT_SCALE_FACTOR", "1") == "1.5" ? "-scale1.5" : "-scale1");
}

// Shown, exposed and active, so that a picture shows the window itself.
bool shownOnScreen(QWidget* window)
{
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed() &&
           window->isActiveWindow();
}

// The cells of the grid's rows in view as the X server shows them: in every column the numbers
// sit on the right, at one distance from the right and from the top, whether the dialog wrote
// them, they were typed or pasted.
void expectNumbersSitAlike(CEditGrid& grid)
{
    grid.viewport()->repaint();
    const QImage pixels = screenPixels(grid.viewport());
    for (int c = 0; c < grid.cols(); ++c) {
        std::vector<std::pair<int, QRect>> cells;
        for (int r = 1; r < grid.rows() && cells.size() < 6; ++r) {
            const QRect rect = grid.visualItemRect(grid.item(r, c));
            if (grid.viewport()->rect().contains(rect) && !grid.textMatrix(r, c).trimmed().isEmpty())
                cells.emplace_back(r, rect);
        }
        EXPECT_GE(cells.size(), 3u) << "column " << c;
        EXPECT_EQ(columnInkDifference(pixels, cells, true), "") << "column " << c;
    }
}

std::string tenThousandLines()
{
    std::string text;
    text.reserve(10000 * 40);
    for (int i = 0; i < 10000; ++i)
        text += formatText("%.4f\t%.2f\t%.2f\t0\t0\t0\t0\n", 0.0001 * i, 100.0 * std::sin(i * 0.002), -20.0 + i * 0.003);
    return text;
}

}  // namespace

TEST_F(CollisionPulseWindowTest, KeysMessagesAPasteFromAnotherProgramAndTheKindQuestion)
{
    running->frame()->refreshCommandStates();
    ASSERT_TRUE(running->frame()->action(cmd::SetupCollisionPulse)->isEnabled());
    const std::string pasted = tenThousandLines();
    XClipboardOwner spreadsheet(pasted.c_str());
    ASSERT_TRUE(spreadsheet.owns());
    const std::string source = std::string(VELDRA_BUILD_ROOT) + "/screenshots/";
    ASSERT_TRUE(runScript({
        {"Ctrl+U", [] { return true; },
         [&] { user.typeKey(running->frame(), 'u', XServerInput::kControl); user.sync(); }},
        {"the editor", [&] { return editor() && shownOnScreen(editor()); }, [] {}},
        {"the editor drawn", [] { return true; }, [&] { saveScreenshot(editor(), scaled("collision-pulse-editor")); }},
        // A time out of range in row 2, then row 3 given the time of row 2, then only a time.
        {"a time out of range", [] { return true; }, [&] { typeIntoCell(2, 0, "5000"); }},
        {"the range message", [&] { return messageShown("out of range"); },
         [&] {
             typeIntoCell(2, 0, "0.01", false);
             typeIntoCell(3, 0, "0.01");
         }},
        {"the repeated time's message", [&] { return messageShown(formatText(languageText("ErDuplicateRows"), 2, 3)); },
         [&] { typeIntoCell(3, 0, "0.03"); }},
        {"the half-filled row's message", [&] { return messageShown("Row 3 of table has missing entry(ies)."); },
         [&] {
             // The paste from the other program at row 1 (it fills row 3 as well).
             typeIntoCell(1, 0, "", false);
             user.typeKey(QApplication::focusWidget(), kEscape);
             user.typeKey(&editor()->grid(), 'v', XServerInput::kControl);
             user.sync();
         }},
        {"10,000 rows", [&] { return editor()->countTableRows() == 10000; },
         [&] {
             editor()->onApply();
             saveScreenshot(editor(), scaled("collision-pulse-pasted"));
             expectNumbersSitAlike(editor()->grid());
             // Another kind with edits in the grid: the question.
             typeIntoCell(5, 1, "7", false);
             user.typeKey(QApplication::focusWidget(), kTab);  // stores the cell
             user.sync();
         }},
        // Each key waits for the one before to have arrived (a loaded machine may take long).
        {"the cell stored", [&] { return editor()->grid().textMatrix(5, 1).trimmed().startsWith('7'); },
         [&] {
             // The kind list reached with Tab from the data source list, the next kind with Down.
             editor()->sourceList()->setFocus();
             user.typeKey(editor()->sourceList(), kTab);
             user.sync();
         }},
        {"the kind list focused", [&] { return editor()->kindList()->hasFocus(); },
         [&] {
             user.typeKey(editor()->kindList(), kDown);
             user.sync();
         }},
        {"the question", [&] { return shownDialog<ConfirmDlg>() && shownOnScreen(shownDialog<ConfirmDlg>()); },
         [] {}},
        {"the question drawn", [] { return true; },
         [&] {
             saveScreenshot(shownDialog<ConfirmDlg>(), scaled("collision-pulse-question"));
             QPushButton* cancel =
                 shownDialog<ConfirmDlg>()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
             user.click(cancel, QPoint(cancel->width() / 2, cancel->height() / 2));
             user.sync();
         }},
        {"the question answered", [&] { return shownDialog<ConfirmDlg>() == nullptr; },
         [&] {
             EXPECT_EQ(editor()->currentKind(), CaCollisionPulse::acceleration);
             EXPECT_EQ(editor()->kindList()->currentData().toInt(), CaCollisionPulse::acceleration);
             QPushButton* ok = findControl<QPushButton>(editor(), kIdOk);
             user.click(ok, QPoint(ok->width() / 2, ok->height() / 2));
             user.sync();
         }},
        {"the editor closed", [&] { return editor() == nullptr; }, [] {}},
    }));
    const CaCollisionPulse& stored = vehicle->records.pulse;
    ASSERT_EQ(stored.count(CaCollisionPulse::acceleration), 10000);
    EXPECT_FLOAT_EQ(stored.table(2)[9999].time, 0.9999f);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason).substr(0, 10), languageText("DirtyEventSetupPulse").substr(0, 10));
}

// The pulse, the accelerometers and the advanced mesh options of the vehicle reach the stand-in
// method byte for byte as the event holds them after the dialogs stored them.
TEST_F(CollisionPulseWindowTest, TheRecordsReachTheMethodAsStored)
{
    // The accelerometers: the first device placed with keys, stored with OK.
    running->frame()->refreshCommandStates();
    ASSERT_TRUE(running->frame()->action(cmd::SetupAccelerometers)->isEnabled());
    ASSERT_TRUE(runScript({
        // From the Set-up menu with clicks: the dialog's modal loop then runs from the event loop,
        // not inside this step (a step that opened it itself would wait for it to close).
        {"Accelerometers", [] { return true; },
         [&] { ASSERT_TRUE(clickCommand(user, running->frame(), cmd::SetupAccelerometers)); }},
        {"the dialog", [&] { auto* d = shownDialog<CAccelerometersDlg>(); return d && shownOnScreen(d); },
         [&] {
             auto* d = shownDialog<CAccelerometersDlg>();
             auto* inUse = findControl<QCheckBox>(d, CAccelerometersDlg::IDC_IN_USE);
             if (!inUse->isChecked())
                 user.click(inUse, QPoint(6, inUse->height() / 2));
             user.sync();
         }},
        {"in use", [&] { return findControl<QCheckBox>(shownDialog<CAccelerometersDlg>(), CAccelerometersDlg::IDC_IN_USE)->isChecked(); },
         [&] {
             auto* d = shownDialog<CAccelerometersDlg>();
             retype(user, findControl<QLineEdit>(d, CAccelerometersDlg::IDC_X), "12.5");
             retype(user, findControl<QLineEdit>(d, CAccelerometersDlg::IDC_Y), "-3.25");
             saveScreenshot(d, scaled("accelerometers"));
             QPushButton* ok = findControl<QPushButton>(d, kIdOk);
             user.click(ok, QPoint(ok->width() / 2, ok->height() / 2));
             user.sync();
         }},
        {"the accelerometers closed", [&] { return shownDialog<CAccelerometersDlg>() == nullptr; }, [] {}},
    }));
    EXPECT_EQ(vehicle->records.accelerometers.devices[vehicle->records.accelerometers.selected].used, 1);
    EXPECT_EQ(event->needsRecalc, 1);

    // The advanced mesh options as the vehicle mesh dialog opens them, a region turned on.
    ASSERT_TRUE(runScript({
        {"Advanced mesh options", [] { return true; },
         [&] {
             QTimer::singleShot(0, [&] {
                 running->view()->dialogs().ask(&AdvancedMeshOptionsDialog::advancedMeshOptions, running->frame(),
                                                *event, vehicleId);
             });
         }},
        {"the dialog", [&] { auto* d = shownDialog<CAdvancedMeshOptionsDlg>(); return d && shownOnScreen(d); },
         [&] {
             auto* on = findControl<QCheckBox>(shownDialog<CAdvancedMeshOptionsDlg>(), CAdvancedMeshOptionsDlg::IDC_SUPER_ON);
             user.click(on, QPoint(6, on->height() / 2));
             user.sync();
         }},
        {"the region on", [&] { return findControl<QCheckBox>(shownDialog<CAdvancedMeshOptionsDlg>(), CAdvancedMeshOptionsDlg::IDC_SUPER_ON)->isChecked(); },
         [&] {
             auto* d = shownDialog<CAdvancedMeshOptionsDlg>();
             retype(user, findControl<QLineEdit>(d, CAdvancedMeshOptionsDlg::IDC_SUPER_X), "30");
             retype(user, findControl<QLineEdit>(d, CAdvancedMeshOptionsDlg::IDC_SUPER_RADIUS), "40");
         }},
        // Apply once the typed keys have reached both boxes (a loaded X server delivers them late).
        {"the values typed",
         [&] {
             auto* d = shownDialog<CAdvancedMeshOptionsDlg>();
             return findControl<QLineEdit>(d, CAdvancedMeshOptionsDlg::IDC_SUPER_X)->text().trimmed() == "30" &&
                    findControl<QLineEdit>(d, CAdvancedMeshOptionsDlg::IDC_SUPER_RADIUS)->text().trimmed() == "40";
         },
         [&] { shownDialog<CAdvancedMeshOptionsDlg>()->onApply(); }},
        {"the preview drawn", [] { return true; },
         [&] {
             auto* d = shownDialog<CAdvancedMeshOptionsDlg>();
             // The preview shows its whole area as its next frame draws it, at any scale.
             QImage before;
             pumpUntil(pump, [&] {
                 const QImage now = screenPixels(d->viewer()->getGLWidget());
                 const bool still = !now.isNull() && now == before;
                 before = now;
                 return still;
             }, 10000);
             const double share = shownAsDrawnShare(d->viewer());
             EXPECT_GT(share, 0.97) << "the preview shows " << share << " of its frame";
             EXPECT_TRUE(viewportInDevicePixels(d->viewer()));
             saveScreenshot(d, scaled("advanced-mesh-options"));
             QPushButton* ok = findControl<QPushButton>(d, kIdOk);
             user.click(ok, QPoint(ok->width() / 2, ok->height() / 2));
             user.sync();
         }},
        {"the mesh options closed", [&] { return shownDialog<CAdvancedMeshOptionsDlg>() == nullptr; }, [] {}},
    }));
    EXPECT_EQ(vehicle->records.advancedMesh.superTess.on, 1);
    EXPECT_FLOAT_EQ(vehicle->records.advancedMesh.superTess.radius, 40.0f);

    // Play: the stand-in method runs the event and keeps what it received.
    PhysicsProcess* process = running->view()->physicsProcess();
    running->frame()->action(cmd::PlayPlay)->trigger();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 180000))
        << messages.lastText();
    const auto log = standin::lastPass(standin::readRecordLog(recordPath));
    auto bytesOf = [](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        return std::vector<unsigned char>(b, b + n);
    };
    // The event's vehicles go in their order; this vehicle is the first.
    const auto pulses = standin::messagesOfType(log, int(MessageType::CALCVEH_COLPULSE_ACC));
    ASSERT_FALSE(pulses.empty());
    const std::vector<char> table = vehicle->records.pulse.tableImage(CaCollisionPulse::acceleration);
    EXPECT_EQ(pulses[0], std::vector<unsigned char>(table.begin(), table.end()));
    const auto accelerometers = standin::messagesOfType(log, int(MessageType::CALCVEH_ACCEL));
    ASSERT_FALSE(accelerometers.empty());
    EXPECT_EQ(accelerometers[0], bytesOf(&vehicle->records.accelerometers, sizeof(CaAccelerometerData)));
    const auto mesh = standin::messagesOfType(log, int(MessageType::CALCVEH_ADV_MESH_OPTIONS));
    ASSERT_FALSE(mesh.empty());
    EXPECT_EQ(mesh[0], bytesOf(&vehicle->records.advancedMesh, sizeof(CaAdvancedMeshOptions)));
}
