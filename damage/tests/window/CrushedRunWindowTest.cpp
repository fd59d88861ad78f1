// A run whose method crushes the vehicles' bodies, in the running program with the damage layer:
// two cars in an event of the crushing stand-in, tessellated at 6 in through the Vehicle Mesh
// dialog; Play sends each car's welded mesh and brings the crush back; the fronts show crushed
// from the second step on and intact before it and when scrubbed back; saved, reopened and played
// again the pictures are the same; the Video Creator starts the next event's stretch from the
// crushed body. Pictures of each state are kept and compared. The same run opens the
// damage-profiles window from Edit > Add > New: the cars one at a time, intact at time 0 and
// crushed at the end, Next and Previous, a resize, the window back with the reopened case, its
// closing, and an event without cars.
#include "app/tests/window/HeldMouse.h"
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "damage/VehicleBodyMesh.h"
#include "damage/DamageProfileRules.h"
#include "damage/DamageStudioRules.h"
#include "damage/kits/CrushVectorKits.h"
#include "damage/kits/DamageStudioPhotoKit.h"
#include "damage/kits/DamageStudioSceneKit.h"
#include "damage/kits/DamageStudioViewKit.h"
#include "damage/windows/CDamageProfilesReportDlg.h"
#include "damage/windows/CDamageStudioReportDlg.h"
#include "damage/windows/CDamageStudioOptionsDlg.h"
#include "damage/DSPlVarListMgr.h"
#include "kits/display/AnnotationKit.h"
#include "kits/runtime/SceneWalk.h"
#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <set>
#include <Inventor/nodes/SoText2.h>
#include <QColorDialog>
#include <QListWidget>
#include <QRadioButton>
#include "kits/display/CameraKit.h"
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <QFileDialog>
#include <QLineEdit>
#include <xcb/xcb.h>
#include "damage/windows/DamageLayer.h"
#include "events/methods/CVehicleMeshDlg.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "kits/runtime/BodyMeshEngine.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "methods/StandInRecordLog.h"
#include "model/records/MessageType.h"
#include "foundation/widgets/CEditGrid.h"
#include "calc/records/ResultRecords.h"
#include "app/CMainFrame.h"
#include "app/CVELDRAView.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/PlaybackScene.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowMakers.h"
#include "results/SyncTable.h"
#include "results/windows/CPlayBackDlg.h"
#include "results/windows/CPreviewWindowDialog.h"
#include "results/windows/ReportSceneFrame.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace eventwindow;

using windowtest::HeldMouse;

// Builds the base name for a saved picture, with the scale factor in it so that runs at different
// scales do not overwrite each other's files. With QT_SCALE_FACTOR at 1.5, "before-play" gives
// "crushed-run-before-play-scale1.5"; with the variable unset it ends in "scale1".
std::string pictureName(const std::string& what)
{
    return "crushed-run-" + what + "-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", "1").toStdString();
}

// Ties the damage layer to a lifetime: installed on construction, removed on destruction. As a
// member of the fixture it is in place before SetUp starts the program and goes only after
// TearDown has ended it.
class DamageLayerInstalled {
public:
    DamageLayerInstalled() { installDamageLayer(); }
    ~DamageLayerInstalled() { removeDamageLayer(); }
};

// The largest x of the coordinates under a node (every coordinate node of its subgraph).
float largestX(SoNode* node)
{
    // The start value is also the answer for a null node or a subgraph without coordinates. It
    // lies below any real coordinate, so it drops out of the std::max of the caller one level up.
    float x = -1e30f;
    if (!node)
        return x;
    // The walk reads raw coordinates and applies no transforms, so two results compare only when
    // both bodies use the same frame. It also goes through every child of a group, and a switch is
    // a group, so hidden children count too. Callers therefore pass one child of the geometry
    // switch and not the switch itself.
    if (node->isOfType(SoCoordinate3::getClassTypeId())) {
        auto* c = static_cast<SoCoordinate3*>(node);
        for (int i = 0; i < c->point.getNum(); ++i)
            x = std::max(x, c->point[i][0]);
    }
    if (node->isOfType(SoGroup::getClassTypeId()))
        for (int i = 0; i < static_cast<SoGroup*>(node)->getNumChildren(); ++i)
            x = std::max(x, largestX(static_cast<SoGroup*>(node)->getChild(i)));
    return x;
}

// The pixels of two pictures' 3-D areas that differ by more than a little.
int differingPixels(const QImage& a, const QImage& b, const QRect& area)
{
    // Pictures of unequal size count as different in every pixel: an area of 400 by 300 gives
    // 120000. A check that pictures are alike then fails, and no pixel is read outside the smaller
    // picture.
    if (a.size() != b.size())
        return area.width() * area.height();
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The three channel differences are added before the comparison, so slight changes of
            // shading pass. Grey 100 against grey 108 sums to 24 and is not counted; one channel a
            // step further apart gives 25 and is.
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24)
                ++n;
        }
    return n;
}

// The progress windows shown while bodies are tessellated: their titles, and a picture of the
// bar each time it moves (the last one kept: the bar full).
class ProgressWatcher : public QObject {
public:
    // A filter on the application object sees the events of the widgets too, so the watcher need
    // not know the progress window, which is created only once Play is under way. It has to exist
    // before Play is clicked.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // The window is recognised by its object name and noticed through its title changes. Other
        // events leave here at once, which matters because the filter runs for all events the
        // application delivers.
        if (event->type() != QEvent::WindowTitleChange || receiver->objectName() != QLatin1String("ProgressWnd"))
            return false;
        auto* window = static_cast<QWidget*>(receiver);
        titles.push_back(window->windowTitle().toStdString());
        // A title is recorded even while the window is hidden, but a picture is taken only when it
        // is visible and the title begins with '['. grab() draws the widget on the spot, so no
        // repaint has to be waited for.
        if (window->isVisible() && window->windowTitle().startsWith(QLatin1Char('['))) {
            pictured = true;
            window->grab().save(QString::fromStdString(apptest::screenshotPath(pictureName("tessellation-progress"))));
        }
        // False lets the event go on to the window; the watcher only looks on.
        return false;
    }
    // Titles in the order they came, duplicates included; the test searches them for the car's
    // name.
    std::vector<std::string> titles;
    bool pictured = false;
};

