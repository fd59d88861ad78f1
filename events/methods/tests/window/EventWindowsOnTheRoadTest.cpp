// The event's windows in the running program on the sample case, driven by clicks sent through
// the X server: the position/velocity window shows the object picked in the event objects window
// and keeps its size when Apply is clicked; Exit (the main window's close) ends the program's loop
// with the event objects, position/velocity and key results windows open, and closes them all.
#include "app/CommandIds.h"
#include "app/api/PositionVelocityWindow.h"
#include "app/api/EventObjectsWindow.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "events/methods/CEventHumVehDlg.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "events/setup/CPositionVelocityDlg.h"
#include "events/setup/PlacingLayer.h"
#include "foundation/widgets/ControlIds.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace eventwindow;

class EventWindowsOnTheRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        installPlacingDialogs();
        ASSERT_TRUE(user.connected());
        std::filesystem::copy_file(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel",
                                   environment.file("Crossing.qel"));
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {environment.file("Crossing.qel")});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        running->view()->physicsProcess()->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) +
                                                            "/resources/SupportFiles/CalcMethods");
        ASSERT_TRUE(clickCommand(user, running->frame(), cmd::ModeEvent));
        ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->eventObjectsWindow() != nullptr; }));
        tree = dynamic_cast<CEventHumVehDlg*>(running->view()->eventObjectsWindow());
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(pumpUntil(pump, [&] { return tree->isVisible(); }));
    }
    void TearDown() override
    {
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
    }
    CPositionVelocityDlg* positionWindow() const
    {
        return dynamic_cast<CPositionVelocityDlg*>(running->view()->positionVelocityWindow);
    }
    QTreeWidgetItem* itemOf(int32_t id) const
    {
        for (QTreeWidgetItemIterator it(tree->tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == id)
                return *it;
        return nullptr;
    }
    QString scaled(const char* name) const
    {
        return QString::fromLatin1(name) + QStringLiteral("-scale") + qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    }

    apptest::AppEnvironment environment;
    EventDialogsInstalled installed;
    MessageRecorder messages;
    XServerInput user;
    std::unique_ptr<apptest::RunningApp> running;
    CEventHumVehDlg* tree = nullptr;
};

}  // namespace

TEST_F(EventWindowsOnTheRoad, PositionWindowShowsThePickedObjectAndKeepsItsSizeOnApply)
{
    CalcNode* event = running->view()->currentEvent();
    ASSERT_NE(event, nullptr);
    ASSERT_GE(event->vehicleData.count(), 2);
    const int32_t first = event->vehicleData.dataAt(0)->id();
    const int32_t second = event->vehicleData.dataAt(1)->id();
    ASSERT_TRUE(clickCommand(user, running->frame(), cmd::SetupPositionVelocity));
    ASSERT_TRUE(pumpUntil(pump, [&] { return positionWindow() && positionWindow()->isVisible(); }));
    CPositionVelocityDlg* window = positionWindow();
    ASSERT_TRUE(showAndWait(window, false));
    // Beside the event objects window it follows, not over it, and whole on the screen.
    // (At scale 1.5 the test's screen is 853 pixels wide: no room beside the tree then.)
    const QRect screen = window->screen()->availableGeometry();
    const QRect opened = window->frameGeometry();
    const QRect objects = tree->frameGeometry();
    if (objects.left() - 8 - opened.width() >= screen.left() || objects.right() + 8 + opened.width() <= screen.right()) {
        EXPECT_FALSE(opened.intersects(objects))
            << opened.x() << "," << opened.y() << " " << opened.width() << "x" << opened.height();
    }
    EXPECT_GE(window->width(), window->sizeHint().width()) << "opened whole";
    EXPECT_TRUE(screen.contains(opened)) << opened.x() << "," << opened.y() << " " << opened.width() << "x"
                                         << opened.height();
    const QSize openedSize = window->size();
    const int32_t shownFirst = window->objectId();
    EXPECT_TRUE(shownFirst == first || shownFirst == second);
    const int32_t other = shownFirst == first ? second : first;

    // Another vehicle picked in the event objects window: the window stays and shows it.
    QTreeWidgetItem* item = itemOf(other);
    ASSERT_NE(item, nullptr);
    clickItem(user, tree->tree(), item);
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->selectedObjectId == other; }));
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->objectId() == other; })) << window->objectId();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().contains(item->text(0))) << window->windowTitle().toStdString();
    // It opened at its final size: another object, a human among them, does not grow it.
    for (int32_t id : {first, second}) {
        clickItem(user, tree->tree(), itemOf(id));
        ASSERT_TRUE(pumpUntil(pump, [&] { return window->objectId() == id; }));
    }
    if (event->humanData.count() > 0) {
        const int32_t human = event->humanData.dataAt(0)->id();
        if (QTreeWidgetItem* humanItem = itemOf(human)) {
            clickItem(user, tree->tree(), humanItem);
            ASSERT_TRUE(pumpUntil(pump, [&] { return window->objectId() == human; }));
        }
    }
    EXPECT_EQ(window->size(), openedSize) << window->width() << "x" << window->height();
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
    clickItem(user, tree->tree(), item);
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->objectId() == other; }));

    // Apply, again and again: the window keeps its place and size.
    ASSERT_TRUE(showAndWait(window));
    const QRect before = window->geometry();
    auto* apply = findControl<QPushButton>(window, CPositionVelocityDlg::IDC_APPLY);
    ASSERT_NE(apply, nullptr);
    for (int i = 0; i < 3; ++i) {
        user.click(apply, apply->rect().center());
        user.sync();
        for (int k = 0; k < 10; ++k)
            pump();
    }
    EXPECT_EQ(window->geometry(), before);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    saveScreenshot(window, scaled("position-window-picked"));
}

