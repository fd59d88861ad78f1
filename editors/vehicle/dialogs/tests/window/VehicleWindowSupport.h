#pragma once
// The vehicle editor's windows in the running program: the program made with the vehicle editor's
// layer, commands given and lists chosen from with clicks and keys sent through the X server,
// steps run inside the modal dialogs, pictures named by the scale factor.
#include "app/CMainFrame.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "editors/vehicle/dialogs/VehicleEditorLayer.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "methods/StandInRecordLog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/records/MessageType.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vehiclewindow {

using namespace eventwindow;

inline QString pictureName(const char* name)
{
    return QString::fromLatin1(name) + QStringLiteral("-scale") +
           qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
}

inline bool windowUp(QWidget* window)
{
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed() &&
           window->isActiveWindow();
}

// The running program with the vehicle editor's dialogs, started with the arguments (a case).
class VehicleWindowFixture : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& arguments = {})
    {
        installVehicleEditorDialogs();
        running = std::make_unique<apptest::RunningApp>(arguments);
        ASSERT_TRUE(running->started) << messages.lastText();
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        running->frame()->activateWindow();
        pumpUntil(pump, [&] { return running->frame()->isActiveWindow(); }, 10000);
    }
    void TearDown() override
    {
        script.stop();
        if (running)
            running->document()->setModified(0);
        running.reset();
        removeVehicleEditorDialogs();
    }

    ::testing::AssertionResult runScript(std::vector<Script::Step> steps, int boundMs = 60000)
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
    bool command(int id) { return clickCommand(user, running->frame(), id); }
    void press(QWidget* dialog, int id)
    {
        auto* button = findControl<QWidget>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        user.click(button, button->rect().center());
        user.sync();
    }
    // Opens the list with a click and clicks the item of the text in its popup.
    void pick(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        user.click(combo, combo->rect().center());
        user.sync();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(pumpUntil(pump, [&] { return view->isVisible() && view->window()->windowHandle() &&
                                                 view->window()->windowHandle()->isExposed(); }));
        const QModelIndex item = view->model()->index(index, 0);
        view->scrollTo(item);
        pump();
        user.click(view->viewport(), view->visualRect(item).center());
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return !view->isVisible() && combo->currentIndex() == index; }))
            << text.toStdString() << " " << combo->currentText().toStdString();
    }

    // The bounding box of the named part of the view's scene, in the scene's coordinates.
    SbBox3f boxOfNamed(const char* name) const
    {
        SoQtExaminerViewer* viewer = running->view()->viewer();
        SoSearchAction search;
        search.setName(name);
        search.setSearchingAll(TRUE);
        search.setInterest(SoSearchAction::FIRST);
        search.apply(viewer->getSceneGraph());
        SbBox3f box;
        if (SoPath* path = search.getPath()) {
            SoGetBoundingBoxAction action(viewer->getViewportRegion());
            action.apply(path);
            box = action.getXfBoundingBox().project();
        }
        return box;
    }
    // Where the named part is drawn, in the drawing area's own (logical) coordinates.
    QPoint pointOfNamed(const char* name) const
    {
        SoQtExaminerViewer* viewer = running->view()->viewer();
        const SbBox3f box = boxOfNamed(name);
        if (box.isEmpty())
            return QPoint(-1, -1);
        const SbViewportRegion& region = viewer->getViewportRegion();
        SbVec3f screen;
        viewer->getCamera()->getViewVolume(region.getViewportAspectRatio()).projectToScreen(box.getCenter(), screen);
        const SbVec2s size = region.getViewportSizePixels();
        const double ratio = viewer->getGLWidget()->devicePixelRatioF();
        return QPoint(int(screen[0] * size[0] / ratio), int((1.0f - screen[1]) * size[1] / ratio));
    }
    Script::Step clickMarker(const char* name)
    {
        return {std::string("a click on ") + name, [] { return true; }, [this, name] {
                    QWidget* area = running->view()->viewer()->getGLWidget();
                    const QPoint at = pointOfNamed(name);
                    ASSERT_TRUE(area->rect().contains(at)) << at.x() << "," << at.y();
                    user.click(area, at);
                    user.sync();
                }};
    }

    // Plays the event to its end in Event mode, the stand-in keeping a log of what it receives;
    // `received` gets the messages of its last pass over the event's data.
    ::testing::AssertionResult runWithRecordLog(CalcNode* event, std::vector<standin::ReceivedMessage>& received)
    {
        if (!command(cmd::ModeEvent) || !pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }))
            return ::testing::AssertionFailure() << "Event mode was not reached";
        const std::string log = environment.file("standin-record.log");
        PhysicsProcess* process = running->view()->physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + log});
        event->info.simControls.maxTime = 0.5f;
        running->frame()->action(cmd::PlayPlay)->trigger();
        if (!pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
            return ::testing::AssertionFailure() << "the run did not end: " << messages.lastText();
        received = standin::lastPass(standin::readRecordLog(log));
        return ::testing::AssertionSuccess();
    }
    // Whether a received message of the type carries exactly the record's bytes.
    template <typename Record>
    static bool wasSent(const std::vector<standin::ReceivedMessage>& received, MessageType type, const Record& record)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
        const std::vector<unsigned char> want(bytes, bytes + sizeof record);
        for (const auto& message : standin::messagesOfType(received, int(type)))
            if (message == want)
                return true;
        return false;
    }
    // File > Save As to the path under the title.
    bool saveCaseAs(const std::string& path, const std::string& title)
    {
        running->view()->saveAsDialog = [path, title](const std::string&, const std::string&, const std::string&,
                                                      SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = title;
            return true;
        };
        running->frame()->action(cmd::FileSaveAs)->trigger();
        return pumpUntil(pump, [&] { return document().modified() == 0 && std::filesystem::exists(path); });
    }
    // File > Open of the path; true once the document has replaced its case and `opened` says
    // the case is in.
    bool openCase(const std::string& path, const std::function<bool()>& opened)
    {
        const uint64_t generation = document().caseGeneration();
        running->view()->openDialog = [path](const std::string&, std::string& chosen) {
            chosen = path;
            return true;
        };
        running->frame()->action(cmd::FileOpen)->trigger();
        return pumpUntil(pump, [&] {
            return document().caseGeneration() != generation && opened() && document().modified() == 0;
        });
    }

    // The program on a copy of the shipped sample case, in Vehicle mode with the current event's
    // first vehicle chosen, the whole of it in view and the view picking rather than turning.
    void startOnTheSampleVehicle()
    {
        sample = environment.file("crossing.qel");
        std::filesystem::copy_file(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel",
                                   sample);
        ASSERT_NO_FATAL_FAILURE(start({sample}));
        event = events() ? events()->getCurrentNode() : nullptr;
        ASSERT_NE(event, nullptr);
        id = event->info.vehicleIds[0];
        ASSERT_TRUE(command(cmd::ModeVehicle));
        ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
        pick(running->frame()->toolBar()->objectCombo(), QString::fromStdString(vehicle()->getName()));
        running->view()->viewer()->viewAll();
        running->view()->viewer()->setViewing(FALSE);
    }
    VehicleNode* vehicle() const { return vehicles().findVehicle(id); }

    CVELDRADoc& document() const { return *running->document(); }
    VehicleManager& vehicles() const { return *document().caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles); }
    CalcManager* events() const { return document().caseFile().sectionAs<CalcManager>(CaseSection::Events); }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    Script script;
    std::string sample;        // the case the program was started on
    CalcNode* event = nullptr;  // its current event
    int32_t id = 0;             // the event's first vehicle
};

}  // namespace vehiclewindow