// The fixture starts the program with two or three cars and one event, then drives it as a user
// would: real key and mouse input through user, and waits through pump until the program shows the
// result. Input arrives asynchronously, so each action is followed by a wait on the state it
// should bring. Helpers that need the event read the member of that name, which has to point into
// the case now open.
class CrushedRunWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assertions in SetUp are fatal, so a program that did not start ends the test here
        // and the body is not run. TearDown still runs, which is why it allows for an empty
        // pointer.
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        CVELDRADoc& document = *running->document();
        apptest::setEnvironmentGeometry(document, std::string(VELDRA_TEST_DATA) + "/crossing.iv", "Elm Street crossing");
        VehicleNode* first = apptest::addDatabaseVehicle(document, 0, "Blue car");
        VehicleNode* second = apptest::addDatabaseVehicle(document, 0, "Red car");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The order of this list is relied on throughout: index 0 is the blue car, 1 the red one
        // and 2 the grey one. The same numbers come back as the windows' shown positions and as
        // the collision slots.
        vehicleIds = {first->id(), second->id()};
        if (threeVehicles) {
            VehicleNode* third = apptest::addDatabaseVehicle(document, 0, "Grey car");
            ASSERT_NE(third, nullptr);
            vehicleIds.push_back(third->id());
        }
        // The cars keep their generic bodies: the stand-in computes no wheel motion, so after the
        // run their wheels stand at the centre of gravity, inside the body, where the generic body
        // hides them and a body with wheel openings would show them gone.
        VehicleManager& vehicles = *document.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
        for (int32_t id : vehicleIds) {
            VehicleNode* car = vehicles.findVehicle(id);
            std::snprintf(car->info.description.ImageFilename, sizeof car->info.description.ImageFilename, "NONE");
            car->lights.entries.clear();
        }
        // Comes after the vehicles, because buildEvent makes one vehicle entry for each id in
        // vehicleIds.
        event = buildEvent();
        recordPath = environment.file("standin-record.txt");
        PhysicsProcess* process = running->view()->physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        process->setExtraEnvironment({"VELDRA_STANDIN_RECORD=" + recordPath, "VELDRA_STANDIN_STEPS=6"});
    }
    void TearDown() override
    {
        // The order matters here: the script stops first, so that no pending step reaches for a
        // window being destroyed; then a method still connected is stopped; only then does the
        // program go.
        script.stop();
        // The initialiser yields null when SetUp never got a program, and the condition then skips
        // the stop.
        if (PhysicsProcess* process = running ? running->view()->physicsProcess() : nullptr;
            process && process->IsConnected())
            process->Stop();
        // The tests leave the case changed. With the mark cleared, the program closes on a
        // document that counts as unmodified.
        if (running)
            running->document()->setModified(0);
        running.reset();
    }

    // Looked up at each call and not kept, so after a reopen it gives the events of the case now
    // open.
    CalcManager& events() { return *running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events); }

    // The event of the crushing stand-in: the two cars side by side at rest, noses along +x,
    // the camera above their fronts.
    CalcNode* buildEvent()
    {
        auto* e = new CalcNode(&events());
        events().addEvent(e);
        std::strcpy(e->calcMethodName, "HOLVAN");
        std::snprintf(e->eventName, sizeof e->eventName, "Front crush");
        // The header words below are written after this call, so the defaults it sets cannot
        // replace them.
        e->setCalcMethodDefaults();
        // What the stand-in says of itself: a simulation of all eight positions that takes the
        // vehicle mesh options and crushes the bodies.
        e->header.setWord(CALC_HEADER::isSimulation, 1);
        // The words of the eight positions lie 4 bytes apart, from firstPositionWord to
        // firstPositionWord + 28.
        for (int position = 0; position < 8; ++position)
            e->header.setWord(CALC_HEADER::firstPositionWord + 4 * position, 1);
        e->header.setWord(CALC_HEADER::acceptsVehicleMesh, 1);
        e->header.setWord(CALC_HEADER::usesBodyMesh, 1);
        e->info.simControls.outputInterval = 0.1f;
        e->info.simControls.vehicleTrajectoryStep = 0.1f;
        e->info.simControls.maxTime = 10.0f;
        e->info.numVehicles = int32_t(vehicleIds.size());
        for (int i = 0; i < e->info.numVehicles; ++i) {
            // The id is stored twice: in the event's list of vehicle ids and as the key of the
            // vehicle entry. findVehicle on the next line but one relies on the entry just added,
            // since its result is dereferenced without a check.
            e->info.vehicleIds[i] = vehicleIds[size_t(i)];
            e->vehicleData.add(e->vehicleData.createNode(), vehicleIds[size_t(i)]);
            CaVeDataNode& v = *e->vehicleData.findVehicle(vehicleIds[size_t(i)]);
            v.takeCaseVehicle("crushed run test");
            v.recomputeTireTerrain();
            PosVel& p = v.records.positions[0];
            p.isUsed = 1;
            p.xPos = 0;
            // The cars stand 130 apart across their noses, at y 0, 130 and, with a third car, 260.
            // They do not overlap, so a change in one front shows in the picture.
            p.yPos = 130.0f * float(i);
            p.zPos = -20;
        }
        // Follows the loop, because it works on vehicle entries that have to be there already.
        e->InitVehicleNodeCopies();
        e->addObjectVariables();
        // The camera beside the cars and above them, aimed at their fronts.
        CameraEntry& camera = e->cameras.currentCamera();
        // The z axis points down: the eye at -250 is above the cars at -20. The aim point at y 65
        // is half way between the first two cars at 0 and 130. The entry's orientation field takes
        // this aim point and not angles.
        const float eye[3] = {170, -260, -250}, target[3] = {40, 65, -20};
        std::memcpy(camera.position, eye, sizeof eye);
        std::memcpy(camera.orientation, target, sizeof target);
        // Makes this the current event, which the commands and the dialog for new report windows
        // work on.
        events().setCurrentId(e->id());
        return e;
    }

    bool command(int id)
    {
        // The state of a command can lag behind the case. Refreshing first keeps a menu entry or
        // button that has just become available from being taken for disabled.
        running->frame()->refreshCommandStates();
        return clickCommand(user, running->frame(), id);
    }
    void clickOn(QWidget* w)
    {
        // A check box is clicked near its left edge, where the indicator is, because the middle of
        // a wide box may lie beyond its text. For a width of 200 the click lands at x 8, for a
        // width of 10 at x 5. Other widgets are clicked in the middle.
        const bool indicator = qobject_cast<QCheckBox*>(w) != nullptr;
        user.click(w, indicator ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center());
        user.sync();
    }
    ::testing::AssertionResult runScript(std::vector<Script::Step> steps, int boundMs = 60000)
    {
        // A step is a name, a condition to wait for and an action. The script plays while
        // pumpUntil turns the event loop, so it can also work inside a modal dialog. Both ways of
        // failing name the step that was waited for: the whole script running over its time, or
        // one step given up.
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, boundMs))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed();
        return ::testing::AssertionSuccess();
    }

    // Set-up > Vehicle Mesh for the car: Tessellate on, the maximum side length typed, OK.
    ::testing::AssertionResult tessellate(int32_t vehicleId, const QString& maxSide)
    {
        // The car is selected first, since the command opens the dialog for the selected object.
        running->view()->setSelectedObject(vehicleId, false);
        // An ASSERT inside one of these actions leaves only its lambda, not the helper. The script
        // then goes on to the next step, whose condition does not come true, and the failure shows
        // there as well. The condition of each step checks what the action before it brought
        // about.
        return runScript({
            {"Vehicle Mesh", [] { return true; },
             [this] { ASSERT_TRUE(command(cmd::SetupVehicleMesh)); }},
            {"the dialog", [] { return shownDialog<CVehicleMeshDlg>() != nullptr; },
             [this] { clickOn(shownDialog<CVehicleMeshDlg>()->control(CVehicleMeshDlg::IDC_TESSELLATE)); }},
            {"the side length enabled",
             [] { return shownDialog<CVehicleMeshDlg>()->control(CVehicleMeshDlg::IDC_MAX_SIDE)->isEnabled(); },
             [this, maxSide] {
                 retype(user, shownDialog<CVehicleMeshDlg>()->control<QLineEdit>(CVehicleMeshDlg::IDC_MAX_SIDE), maxSide);
             }},
            {"typed",
             [maxSide] {
                 return shownDialog<CVehicleMeshDlg>()->control<QLineEdit>(CVehicleMeshDlg::IDC_MAX_SIDE)->text() ==
                        maxSide;
             },
             [this] {
                 // The picture is taken before OK, while the typed value stands in the field;
                 // after the click the dialog is gone.
                 CVehicleMeshDlg* d = shownDialog<CVehicleMeshDlg>();
                 saveScreenshot(d, QString::fromStdString(pictureName("vehicle-mesh-dialog")));
                 clickOn(d->control<QPushButton>(kIdOk));
             }},
            {"closed", [] { return shownDialog<CVehicleMeshDlg>() == nullptr; }, [] {}},
        });
    }

    // Both this and meshOf dereference the vehicle entry unchecked, so the id has to belong to
    // event. After a reopen, event must be set again before either is called.
    VehicleKit* kitOf(int32_t id) { return event->vehicleData.findVehicle(id)->getVehicleKit(0); }
    VehicleBodyMesh* meshOf(int32_t id)
    {
        // Null when the entry has no body mesh or one of another class; callers that read the mesh
        // assert on it first.
        return dynamic_cast<VehicleBodyMesh*>(event->vehicleData.findVehicle(id)->bodyMesh());
    }
    // The body the car's kit shows now: its geometry switch's child.
    SoNode* shownBody(int32_t id)
    {
        // Null when the switch shows no single child. Inventor uses negative values of whichChild
        // for none, inherited and all, and these are not indices.
        SoSwitch* geometry = kitOf(id)->body()->getGeometrySwitch();
        const int child = geometry->whichChild.getValue();
        return child >= 0 && child < geometry->getNumChildren() ? geometry->getChild(child) : nullptr;
    }
    static float sceneTime()
    {
        // The global field is the clock the scenes follow. Without it the answer is -1, which lies
        // below any end time, so a wait for the end of the run does not finish by mistake.
        auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
        return time ? time->getValue() : -1.0f;
    }
    // Indices 0 and 1 are the two intact bodies; from 2 on come the crushed copies. "Less than 2"
    // therefore means intact, and 2 is the copy of the first crushed step.
    int shownChild(int32_t id) { return kitOf(id)->body()->getGeometrySwitch()->whichChild.getValue(); }
    // The 3-D area of the main window's pictures, in the pictures' pixels.
    QRect viewArea()
    {
        // Widget positions are in logical pixels, the pictures in physical ones. At scale 1.5 an
        // area at (11, 41) of 401 by 301 becomes (16, 61) of 600 by 450. The one pixel taken off
        // keeps the rectangle inside the widget after the fractions are cut.
        QWidget* area = running->view()->viewer()->getGLWidget();
        const double ratio = running->frame()->devicePixelRatioF();
        const QPoint at = area->mapTo(running->frame(), QPoint(0, 0));
        return QRect(int(at.x() * ratio), int(at.y() * ratio), int(area->width() * ratio) - 1,
                     int(area->height() * ratio) - 1);
    }
    // The time slider moved by keys: Home, then Right the given number of times.
    void scrubTo(int steps)
    {
        // Home gives a known start from wherever the slider stands, then each Right adds one
        // single step: scrubTo(5) ends at the minimum plus five. The waits are not asserted here,
        // so callers check the time or the body that results.
        QSlider* slider = running->frame()->toolBar()->timeSlider();
        slider->setFocus(Qt::OtherFocusReason);
        pumpUntil(pump, [&] { return slider->hasFocus(); }, 5000);
        user.typeKey(slider, XServerInput::kKeyHome);
        for (int i = 0; i < steps; ++i)
            user.typeKey(slider, XServerInput::kKeyRight);
        user.sync();
        pumpUntil(pump, [&] { return slider->sliderPosition() == slider->minimum() + steps * slider->singleStep(); },
                  5000);
    }
    // Types a value into a cell of a table and ends with Enter: the first key opens the cell's
    // editor on its text, which is emptied before the value is typed.
    void typeIntoCell(QTableWidget* grid, int row, int column, const std::string& text)
    {
        // The cell is scrolled into view before its rectangle is asked for, so that the click
        // falls inside the viewport.
        grid->scrollToItem(grid->item(row, column));
        user.click(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
        user.sync();
        pumpUntil(pump, [&] { return grid->currentRow() == row && grid->currentColumn() == column; }, 5000);
        if (!grid->hasFocus())
            grid->setFocus(Qt::MouseFocusReason);
        pumpUntil(pump, [&] { return grid->hasFocus(); }, 5000);
        // This digit only opens the editor and does not stay in the result; it goes with the
        // backspaces below.
        user.typeKey(grid, '0');
        user.sync();
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(pumpUntil(pump, [&] {
            // The editor is a line edit created below the grid when editing begins, so it is
            // searched for by being visible and having the focus.
            for (QLineEdit* e : grid->findChildren<QLineEdit*>())
                if (e->isVisible() && e->hasFocus())
                    editor = e;
            return editor != nullptr;
        }));
        // Ten backspaces clear a text of up to ten characters. For a cell with a longer text the
        // number has to grow, or the comparison below fails on what is left.
        for (int i = 0; i < 10; ++i)
            user.typeKey(editor, kBackSpace);
        for (char c : text)
            user.typeKey(editor, uint32_t(static_cast<unsigned char>(c)));
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return editor->text().toStdString() == text; })) << editor->text().toStdString();
        // Enter ends the edit, and the editor's disappearance shows that the value has gone into
        // the cell.
        user.typeKey(QApplication::focusWidget(), XServerInput::kKeyReturn);
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return !editor->isVisible(); }, 10000));
    }
    bool saveAs(const std::string& path)
    {
        // This callback answers in place of the Save As dialog. It stays set after the helper
        // returns, so it holds its own copy of the path. The wait ends once the file exists; give
        // it a path not used before, or an old file would end it at once.
        running->view()->saveAsDialog = [path](const std::string&, const std::string&, const std::string&,
                                               SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = "Front crush";
            return true;
        };
        return command(cmd::FileSaveAs) && pumpUntil(pump, [&] { return std::filesystem::exists(path); });
    }
    bool reopen(const std::string& path)
    {
        // The generation number is read before the command, because the change of that number is
        // what shows that the case has been replaced. The wait also asks for exactly one event;
        // the test with two events does its own reopening for that reason. Pointers into the old
        // case are void afterwards.
        const uint64_t generation = running->document()->caseGeneration();
        running->view()->openDialog = [path](const std::string&, std::string& chosen) {
            chosen = path;
            return true;
        };
        return command(cmd::FileOpen) && pumpUntil(pump, [&] {
                   return running->document()->caseGeneration() != generation && events().count() == 1;
               });
    }

    // The damage-profiles windows open now.
    std::vector<CDamageProfilesReportDlg*> profileWindows()
    {
        // Collected afresh from the view's list on each call, so a window that has closed is not
        // handed out. Entries of another class in the list are skipped.
        std::vector<CDamageProfilesReportDlg*> found;
        for (PrintableResultWindow* w : running->view()->resultWindows.list(ResultList::DamageProfile))
            if (auto* d = dynamic_cast<CDamageProfilesReportDlg*>(w))
                found.push_back(d);
        return found;
    }
    // The damage-studio windows open now.
    std::vector<CDamageStudioReportDlg*> studioWindows()
    {
        // Works as profileWindows does, on the list of the studio.
        std::vector<CDamageStudioReportDlg*> found;
        for (PrintableResultWindow* w : running->view()->resultWindows.list(ResultList::DamageStudio))
            if (auto* d = dynamic_cast<CDamageStudioReportDlg*>(w))
                found.push_back(d);
        return found;
    }
    // Chooses an item of a closed list by the arrow keys, as the keyboard user does.
    ::testing::AssertionResult chooseItem(QComboBox* list, const QString& wanted)
    {
        if (list->findText(wanted) < 0)
            return ::testing::AssertionFailure() << "no item " << wanted.toStdString();
        // Typed keys go to the window with the input focus, so the window is activated and the
        // list focused before the first key.
        list->window()->activateWindow();
        pumpUntil(pump, [&] { return list->window()->isActiveWindow(); }, 10000);
        list->setFocus(Qt::OtherFocusReason);
        pumpUntil(pump, [&] { return list->hasFocus(); }, 10000);
        // The direction is worked out again before every key: 0xff54 moves to a higher index,
        // 0xff52 to a lower one. From index 1 to index 3 it takes two presses down. The limit of
        // count + 2 presses ends the loop when the list stops reacting.
        for (int i = 0; i < list->count() + 2 && list->currentText() != wanted; ++i) {
            const QString before = list->currentText();
            user.typeKey(list, list->findText(wanted) > list->currentIndex() ? 0xff54 : 0xff52);
            user.sync();
            pumpUntil(pump, [&] { return list->currentText() != before; }, 5000);
        }
        if (list->currentText() != wanted)
            return ::testing::AssertionFailure() << "the arrow keys did not reach " << wanted.toStdString();
        return ::testing::AssertionSuccess();
    }
    // "Open..." of the window: Qt's file dialog, the path typed into its name box and Enter.
    ::testing::AssertionResult openFileThroughDialog(CDamageStudioReportDlg* window, const std::string& path)
    {
        // The file dialog runs its own event loop, so the typing is done from a timer that keeps
        // firing inside that loop every 20 ms. The flag is raised before the first nested wait:
        // those waits turn the event loop too, and the timer would otherwise start typing a second
        // time.
        bool typed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (typed || !dialog || !dialog->isVisible())
                return;
            typed = true;
            QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Without a name box the dialog is rejected, which lets its loop end. The wait below
            // then fails with a message and the test does not hang.
            if (!name) {
                dialog->reject();
                return;
            }
            name->setFocus();
            pumpUntil(pump, [&] { return name->hasFocus(); }, 5000);
            retype(user, name, QString::fromStdString(path));
            user.sync();
            pumpUntil(pump, [&] { return name->text() == QString::fromStdString(path); }, 10000);
            user.typeKey(name, XServerInput::kKeyReturn);
            user.sync();
        });
        poll.start(20);
        clickOn(window->openButton());
        // Two things have to hold: the window shows the new path and no modal dialog is left open.
        const bool taken = pumpUntil(pump, [&] {
            return window->fileNameEdit()->text() == QString::fromStdString(path) &&
                   QApplication::activeModalWidget() == nullptr;
        }, 30000);
        // The timer's function refers to local variables, so it is stopped before they go out of
        // scope.
        poll.stop();
        if (!taken)
            return ::testing::AssertionFailure() << "the file was not taken: "
                                                 << window->fileNameEdit()->text().toStdString();
        return ::testing::AssertionSuccess();
    }
    // Edit > Add > New in Playback mode: the report type of the language key (Damage Profiles
    // unless said) of the current event, chosen with the arrow keys, named and confirmed with OK.
    ::testing::AssertionResult addDamageProfilesWindow(const char* typeKey = "DamageProfiles")
    {
        // Holds the worst case to begin with and is emptied only after OK has been clicked.
        // Whichever way the timer's function ends early, the caller gets a text that fits.
        std::string trouble = "the dialog never showed";
        QTimer::singleShot(0, [&] {
            if (!pumpUntil(pump, [] { return qobject_cast<CPreviewWindowDialog*>(QApplication::activeModalWidget()); }))
                return;
            auto* dialog = qobject_cast<CPreviewWindowDialog*>(QApplication::activeModalWidget());
            auto* types = findControl<QComboBox>(dialog, CPreviewWindowDialog::IDC_REPORT_TYPE);
            auto* ok = findControl<QPushButton>(dialog, kIdOk);
            const QString wanted = QString::fromStdString(languageText(typeKey));
            // The list may be filled only after the dialog shows, so the wanted type is waited for
            // and not just looked up.
            if (!types || !ok || !pumpUntil(pump, [&] { return types->findText(wanted) >= 0; }, 10000)) {
                trouble = std::string("no ") + typeKey + " offered";
                // Every early end after the dialog has been found rejects it. Otherwise the
                // command below would stay in the dialog's loop and not return.
                dialog->reject();
                return;
            }
            types->setFocus();
            pumpUntil(pump, [&] { return types->hasFocus(); }, 5000);
            for (int i = 0; i < types->count() && types->currentText() != wanted; ++i) {
                const QString before = types->currentText();
                user.typeKey(types, types->findText(wanted) > types->currentIndex() ? 0xff54 : 0xff52);
                user.sync();
                pumpUntil(pump, [&] { return types->currentText() != before; }, 5000);
            }
            if (types->currentText() != wanted) {
                trouble = std::string("the arrow keys did not reach ") + typeKey;
                dialog->reject();
                return;
            }
            clickOn(ok);
            trouble.clear();
        });
        // The timer above was set beforehand because this call returns only when the dialog has
        // closed; its function runs from the dialog's own event loop. That also keeps the locals
        // it refers to alive while it works.
        running->view()->onCommand(cmd::AddNewObject);
        if (!trouble.empty())
            return ::testing::AssertionFailure() << trouble;
        return ::testing::AssertionSuccess();
    }
    // The window's picture once its viewer has drawn (its middle is not the undrawn black).
    template <typename Window>
    QImage windowShot(Window* window, const std::string& name)
    {
        // Renders and grabs until the pixel in the middle of the 3-D area is no longer black; the
        // mask leaves out alpha. After 10 s without success the last picture is saved and returned
        // all the same. A scene that is truly black in the middle therefore costs the full wait.
        QImage picture;
        QWidget* area = window->sceneFrame()->viewer()->getGLWidget();
        pumpUntil(pump, [&] {
            window->sceneFrame()->viewer()->render();
            QApplication::processEvents();
            picture = apptest::windowPicture(window);
            const QPoint centre = area->mapTo(window, area->rect().center()) * window->devicePixelRatioF();
            return picture.rect().contains(centre) && (picture.pixel(centre) & 0xffffff) != 0;
        }, 10000);
        picture.save(QString::fromStdString(apptest::screenshotPath(pictureName(name))));
        return picture;
    }
    // The window's 3-D area in the pixels of its pictures.
    template <typename Window>
    static QRect areaOf(Window* window)
    {
        // The same arithmetic as in viewArea, but relative to the result window, whose pictures
        // start at its own corner.
        QWidget* area = window->sceneFrame()->viewer()->getGLWidget();
        const double ratio = window->devicePixelRatioF();
        const QPoint at = area->mapTo(window, QPoint(0, 0));
        return QRect(int(at.x() * ratio), int(at.y() * ratio), int(area->width() * ratio) - 1,
                     int(area->height() * ratio) - 1);
    }
    static std::string fileBytes(const std::string& path)
    {
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as
        // an empty string, so callers make sure first that the save has taken place.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Members are built from here down and destroyed in reverse. The environment, the event
    // dialogs and the damage layer thus stand before the program starts and outlast it.
    apptest::AppEnvironment environment;
    EventDialogsInstalled eventDialogs;
    DamageLayerInstalled damageLayer;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    // Collects the messages the program would show. Tests clear it after provoking a refusal, so
    // that the check at the end for no messages covers only unexpected ones.
    MessageRecorder messages;
    Script script;
    std::string recordPath;
    // One entry per car in the order they were added; buildEvent and the position checks both rely
    // on that order.
    std::vector<int32_t> vehicleIds;
    // Points into the open case and is not owned here. After each reopen it has to be fetched
    // again with events().eventAt(0).
    CalcNode* event = nullptr;
    bool threeVehicles = false;  // a third car beside the two, set before SetUp
};

}  // namespace