// A case saved in Event mode and named on the command line (as a file manager opens it): the
// event objects window and the key results windows stand over the view, not at the screen's
// corner over the main window's menus.
TEST_F(EventWindowsOnTheRoad, ACaseNamedOnTheCommandLineOpensWithItsWindowsOverTheView)
{
    const std::string path = environment.file("Crossing.qel");
    running->frame()->action(cmd::FileSave)->trigger();
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->document()->modified() == 0; }));
    tree = nullptr;
    running.reset();

    running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {path});
    ASSERT_TRUE(running->started);
    ASSERT_EQ(running->view()->mode(), Mode::Event);
    auto* objects = dynamic_cast<CEventHumVehDlg*>(running->view()->eventObjectsWindow());
    ASSERT_NE(objects, nullptr);
    auto keyResultsWindows = [] {
        std::vector<QWidget*> found;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->objectName().startsWith(QStringLiteral("KeyResults")))
                found.push_back(window);
        return found;
    };
    ASSERT_TRUE(pumpUntil(pump, [&] { return objects->isVisible() && !keyResultsWindows().empty(); }));
    CVELDRAView* view = running->view();
    const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
    std::vector<QWidget*> windows = keyResultsWindows();
    windows.push_back(objects);
    for (QWidget* window : windows) {
        const QRect placed = window->geometry();
        EXPECT_TRUE(placed.top() >= area.top() && placed.left() >= area.left() && placed.left() < area.right())
            << window->windowTitle().toStdString() << " at " << placed.x() << "," << placed.y() << ", the view at "
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(EventWindowsOnTheRoad, ClosingTheMainWindowWithTheEventsWindowsOpenEndsTheProgram)
{
    CalcNode* event = running->view()->currentEvent();
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(clickCommand(user, running->frame(), cmd::PlayPlay));
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000));
    running->document()->setModified(0);
    running->frame()->refreshCommandStates();
    if (!running->view()->keyResultsShown())
        running->frame()->action(cmd::ShowKeyResults)->trigger();
    ASSERT_TRUE(clickCommand(user, running->frame(), cmd::SetupPositionVelocity));
    ASSERT_TRUE(pumpUntil(pump, [&] { return positionWindow() && positionWindow()->isVisible(); }));
    ASSERT_TRUE(tree->isVisible());
    auto othersShown = [&] {
        int shown = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            shown += window != running->frame() && window->isVisible() && window->windowType() != Qt::Popup ? 1 : 0;
        return shown;
    };
    EXPECT_GE(othersShown(), 3) << "the tree, the position window and a key results window";
    // The key results windows stand beside the event objects window, whole on the screen.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName().startsWith(QStringLiteral("KeyResults"))) {
            EXPECT_FALSE(window->frameGeometry().intersects(tree->frameGeometry()))
                << window->windowTitle().toStdString() << " at " << window->frameGeometry().x() << ","
                << window->frameGeometry().y() << " " << window->width() << "x" << window->height() << " tree at "
                << tree->frameGeometry().x() << "," << tree->frameGeometry().y() << " " << tree->width() << "x"
                << tree->height();
            EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
                << window->windowTitle().toStdString();
        }
    running->settledPicture(scaled("exit-event-windows").toStdString());

    // The program's event loop, ended by the main window's close (a bound ends a loop that stays).
    QTimer::singleShot(0, [&] {
        user.requestClose(running->frame());
        user.sync();
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    bound.start(120000);
    EXPECT_EQ(QApplication::exec(), 0) << "the program's loop ended";
    EXPECT_FALSE(running->frame()->isVisible());
    EXPECT_EQ(othersShown(), 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}
