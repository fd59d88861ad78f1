// The help window as the analyst meets it, in the running program with the sample case, keys and
// clicks sent through the X server, at scale 1 and 1.5 (pictures in the build's "screenshots"
// folder): F1 in three dialogs of three folders opens each one's page at the section of the
// control under the focus, in the unit system chosen; Help > Contents opens the contents, a link
// leads on, Back and Forward go back and forth, and the search finds a word on the page.
#include "help/tests/HelpSweepSupport.h"

#include "app/CommandIds.h"
#include "app/api/dialogs/BrakeDialogs.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/api/dialogs/EventMethodsDialogs.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"
#include "environment/CEnvInfoDlg.h"
#include "events/methods/CSimulationControlsDlg.h"
#include "foundation/Configuration.h"
#include "foundation/widgets/HelpWindow.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr uint16_t kAlt = 8;  // the X state mask of Mod1

std::string scaledName(const std::string& name)
{
    return name + "-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

// The whole screen as the X server shows it: the dialog and its help window side by side.
void screenPicture(const std::string& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0).save(QString::fromStdString(apptest::screenshotPath(scaledName(name))));
}

void pump()
{
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class HelpWindowTest : public helptest::SweepFixture {
protected:
    void SetUp() override
    {
        helptest::SweepFixture::SetUp();
        sweep.reset();  // keys and clicks of a user here, no sweep
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {copySample()});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        if (Configuration* settings = theConfiguration())
            settings->setUnitSystem(0);
    }
    void TearDown() override
    {
        if (Configuration* settings = theConfiguration())
            settings->setUnitSystem(0);
        if (running)
            running->document()->setModified(0);
        running.reset();
        helptest::SweepFixture::TearDown();
    }

    // Runs the act inside the next modal dialog once the X server shows it active, then opens
    // it with open (which returns when the act has closed it).
    void inDialog(const std::function<void(QDialog*)>& act, const std::function<void()>& open)
    {
        bool ran = false;
        apptest::whenModal<QDialog>([&](QDialog* dialog) {
            act(dialog);
            ran = true;
            dialog->reject();
        });
        open();
        EXPECT_TRUE(ran);
    }
    // A real click on the control and F1 typed over it; the dialog's help window once shown.
    HelpWindow* pressF1Over(QDialog* dialog, QWidget* control)
    {
        user.click(control, QPoint(control->width() / 2, control->height() / 2));
        user.sync();
        EXPECT_TRUE(pumpUntil(pump, [&] { return control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()); }));
        user.typeKey(control, XServerInput::kKeyF1);
        user.sync();
        HelpWindow* help = nullptr;
        EXPECT_TRUE(pumpUntil(pump, [&] { return (help = contextHelpWindowOf(dialog)) && help->isVisible(); }));
        if (help) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(help, 30000));
            // Whole on the screen, and beside the control it explains rather than over it.
            const QRect screen = dialog->screen()->availableGeometry();
            const QRect page = help->frameGeometry();
            EXPECT_TRUE(screen.contains(page)) << "the help window at " << page.x() << "," << page.y() << " "
                                               << page.width() << "x" << page.height();
            EXPECT_FALSE(page.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
                << "the help window hides the control";
        }
        return help;
    }
    // The help window stands beside the dialog; both are pictured.
    void checkSection(HelpWindow* help, const char* page, int id, const std::string& heading, const std::string& name)
    {
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->pageFile().endsWith(QString::fromLatin1(page) + QStringLiteral(".html")))
            << help->pageFile().toStdString();
        EXPECT_EQ(help->anchor(), QString::number(id));
        EXPECT_EQ(help->sectionHeading(QString::number(id)).toStdString(), heading);
        EXPECT_NE(running->frame()->getStatusText(), kNoContextHelpText);
        pumpUntil(pump, [] { return false; }, 200);  // the help window paints its page
        screenPicture(name);
    }
    // A real click at the middle of a text on the page (a link).
    void clickOnText(HelpWindow* help, const QString& text)
    {
        QTextBrowser* browser = help->browser();
        QTextCursor cursor = browser->document()->find(text);
        ASSERT_FALSE(cursor.isNull()) << text.toStdString();
        browser->setTextCursor(QTextCursor(cursor.block()));
        browser->ensureCursorVisible();
        pump();
        QTextCursor middle(browser->document());
        middle.setPosition((cursor.selectionStart() + cursor.selectionEnd()) / 2);
        const QRect place = browser->cursorRect(middle);
        user.click(browser->viewport(), place.center());
        user.sync();
    }

    CalcNode* event() const { return running->view()->currentEvent(); }
    DialogRegistry& dialogs() { return running->view()->dialogs(); }

    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
};