// The run is followed from end to end: the mesh settings, what the method received, what the
// vehicle kits show, the stored case and the Video Creator. The picture from before the run and
// the one at its end are the two references that later pictures are measured against.
TEST_F(CrushedRunWindowTest, TheCrushReachesTheCarsAndStaysThroughSaveReopenAndTheVideoCreator)
{
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    for (int32_t id : vehicleIds)
        ASSERT_TRUE(tessellate(id, QStringLiteral("6.00"))) << messages.lastText();
    for (int32_t id : vehicleIds) {
        const CaMeshData& mesh = event->vehicleData.findVehicle(id)->records.mesh;
        EXPECT_EQ(mesh.tessellate, 1);
        EXPECT_NEAR(mesh.maxSideLength, theResources()->findNode("MaxSideLength")->convert(6.0f, 0), 1e-4f);
    }
    const QImage before = running->settledPicture(pictureName("before-play"));

    // Play: the bodies are tessellated under the progress window, then the stand-in runs six
    // rounds and ends.
    ProgressWatcher progress;
    // The bodies are tessellated as part of this command, so the watcher declared above is already
    // listening.
    ASSERT_TRUE(command(cmd::PlayPlay));
    PhysicsProcess* process = running->view()->physicsProcess();
    // Both conditions are needed: the flag says that the results are there, the lost connection
    // that the method has ended. Only then is the record file complete enough to be read below.
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 180000))
        << messages.lastText();
    // The view shows the end of the run once it has taken the results.
    ASSERT_TRUE(pumpUntil(pump, [&] { return sceneTime() >= event->getEndTime() - 1e-4f; }, 60000)) << sceneTime();

    // These checks show that the progress window really was on screen: one title has to name the
    // blue car, and at least one picture was taken while it was visible.
    ASSERT_FALSE(progress.titles.empty());
    EXPECT_NE(std::find_if(progress.titles.begin(), progress.titles.end(),
                           [](const std::string& t) { return t.find("Tessellation Progress: Blue car") != std::string::npos; }),
              progress.titles.end());
    EXPECT_TRUE(progress.pictured);

    // What the method received: each car's welded mesh, tessellated to sides of 6 in at most.
    const auto received = standin::lastPass(standin::readRecordLog(recordPath));
    std::map<int32_t, std::vector<unsigned char>> verts, faces;
    // The vertex and face messages are not asked for an id; they belong to the car of the last
    // VEHICLE_INFO before them. This variable carries that id along, so the messages have to be
    // read in the order they came.
    int32_t current = 0;
    for (const standin::ReceivedMessage& m : received) {
        // The id is the first four bytes; a shorter message is passed over and leaves the current
        // id alone.
        if (m.type == int(MessageType::VEHICLE_INFO) && m.bytes.size() >= 4)
            std::memcpy(&current, m.bytes.data(), 4);
        if (m.type == int(MessageType::VEHICLE_VERTS))
            verts[current] = m.bytes;
        if (m.type == int(MessageType::VEHICLE_FACES))
            faces[current] = m.bytes;
    }
    for (int32_t id : vehicleIds) {
        SCOPED_TRACE(id);
        VehicleBodyMesh* mesh = meshOf(id);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->isTessellated());
        const int32_t n = mesh->getUniqueVertexCount();
        ASSERT_GT(n, 200);
        // A vertex takes 108 bytes in the message, so 250 vertices have to arrive as 27000. A car
        // that got no message has an empty entry in the map and fails here too.
        ASSERT_EQ(verts[id].size(), size_t(n) * 108);
        for (int32_t i = 0; i < n; ++i) {
            float p[3];
            // The first 12 bytes of a vertex are its position, three floats. They are compared for
            // equality, without a tolerance, since the values should cross over unchanged.
            std::memcpy(p, verts[id].data() + 108 * size_t(i), 12);
            ASSERT_EQ(SbVec3f(p), mesh->uniqueVertices()[size_t(i)]) << "vertex " << i;
        }
        // The faces are a flat list of 4-byte vertex indices, three to a triangle. Equal bytes
        // mean the same triangles in the same order.
        ASSERT_EQ(faces[id].size(), mesh->faces().size() * 4);
        EXPECT_EQ(std::memcmp(faces[id].data(), mesh->faces().data(), faces[id].size()), 0);
        float longest = 0;
        // Steps over whole triangles; the test f + 2 < size keeps an incomplete one at the end
        // from being read. For each triangle (k + 1) % 3 closes the ring, so the sides measured
        // are 0-1, 1-2 and 2-0.
        for (size_t f = 0; f + 2 < mesh->faces().size(); f += 3)
            for (int k = 0; k < 3; ++k)
                longest = std::max(longest, (mesh->uniqueVertices()[size_t(mesh->faces()[f + size_t(k)])] -
                                             mesh->uniqueVertices()[size_t(mesh->faces()[f + size_t((k + 1) % 3)])])
                                                .length());
        EXPECT_LE(longest, 6.0f + 1e-3f);
    }

    // The steps: the first without crush, every later one with it; the kits page through one
    // crushed copy per crushed step, and at the end show the front 5 in further back.
    for (int32_t id : vehicleIds) {
        SCOPED_TRACE(id);
        const CaVeDataNode& data = *event->vehicleData.findVehicle(id);
        // The six steps are those asked for through the environment in SetUp. Step 0 is the state
        // before any crush, so five steps carry a copy of the body.
        ASSERT_EQ(data.outputTrack.count(), 6);
        EXPECT_EQ(data.outputTrack.stepAt(0)->newCrush, 0);
        for (int32_t s = 1; s < 6; ++s) {
            EXPECT_EQ(data.outputTrack.stepAt(s)->newCrush, 1) << s;
            EXPECT_GT(data.outputTrack.stepAt(s)->damageCount, 0) << s;
        }
        // Two intact bodies plus one copy for each of the five crushed steps make 7.
        EXPECT_EQ(kitOf(id)->getBodyGeometryCount(), 2 + 5);
        // The crushed front is measured against the same kind of body the mesh was taken from,
        // child 1 for the complex one and 0 otherwise. An intact front at 90 would have to read 85
        // at the end of the run.
        const float intactFront = largestX(kitOf(id)->body()->getGeometrySwitch()->getChild(meshOf(id)->isComplexBodyShown() ? 1 : 0));
        EXPECT_GE(shownChild(id), 2);
        EXPECT_NEAR(largestX(shownBody(id)), intactFront - 5.0f, 1e-3f);
    }
    const QImage crushed = running->settledPicture(pictureName("crushed-at-end"));
    // This number becomes the yardstick for the other pictures. If 3000 pixels change through the
    // crush, two pictures of the same state may differ by fewer than 300. The limits so follow the
    // size and scale of the window.
    const int changed = differingPixels(before, crushed, viewArea());
    EXPECT_GT(changed, 200) << "the fronts look different once crushed";

    // Scrubbed back to the start: intact, as before the run; one step on: crushed.
    scrubTo(0);
    // Time 0 is reached exactly, whereas 0.1 below needs a tolerance because a float does not hold
    // it exactly.
    EXPECT_EQ(running->view()->currentTime(), 0.0f);
    for (int32_t id : vehicleIds)
        EXPECT_LT(shownChild(id), 2) << id;
    const QImage rewound = running->settledPicture(pictureName("scrubbed-to-start"));
    EXPECT_LT(differingPixels(before, rewound, viewArea()), changed / 10) << "intact again";
    scrubTo(1);
    EXPECT_NEAR(running->view()->currentTime(), 0.1f, 1e-4f);
    for (int32_t id : vehicleIds)
        EXPECT_EQ(shownChild(id), 2) << id;
    const QImage secondStep = running->settledPicture(pictureName("second-step"));
    EXPECT_LT(differingPixels(crushed, secondStep, viewArea()), changed / 10) << "crushed from the second step on";

    // Saved, reopened and played again: the same pictures, from the stored steps alone.
    const std::string path = environment.file("front-crush.qel");
    ASSERT_TRUE(saveAs(path));
    const size_t passes = standin::readRecordLog(recordPath).size();
    ASSERT_TRUE(reopen(path));
    // The pointer from before the reopen belongs to a case that has been replaced; everything
    // below, kitOf included, works on this new one.
    event = events().eventAt(0);
    ASSERT_EQ(event->calculated, 1);
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    // A reopened case stands at its start, so its picture is compared with the one from before the
    // run and not with the crushed one.
    const QImage reopened = running->settledPicture(pictureName("reopened"));
    EXPECT_LT(differingPixels(before, reopened, viewArea()), changed / 10);
    // Play on an event that is already calculated only shows the stored steps. The wait is on the
    // scene's clock alone, as no method takes part.
    ASSERT_TRUE(command(cmd::PlayPlay));
    ASSERT_TRUE(pumpUntil(pump, [&] { return sceneTime() >= event->getEndTime() - 1e-4f; }, 120000));
    const QImage replayed = running->settledPicture(pictureName("replayed-at-end"));
    EXPECT_LT(differingPixels(crushed, replayed, viewArea()), changed / 10) << "crushed as before the save";
    EXPECT_EQ(standin::readRecordLog(recordPath).size(), passes) << "nothing was calculated again";
    for (int32_t id : vehicleIds)
        EXPECT_EQ(kitOf(id)->getBodyGeometryCount(), 2 + 5) << id;

    // The Video Creator: a second event that takes the cars on from half way through the first.
    CalcNode* first = event;
    auto* second = new CalcNode(&events());
    // The copy brings the name along, so the new name is written after it; only then is the
    // finished event added.
    second->copyFrom(*first, true);
    std::snprintf(second->eventName, sizeof second->eventName, "%s", "After the crush");
    events().addEvent(second);
    running->frame()->refreshCommandStates();
    ASSERT_TRUE(running->frame()->action(cmd::ModePlayback)->isEnabled());
    ASSERT_TRUE(command(cmd::ModePlayback));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Playback; }))
        << messages.lastText();
    // Each event needs a result window before the Video Creator can use it. The node is made as
    // kind 15 and handed to the manager, which holds it from then on. The plain pointer taken
    // before the move is what the request passes on.
    for (CalcNode* e : {first, second}) {
        PlaybackManager* manager = running->view()->playbackManager();
        auto node = std::make_unique<PreviewNode>(manager, 15, e->id());
        PreviewNode* made = node.get();
        manager->addResultNode(std::move(node));
        ResultWindowRequest request;
        request.node = made;
        request.event = e;
        request.place = ResultWindowPlace {ResultList::Trajectory, 15};
        request.title = "Trajectory-" + e->getName();
        ASSERT_TRUE(resultWindowMakers().make(request));
    }
    // The windows above were made directly and not through a command, so the counts are brought up
    // to date before the Video Creator is asked for.
    running->view()->refreshResultWindowCounts();
    ASSERT_TRUE(command(cmd::FileVideo));
    ASSERT_TRUE(pumpUntil(pump, [] { return CPlayBackDlg::current() != nullptr; }));
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    const float end = first->getEndTime();
    window->activateWindow();
    // The value 0.35 lies inside the first run of 0 to 0.5 s and after its first crushed step at
    // 0.1 s. The second event thus takes over cars that are already crushed, and still before the
    // first event ends.
    typeIntoCell(window->grid(), 2, 3, "0.3500");
    clickOn(window->applyButton());
    // The time offset of the second event is the sign that Apply has gone through; up to then it
    // is not above 0.
    ASSERT_TRUE(pumpUntil(pump, [&] { return second->report.timeOffset() > 0.0f; }, 20000))
        << window->grid()->item(2, 3)->text().toStdString();
    ASSERT_NE(window->playbackNode().playbackScene(), nullptr);
    const SyncTable& table = *window->playbackNode().syncTable();
    const float handOver = second->report.timeOffset();
    ASSERT_GT(handOver, 0.1f);
    ASSERT_LT(handOver, end);
    for (int32_t id : vehicleIds) {
        SCOPED_TRACE(id);
        // An entry owned by the table means that this stretch has a kit made for it and does not
        // borrow that of the event.
        ASSERT_TRUE(table.isEntryOwned(second->id(), id)) << "a kit of its own for the crushed stretch";
        auto* segment = static_cast<VehicleKit*>(table.getEntryModel(second->id(), id));
        ASSERT_NE(segment, nullptr);
        SoNode* handedOver = first->vehicleData.findVehicle(id)->getVehicleKit(0)->getBodyMeshAt(handOver);
        // Nodes are compared by address: the stretch has to show the very node of the first event
        // at the hand-over, not a copy with the same shape.
        EXPECT_EQ(segment->getBodySeparator(segment->isComplexBodyShown()), handedOver)
            << "the stretch starts from the crushed body";
        // The reference is the intact simple body of the first event, so the crush is proved on
        // the coordinates as well as by the shared node.
        const float intactFront = largestX(first->vehicleData.findVehicle(id)->getVehicleKit(0)->getBodySeparator(false));
        EXPECT_NEAR(largestX(handedOver), intactFront - 5.0f, 1e-3f);
    }
    // A picture in the second stretch: the cars as the second event takes them on, crushed.
    if (auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time")))
        time->setValue(handOver + 0.1f);
    // The clock was set directly, so the window is drawn and its events are handled before the
    // picture is taken.
    window->sceneFrame()->viewer()->render();
    QApplication::processEvents();
    apptest::windowPicture(window).save(QString::fromStdString(apptest::screenshotPath(pictureName("video-creator"))));
    // No message may have come up in the whole test. This also catches one that no other check
    // would notice.
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// One window is followed through its life: opened from the dialog, scrubbed, stepped, resized,
// saved with the case and closed. After that windows are made directly through the makers, for
// cases that the dialog did not lead to.
TEST_F(CrushedRunWindowTest, TheDamageProfilesWindowStepsThroughTheCrushedCarsAndComesBackWithTheCase)
{
    // A program without the damage studio: kind 19, and the damage profiles of a simulation,
    // come to this window whatever the method reports.
    removeDamageStudioWindows();
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    // No tessellation is set here, in contrast to the first test; the cars are played with the
    // meshes they come with.
    ASSERT_TRUE(command(cmd::PlayPlay));
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 180000))
        << messages.lastText();
    ASSERT_TRUE(pumpUntil(pump, [&] { return sceneTime() >= event->getEndTime() - 1e-4f; }, 60000)) << sceneTime();
    // The stand-in sends no damage-profile record: the event is given one, with the method's
    // offer of the report, as a method that reports damage profiles would.
    event->header.setWord(280 + 4 * 2, 1);
    // The dialog offers this report for an event that has the data and whose header says so; both
    // are set before Playback mode is entered.
    event->setDamageProfile(std::make_unique<RPT_DAMAGE_PROFILE_DATA>());
    // Without the damage-studio results (report word 3) kind 19 is this window too.
    event->header.setWord(280 + 4 * 3, 0);
    // A second event without vehicles, for the empty window.
    auto* empty = new CalcNode(&events());
    std::strcpy(empty->calcMethodName, "HOLVAN");
    std::snprintf(empty->eventName, sizeof empty->eventName, "No cars");
    empty->setCalcMethodDefaults();
    empty->header.setWord(CALC_HEADER::isSimulation, 1);
    events().addEvent(empty);
    // The dialog for new windows works on the current event, so the calculated one is made current
    // again after the empty one was added.
    events().setCurrentId(event->id());

    ASSERT_TRUE(command(cmd::ModePlayback));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Playback; })) << messages.lastText();
    // Opening and closing are checked against counts taken just before, so the test does not
    // depend on how many windows are open already.
    const int countBefore = running->view()->openResultWindowCount;
    ASSERT_TRUE(addDamageProfilesWindow());
    ASSERT_EQ(profileWindows().size(), 1u);
    CDamageProfilesReportDlg* window = profileWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    EXPECT_EQ(running->view()->openResultWindowCount, countBefore + 1);
    const std::string name = window->name();
    EXPECT_NE(name.find("Damage Profiles"), std::string::npos) << name;

    // The first car at time 0: intact.
    scrubTo(0);
    ASSERT_EQ(window->shownPosition(), 0);
    // The window shows the vehicle kit of the event itself and not a copy. Scrubbing the main view
    // therefore changes the body seen in this window too.
    ASSERT_EQ(window->shownKit(), kitOf(vehicleIds[0]));
    EXPECT_EQ(window->ownSceneKit()->numChildren(), 1);
    EXPECT_LT(shownChild(vehicleIds[0]), 2);
    window->resize(window->size());
    const QImage intact = windowShot(window, "profiles-first-car-intact");
    // At the end of the run: crushed.
    scrubTo(5);
    EXPECT_GE(shownChild(vehicleIds[0]), 2);
    const QImage crushed = windowShot(window, "profiles-first-car-crushed");
    // As in the first test, the change between intact and crushed becomes the yardstick for the
    // later picture of the same car.
    const int changed = differingPixels(intact, crushed, areaOf(window));
    EXPECT_GT(changed, 100) << "the front looks different once crushed";

    // Next: the second car; Previous: the first again.
    clickOn(window->nextButton());
    // The wait is not asserted; the check that follows fails in its place and prints the position
    // that was reached.
    pumpUntil(pump, [&] { return window->shownPosition() == 1; }, 10000);
    EXPECT_EQ(window->shownPosition(), 1);
    EXPECT_EQ(window->shownKit(), kitOf(vehicleIds[1]));
    EXPECT_EQ(window->ownSceneKit()->numChildren(), 1);
    windowShot(window, "profiles-second-car");
    clickOn(window->previousButton());
    pumpUntil(pump, [&] { return window->shownPosition() == 0; }, 10000);
    EXPECT_EQ(window->shownPosition(), 0);
    EXPECT_EQ(window->shownKit(), kitOf(vehicleIds[0]));
    // The second car kept out: both buttons draw the first again, as with one car.
    kitOf(vehicleIds[1])->setExcluded(true);
    // With the second car left out the position stays at 0, so there is no change to wait for. The
    // clicks are counted instead, to be certain that both were handled before the position is
    // read.
    int steps = 0;
    QObject::connect(window->nextButton(), &QPushButton::clicked, window, [&] { ++steps; });
    QObject::connect(window->previousButton(), &QPushButton::clicked, window, [&] { ++steps; });
    clickOn(window->nextButton());
    pumpUntil(pump, [&] { return steps == 1; }, 10000);
    EXPECT_EQ(window->shownPosition(), 0);
    clickOn(window->previousButton());
    pumpUntil(pump, [&] { return steps == 2; }, 10000);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(window->shownPosition(), 0);
    EXPECT_EQ(window->ownSceneKit()->numChildren(), 1);
    // The first car at the same time again must look as it did before. A fifth of the change
    // caused by the crush is allowed for differences in drawing.
    EXPECT_LT(differingPixels(crushed, windowShot(window, "profiles-first-car-again"), areaOf(window)), changed / 5);
    kitOf(vehicleIds[1])->setExcluded(false);

    // Resize: the buttons keep their distance from the bottom edge, the 3-D area grows. (Small
    // enough to stay whole on the screen at scale 1.5: a restored place is fitted to the screen.)
    window->resize(420, 330);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->size() == QSize(420, 330); }, 10000));
    QApplication::processEvents();
    // Both measurements are taken after the size 420 by 330 has settled; an earlier reading would
    // still show the former layout.
    const int buttonGap = window->height() - window->nextButton()->geometry().bottom();
    const int areaHeight = window->sceneFrame()->height();
    // Grows the window to 500 by 450. All 120 pixels of extra height have to go to the 3-D area,
    // while the gap below the buttons stays the same.
    const QSize grown = window->size() + QSize(80, 120);
    window->resize(grown);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->size() == grown; }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(window->height() - window->nextButton()->geometry().bottom(), buttonGap);
    EXPECT_EQ(window->sceneFrame()->height(), areaHeight + 120);
    windowShot(window, "profiles-resized");
    // Taken as the last act before saving; it is compared with the window that comes back from the
    // file.
    const QRect place = window->geometry();

    // Saved, reopened: the window comes back at its place with its name; a save without changes
    // writes the same bytes.
    const std::string path = environment.file("profiles.qel");
    ASSERT_TRUE(saveAs(path));
    // Written out here because reopen waits for a case with one event, and this one has two.
    const uint64_t generation = running->document()->caseGeneration();
    running->view()->openDialog = [path](const std::string&, std::string& chosen) {
        chosen = path;
        return true;
    };
    ASSERT_TRUE(command(cmd::FileOpen));
    ASSERT_TRUE(pumpUntil(pump, [&] { return events().count() == 2 && running->document()->caseGeneration() != generation; }));
    event = events().eventAt(0);
    ASSERT_TRUE(pumpUntil(pump, [&] { return profileWindows().size() == 1; }, 20000));
    window = profileWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    EXPECT_EQ(window->name(), name);
    EXPECT_EQ(window->geometry().size(), place.size());
    EXPECT_EQ(window->geometry().topLeft(), place.topLeft());
    // Saved without a change, reopened and saved again: the same bytes, the window's block too.
    // (The first reopen may differ in the vehicles' light lists, which the body scan completes.)
    const std::string again = environment.file("profiles-again.qel");
    ASSERT_TRUE(saveAs(again));
    const uint64_t reopenGeneration = running->document()->caseGeneration();
    running->view()->openDialog = [again](const std::string&, std::string& chosen) {
        chosen = again;
        return true;
    };
    ASSERT_TRUE(command(cmd::FileOpen));
    ASSERT_TRUE(pumpUntil(pump, [&] { return events().count() == 2 && running->document()->caseGeneration() != reopenGeneration; }));
    // Both the event and the window belonged to the case just replaced, so both are fetched again
    // before use.
    event = events().eventAt(0);
    ASSERT_TRUE(pumpUntil(pump, [&] { return profileWindows().size() == 1; }, 20000));
    window = profileWindows().front();
    EXPECT_EQ(window->geometry(), QRect(place.topLeft(), place.size()));
    const std::string third = environment.file("profiles-third.qel");
    // The window has to be back before this save, as its own block is part of the file that is
    // compared.
    ASSERT_TRUE(saveAs(third));
    EXPECT_TRUE(fileBytes(again) == fileBytes(third)) << "the case file changed without a change";

    // Closing: the status pane empties, the window leaves the lists and the count.
    running->frame()->setStatusText("Damage window");
    const int countOpen = running->view()->openResultWindowCount;
    window->close();
    ASSERT_TRUE(pumpUntil(pump, [&] { return profileWindows().empty(); }));
    EXPECT_EQ(running->view()->openResultWindowCount, countOpen - 1);
    // The text placed in the pane just before closing has to be gone, which shows that closing the
    // window clears it.
    EXPECT_EQ(running->frame()->getStatusText(), "");
    EXPECT_TRUE(running->view()->resultWindows.list(ResultList::DamageProfile).empty());

    PlaybackManager* manager = running->view()->playbackManager();
    // A damage-studio node of a case whose method gives no damage-studio results opens this
    // window; with no damage-profiles node in the list the scene takes the view's time, and the
    // view animates the event.
    {
        // This part depends on there being no damage-profiles node, kind 2, in the list, so that
        // is checked first. The window closed above must have taken its node along.
        ASSERT_EQ(manager->countNodesOfKind(2), 0);
        auto studio = std::make_unique<PreviewNode>(manager, 19, event->id());
        PreviewNode* studioNode = studio.get();
        manager->addResultNode(std::move(studio));
        // The value -3 is not a time the view stands at. If the scene's clock equals the view's
        // time afterwards, opening the window has set it.
        static_cast<SoSFFloat*>(SoDB::getGlobalField("time"))->setValue(-3.0f);
        ResultWindowRequest fromStudio;
        fromStudio.node = studioNode;
        fromStudio.event = event;
        fromStudio.place = ResultWindowPlace {ResultList::DamageProfile, 2};
        fromStudio.title = "Damage Profiles-Studio";
        ASSERT_TRUE(resultWindowMakers().make(fromStudio));
        ASSERT_EQ(profileWindows().size(), 1u);
        EXPECT_EQ(sceneTime(), running->view()->currentTime());
        EXPECT_NE(running->view()->animator(), nullptr);
        profileWindows().front()->close();
        ASSERT_TRUE(pumpUntil(pump, [&] { return profileWindows().empty(); }));
    }

    // An event without cars: the empty scene, and the buttons do nothing.
    CalcNode* noCars = events().eventAt(1);
    // The empty event was added second, so it is at index 1 in the reopened case as well.
    ASSERT_NE(noCars, nullptr);
    auto node = std::make_unique<PreviewNode>(manager, 2, noCars->id());
    PreviewNode* made = node.get();
    manager->addResultNode(std::move(node));
    ResultWindowRequest request;
    request.node = made;
    request.event = noCars;
    request.place = ResultWindowPlace {ResultList::DamageProfile, 2};
    request.title = "Damage Profiles-No cars";
    ASSERT_TRUE(resultWindowMakers().make(request));
    ASSERT_EQ(profileWindows().size(), 1u);
    CDamageProfilesReportDlg* bare = profileWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bare, 30000));
    // With no car to show, the position is -1 and stays so through both buttons.
    EXPECT_EQ(bare->shownPosition(), -1);
    // Counted for the same reason as above: the window does not change, so only the clicks show
    // that the buttons were really pressed.
    int presses = 0;
    QObject::connect(bare->nextButton(), &QPushButton::clicked, bare, [&] { ++presses; });
    QObject::connect(bare->previousButton(), &QPushButton::clicked, bare, [&] { ++presses; });
    clickOn(bare->nextButton());
    clickOn(bare->previousButton());
    pumpUntil(pump, [&] { return presses == 2; }, 10000);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(bare->shownPosition(), -1);
    EXPECT_EQ(bare->ownSceneKit()->numChildren(), 0);
    windowShot(bare, "profiles-no-cars");
    bare->close();
    ASSERT_TRUE(pumpUntil(pump, [&] { return profileWindows().empty(); }));

    // A reconstruction's damage profiles (the graphic report's list) stay with the report window.
    auto diagramNode = std::make_unique<PreviewNode>(manager, 2, event->id());
    PreviewNode* diagram = diagramNode.get();
    manager->addResultNode(std::move(diagramNode));
    // The request is used again with node, event, place and title all replaced. What decides the
    // window here is the list in place: SceneReport and not DamageProfile.
    request.node = diagram;
    request.event = event;
    request.place = ResultWindowPlace {ResultList::SceneReport, 2};
    request.title = "Damage Profiles-Diagram";
    const size_t reports = running->view()->resultWindows.list(ResultList::SceneReport).size();
    ASSERT_TRUE(resultWindowMakers().make(request));
    EXPECT_TRUE(profileWindows().empty());
    // The report list has to grow by exactly one while no profiles window appears, so the request
    // went to the other maker.
    EXPECT_EQ(running->view()->resultWindows.list(ResultList::SceneReport).size(), reports + 1);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

