// The damage data dialog in the running program, driven with keys and clicks through the X
// server: Ctrl+M on a car of the shipped sample's event; a code typed fills the front stiffness,
// three zones and the EBS with the delta-V; a new code asks first and No keeps the old one;
// "none" clears without a question; a half-filled table row is refused; Cancel stores nothing; OK
// marks the event; the saved and reopened case and the stand-in method hold the stored damage
// record byte for byte.
#include "app/CommandIds.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "calc/records/PositionRecords.h"
#include "damage/CrushCode.h"
#include "damage/windows/CDamageProfileDlg.h"
#include "damage/windows/DamageLayer.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"
#include "methods/StandInRecordLog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/records/MessageType.h"

#include <Inventor/Qt/SoQtRenderArea.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace eventwindow;
constexpr uint32_t kDamageTab = 0xff09;

class DamageDialogLayerInstalled {
public:
    DamageDialogLayerInstalled() { installDamageLayer(); }
    ~DamageDialogLayerInstalled() { removeDamageLayer(); }
};

QString damageShotName(const char* name)
{
    return QString::fromLatin1(name) + (qEnvironmentVariable("QT_SCALE_FACTOR", "1") == "1.5" ? "-scale1.5" : "-scale1");
}

bool damageDialogShown(QWidget* window)
{
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed() &&
           window->isActiveWindow();
}