TEST_F(HelpWindowTest, F1InThreeDialogsOfThreeFoldersOpensEachOnesSectionInTheUnitsChosen)
{
    auto* vehicles = running->document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_TRUE(vehicles && vehicles->count() > 0);
    VehicleNode* car = vehicles->vehicleAt(0);
    vehicles->setCurrentId(car->id());
    // The brake assembly of a wheel (editors/brake): the time lag.
    inDialog(
        [&](QDialog* dialog) {
            HelpWindow* help = pressF1Over(dialog, findControl(dialog, CBrakeAssemblyDlg::IDC_LAG));
            checkSection(help, "CBrakeAssemblyDlg", CBrakeAssemblyDlg::IDC_LAG, languageText("BrakeTimeLag"),
                         "help-brake-assembly");
            EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Valid range: 0.000 to 100.000 sec")));
            help->close();
        },
        [&] {
            VeBrakes brakes = car->wheels[0][1].brake;
            dialogs().ask(&BrakeAssemblyDialog::brakeAssembly, running->frame(), brakes, *car, 0, 1);
        });

    // The environment information (environment/): the environment's name.
    auto* holder = running->document()->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    ASSERT_TRUE(holder && holder->model());
    inDialog(
        [&](QDialog* dialog) {
            HelpWindow* help = pressF1Over(dialog, findControl(dialog, CEnvInfoDlg::IDC_NAME));
            checkSection(help, "CEnvInfoDlg", CEnvInfoDlg::IDC_NAME, "Name", "help-environment-information");
            help->close();
        },
        [&] {
            EnInfo info = holder->model()->info();
            bool terrain = false, sky = false;
            EnvironmentInfoServices services;
            services.editExisting = true;
            dialogs().ask(&EnvironmentInfoDialog::environmentInfo, running->frame(), info, false, terrain, sky, services);
        });

    // The simulation controls (events/methods) in S.I. units: the speed that ends the event.
    ASSERT_NE(event(), nullptr);
    theConfiguration()->setUnitSystem(1);
    inDialog(
        [&](QDialog* dialog) {
            HelpWindow* help = pressF1Over(dialog, findControl(dialog, 1587));
            checkSection(help, "CSimulationControlsDlg", 1587, "Linear velocity end condition",
                         "help-simulation-controls-si");
            const QString page = help->browser()->toPlainText();
            EXPECT_TRUE(page.contains(QStringLiteral("Unit: km/h"))) << page.toStdString();
            EXPECT_FALSE(page.contains(QStringLiteral("in/sec"))) << "the page follows the unit system chosen";
            help->close();
        },
        [&] {
            SimulationControls controls = event()->info.simControls;
            dialogs().ask(&SimulationControlsDialog::simulationControls, running->frame(), controls);
        });
}