namespace {

// The crushing run with three cars, the middle one taken for a barrier, for the damage studio.
class DamageStudioWindowTest : public CrushedRunWindowTest {
public:
    // The flag is set in the constructor because GoogleTest calls SetUp only afterwards, and SetUp
    // decides there whether to add the third car.
    DamageStudioWindowTest() { threeVehicles = true; }
};

// The photo is filled with (255, 140, 0). The limits leave room around that colour for filtering
// and dimming, but keep out grey, white and a pure red.
bool isOrange(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 100 && qGreen(p) < 190 && qBlue(p) < 60;
}

}  // namespace

// The layers of the studio are gone through in turn: simulated damage 0, undamaged 1, photo 3 and
// damage dimensions 4. Each leaves something in the record, and the end of the test checks that it
// comes back from the file.
TEST_F(DamageStudioWindowTest, LayersDimmedAPhotoBehindTheCarAndAllOfItBackWithTheCase)
{
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 180000))
        << messages.lastText();
    ASSERT_TRUE(pumpUntil(pump, [&] { return sceneTime() >= event->getEndTime() - 1e-4f; }, 60000)) << sceneTime();
    // The stand-in sent each crushed car's collision table: one impulse with its crushed vertices.
    ASSERT_NE(event->collisionSlots(), nullptr);
    // Slot and car go together by position, so three cars fill slots 0 to 2.
    for (size_t slot = 0; slot < 3; ++slot) {
        const RPT_COLLISION_VEH& table = (*event->collisionSlots())[slot];
        EXPECT_EQ(table.numCollisions, 1) << slot;
        EXPECT_FALSE(table.collisions[0].listA.empty()) << slot;
        EXPECT_STREQ(table.collisions[0].text, "12FDEW1") << slot;
    }
    // The impulses' messages reach the view after the run has ended: each makes sure the event
    // has its damage-studio data, and the first makes them afresh with default options. The
    // options below are chosen once that has happened, as a user could choose them only then.
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->damageStudioFlag != 0 && event->damageStudio(); }, 30000));
    // The method's offer of damage-studio results; the middle car stands for a barrier.
    event->header.setWord(280 + 4 * 2, 1);
    event->header.setWord(280 + 4 * 3, 1);
    event->setDamageProfile(std::make_unique<RPT_DAMAGE_PROFILE_DATA>());
    event->vehicleData.findVehicle(vehicleIds[1])->getVehicleNode().info.description.Type = 7;
    // The force at the impulse centre and the crush vectors of the elevation shown, as the
    // options would choose them.
    event->getDamageStudioVarLists().pdofDisplay = 2;
    event->getDamageStudioVarLists().vectorDisplay = 1;

    ASSERT_TRUE(command(cmd::ModePlayback));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Playback; })) << messages.lastText();
    const int countBefore = running->view()->openResultWindowCount;
    ASSERT_TRUE(addDamageProfilesWindow("DamageStudio"));
    ASSERT_EQ(studioWindows().size(), 1u);
    CDamageStudioReportDlg* window = studioWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    EXPECT_EQ(running->view()->openResultWindowCount, countBefore + 1);
    window->resize(760, 560);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->size() == QSize(760, 560); }, 10000));

    // It opens on the first car's simulated damage, the crushed body in its layer.
    ASSERT_EQ(window->shownPosition(), 0);
    EXPECT_EQ(window->layerList()->currentText().toStdString(), languageText("DamageStudioGeomSimDamage"));
    EXPECT_TRUE(window->inUseBox()->isChecked());
    ASSERT_NE(window->studioKit(), nullptr);
    ASSERT_NE(window->studioKit()->existingLayer(0), nullptr);
    // The layer holds exactly one body, the crushed one of the car shown.
    EXPECT_EQ(window->studioKit()->existingLayer(0)->child()->getNumChildren(), 1);
    EXPECT_EQ(window->currentRecord()->collisionSets[0].collisions.numCollisions, 1) << "the impulses taken";
    const QImage simulated = windowShot(window, "studio-simulated");

    // Next passes over the barrier to the third car; Prev comes back to the first.
    clickOn(window->nextButton());
    // The position goes from 0 straight to 2. A barrier that was not passed over would leave it at
    // 1, and the message prints the value reached.
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->shownPosition() == 2; }, 10000)) << window->shownPosition();
    windowShot(window, "studio-third-car");
    clickOn(window->previousButton());
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->shownPosition() == 0; }, 10000)) << window->shownPosition();

    // The undamaged car over the crushed one, half transparent.
    ASSERT_TRUE(chooseItem(window->layerList(), QString::fromStdString(languageText("DamageStudioGeomUndamaged"))));
    ASSERT_TRUE(pumpUntil(pump, [&] { return damagestudio::currentLayer(*window->currentRecord()) == 1; }));
    // A layer not in use locks its settings; the click on the box below is what makes the
    // transparency editable.
    EXPECT_FALSE(window->inUseBox()->isChecked());
    EXPECT_FALSE(window->transparencyEdit()->isEnabled());
    clickOn(window->inUseBox());
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->transparencyEdit()->isEnabled(); }));
    ASSERT_NE(window->studioKit()->existingLayer(1), nullptr);
    EXPECT_EQ(window->studioKit()->existingLayer(1)->child()->getNumChildren(), 1);
    retype(user, window->transparencyEdit(), QStringLiteral("0.50"));
    user.typeKey(window->transparencyEdit(), XServerInput::kKeyReturn);
    user.sync();
    // The value 0.5 is held exactly by a float, so equality is the right test here. The same value
    // has to show in four places: the drawn layer, the field, the slider at 50 and the record.
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->studioKit()->existingLayer(1)->transparency() == 0.5f; }))
        << window->transparencyEdit()->text().toStdString();
    EXPECT_GT(window->studioKit()->existingLayer(1)->dimCount(), 0);
    EXPECT_EQ(window->transparencySlider()->value(), 50);
    EXPECT_EQ(damagestudio::layerBlock(*window->currentRecord(), 1).transparency, 0.5f);
    // Out of range: refused, the stored value shown again.
    retype(user, window->transparencyEdit(), QStringLiteral("1.70"));
    user.typeKey(window->transparencyEdit(), XServerInput::kKeyReturn);
    user.sync();
    // Either sign of a refusal ends the wait: a message or the field back at 0.50. What has to
    // hold in both cases is the record, which still says 0.5.
    pumpUntil(pump, [&] { return !messages.shown().empty() || window->transparencyEdit()->text() == "0.50"; }, 10000);
    EXPECT_EQ(damagestudio::layerBlock(*window->currentRecord(), 1).transparency, 0.5f);
    // A refusal may have left a message. It is removed so that the final check for none is not
    // spoiled.
    messages.clear();
    const QImage undamaged = windowShot(window, "studio-undamaged-half");
    EXPECT_GT(differingPixels(simulated, undamaged, areaOf(window)), 20) << "the intact front drawn over the crushed one";

    // A photo for the Front view, behind the car.
    QImage photo(640, 480, QImage::Format_RGB32);
    // One strong colour over the whole picture makes the photo easy to find by looking at a single
    // pixel.
    photo.fill(QColor(255, 140, 0));
    const std::string photoPath = environment.file("front-photo.png");
    ASSERT_TRUE(photo.save(QString::fromStdString(photoPath), "PNG"));
    ASSERT_TRUE(chooseItem(window->layerList(), QString::fromStdString(languageText("DamageStudioGeomPhoto"))));
    ASSERT_TRUE(pumpUntil(pump, [&] { return damagestudio::currentLayer(*window->currentRecord()) == 3; }));
    // The buttons for the photo are locked until the layer is in use, so they are waited for
    // before the file is opened.
    clickOn(window->inUseBox());
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->openButton()->isEnabled() && window->viewList()->isEnabled(); }));
    EXPECT_EQ(window->viewList()->currentText().toStdString(), languageText("Front"));
    ASSERT_TRUE(openFileThroughDialog(window, photoPath));
    // Looks for the photo anew at each call, starting from window. That variable is captured by
    // reference, so the same function also serves for the reopened window further down.
    auto photoKit = [&]() -> DamageStudioPhotoKit* {
        DamageStudioViewKit* layer = window->studioKit() ? window->studioKit()->existingLayer(3) : nullptr;
        if (!layer || layer->child()->getNumChildren() != 1)
            return nullptr;
        return dynamic_cast<DamageStudioPhotoKit*>(layer->child()->getChild(0));
    };
    ASSERT_TRUE(pumpUntil(pump, [&] { return photoKit() && photoKit()->hasPicture(); }));
    EXPECT_EQ(damagestudio::photoFileName(*window->currentRecord(), 0), photoPath);
    QWidget* area = window->sceneFrame()->viewer()->getGLWidget();
    // Reads a point 4 pixels below the upper edge, half way across. The car stands around the
    // middle of the view, so the photo behind it should be seen here.
    auto topMiddle = [&](const QImage& picture) {
        const QPoint at = area->mapTo(window, QPoint(area->width() / 2, 4)) * window->devicePixelRatioF();
        return picture.pixel(at);
    };
    const QImage withPhoto = windowShot(window, "studio-photo-front");
    EXPECT_TRUE(isOrange(topMiddle(withPhoto))) << std::hex << topMiddle(withPhoto);

    // The camera turned by a drag in the viewer: the photo stays behind the car, filling the view.
    SoCamera* lens = window->sceneFrame()->camera();
    ASSERT_NE(lens, nullptr);
    // The starting orientation is kept to show after the drag that the camera really turned.
    const SbRotation facing = lens->orientation.getValue();
    HeldMouse mouse;
    const QPoint from = area->rect().center();
    mouse.press(area, from);
    mouse.sync();
    // Four moves of a sixteenth of the width and a twenty-fourth of the height add up to the
    // release point: for 640 by 480, four times (40, 20) is (160, 80). Waiting for the camera
    // after each move makes sure it is handled before the next one is sent.
    for (int step = 1; step <= 4; ++step) {
        const SbRotation before = lens->orientation.getValue();
        mouse.moveHeld(area, from + QPoint(area->width() / 16 * step, area->height() / 24 * step));
        mouse.sync();
        pumpUntil(pump, [&] { return !(lens->orientation.getValue() == before); }, 10000);
    }
    mouse.release(area, from + QPoint(area->width() / 4, area->height() / 6));
    mouse.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return !(lens->orientation.getValue() == facing); }, 10000)) << "turned";
    const QImage turned = windowShot(window, "studio-photo-turned");
    EXPECT_TRUE(isOrange(topMiddle(turned))) << std::hex << topMiddle(turned);
    EXPECT_GT(differingPixels(withPhoto, turned, areaOf(window)), 100) << "the car seen from elsewhere";
    // The turn is kept in the Front view's camera.
    ASSERT_TRUE(pumpUntil(pump, [&] {
        const CameraEntry& front = window->currentRecord()->cameras[0].currentCamera();
        return front.position[0] != 0.0f || front.position[1] != 24.0f || front.position[2] != -1200.0f;
    }));
    // A copy and not a reference, because the record it comes from is replaced when the case is
    // reopened; the stored camera is compared with it there.
    const CameraEntry frontCamera = window->currentRecord()->cameras[0].currentCamera();

    // The simulated damage with " Auto": inside the impulse's window its profile is measured on
    // the crushed body, its arrows and the force arrow drawn; between impulses there is none.
    ASSERT_TRUE(chooseItem(window->layerList(), QString::fromStdString(languageText("DamageStudioGeomSimDamage"))));
    ASSERT_TRUE(pumpUntil(pump, [&] { return damagestudio::currentLayer(*window->currentRecord()) == 0; }));
    EXPECT_EQ(window->profileList()->currentText(), QStringLiteral(" Auto"));
    const CollisionEntry& impulse = (*event->collisionSlots())[0].collisions[0];
    // The two header words hold the bits of floats. They are copied as bytes, since converting
    // them as integers would give other numbers.
    float impulseStart = 0, impulseEnd = 0;
    std::memcpy(&impulseStart, &impulse.head[12], 4);
    std::memcpy(&impulseEnd, &impulse.head[13], 4);
    // The time passed in counts from the start of the event; the view counts from the start of the
    // whole playback, so the offset of the event is added.
    auto goTo = [&](float t) {
        running->view()->goToTime(event->report.timeOffset() + t);
        running->view()->showTime(false);
    };
    // Counts what layer 4 draws, with 0 for a layer that is missing or switched off. The 2
    // expected below are the crush vectors of one elevation and the force arrow, as chosen above
    // in the two display settings.
    auto profileArrows = [&] {
        DamageStudioViewKit* layer = window->studioKit() ? window->studioKit()->existingLayer(4) : nullptr;
        return layer && layer->isOn() ? layer->child()->getNumChildren() : 0;
    };
    goTo((impulseStart + impulseEnd) / 2);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->shownProfile() == 0 && profileArrows() == 2; }, 20000))
        << window->shownProfile() << " " << profileArrows();
    EXPECT_EQ(window->cdcEdit()->text(), QStringLiteral("12FDEW1"));
    // A row of the table stands for a measured point; five points make four zones.
    ASSERT_EQ(window->crushTable()->rowCount(), 5);
    const CollisionEntry& measured = window->currentRecord()->collisionSets[0].collisions.collisions[0];
    float deepest = 0;
    for (const auto& row : measured.pulses)
        for (int i = 0; i < 5; ++i)
            deepest = std::max(deepest, row.first[i]);
    EXPECT_GT(deepest, 1.0f) << "the crush of the front measured on the body";
    EXPECT_LE(deepest, 5.01f) << "no deeper than the stand-in pushed";
    windowShot(window, "studio-profile-at-impulse");
    // Goes past the end of the impulse by half its length and a little more: for 0.1 to 0.3 s that
    // is 0.401 s. No profile applies there, so the code field says none and the table is empty.
    goTo(impulseEnd + 0.5f * (impulseEnd - impulseStart) + 0.001f);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->shownProfile() < 0 && profileArrows() == 0; }, 20000));
    EXPECT_EQ(window->cdcEdit()->text().toStdString(), languageText("None"));
    EXPECT_EQ(window->crushTable()->rowCount(), 0);

    // The damage dimensions: a code refused, then 12FDEW3 applied, the body shaped to it.
    ASSERT_TRUE(chooseItem(window->layerList(), QString::fromStdString(languageText("DamageStudioDamageDimensions"))));
    ASSERT_TRUE(pumpUntil(pump, [&] { return damagestudio::currentLayer(*window->currentRecord()) == 4; }));
    clickOn(window->inUseBox());
    // A field can be enabled and still be read-only, so both are waited for before the code is
    // typed.
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->cdcEdit()->isEnabled() && !window->cdcEdit()->isReadOnly(); }));
    messages.clear();
    retype(user, window->cdcEdit(), QStringLiteral("00FDEW3"));
    clickOn(window->applyButton());
    ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }, 10000));
    EXPECT_EQ(messages.lastText(), languageText("ErPhys8301"));
    // After a refusal the focus goes back to the field at fault, so the user can correct it at
    // once.
    EXPECT_EQ(window->focusWidget(), window->cdcEdit());
    messages.clear();
    // Typed in small letters on purpose: the stored text is compared with capitals further down,
    // so the code is taken in either case.
    retype(user, window->cdcEdit(), QStringLiteral("12fdew3"));
    clickOn(window->applyButton());
    auto dimensionBody = [&]() -> SoNode* {
        DamageStudioViewKit* layer = window->studioKit() ? window->studioKit()->existingLayer(0) : nullptr;
        return layer ? SoNode::getByName("dimensionBody") : nullptr;
    };
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->crushTable()->rowCount() == 5 && profileArrows() == 2; }, 20000))
        << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // A reference into the record, so later reads see what each Apply changed. It holds until the
    // case is reopened; for the comparison after that a separate image is made.
    const CollisionEntry& derived = window->currentRecord()->collisionSets[4].collisions.collisions[0];
    EXPECT_STREQ(derived.text, "12FDEW3");
    EXPECT_EQ(derived.word112, 0);
    ASSERT_NE(dimensionBody(), nullptr);
    // The body's front pushed back onto the profile: its foremost point no longer at the front.
    {
        SoSearchAction find;
        // The search takes in all coordinate nodes that would be traversed under the body, and the
        // foremost x among them is the front. Unlike largestX, the search action with its default
        // settings leaves out the hidden children of switches.
        find.setType(SoCoordinate3::getClassTypeId());
        find.setInterest(SoSearchAction::ALL);
        find.apply(dimensionBody());
        float front = -1e30f;
        for (int k = 0; k < find.getPaths().getLength(); ++k) {
            auto* c = static_cast<SoCoordinate3*>(find.getPaths()[k]->getTail());
            for (int i = 0; i < c->point.getNum(); ++i)
                front = std::max(front, c->point[i][0]);
        }
        CaVeDataNode* car = event->vehicleData.findVehicle(vehicleIds[0]);
        auto* mesh = dynamic_cast<VehicleBodyMesh*>(car->bodyMesh());
        ASSERT_NE(mesh, nullptr);
        float intactFront = -1e30f;
        // The mesh vertices are relative to the mesh origin, so its x is added to bring them into
        // the frame of the drawn body. A vertex at 60 with an origin at 25 counts as 85.
        for (const SbVec3f& v : mesh->uniqueVertices())
            intactFront = std::max(intactFront, v[0] + mesh->getOrigin().x);
        EXPECT_LT(front, intactFront - 1.0f) << "the front shaped to the code's crush";
    }
    windowShot(window, "studio-dimension-body");
    // An elevation out of range stops Apply with the focus on it.
    retype(user, window->elevationEdit(), QStringLiteral("5000"));
    clickOn(window->applyButton());
    ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }, 10000));
    // The focus shows which value stopped Apply. The profile was not touched: its level is still
    // not 5000.
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->focusWidget() == window->elevationEdit(); }, 10000));
    EXPECT_NE(damageprofile::rowLevel(derived, 0), 5000.0f);
    messages.clear();
    // A valid elevation is taken; the profile is kept for the case.
    retype(user, window->elevationEdit(), QStringLiteral("10"));
    clickOn(window->applyButton());
    ASSERT_TRUE(pumpUntil(pump, [&] {
        // The third entry of words after the first is the index of the elevation shown. It is read
        // anew at each use, because an Apply may change it.
        return damageprofile::rowLevel(derived, window->currentRecord()->collisionSets[4].words[3]) == 10.0f;
    }, 10000)) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // Five points resampled to three: the ends and the middle kept.
    const float middleBefore = derived.pulses[window->currentRecord()->collisionSets[4].words[3]].first[2];
    // Two zones have three points. Of the five points 0 to 4 the middle is index 2, of the three
    // points 0 to 2 it is index 1; both are the same place on the car, so the depth there has to
    // be equal.
    ASSERT_TRUE(chooseItem(window->zonesList(), QStringLiteral("2")));
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->crushTable()->rowCount() == 3; }, 10000));
    EXPECT_EQ(derived.words124[6], 3);
    EXPECT_EQ(derived.pulses[window->currentRecord()->collisionSets[4].words[3]].first[1], middleBefore);
    // A crush depth typed into the table: Enter in the cell applies it.
    {
        QTableWidget* table = window->crushTable();
        // The table may have been scrolled out of sight. Each scroll area around it is asked to
        // bring it in, as the click goes to a place on the screen.
        for (QWidget* up = table->parentWidget(); up; up = up->parentWidget())
            if (auto* scrolled = qobject_cast<QScrollArea*>(up))
                scrolled->ensureWidgetVisible(table);
        QTableWidgetItem* cell = table->item(0, 1);
        ASSERT_NE(cell, nullptr);
        table->scrollToItem(cell);
        user.click(table->viewport(), table->visualItemRect(cell).center());
        user.sync();
        // The cell has to be the current one before a key is typed, or the digit would go into
        // another cell.
        ASSERT_TRUE(pumpUntil(pump, [&] { return table->currentItem() == cell; }, 10000));
        user.typeKey(table, '3');
        user.typeKey(table, XServerInput::kKeyReturn);
        user.sync();
        // Column 1 of the first table row is the depth of the first point, so the typed 3 has to
        // arrive at index 0 of the elevation shown.
        const int row = window->currentRecord()->collisionSets[4].words[3];
        ASSERT_TRUE(pumpUntil(pump, [&] { return derived.pulses[row].first[0] == 3.0f; }, 10000))
            << derived.pulses[row].first[0] << " " << messages.lastText();
    }
    // An image of the entry held by value, which outlives the reopen. All edits to the dimensions
    // come before this line; one made after it would break the comparison with the file.
    const CollisionEntryImage dimensionsBefore = RPT_COLLISION_VEH::entryImage(derived);
    // The photo layer again, as the case is saved.
    ASSERT_TRUE(chooseItem(window->layerList(), QString::fromStdString(languageText("DamageStudioGeomPhoto"))));
    ASSERT_TRUE(pumpUntil(pump, [&] { return damagestudio::currentLayer(*window->currentRecord()) == 3; }));

    // Saved and reopened: the window with its layers, transparencies, photo and camera.
    const std::string path = environment.file("studio.qel");
    ASSERT_TRUE(saveAs(path));
    const uint64_t generation = running->document()->caseGeneration();
    running->view()->openDialog = [path](const std::string&, std::string& chosen) {
        chosen = path;
        return true;
    };
    ASSERT_TRUE(command(cmd::FileOpen));
    ASSERT_TRUE(pumpUntil(pump, [&] { return events().count() == 1 && running->document()->caseGeneration() != generation; }));
    event = events().eventAt(0);
    // The window is opened from the case without any command, some time after the case itself is
    // in place, hence a wait of its own.
    ASSERT_TRUE(pumpUntil(pump, [&] { return studioWindows().size() == 1; }, 20000));
    window = studioWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    ASSERT_NE(window->currentRecord(), nullptr);
    const DamageStudioRecord& record = *window->currentRecord();
    // The layer chosen last before saving was the photo, and the window has to open on it again.
    EXPECT_EQ(damagestudio::currentLayer(record), 3);
    EXPECT_TRUE(damagestudio::layerBlock(record, 1).inUse);
    EXPECT_EQ(damagestudio::layerBlock(record, 1).transparency, 0.5f);
    EXPECT_TRUE(damagestudio::layerBlock(record, 3).inUse);
    EXPECT_EQ(damagestudio::photoFileName(record, 0), photoPath);
    const CameraEntry& restored = window->currentRecord()->cameras[0].currentCamera();
    // Position and aim point are both compared with the copy made after the drag, so the turn of
    // the camera has gone through the file.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(restored.position[i], frontCamera.position[i]) << i;
        EXPECT_FLOAT_EQ(restored.orientation[i], frontCamera.orientation[i]) << i;
    }
    EXPECT_EQ(window->layerList()->currentText().toStdString(), languageText("DamageStudioGeomPhoto"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return photoKit() && photoKit()->hasPicture(); }));
    // Layer 4's profile back byte for byte.
    {
        const CollisionEntryImage dimensionsAfter =
            RPT_COLLISION_VEH::entryImage(window->currentRecord()->collisionSets[4].collisions.collisions[0]);
        // Two images of equal type are compared byte by byte, so a field the other checks do not
        // name is covered as well.
        EXPECT_EQ(std::memcmp(&dimensionsBefore, &dimensionsAfter, sizeof dimensionsAfter), 0);
    }

    ASSERT_NE(window->studioKit()->existingLayer(1), nullptr);
    EXPECT_EQ(window->studioKit()->existingLayer(1)->transparency(), 0.5f);
    windowShot(window, "studio-reopened");

    // Saved again without a change, reopened, saved once more: the same bytes.
    const std::string again = environment.file("studio-again.qel");
    ASSERT_TRUE(saveAs(again));
    const uint64_t reopenGeneration = running->document()->caseGeneration();
    running->view()->openDialog = [again](const std::string&, std::string& chosen) {
        chosen = again;
        return true;
    };
    ASSERT_TRUE(command(cmd::FileOpen));
    ASSERT_TRUE(pumpUntil(pump, [&] { return events().count() == 1 && running->document()->caseGeneration() != reopenGeneration; }));
    // The third file is written only when the window is back, since the window with its layers is
    // part of what is saved.
    ASSERT_TRUE(pumpUntil(pump, [&] { return studioWindows().size() == 1; }, 20000));
    const std::string third = environment.file("studio-third.qel");
    ASSERT_TRUE(saveAs(third));
    EXPECT_TRUE(fileBytes(again) == fileBytes(third)) << "the case file changed without a change";

    // Closed: the window leaves the lists and the count.
    const int countOpen = running->view()->openResultWindowCount;
    // Closing is waited for, because the window leaves the lists only once the event has been
    // handled.
    studioWindows().front()->close();
    ASSERT_TRUE(pumpUntil(pump, [&] { return studioWindows().empty(); }));
    EXPECT_EQ(running->view()->openResultWindowCount, countOpen - 1);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// The case saved with the studio open on the simulated damage inside the impulse, the program left