std::string damageRecordBytes(const VehicleDamageData& d)
{
    return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

class DamageDataWindowTest : public ::testing::Test {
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
        // The method takes damage data (the sample's copy of its header may predate it).
        event->header.setWord(52, 1);
        vehicleId = event->info.vehicleIds[0];
        vehicle = event->vehicleData.findVehicle(vehicleId);
        ASSERT_NE(vehicle, nullptr);
        // The car's front as in the hand-worked cases.
        auto* cars = running->document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
        car = cars ? cars->findVehicle(vehicleId) : nullptr;
        ASSERT_NE(car, nullptr);
        car->crushStiffness[0].a = 335;
        car->crushStiffness[0].b = 56.7f;
        running->view()->setSelectedObject(vehicleId, false);
        ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->eventObjectsWindow() != nullptr; }, 10000));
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
    CDamageProfileDlg* dialog() const { return shownDialog<CDamageProfileDlg>(); }
    QLineEdit* box(int id) const { return findControl<QLineEdit>(dialog(), id); }
    void press(int id)
    {
        auto* button = findControl<QPushButton>(dialog(), id);
        user.click(button, QPoint(button->width() / 2, button->height() / 2));
        user.sync();
    }
    void typeCode(const char* code)
    {
        retype(user, box(CDamageProfileDlg::IDC_CDC), QString::fromLatin1(code));
        user.sync();
    }
    bool codeTyped(const char* code) const { return box(CDamageProfileDlg::IDC_CDC)->text() == QLatin1String(code); }
    bool messageShown(const std::string& text) const
    {
        for (const auto& m : messages.shown())
            if (m.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The dialog's picture once its top view has drawn something other than white.
    void damageShot(const char* name)
    {
        CDamageProfileDlg* d = dialog();
        if (SoQtRenderArea* area = d->renderArea()) {
            QWidget* view = area->getGLWidget();
            pumpUntil(pump, [&] {
                area->render();
                QApplication::processEvents();
                const QImage pixels = screenPixels(view);
                for (int y = 0; y < pixels.height(); y += 3)
                    for (int x = 0; x < pixels.width(); x += 3)
                        if ((pixels.pixel(x, y) & 0xffffff) != 0xffffff)
                            return true;
                return false;
            }, 10000);
        }
        saveScreenshot(d, damageShotName(name));
    }
    bool saveAs(const std::string& path)
    {
        running->view()->saveAsDialog = [path](const std::string&, const std::string&, const std::string&,
                                               SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = "Damage data";
            return true;
        };
        running->view()->onCommand(cmd::FileSaveAs);
        return pumpUntil(pump, [&] { return std::filesystem::exists(path); });
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    // The event objects window, whose chosen car the command acts on.
    EventDialogsInstalled eventDialogs;
    DamageDialogLayerInstalled layer;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    Script script;
    CalcNode* event = nullptr;
    CaVeDataNode* vehicle = nullptr;
    VehicleNode* car = nullptr;
    int32_t vehicleId = 0;
    std::string recordPath;
};

}  // namespace

TEST_F(DamageDataWindowTest, ACodeAQuestionNoneAHalfFilledRowCancelOkAndTheRecordAtTheMethod)
{
    running->frame()->refreshCommandStates();
    ASSERT_TRUE(running->frame()->action(cmd::SetupDamageProfiles)->isEnabled());
    ASSERT_STREQ(vehicle->records.damage.CDC, "None");
    const VehicleDamageData before = vehicle->records.damage;
    VehicleDamageData expected;
    std::string kept;
    QString pdofShown;
    CdcVehicleData analysed;
    int messagesBefore = 0;

    ASSERT_TRUE(runScript({
        {"Ctrl+M", [] { return true; },
         [&] {
             user.typeKey(running->frame(), 'm', XServerInput::kControl);
             user.sync();
         }},
        {"the dialog", [&] { return damageDialogShown(dialog()); },
         [&] {
             EXPECT_NE(dialog()->windowTitle().indexOf(QString::fromStdString(car->getName())), -1);
             // Without a code only the code box takes input.
             EXPECT_FALSE(box(CDamageProfileDlg::IDC_WIDTH)->isEnabled());
             EXPECT_FALSE(dialog()->table()->isEnabled());
             damageShot("damage-data-empty");
             typeCode("12FDEW3");
         }},
        {"the code typed", [&] { return codeTyped("12FDEW3"); }, [&] { press(CDamageProfileDlg::IDC_APPLY); }},
        {"the code's profile", [&] { return dialog()->editor().record().validCDC == 1; },
         [&] {
             const VehicleDamageData& r = dialog()->editor().record();
             EXPECT_EQ(r.stiffA[0], 335.0f);
             EXPECT_EQ(r.stiffB[8], 56.7f);
             EXPECT_EQ(r.numZones, 3);
             // The EBS is the delta-V as the box showed it, cut to hundredths of the display unit
             // (Apply stores what the boxes show).
             EXPECT_NEAR(r.ebs, r.deltaVTot, 0.5f);
             EXPECT_GT(r.deltaVTot, 0.0f);
             EXPECT_EQ(dialog()->table()->rows(), 5);  // the heading and C1 to C4
             EXPECT_EQ(dialog()->table()->textMatrix(4, 0), QStringLiteral("C4"));
             EXPECT_TRUE(dialog()->table()->isEnabled());
             EXPECT_FALSE(box(CDamageProfileDlg::IDC_EBS)->isEnabled());
             EXPECT_TRUE(dialog()->diagram().hasPdofArrow());
             // The results as the analysis gives them for this car.
             expected = r;
             damageShot("damage-data-12FDEW3");
             // The diagram fills its area at any scale: the car and its profile across most of
             // the width, in the middle.
             const ShownPicture picture = shownPicture(dialog()->renderArea()->getGLWidget(), Qt::white);
             EXPECT_GT(picture.drawn.width(), picture.image.width() * 0.6)
                 << picture.drawn.width() << " of " << picture.image.width();
             EXPECT_NEAR(picture.drawnMiddle().x(), 0.5, 0.12);
             EXPECT_NEAR(picture.drawnMiddle().y(), 0.5, 0.12);
             // Another code: the question, answered No.
             messagesBefore = int(messages.shown().size());
             messages.answerNext(MsgAnswer::No);
             typeCode("06BDEW2");
         }},
        {"the second code typed", [&] { return codeTyped("06BDEW2"); }, [&] { press(CDamageProfileDlg::IDC_APPLY); }},
        {"the old code back", [&] { return codeTyped("12FDEW3"); },
         [&] {
             ASSERT_EQ(int(messages.shown().size()), messagesBefore + 1);
             EXPECT_EQ(messages.shown().back().text, languageText("QuDamageOverwrite"));
             EXPECT_EQ(messages.shown().back().buttons, MsgButtons::YesNo);
             EXPECT_EQ(messages.shown().back().icon, MsgIcon::Question);
             EXPECT_STREQ(dialog()->editor().record().CDC, "12FDEW3");
             // A clock direction 0: asked, then refused as a code that cannot be read.
             kept = damageRecordBytes(dialog()->editor().record());
             pdofShown = box(CDamageProfileDlg::IDC_PDOF)->text();
             messagesBefore = int(messages.shown().size());
             messages.answerNext(MsgAnswer::Yes);
             typeCode("00FDEW3");
         }},
        {"the bad code typed", [&] { return codeTyped("00FDEW3"); }, [&] { press(CDamageProfileDlg::IDC_APPLY); }},
        {"the bad code refused", [&] { return codeTyped("12FDEW3"); },
         [&] {
             ASSERT_EQ(int(messages.shown().size()), messagesBefore + 2);
             EXPECT_EQ(messages.shown().back().text, languageText("ErBadCDCCode"));
             EXPECT_EQ(damageRecordBytes(dialog()->editor().record()), kept);
             EXPECT_EQ(box(CDamageProfileDlg::IDC_PDOF)->text(), pdofShown) << "no direction of a clock 0";
             messagesBefore = int(messages.shown().size());
             // "none" clears without a question.
             typeCode("none");
         }},
        {"none typed", [&] { return codeTyped("none"); }, [&] { press(CDamageProfileDlg::IDC_APPLY); }},
        {"the damage cleared", [&] { return dialog()->editor().record().validCDC == 0; },
         [&] {
             EXPECT_EQ(int(messages.shown().size()), messagesBefore);
             EXPECT_EQ(box(CDamageProfileDlg::IDC_CDC)->text(), QStringLiteral("None"));
             EXPECT_FALSE(dialog()->table()->isEnabled());
             typeCode("12fdew3");
         }},
        {"the code again", [&] { return codeTyped("12fdew3"); }, [&] { press(CDamageProfileDlg::IDC_APPLY); }},
        {"the profile again", [&] { return dialog()->editor().record().validCDC == 1; },
         [&] {
             // Station C2 emptied: the half-filled row is refused on Apply.
             CEditGrid* grid = dialog()->table();
             const QRect cell = grid->visualRect(grid->model()->index(2, 1));
             user.click(grid->viewport(), cell.center());
             user.sync();
         }},
        {"C2 chosen", [&] { return dialog()->table()->row() == 2 && dialog()->table()->col() == 1; },
         [&] {
             // Its figures taken back in the cell's editor; Tab stores the empty cell.
             typeText(user, dialog()->table(), QStringLiteral("0"));
             user.typeKey(QApplication::focusWidget(), kEnd);
             for (int i = 0; i < 12; ++i)
                 user.typeKey(QApplication::focusWidget(), kBackSpace);
             user.typeKey(QApplication::focusWidget(), kDamageTab);
             user.sync();
         }},
        {"C2 empty", [&] { return dialog()->table()->textMatrix(2, 1).trimmed().isEmpty(); },
         [&] { press(CDamageProfileDlg::IDC_APPLY); }},
        {"the row's message", [&] { return messageShown("Row 2 of table has missing entry(ies)."); },
         [&] {
             EXPECT_EQ(messages.shown().back().caption, "Error");
             EXPECT_EQ(messages.shown().back().icon, MsgIcon::Error);
             // C2 typed again (Tab stores it), then OK.
             CEditGrid* grid = dialog()->table();
             const QRect cell = grid->visualRect(grid->model()->index(2, 1));
             user.click(grid->viewport(), cell.center());
             typeText(user, grid, QStringLiteral("20"));
             user.typeKey(QApplication::focusWidget(), kDamageTab);
             user.sync();
         }},
        {"C2 typed", [&] { return dialog()->table()->textMatrix(2, 1).trimmed().startsWith(QLatin1String("20")); },
         [&] {
             analysed = dialog()->editor().vehicle();
             press(kIdOk);
         }},
        {"the dialog closed", [&] { return dialog() == nullptr; }, [] {}},
    }));
    const VehicleDamageData& stored = vehicle->records.damage;
    EXPECT_STRCASEEQ(stored.CDC, "12FDEW3");  // kept as typed
    EXPECT_EQ(stored.validCDC, 1);
    EXPECT_EQ(stored.cdcEntered, 1);
    EXPECT_NEAR(stored.crushDepths[1], theResources()->findNode("EventDamageCrushDepth")->convert(20.0f, 0), 1e-3);
    EXPECT_EQ(stored.crushDepths[0], expected.crushDepths[0]);
    EXPECT_NEAR(stored.ebs, expected.ebs, 0.5f);
    // OK analysed the typed depth as Apply does: the energy, force and delta-V stored are those of
    // the depths stored.
    EXPECT_NE(stored.energy, expected.energy) << "C2 no longer the code's depth";
    VehicleDamageData again = stored;
    ASSERT_EQ(crushcode::computeCrushFromCdc(analysed, again), 0);
    EXPECT_EQ(again.energy, stored.energy);
    EXPECT_EQ(again.force, stored.force);
    EXPECT_EQ(again.deltaVTot, stored.deltaVTot);
    EXPECT_EQ(again.deltaVFwd, stored.deltaVFwd);
    EXPECT_EQ(stored.useDepth, 0) << "the typed depths stay typed";
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason).substr(0, 10),
              languageText("DirtyEventSetupDamageProfile").substr(0, 10));
    EXPECT_NE(damageRecordBytes(stored), damageRecordBytes(before));

    // Cancel after a new code: nothing stored.
    kept = damageRecordBytes(stored);
    running->frame()->activateWindow();
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->frame()->isActiveWindow(); }, 10000));
    ASSERT_TRUE(runScript({
        {"Ctrl+M", [] { return true; },
         [&] {
             user.typeKey(running->frame(), 'm', XServerInput::kControl);
             user.sync();
         }},
        {"the dialog", [&] { return damageDialogShown(dialog()); },
         [&] {
             EXPECT_EQ(dialog()->table()->textMatrix(2, 1).trimmed().left(2), QStringLiteral("20"));
             messages.answerNext(MsgAnswer::Yes);
             typeCode("03RDEW4");
         }},
        {"the code typed", [&] { return codeTyped("03RDEW4"); }, [&] { press(CDamageProfileDlg::IDC_APPLY); }},
        {"the right side", [&] { return dialog()->editor().damagedSide() == damageprofile::DamagedSide::Right; },
         [&] {
             damageShot("damage-data-right-side");
             press(kIdCancel);
         }},
        {"the dialog closed", [&] { return dialog() == nullptr; }, [] {}},
    }));
    EXPECT_EQ(damageRecordBytes(vehicle->records.damage), kept);

    // An untouched OK changes no byte: values the boxes show cut to hundredths (an offset and a
    // width of many decimals, as a case file or a method may hold them) keep their stored bytes,
    // and neither the event nor the case is marked.
    // (The record analysed as the dialog analyses it when it opens, so that what it derives from
    // them stands as stored.)
    vehicle->records.damage.offset = 1.234567f;
    vehicle->records.damage.width = 40.98765f;
    vehicle->records.damage.useDepth = 0;
    ASSERT_EQ(crushcode::computeCrushFromCdc(analysed, vehicle->records.damage), 0);
    kept = damageRecordBytes(vehicle->records.damage);
    event->needsRecalc = 0;
    running->document()->setModified(0);
    running->frame()->activateWindow();
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->frame()->isActiveWindow(); }, 10000));
    ASSERT_TRUE(runScript({
        {"Ctrl+M", [] { return true; },
         [&] {
             user.typeKey(running->frame(), 'm', XServerInput::kControl);
             user.sync();
         }},
        {"the dialog", [&] { return damageDialogShown(dialog()); }, [&] { press(kIdOk); }},
        {"the dialog closed", [&] { return dialog() == nullptr; }, [] {}},
    }));
    EXPECT_EQ(damageRecordBytes(vehicle->records.damage), kept);
    EXPECT_EQ(event->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);
    kept = damageRecordBytes(vehicle->records.damage);

    // Saved and reopened: the record comes back byte for byte. (The whole file is not compared:
    // the sample's environment writes its objects in another order at each save.)
    const std::string first = environment.file("damage.qel");
    ASSERT_TRUE(saveAs(first));
    const uint64_t generation = running->document()->caseGeneration();
    running->view()->openDialog = [first](const std::string&, std::string& chosen) {
        chosen = first;
        return true;
    };
    running->view()->onCommand(cmd::FileOpen);
    ASSERT_TRUE(pumpUntil(pump, [&] { return events().count() > 0 && running->document()->caseGeneration() != generation; }, 30000));
    event = events().getCurrentNode();
    vehicle = event ? event->vehicleData.findVehicle(vehicleId) : nullptr;
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(damageRecordBytes(vehicle->records.damage), kept);

    // Play: the stand-in receives the record as stored.
    PhysicsProcess* process = running->view()->physicsProcess();
    running->frame()->action(cmd::PlayPlay)->trigger();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 180000))
        << messages.lastText();
    const auto log = standin::lastPass(standin::readRecordLog(recordPath));
    const auto damage = standin::messagesOfType(log, int(MessageType::CALCVEH_DAMAGE_DATA));
    ASSERT_FALSE(damage.empty());
    const auto* bytes = reinterpret_cast<const unsigned char*>(kept.data());
    EXPECT_EQ(damage[0], std::vector<unsigned char>(bytes, bytes + kept.size()));
}