TEST_F(HelpWindowTest, HelpContentsLinksBackForwardAndTheSearchInThePage)
{
    CMainFrame* frame = running->frame();
    frame->activateWindow();
    frame->raise();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
    // Help > Contents with the menu's keys: Alt+H, then C.
    user.typeKey(frame, 'h', kAlt);
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return QApplication::activePopupWidget() != nullptr; }));
    user.typeKey(QApplication::activePopupWidget(), 'c');
    user.sync();
    HelpWindow* help = nullptr;
    ASSERT_TRUE(pumpUntil(pump, [&] { return (help = contextHelpWindowOf(frame)) && help->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(help, 30000));
    EXPECT_TRUE(help->pageFile().endsWith(QStringLiteral("/contents.html")));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("VELDRA help"));
    for (const char* road : {"Objects: vehicles and humans", "The environment", "Events and their set-up",
                             "Running and playing an event", "Results", "Videos", "Drawings: drawconv",
                             "The editors of vehicle parts"})
        EXPECT_TRUE(help->browser()->toPlainText().contains(QString::fromLatin1(road))) << road;
    pumpUntil(pump, [] { return false; }, 200);
    screenPicture("help-contents");

    // A link of the contents: the first road's page, and from there the vehicle menu's page.
    clickOnText(help, QStringLiteral("Objects: vehicles and humans"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return help->pageFile().endsWith(QStringLiteral("/road-objects.html")); }))
        << help->pageFile().toStdString();
    clickOnText(help, QStringLiteral("Vehicle inertia"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return help->pageFile().endsWith(QStringLiteral("/CVeInertiaDlg.html")); }))
        << help->pageFile().toStdString();
    auto* back = findControl<QToolButton>(help, HelpWindow::IDC_BACK);
    auto* forward = findControl<QToolButton>(help, HelpWindow::IDC_FORWARD);
    ASSERT_TRUE(back && forward);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    // The search within the page: Ctrl+F, a word, Enter; F3 to its next place.
    user.typeKey(help, 'f', XServerInput::kControl);
    user.sync();
    auto* find = findControl<QLineEdit>(help, HelpWindow::IDC_FIND);
    ASSERT_TRUE(pumpUntil(pump, [&] { return find->hasFocus(); }));
    for (char c : std::string("inertia"))
        user.typeKey(find, static_cast<uint32_t>(c));
    user.typeKey(find, XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return help->browser()->textCursor().selectedText().toLower() == QStringLiteral("inertia"); }));
    const int first = help->browser()->textCursor().selectionStart();
    user.typeKey(find, 0xffc0);  // F3
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return help->browser()->textCursor().selectionStart() != first; }));
    pumpUntil(pump, [] { return false; }, 200);
    screenPicture("help-inertia-page-search");
    // A word the page does not hold: said so beside the box.
    find->selectAll();
    for (char c : std::string("zeppelin"))
        user.typeKey(find, static_cast<uint32_t>(c));
    user.typeKey(find, XServerInput::kKeyReturn);
    user.sync();
    auto* status = findControl<QLabel>(help, HelpWindow::IDC_FIND_STATUS);
    ASSERT_TRUE(pumpUntil(pump, [&] { return status->text() == QStringLiteral("Not found"); }));

    // Back to the road and the contents, and forward again, with the window's buttons.
    user.click(back, QPoint(back->width() / 2, back->height() / 2));
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return help->pageFile().endsWith(QStringLiteral("/road-objects.html")); }));
    user.click(back, QPoint(back->width() / 2, back->height() / 2));
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return help->pageFile().endsWith(QStringLiteral("/contents.html")); }));
    EXPECT_FALSE(back->isEnabled());
    ASSERT_TRUE(pumpUntil(pump, [&] { return forward->isEnabled(); }));
    user.click(forward, QPoint(forward->width() / 2, forward->height() / 2));
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return help->pageFile().endsWith(QStringLiteral("/road-objects.html")); }));
    // Escape closes the help window.
    user.typeKey(help->browser(), XServerInput::kKeyEscape);
    user.sync();
    EXPECT_TRUE(pumpUntil(pump, [&] { return !help->isVisible(); }));
}

}  // namespace