// and started again with the case, Ctrl+S at once: nothing changed, so the document is not marked
// and the file keeps its bytes (the studio's stored profile is read back as stored, not measured
// again).
TEST_F(DamageStudioWindowTest, AReopenedUnchangedCaseSavesTheSameBytes)
{
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 180000))
        << messages.lastText();
    ASSERT_TRUE(pumpUntil(pump, [&] { return sceneTime() >= event->getEndTime() - 1e-4f; }, 60000)) << sceneTime();
    event->header.setWord(280 + 4 * 2, 1);
    event->header.setWord(280 + 4 * 3, 1);
    event->setDamageProfile(std::make_unique<RPT_DAMAGE_PROFILE_DATA>());
    event->vehicleData.findVehicle(vehicleIds[1])->getVehicleNode().info.description.Type = 7;
    ASSERT_TRUE(command(cmd::ModePlayback));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Playback; })) << messages.lastText();
    ASSERT_TRUE(addDamageProfilesWindow("DamageStudio"));
    ASSERT_EQ(studioWindows().size(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(studioWindows().front(), 30000));
    const std::string path = environment.file("studio-unchanged.qel");
    ASSERT_TRUE(saveAs(path));
    // Opened once (the first reading completes what the body scan adds to a new case).
    ASSERT_TRUE(reopen(path));
    // Everything below works on the reopened case, so both pointers are fetched from it.
    event = events().eventAt(0);
    ASSERT_TRUE(pumpUntil(pump, [&] { return studioWindows().size() == 1; }, 20000));
    CDamageStudioReportDlg* window = studioWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    // Inside the impulse: the simulated damage's profile measured on the crushed body.
    const CollisionEntry& impulse = (*event->collisionSlots())[0].collisions[0];
    float impulseStart = 0, impulseEnd = 0;
    std::memcpy(&impulseStart, &impulse.head[12], 4);
    std::memcpy(&impulseEnd, &impulse.head[13], 4);
    // Half way between the start and the end is certain to lie inside the impulse, where a profile
    // is shown.
    running->view()->goToTime(event->report.timeOffset() + (impulseStart + impulseEnd) / 2);
    running->view()->showTime(false);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->shownProfile() == 0 && window->crushTable()->rowCount() == 5; }, 20000));
    // The row measured at another elevation of the user's.
    const CollisionEntry& profile = window->currentRecord()->collisionSets[0].collisions.collisions[0];
    // Row and level are kept by value. The row is used again after the restart, when the record
    // they were read from no longer exists.
    const int row = window->currentRecord()->collisionSets[0].words[3];
    const float level = damageprofile::rowLevel(profile, row);
    ASSERT_TRUE(window->elevationEdit()->isEnabled());
    // The field sits in a scroll area and has to be in view, or the mouse click of retype would
    // miss it.
    for (QWidget* up = window->elevationEdit()->parentWidget(); up; up = up->parentWidget())
        if (auto* scrolled = qobject_cast<QScrollArea*>(up))
            scrolled->ensureWidgetVisible(window->elevationEdit());
    window->activateWindow();
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->isActiveWindow(); }, 10000));
    retype(user, window->elevationEdit(), QStringLiteral("-6"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->elevationEdit()->text() == QLatin1String("-6"); }, 10000))
        << window->elevationEdit()->text().toStdString();
    clickOn(window->applyButton());
    // The typed elevation changes the level of the row, which shows that Apply was carried out and
    // the profile now differs from what the program would choose by itself.
    ASSERT_TRUE(pumpUntil(pump, [&] { return damageprofile::rowLevel(profile, row) != level; }, 10000))
        << messages.lastText();
    windowShot(window, "studio-before-exit");
    // Ctrl+S in the main window; done once the file is replaced.
    auto ctrlS = [&] {
        // The old time of writing is read before the key is sent, and a new one is the sign that
        // the file was replaced. The function refers to running by reference, so after the restart
        // it acts on the new program.
        const auto written = std::filesystem::last_write_time(path);
        running->frame()->activateWindow();
        pumpUntil(pump, [&] { return running->frame()->isActiveWindow(); }, 10000);
        user.typeKey(running->frame(), 's', XServerInput::kControl);
        user.sync();
        return pumpUntil(pump, [&] { return std::filesystem::last_write_time(path) != written; }, 20000);
    };
    ASSERT_TRUE(ctrlS());
    EXPECT_EQ(running->document()->modified(), 0);
    const std::string saved = fileBytes(path);
    ASSERT_FALSE(saved.empty());

    // Exit, and the program started with the case.
    running.reset();
    // The old program is ended on the line before and not by this assignment: the new object is
    // built before an assignment would destroy the old one, and two programs would overlap. The
    // member event still points into the ended one, so code below uses events().
    running = std::make_unique<apptest::RunningApp>(std::vector<std::string>{path});
    ASSERT_TRUE(running->started) << messages.lastText();
    running->placeForPictures();
    // SetUp gave the folder to the process of the first program; the new one has a process of its
    // own and needs it again.
    running->view()->physicsProcess()->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) +
                                                        "/resources/SupportFiles/CalcMethods");
    ASSERT_TRUE(pumpUntil(pump, [&] { return events().count() == 1 && studioWindows().size() == 1; }, 30000));
    window = studioWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    // The record may be attached after the window is shown, and the picture and the checks below
    // need it.
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->currentRecord() != nullptr; }));
    windowShot(window, "studio-started-again");
    EXPECT_EQ(running->document()->modified(), 0) << "nothing changed";
    // The stored -6 has to come back as it was; a level worked out afresh would show here as
    // another number.
    EXPECT_EQ(damageprofile::rowLevel(window->currentRecord()->collisionSets[0].collisions.collisions[0], row), -6.0f)
        << "the elevation as stored";
    ASSERT_TRUE(ctrlS());
    const std::string again = fileBytes(path);
    // Equal length is asserted first, so the loop below can use one index for both strings.
    ASSERT_EQ(again.size(), saved.size());
    size_t first = 0, differing = 0;
    // The count goes up only where the bytes differ, as the second half of the condition is not
    // reached otherwise. It is 0 only at the first difference, which is the place recorded:
    // differences at 10 and 20 give a count of 2 and a first place of 10.
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != again[i] && differing++ == 0)
            first = i;
    EXPECT_EQ(differing, 0u) << "from byte " << first;
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// Options ...: each choice of the force and the crush vectors, and both colours, picked with
// clicks, and the picture of each. The first car's impulse is given a window of 0.05 to 0.35 s
// and forces at its steps, as a method that reports forces would: (-1000, 0, 0) at 0.1 s,
// (-300, 300, 0) at 0.2 s, (-100, -100, 0) at 0.3 s. At 0.2 s the force of the time points back
// and to the right, the principal direction straight back.
TEST_F(DamageStudioWindowTest, TheOptionsDrawTheForceAndTheCrushVectorsAsChosen)
{
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 180000))
        << messages.lastText();
    ASSERT_TRUE(pumpUntil(pump, [&] { return sceneTime() >= event->getEndTime() - 1e-4f; }, 60000)) << sceneTime();
    event->header.setWord(280 + 4 * 2, 1);
    event->header.setWord(280 + 4 * 3, 1);
    event->setDamageProfile(std::make_unique<RPT_DAMAGE_PROFILE_DATA>());
    event->vehicleData.findVehicle(vehicleIds[1])->getVehicleNode().info.description.Type = 7;
    // A reference that is not const, because the impulse is rewritten in the event itself. This is
    // done before the studio window is opened, so the window starts from the changed data.
    CollisionEntry& impulse = (*event->collisionSlots())[0].collisions[0];
    const float windowStart = 0.05f, windowEnd = 0.35f;
    // The times are written as the bits of floats, the way the other tests read them from the same
    // two words.
    std::memcpy(&impulse.head[12], &windowStart, 4);
    std::memcpy(&impulse.head[13], &windowEnd, 4);
    CaVeDataNode* car = event->vehicleData.findVehicle(vehicleIds[0]);
    // The key is the time in tenths of a second, so the force for 0.2 s has the key 2.
    const std::map<int, SbVec3f> forces = {{1, {-1000, 0, 0}}, {2, {-300, 300, 0}}, {3, {-100, -100, 0}}};
    for (int s = 0; s < car->outputTrack.count(); ++s) {
        CaVeOutputTrackNode* step = car->outputTrack.stepAt(s);
        const auto at = forces.find(int(std::lround(step->time * 10)));
        for (int k = 0; k < 3; ++k)
            step->kinetic[6 + k] = at != forces.end() ? at->second[k] : 0.0f;
    }
    ASSERT_TRUE(command(cmd::ModePlayback));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Playback; })) << messages.lastText();
    ASSERT_TRUE(addDamageProfilesWindow("DamageStudio"));
    ASSERT_EQ(studioWindows().size(), 1u);
    CDamageStudioReportDlg* window = studioWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    window->resize(760, 560);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->size() == QSize(760, 560); }, 10000));
    // 0.2 s lies inside the window of 0.05 to 0.35 s and is the step whose force points aside.
    // Only there do the force of the time and the principal direction differ enough to be told
    // apart.
    running->view()->goToTime(event->report.timeOffset() + 0.2f);
    running->view()->showTime(false);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->shownProfile() == 0 && window->crushTable()->rowCount() == 5; }, 20000));

    // What the profile layer holds: its crush-vector kits and its force arrow.
    struct Drawn {
        // The two pointers refer to kits in the layer and are good only until it is drawn anew.
        // The function below is therefore called again after each change of the options.
        int rows = 0;
        PDOFKit* arrow = nullptr;
        CDCKit* vectors = nullptr;
    };
    auto drawn = [&] {
        Drawn d;
        DamageStudioViewKit* layer = window->studioKit() ? window->studioKit()->existingLayer(4) : nullptr;
        // A missing or switched-off layer gives the empty result, the same as one that draws
        // nothing.
        if (!layer || !layer->isOn())
            return d;
        for (int i = 0; i < layer->child()->getNumChildren(); ++i) {
            // Every vector kit counts as one elevation; the pointer ends on the last of them,
            // which is enough for reading the colour.
            if (auto* v = dynamic_cast<CDCKit*>(layer->child()->getChild(i)))
                ++d.rows, d.vectors = v;
            if (auto* f = dynamic_cast<PDOFKit*>(layer->child()->getChild(i)))
                d.arrow = f;
        }
        return d;
    };
    // Pixels of the 3-D area near a colour.
    auto pixelsOf = [&](const QImage& picture, QRgb colour) {
        // The limit of 120 over three channels is wide because lit surfaces are seldom of the pure
        // colour. For red, (200, 30, 20) is 105 away and counts; (180, 40, 40) is 155 away and
        // does not.
        const QRect area = areaOf(window);
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = picture.pixel(x, y);
                if (std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                        std::abs(qBlue(p) - qBlue(colour)) < 120)
                    ++n;
            }
        return n;
    };
    // A fresh set of options draws neither force nor vectors, and its picture is the base for the
    // first comparison.
    const Drawn none = drawn();
    EXPECT_EQ(none.rows, 0) << "a new case shows neither force nor vectors";
    EXPECT_EQ(none.arrow, nullptr);
    const QImage nothing = windowShot(window, "studio-options-draw-none");

    // Options ...: a force and a crush-vector choice clicked, colours typed into the editor, OK.
    CDamageStudioOptionsDlg* dialog = nullptr;
    // A radio button takes a click on its circle or its text, not on the rest of its row.
    auto clickRadio = [&](int id) {
        auto* radio = findControl<QRadioButton>(dialog, id);
        user.click(radio, QPoint(std::min(8, radio->width() / 2), radio->height() / 2));
        user.sync();
    };
    // Puts together the steps for one visit to the options. A null colour leaves out the steps of
    // its editor, so the same function serves the choices without colours. The result is that of
    // the script, failing with the name of the step that did not come.
    auto choose = [&](int forceId, int vectorsId, const char* crushColour, const char* forceColour,
                      const std::string& picture) {
        std::vector<Script::Step> steps = {
            {"the options dialog",
             [&] {
                 // The condition also finds the dialog and stores it for the steps that follow. It
                 // has to be exposed, as clicks sent to a window not yet on the screen would be
                 // lost.
                 dialog = dynamic_cast<CDamageStudioOptionsDlg*>(QApplication::activeModalWidget());
                 return dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
             },
             [&, forceId] {
                 activated(dialog);
                 clickRadio(forceId);
             }},
            {"the force chosen", [&, forceId] { return findControl<QRadioButton>(dialog, forceId)->isChecked(); },
             [&, vectorsId] { clickRadio(vectorsId); }},
        };
        // Set by one step and used by the next two, so it lives outside the loop. The script has
        // finished when this function returns.
        QColorDialog* editor = nullptr;
        for (const auto& [colour, button] : {std::pair<const char*, int>{crushColour, CDamageStudioOptionsDlg::IDC_CRUSH_COLOR},
                                             std::pair<const char*, int>{forceColour, CDamageStudioOptionsDlg::IDC_PDOF_COLOR}}) {
            if (!colour)
                continue;
            const QColor wanted(QString::fromLatin1(colour));
            // Waits for an editor from the colour before to be gone, so that the second button is
            // not clicked while the first editor still covers the dialog.
            steps.push_back({"Color ...", [&] { return !dialog->colourEditor() || !dialog->colourEditor()->isVisible(); },
                             [&, button] { clickOn(findControl<QPushButton>(dialog, button)); }});
            steps.push_back({"the colour typed",
                             [&] {
                                 editor = dialog->colourEditor();
                                 return editor && editor->isVisible() && editor->windowHandle() &&
                                        editor->windowHandle()->isExposed();
                             },
                             [&, colour] {
                                 if (!editor->isActiveWindow())
                                     editor->activateWindow();
                                 pumpUntil(pump, [&] { return editor->isActiveWindow(); }, 5000);
                                 // The dialog has several line edits; the one for the colour as
                                 // text is known by its '#' at the start. That way the test does
                                 // not depend on the layout of Qt's dialog.
                                 for (QLineEdit* e : editor->findChildren<QLineEdit*>())
                                     if (e->text().startsWith('#')) {
                                         e->setFocus(Qt::OtherFocusReason);
                                         pumpUntil(pump, [&] { return e->hasFocus(); }, 5000);
                                         retype(user, e, QString::fromLatin1(colour));
                                         user.sync();
                                     }
                             }});
            steps.push_back({"the colour editor closed with Esc",
                             [&, wanted, button] {
                                 // The options dialog follows the editor while it is open, so the
                                 // colour is waited for there and only then is the editor closed.
                                 // Closing it earlier could lose keys still on their way.
                                 float rgb[3];
                                 if (button == CDamageStudioOptionsDlg::IDC_CRUSH_COLOR)
                                     dialog->crushColour(rgb);
                                 else
                                     dialog->pdofColour(rgb);
                                 return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]) == wanted;
                             },
                             [&] {
                                 user.typeKey(editor, XServerInput::kKeyEscape);
                                 user.sync();
                             }});
        }
        steps.push_back({"OK",
                         [&, vectorsId] {
                             // The crush-vector choice was clicked several steps earlier and is
                             // checked here, together with the editor being closed and the dialog
                             // having the input again.
                             return findControl<QRadioButton>(dialog, vectorsId)->isChecked() &&
                                    (!dialog->colourEditor() || !dialog->colourEditor()->isVisible()) &&
                                    activated(dialog);
                         },
                         [&, picture] {
                             apptest::windowPicture(dialog).save(
                                 QString::fromStdString(apptest::screenshotPath(pictureName(picture))));
                             clickOn(findControl<QPushButton>(dialog, kIdOk));
                         }});
        // All steps are ready before the button is clicked, so nothing is left to prepare once the
        // modal dialog is up.
        clickOn(window->optionsButton());
        return runScript(std::move(steps));
    };
    auto near = [](const SbVec3f& a, const SbVec3f& b) { return (a - b).length() < 1e-3f; };
    // The length of each part of the unit vector at 45 degrees, about 0.7071. The force (-300,
    // 300, 0) at 0.2 s, brought to length 1, gives (-0.7071, 0.7071, 0).
    const float h = float(std::sqrt(0.5));

    // The force of the time and the vectors of the elevation shown.
    ASSERT_TRUE(choose(CDamageStudioOptionsDlg::IDC_PDOF_CURRENT, CDamageStudioOptionsDlg::IDC_VECTORS_CURRENT, nullptr,
                       nullptr, "studio-options-current"));
    // One row of vectors for the elevation shown, and the arrow of the force at this time.
    ASSERT_TRUE(pumpUntil(pump, [&] { return drawn().rows == 1 && drawn().arrow != nullptr; }, 20000));
    EXPECT_TRUE(near(drawn().arrow->direction(), SbVec3f(-h, h, 0))) << "back and to the right";
    const QImage current = windowShot(window, "studio-options-draw-current");
    EXPECT_GT(differingPixels(nothing, current, areaOf(window)), 100) << "the arrow and the vectors drawn";

    // The principal direction of force and the vectors of every elevation in use, in green.
    ASSERT_TRUE(choose(CDamageStudioOptionsDlg::IDC_PDOF_IMPULSE_CENTRE, CDamageStudioOptionsDlg::IDC_VECTORS_ALL,
                       nullptr, nullptr, "studio-options-all"));
    // Five rows stand for five elevations in use, against the single one before.
    ASSERT_TRUE(pumpUntil(pump, [&] { return drawn().rows == 5 && drawn().arrow != nullptr; }, 20000));
    // The direction is that of the force at 0.1 s, the largest of the three. The sum of the three
    // forces, (-1400, 200, 0), would point slightly aside and fail this check.
    EXPECT_TRUE(near(drawn().arrow->direction(), SbVec3f(-1, 0, 0))) << "straight back";
    EXPECT_EQ(drawn().vectors->crushColour(), SbColor(0, 1, 0));
    const QImage all = windowShot(window, "studio-options-draw-all");
    EXPECT_GT(differingPixels(current, all, areaOf(window)), 100) << "another arrow, more vectors";
    // Counted in the picture with the standard colours. The scene may contain red and blue of its
    // own, such as the cars, so the later counts are compared with these and not with 0.
    const int redBefore = pixelsOf(all, qRgb(255, 0, 0)), blueBefore = pixelsOf(all, qRgb(0, 0, 255));

    // The same in a red crush colour with a blue force.
    ASSERT_TRUE(choose(CDamageStudioOptionsDlg::IDC_PDOF_IMPULSE_CENTRE, CDamageStudioOptionsDlg::IDC_VECTORS_ALL,
                       "#ff0000", "#0000ff", "studio-options-colours"));
    ASSERT_TRUE(pumpUntil(pump, [&] {
        const Drawn d = drawn();
        return d.vectors && d.vectors->crushColour() == SbColor(1, 0, 0) && d.arrow;
    }, 20000));
    // The part is read from the arrow that is drawn now, after the change of colour; an arrow
    // fetched earlier might be one already replaced.
    auto* arrowMaterial = static_cast<SoMaterial*>(drawn().arrow->getPart("pdofkMaterial", TRUE));
    EXPECT_EQ(arrowMaterial->diffuseColor[0], SbColor(0, 0, 1));
    const QImage coloured = windowShot(window, "studio-options-draw-colours");
    EXPECT_GT(pixelsOf(coloured, qRgb(0, 0, 255)), blueBefore + 50) << "the force arrow blue";
    EXPECT_LT(pixelsOf(coloured, qRgb(255, 0, 0)), redBefore) << "the red arrow gone";

    // None again: nothing drawn.
    ASSERT_TRUE(choose(CDamageStudioOptionsDlg::IDC_PDOF_NONE, CDamageStudioOptionsDlg::IDC_VECTORS_NONE, nullptr,
                       nullptr, "studio-options-none"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return drawn().rows == 0 && drawn().arrow == nullptr; }, 20000));
    windowShot(window, "studio-options-draw-none-again");
    // The choice has to be stored in the event too, not only followed by the drawing.
    EXPECT_EQ(event->damageStudioLists()->pdofDisplay, 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

namespace {

// The captions and values the variable box shows (its two text columns).
std::pair<std::vector<std::string>, std::vector<std::string>> boxTexts(AnnotationKit* box)
{
    // Reads the box as it is drawn and not from the lists, so the test compares what a user sees.
    // A null box gives two empty columns.
    std::pair<std::vector<std::string>, std::vector<std::string>> out;
    if (!box)
        return out;
    // Captions and values are the last two text nodes of the kit, in this order. Fewer than two
    // means that there is nothing to read.
    const std::vector<SoNode*> texts = nodesOfType(box, SoText2::getClassTypeId());
    if (texts.size() < 2)
        return out;
    // An empty box holds one empty line.
    const auto read = [](SoNode* node, std::vector<std::string>& column) {
        // One empty string counts as no lines, so an empty box and a missing one give the same
        // result to the caller.
        const SoMFString& strings = static_cast<SoText2*>(node)->string;
        if (strings.getNum() == 1 && strings[0].getLength() == 0)
            return;
        for (int i = 0; i < strings.getNum(); ++i)
            column.push_back(strings[i].getString());
    };
    read(texts[texts.size() - 2], out.first);
    read(texts.back(), out.second);
    return out;
}

}  // namespace

// The output variables of the damage studio: Options ..., two variables, the force drawn at the
// impulse centre and a red crush colour picked with clicks; the box beside the car shows both for
// the car shown, follows the time and the car; dragged to another place; all of it back with the
// reopened case, whose file is the same after a second save; OK with nothing picked empties the box.
TEST_F(DamageStudioWindowTest, VariablesPickedInTheOptionsFollowTheTimeAndTheCar)
{
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 180000))
        << messages.lastText();
    ASSERT_TRUE(pumpUntil(pump, [&] { return sceneTime() >= event->getEndTime() - 1e-4f; }, 60000)) << sceneTime();
    event->header.setWord(280 + 4 * 2, 1);
    event->header.setWord(280 + 4 * 3, 1);
    event->setDamageProfile(std::make_unique<RPT_DAMAGE_PROFILE_DATA>());
    event->vehicleData.findVehicle(vehicleIds[1])->getVehicleNode().info.description.Type = 7;

    ASSERT_TRUE(command(cmd::ModePlayback));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Playback; })) << messages.lastText();
    ASSERT_TRUE(addDamageProfilesWindow("DamageStudio"));
    ASSERT_EQ(studioWindows().size(), 1u);
    CDamageStudioReportDlg* window = studioWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    window->resize(760, 560);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->size() == QSize(760, 560); }, 10000));
    // The command switches the display over, so it is given only when the key results are hidden;
    // otherwise it would turn them off and the box would not be shown.
    if (!running->view()->keyResultsShown()) {
        ASSERT_TRUE(command(cmd::ShowKeyResults));
    }
    // The lists belong to the window, so this pointer has to be fetched again after every reopen.
    DSPlVarListMgr* lists = window->variableLists();
    ASSERT_NE(lists, nullptr);
    ASSERT_NE(window->variableBox(), nullptr);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->variableBox()->isShown(); }));
    EXPECT_TRUE(boxTexts(window->variableBox()).first.empty()) << "nothing picked yet";
    // Searches the scene graph the viewer really draws. The box as an object exists in the window
    // even when it is empty, and only this search tells whether it is in the picture.
    auto boxInScene = [&] {
        SoNode* root = window->sceneFrame()->viewer()->getSceneGraph();
        return root && !nodesOfType(root, AnnotationKit::getClassTypeId()).empty();
    };
    EXPECT_FALSE(boxInScene()) << "an empty box is not drawn";
    ASSERT_TRUE(window->optionsButton()->isEnabled());

    // Options ...: Delta-V and Maximum crush, the force at the impulse centre, a red crush colour.
    CDamageStudioOptionsDlg* dialog = nullptr;
    auto rowOf = [&](const char* key) {
        // Rows are found by their caption in the current language, so the order of the list does
        // not matter. The answer is -1 when the caption is missing.
        QListWidget* list = dialog->variableList();
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().toStdString() == languageText(key))
                return row;
        return -1;
    };
    // A click on a row switches its selection over, so the same script first picks both variables
    // and later takes both back. The argument is the state expected after the click. The click on
    // the last row is checked by the first step that the caller adds.
    auto pickScript = [&](const bool pick) {
        std::vector<Script::Step> steps = {
            {"the options dialog",
             [&, pick] {
                 dialog = dynamic_cast<CDamageStudioOptionsDlg*>(QApplication::activeModalWidget());
                 return dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
             },
             [&, pick] {
                 activated(dialog);
                 apptest::windowPicture(dialog).save(
                     QString::fromStdString(apptest::screenshotPath(pictureName(pick ? "studio-options" : "studio-options-again"))));
             }},
            {"Delta-V clicked", [&, pick] { return rowOf("DamStudDeltaVtotal") >= 0; },
             [&, pick] { clickRow(user, dialog->variableList(), rowOf("DamStudDeltaVtotal")); }},
            {"Maximum crush clicked",
             [&, pick] { return dialog->variableList()->item(rowOf("DamStudDeltaVtotal"))->isSelected() == pick; },
             [&, pick] { clickRow(user, dialog->variableList(), rowOf("DamStudMaxCrush")); }},
        };
        return steps;
    };
    std::vector<Script::Step> steps = pickScript(true);
    QColorDialog* editor = nullptr;
    // From here on each condition confirms the action of the step before, beginning with the
    // second variable picked by the script above.
    steps.push_back({"PDOF/Impulse Center clicked",
                     [&] { return dialog->variableList()->item(rowOf("DamStudMaxCrush"))->isSelected(); },
                     [&] { clickOn(findControl<QRadioButton>(dialog, CDamageStudioOptionsDlg::IDC_PDOF_IMPULSE_CENTRE)); }});
    steps.push_back({"the crush colour's Color ...",
                     [&] { return findControl<QRadioButton>(dialog, CDamageStudioOptionsDlg::IDC_PDOF_IMPULSE_CENTRE)->isChecked(); },
                     [&] { clickOn(findControl<QPushButton>(dialog, CDamageStudioOptionsDlg::IDC_CRUSH_COLOR)); }});
    steps.push_back({"red typed into the colour editor",
                     [&] {
                         editor = dialog->colourEditor();
                         return editor && editor->isVisible() && editor->windowHandle() && editor->windowHandle()->isExposed();
                     },
                     [&] {
                         if (!editor->isActiveWindow())
                             editor->activateWindow();
                         pumpUntil(pump, [&] { return editor->isActiveWindow(); }, 5000);
                         // Without a field beginning with '#' nothing is typed, and the next step
                         // reports that the colour did not come.
                         QLineEdit* html = nullptr;
                         for (QLineEdit* e : editor->findChildren<QLineEdit*>())
                             if (e->text().startsWith('#'))
                                 html = e;
                         if (!html)
                             return;
                         html->setFocus(Qt::OtherFocusReason);
                         pumpUntil(pump, [&] { return html->hasFocus(); }, 5000);
                         retype(user, html, QStringLiteral("#ff0000"));
                         user.sync();
                     }});
    steps.push_back({"the colour editor closed with Esc",
                     [&] {
                         // Pure red is held exactly by floats, so equality serves. The picture is
                         // taken before Esc, while the editor still shows the colour.
                         float rgb[3];
                         dialog->crushColour(rgb);
                         return rgb[0] == 1.0f && rgb[1] == 0.0f && rgb[2] == 0.0f;
                     },
                     [&] {
                         apptest::windowPicture(editor).save(
                             QString::fromStdString(apptest::screenshotPath(pictureName("studio-options-colour"))));
                         user.typeKey(editor, XServerInput::kKeyEscape);
                         user.sync();
                     }});
    steps.push_back({"OK", [&] { return !editor->isVisible() && activated(dialog); },
                     [&] {
                         apptest::windowPicture(dialog).save(
                             QString::fromStdString(apptest::screenshotPath(pictureName("studio-options-picked"))));
                         clickOn(findControl<QPushButton>(dialog, kIdOk));
                     }});
    clickOn(window->optionsButton());
    ASSERT_TRUE(runScript(std::move(steps)));
    ASSERT_TRUE(pumpUntil(pump, [&] { return QApplication::activeModalWidget() == nullptr; }));

    EXPECT_EQ(lists->countSelected(), 2);
    EXPECT_EQ(lists->pdofDisplay, 2);
    // The picks are checked on both sides: in the window's lists and in the record of the event,
    // which is what gets saved. This reference is not valid beyond the reopen further down.
    const DamageStudioLists& stored = *event->damageStudioLists();
    EXPECT_EQ(stored.slotCount, 2);
    EXPECT_EQ(stored.crushColor[0], 1.0f);
    EXPECT_EQ(stored.crushColor[1], 0.0f);
    EXPECT_EQ(stored.pdofDisplay, 2);

    // The box: both variables of the car shown, as the lists give them at the scene's time.
    auto boxMatches = [&](int32_t car) {
        // The expected lines come from the same lists at the scene's present time, so no values of
        // the run are written into the test. Exactly two lines are required, because an empty box
        // must not count as a match.
        const auto texts = boxTexts(window->variableBox());
        if (texts.first.size() != 2 || texts.second.size() != 2)
            return false;
        for (int line = 0; line < 2; ++line) {
            std::string caption, value;
            lists->formatLine(car, sceneTime(), line, caption, value);
            if (texts.first[size_t(line)] != caption || texts.second[size_t(line)] != value)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(pumpUntil(pump, [&] { return boxMatches(vehicleIds[0]); })) << sceneTime();
    EXPECT_TRUE(boxInScene());
    const auto picked = boxTexts(window->variableBox());
    // The search from position 0 tests whether the caption begins with the name; a unit or similar
    // may follow it.
    EXPECT_EQ(picked.first[0].rfind(languageText("DamStudDeltaVtotal"), 0), 0u) << picked.first[0];
    EXPECT_EQ(picked.first[1].rfind(languageText("DamStudMaxCrush"), 0), 0u) << picked.first[1];
    windowShot(window, "studio-variables");

    // Scrubbed: the box follows the time.
    std::vector<std::string> seen;
    // Visits the times 0 to 0.3 s and keeps both values of each as one string. The set then has
    // more than one member only if some value changed, since otherwise the box would match and yet
    // stand still.
    for (int steps = 0; steps <= 3; ++steps) {
        scrubTo(steps);
        ASSERT_TRUE(pumpUntil(pump, [&] { return boxMatches(vehicleIds[0]); })) << steps;
        const auto texts = boxTexts(window->variableBox());
        seen.push_back(texts.second[0] + "|" + texts.second[1]);
    }
    EXPECT_GT(std::set<std::string>(seen.begin(), seen.end()).size(), 1u) << "the values change with the time";
    windowShot(window, "studio-variables-scrubbed");

    // Next: the third car's values.
    clickOn(window->nextButton());
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->shownPosition() == 2; }, 10000));
    // The box may be missing for a moment while the window changes cars, so the pointer is tested
    // before it is used.
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->variableBox() && window->variableBox()->isShown() && boxMatches(vehicleIds[2]); }));
    windowShot(window, "studio-variables-third-car");

    // The box dragged up and to the right from its corner: Esc makes the viewer pass the mouse to
    // the scene.
    QWidget* area = window->sceneFrame()->viewer()->getGLWidget();
    // The key goes to the widget with the focus, so the viewer is given it first.
    area->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(pumpUntil(pump, [&] { return area->hasFocus(); }, 5000));
    user.typeKey(area, XServerInput::kKeyEscape);
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return !window->sceneFrame()->viewer()->isViewing(); }, 5000));
    SbVec3f placeBefore;
    // The place is available only once the box has been laid out, so it is waited for before the
    // drag begins.
    ASSERT_TRUE(pumpUntil(pump, [&] { return lists->storedPosition(placeBefore); }));
    AnnotationKit* box = window->variableBox();
    auto* dragger = static_cast<SoTranslate2Dragger*>(box->getPart("akDragger", TRUE));
    const SbVec3f start = dragger->translation.getValue();
    const SbVec2s pixels = window->sceneFrame()->viewer()->getViewportRegion().getViewportSizePixels();
    const double ratio = area->devicePixelRatioF();
    // The dragger's translation counts from the middle of the view in physical pixels with y
    // upwards; the mouse needs logical pixels from the upper left corner. In a viewport of 600 by
    // 400 at ratio 2, a translation of (-200, 100) gives the point (50, 50).
    const QPoint from(int((pixels[0] / 2.0 + start[0]) / ratio), int((pixels[1] / 2.0 - start[1]) / ratio));
    HeldMouse mouse;
    mouse.press(area, from);
    mouse.sync();
    // Four moves of a twelfth of the width and a sixteenth of the height end at the release point,
    // a third and a quarter. Waiting after each makes the dragger follow every move.
    for (int step = 1; step <= 4; ++step) {
        const SbVec3f before = dragger->translation.getValue();
        mouse.moveHeld(area, from + QPoint(area->width() / 12 * step, -area->height() / 16 * step));
        mouse.sync();
        pumpUntil(pump, [&] { return dragger->translation.getValue() != before; }, 10000);
    }
    mouse.release(area, from + QPoint(area->width() / 3, -area->height() / 4));
    mouse.sync();
    // The end of the drag is waited for as well as the movement, because the new place is read
    // from the lists below.
    ASSERT_TRUE(pumpUntil(pump, [&] { return !box->isDragging() && dragger->translation.getValue() != start; }, 10000));
    SbVec3f placeAfter;
    ASSERT_TRUE(pumpUntil(pump, [&] { return lists->storedPosition(placeAfter) && placeAfter != placeBefore; }));
    // The event's record has to carry the flag and the same three numbers, or the place would not
    // reach the file.
    EXPECT_EQ(stored.boxPositionSet, 1);
    EXPECT_EQ(SbVec3f(stored.boxPosition[0], stored.boxPosition[1], stored.boxPosition[2]), placeAfter);
    windowShot(window, "studio-variables-dragged");

    // Saved and reopened: picks, modes, colours and the box's place come back.
    const std::string path = environment.file("variables.qel");
    ASSERT_TRUE(saveAs(path));
    const uint64_t generation = running->document()->caseGeneration();
    running->view()->openDialog = [path](const std::string&, std::string& chosen) {
        chosen = path;
        return true;
    };
    ASSERT_TRUE(command(cmd::FileOpen));
    ASSERT_TRUE(pumpUntil(pump, [&] { return events().count() == 1 && running->document()->caseGeneration() != generation; }));
    event = events().eventAt(0);
    ASSERT_TRUE(pumpUntil(pump, [&] { return studioWindows().size() == 1; }, 20000));
    window = studioWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    // Window and lists are new after the reopen; the checks that follow show that picks, display
    // mode, colour and place were read from the file.
    lists = window->variableLists();
    EXPECT_EQ(lists->countSelected(), 2);
    EXPECT_EQ(lists->pdofDisplay, 2);
    float crush[3];
    lists->getCrushColor(crush);
    EXPECT_EQ(crush[0], 1.0f);
    EXPECT_EQ(crush[1], 0.0f);
    SbVec3f placeBack;
    ASSERT_TRUE(lists->storedPosition(placeBack));
    // Equality without a tolerance, since the place should come back from the file bit for bit.
    EXPECT_EQ(placeBack, placeAfter);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->variableBox() && boxMatches(vehicleIds[0]); }));
    windowShot(window, "studio-variables-reopened");

    // Saved again, reopened, saved once more: the same bytes.
    const std::string again = environment.file("variables-again.qel");
    ASSERT_TRUE(saveAs(again));
    const uint64_t reopenGeneration = running->document()->caseGeneration();
    running->view()->openDialog = [again](const std::string&, std::string& chosen) {
        chosen = again;
        return true;
    };
    ASSERT_TRUE(command(cmd::FileOpen));
    ASSERT_TRUE(pumpUntil(pump, [&] { return events().count() == 1 && running->document()->caseGeneration() != reopenGeneration; }));
    ASSERT_TRUE(pumpUntil(pump, [&] { return studioWindows().size() == 1; }, 20000));
    event = events().eventAt(0);
    window = studioWindows().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    lists = window->variableLists();
    // The box is waited for before the third save, so the window has finished restoring itself
    // when its state is written.
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->variableBox() && boxMatches(vehicleIds[0]); }));
    const std::string third = environment.file("variables-third.qel");
    ASSERT_TRUE(saveAs(third));
    EXPECT_TRUE(fileBytes(again) == fileBytes(third)) << "the case file changed without a change";

    // OK with both clicked off: nothing selected, the box empty.
    steps = pickScript(false);
    // The added step first confirms that the second click has taken the selection away, then
    // clicks OK with nothing picked.
    steps.push_back({"OK", [&] { return !dialog->variableList()->item(rowOf("DamStudMaxCrush"))->isSelected(); },
                     [&] { clickOn(findControl<QPushButton>(dialog, kIdOk)); }});
    clickOn(window->optionsButton());
    ASSERT_TRUE(runScript(std::move(steps)));
    ASSERT_TRUE(pumpUntil(pump, [&] { return QApplication::activeModalWidget() == nullptr; }));
    // The two numbers differ on purpose: no variable is selected any more, while the event keeps
    // its two slots. What is shown follows the selection, so the box is empty and leaves the
    // scene.
    EXPECT_EQ(lists->countSelected(), 0);
    EXPECT_EQ(event->damageStudioLists()->slotCount, 2) << "the slots as they were";
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->variableBox() && boxTexts(window->variableBox()).first.empty(); }));
    EXPECT_FALSE(boxInScene());
    windowShot(window, "studio-variables-none");
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}
