// Making humans in the running program as an analyst makes them: Human mode, Add New, the
// body-data dialog driven with clicks and keys through the X server; the information of the
// generated human; the case saved and opened again; an event of the stand-in method that
// receives the human; the dialog's input-form choices after a restart.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "editors/human/dialogs/CHuInfoDlg.h"
#include "editors/human/dialogs/CHuInjuryToleranceDlg.h"
#include "editors/human/dialogs/CHuEllipNameDlg.h"
#include "editors/human/dialogs/CHumCGDlg.h"
#include "editors/human/dialogs/HuContactEllipsoidsDlg.h"
#include "editors/human/dialogs/HuInertiaDlg.h"
#include "editors/human/dialogs/HuJointDataDlg.h"
#include "editors/human/dialogs/HuJointPropertiesDlg.h"
#include "editors/human/dialogs/HuMaterialPropertiesDlg.h"
#include "editors/human/dialogs/HuGebodDlg.h"
#include "editors/human/dialogs/HumanEditorLayer.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "foundation/MessageBox.h"
#include "kits/scene/PickableSphereKit.h"
#include "methods/StandInRecordLog.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/records/MessageType.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/misc/SoTempPath.h>
#include <Inventor/nodes/SoCamera.h>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace eventwindow;

// Adds Qt's scale factor to a picture's name, with "1" standing in when the variable is unset, so
// runs at different scales keep their pictures apart: "human-ellipsoids" becomes
// "human-ellipsoids-scale1".
std::string scaled(const std::string& name)
{
    return name + "-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

// Reads in binary mode so that line ends and zero bytes come through unchanged. A file that cannot
// be opened reads as an empty string, so the caller first waits until the file exists.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Flattens a human into one string by copying the raw memory of its records, so two humans compare
// equal only when these records match byte for byte. The joints and the injury tolerance are read
// through their pointers, so both must be allocated.
std::string recordBytes(const HumanNode& human)
{
    // The information goes first because tests cut it off with substr(sizeof(HuInfo)) to compare
    // the body alone. Moving it would make those checks compare the wrong bytes.
    std::string bytes(reinterpret_cast<const char*>(&human.info), sizeof human.info);
    for (int s = 0; s < kHumanSegmentCount; ++s)
        bytes.append(reinterpret_cast<const char*>(&human.segments[s]), sizeof human.segments[s]);
    bytes.append(reinterpret_cast<const char*>(human.joints.get()), sizeof(HuJoint) * kHumanJointCount);
    bytes.append(reinterpret_cast<const char*>(human.injuryTolerance.get()), sizeof(HuInjuryTolerance));
    return bytes;
}

// Runs the whole program for each test and drives it with real X input. The helpers share one
// pattern: a handler for the coming modal dialog is registered, the click that opens it is sent,
// and the event loop is pumped until the handler has run and the dialog has gone. An assertion
// that fails inside a handler or helper leaves just that function, so the flags and waits are what
// tell the outer code that a step was finished.
class HumanEditingWindow : public ::testing::Test {
protected:
    // The dialogs are installed before the program starts, so they are in place for the first
    // command. A fatal failure in start() makes gtest skip the test body, while TearDown still
    // runs.
    void SetUp() override
    {
        installHumanEditorDialogs();
        start();
    }
    void TearDown() override
    {
        // The document counts as unchanged when the program closes, whatever the test did to it.
        if (running)
            running->document()->setModified(0);
        // The program goes first and the dialogs are removed after it, the reverse of SetUp.
        running.reset();
        removeHumanEditorDialogs();
    }
    // Leaves the program in Human mode with the window placed for pictures. It is also called in
    // the middle of a test for a restart; there a failed assertion ends start() and not the test
    // that called it.
    void start()
    {
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        ASSERT_TRUE(command(cmd::ModeHuman));
        // The mode changes once the click has been handled, so it is awaited. Add New and
        // Information in these tests are meant for Human mode.
        ASSERT_TRUE(pumpUntil(pump, [&] { return view()->mode() == Mode::Human; }));
    }

    CVELDRAView* view() const { return running->view(); }
    // Asks the open document anew on every call, so no pointer to the section is kept across File
    // Open. The result can be null-checked while a case is being opened, as the waits there do
    // before calling count().
    HumanManager* humans() const
    {
        return running->document()->caseFile().sectionAs<HumanManager>(CaseSection::Humans);
    }
    bool command(int id) { return clickCommand(user, running->frame(), id); }

    // Sends the click to the middle of the widget and does not wait for the widget to react. A
    // caller that needs the result waits for it with pumpUntil.
    void click(QWidget* widget)
    {
        user.click(widget, widget->rect().center());
        user.sync();
    }
    // Opens the list with a click and clicks the item.
    void choose(QComboBox* box, int index)
    {
        click(box);
        ASSERT_TRUE(pumpUntil(pump, [&] { return box->view()->isVisible(); }));
        QAbstractItemView* list = box->view();
        // The item's rectangle is in the coordinates of the list's viewport, so the click below
        // goes to the viewport and not to the list itself.
        const QRect item = list->visualRect(list->model()->index(index, 0));
        user.click(list->viewport(), item.center());
        user.sync();
        // Waits for the popup to close as well as for the index. A popup still open would catch
        // the next click. Choosing the item that is already current also passes, since clicking it
        // closes the list.
        ASSERT_TRUE(pumpUntil(pump, [&] { return !list->isVisible() && box->currentIndex() == index; }))
            << box->currentIndex();
    }
    // Works on a button that is already checked too: an exclusive radio button stays checked when
    // it is clicked again.
    void checkRadio(QRadioButton* radio)
    {
        click(radio);
        ASSERT_TRUE(pumpUntil(pump, [&] { return radio->isChecked(); }));
    }
    // The box must end up with exactly the typed text, so pass the text in a form the box keeps as
    // it is typed. The wait also makes sure that all keys have arrived before the next click.
    void enter(QLineEdit* edit, const QString& text)
    {
        retype(user, edit, text);
        ASSERT_TRUE(pumpUntil(pump, [&] { return edit->text() == text; })) << edit->text().toStdString();
    }
    void picture(QWidget* window, const std::string& name)
    {
        // A window that has no native handle yet, or is not exposed, has not been painted, and its
        // picture would be blank or partial.
        ASSERT_TRUE(pumpUntil(pump, [&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        pump();
        apptest::windowPicture(window).save(QString::fromStdString(apptest::screenshotPath(scaled(name))));
    }

    // Add New with the dialog driven by the action; true when it ran.
    bool addNew(std::function<void(HuGebodDlg*)> action)
    {
        // Set after the action returns, even when an assertion ended the action early. A true
        // result therefore means that the dialog was driven and has closed, not that a human was
        // added: the tests that press Cancel also get true. Callers check the count of humans
        // themselves.
        bool driven = false;
        apptest::whenModal<HuGebodDlg>([&, action](HuGebodDlg* d) {
            action(d);
            driven = true;
        });
        // The handler above is registered before this click, so it is already waiting when the
        // dialog appears.
        if (!command(cmd::AddNewObject))
            return false;
        // Waiting until no modal dialog is left keeps the next command from being blocked by one.
        return pumpUntil(pump, [&] { return driven && !QApplication::activeModalWidget(); });
    }
    // Moves the camera so that the whole scene is in view. Clicks on segments depend on this: a
    // sphere outside the drawing area could not be hit.
    void viewPicture(const std::string& name)
    {
        view()->viewer()->viewAll();
        running->settledPicture(scaled(name));
    }

    // Where the segment's centre sphere is drawn in the view's drawing area, found as the
    // picking finds it: a sphere named after the segment ("_5").
    QPoint segmentPoint(int segment) const
    {
        SoQtExaminerViewer* viewer = view()->viewer();
        // Whether searches enter node kits is one setting for the whole process, so the old value
        // is kept here and put back right after the search.
        const SbBool searchedKits = SoBaseKit::isSearchingChildren();
        // Searches do not look inside node kits by default, and the spheres sit inside kits.
        SoBaseKit::setSearchingChildren(TRUE);
        SoSearchAction search;
        search.setType(PickableSphereKit::getClassTypeId());
        // Also looks below switches that are turned off and at other children a normal traversal
        // would pass over.
        search.setSearchingAll(TRUE);
        // All the paths are needed, not just the first, since the wanted sphere is picked by its
        // name afterwards.
        search.setInterest(SoSearchAction::ALL);
        search.apply(viewer->getSceneGraph());
        SoBaseKit::setSearchingChildren(searchedKits);
        const std::string name = "_" + std::to_string(segment);
        for (int i = 0; i < search.getPaths().getLength(); ++i) {
            // The sphere inside the kits: the tail of a full copy of the path (a plain path ends
            // at the outermost kit).
            SoPath* path = search.getPaths()[i];
            auto* full = new SoTempPath(16);
            // The reference keeps the copied path alive while its tail is read. The name is
            // compared before unref() releases it.
            full->ref();
            static_cast<SoPath&>(*full) = *path;
            const bool named = name == full->getTail()->getName().getString();
            full->unref();
            if (!named)
                continue;
            const SbViewportRegion& region = viewer->getViewportRegion();
            SoGetBoundingBoxAction box(region);
            // Applied to the path rather than to the sphere alone, so the transforms above the
            // sphere are included and the centre comes out in world coordinates.
            box.apply(path);
            SbVec3f screen;
            // Gives x and y as fractions of the viewport, from 0 to 1, with y counted from the
            // bottom.
            viewer->getCamera()->getViewVolume(region.getViewportAspectRatio()).projectToScreen(
                box.getXfBoundingBox().getCenter(), screen);
            const SbVec2s size = region.getViewportSizePixels();
            const double ratio = viewer->getGLWidget()->devicePixelRatioF();
            // Turns the fractions into widget coordinates: y is flipped because Qt counts from the
            // top, and device pixels are divided by the pixel ratio. With a viewport of 800 by 600
            // pixels, a ratio of 2 and a centre at (0.25, 0.25), x is 0.25 * 800 / 2 = 100 and y
            // is 0.75 * 600 / 2 = 225.
            return QPoint(int(screen[0] * size[0] / ratio), int((1.0f - screen[1]) * size[1] / ratio));
        }
        // No sphere has this name. clickSegment tests for the negative x before it clicks.
        return QPoint(-1, -1);
    }
    // The panel of the segment, opened by a click on its sphere in the view, driven by the action.
    void clickSegment(int segment, std::function<void(CHumCGDlg*)> action)
    {
        bool driven = false;
        apptest::whenModal<CHumCGDlg>([&, action](CHumCGDlg* panel) {
            action(panel);
            driven = true;
        });
        // Worked out right before the click, from the camera as it stands, so a view moved earlier
        // does no harm.
        const QPoint at = segmentPoint(segment);
        ASSERT_GE(at.x(), 0) << "no sphere of segment " << segment;
        user.click(view()->viewer()->getGLWidget(), at);
        user.sync();
        // The text of the last message is printed on failure, since a message in place of the
        // panel is a likely cause of the wait running out.
        ASSERT_TRUE(pumpUntil(pump, [&] { return driven && !QApplication::activeModalWidget(); }))
            << messages.lastText();
    }
    // The panel's button, then the editor it opens driven by the action.
    template <typename Editor>
    void throughPanel(int segment, int button, std::function<void(Editor*)> action)
    {
        // The editor opens once the panel has closed.
        bool edited = false;
        // The references captured here stay valid because this function does not return before the
        // wait below has ended.
        clickSegment(segment, [&](CHumCGDlg* panel) {
            // Registered from inside the panel's handler, before the button is clicked, so the
            // editor finds its handler waiting.
            apptest::whenModal<Editor>([&](Editor* d) {
                action(d);
                edited = true;
            });
            // The panel's buttons carry their control id in decimal as object name.
            click(panel->findChild<QPushButton*>(QString::number(button)));
        });
        // A second wait is needed because clickSegment can return in the moment between the panel
        // closing and the editor opening, when no modal dialog is active.
        ASSERT_TRUE(pumpUntil(pump, [&] { return edited && !QApplication::activeModalWidget(); }))
            << messages.lastText();
    }
    // Joint data's Properties..., the properties editor driven by the action.
    void throughProperties(HuJointDataDlg* d, std::function<void(HuJointPropertiesDlg*)> action)
    {
        bool edited = false;
        apptest::whenModal<HuJointPropertiesDlg>([&](HuJointPropertiesDlg* p) {
            action(p);
            edited = true;
        });
        click(d->control<QWidget>(HuJointDataDlg::IDC_PROPERTIES));
        // The properties editor lies on top of Joint data, so the end is reached when Joint data
        // is the active modal dialog again, not when there is none.
        ASSERT_TRUE(pumpUntil(pump, [&] { return edited && QApplication::activeModalWidget() == d; }));
    }
    // The name dialog of Add..., the name typed and OK.
    void addEllipsoid(HuContactEllipsoidsDlg* d, const QString& name, const std::string& pictureName = std::string())
    {
        bool named = false;
        apptest::whenModal<CHuEllipNameDlg>([&](CHuEllipNameDlg* n) {
            // The picture is taken before the name is typed and shows the dialog as it opens.
            if (!pictureName.empty())
                picture(n, pictureName);
            enter(n->control<QLineEdit>(CHuEllipNameDlg::IDC_NAME), name);
            click(n->control<QWidget>(kIdOk));
            named = true;
        });
        click(d->control<QWidget>(HuContactEllipsoidsDlg::IDC_ADD));
        // As with the properties editor, the wait ends when the ellipsoids dialog is active again,
        // so the caller can go on clicking in it.
        ASSERT_TRUE(pumpUntil(pump, [&] { return named && QApplication::activeModalWidget() == d; }));
    }
    // The file dialog a material button opens, a whole path typed into it and Return.
    void fileDialogAnswers(QWidget* owner, int button, const std::string& path)
    {
        bool answered = false;
        apptest::whenModal<QFileDialog>([&](QFileDialog* f) {
            // This is the object name of the name box in Qt's own file dialog, so the helper needs
            // that dialog and not a native one of the desktop.
            auto* edit = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // If the box is missing, this leaves just the handler. The flag stays false and the
            // wait at the end reports the failure.
            ASSERT_NE(edit, nullptr);
            enter(edit, QString::fromStdString(path));
            user.typeKey(edit, eventwindow::kReturn);
            user.sync();
            answered = true;
        });
        click(findControl<QWidget>(owner, button));
        // Returning to the owner shows that the file dialog has closed. It does not show that the
        // file was read or written, which callers check on their own.
        ASSERT_TRUE(pumpUntil(pump, [&] { return answered && QApplication::activeModalWidget() == owner; }));
    }
    // A woman made as a user makes one, in view.
    HumanNode* makeWoman()
    {
        // Enters the name and the subject and leaves all other boxes as the dialog opens them.
        const bool made = addNew([&](HuGebodDlg* d) {
            enter(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Walker");
            choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 1);
            click(d->control<QWidget>(kIdOk));
        });
        // Expects a case without humans before the call, since it accepts a count of exactly 1.
        // The null result is turned into a failure by the caller's ASSERT_NE.
        if (!made || humans()->count() != 1)
            return nullptr;
        // Brings the figure into full view, which the clicks on her segments need.
        viewPicture("human-segment-woman");
        return humans()->humanAt(0);
    }
    // A man of the 50th percentiles, made as a user makes one, in view.
    HumanNode* makeMan()
    {
        // As in makeWoman, just the name and the subject are entered; subject 2 is the man.
        const bool made = addNew([&](HuGebodDlg* d) {
            enter(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Driver");
            choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 2);
            click(d->control<QWidget>(kIdOk));
        });
        if (!made || humans()->count() != 1)
            return nullptr;
        viewPicture("human-segment-man");
        return humans()->humanAt(0);
    }

    // Declared first, so it is built before the program and destroyed after it. It stays the same
    // when a test restarts the program.
    apptest::AppEnvironment environment;
    // Collects the texts of the message boxes. Tests clear it just before a step whose messages
    // they count or wait for, since older entries would satisfy the wait at once.
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    // Sends clicks and keys through the X server, so they take the same way through Qt as those of
    // a person.
    XServerInput user;
};

// Follows one case from the first human to the third, then through two rounds of saving and
// opening. Later steps count on what the earlier ones left: three humans in the order man, woman,
// child.
TEST_F(HumanEditingWindow, AddNewInformationAndTheCaseOpenedAgain)
{
    // A man of the 50th percentiles.
    ASSERT_TRUE(addNew([&](HuGebodDlg* d) {
        picture(d, "human-body-data-dialog");
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Driver");
        choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 2);
        // The meaning of the boxes is chosen before the numbers are typed: the two 50s are
        // percentiles, not pounds and inches.
        checkRadio(d->control<QRadioButton>(HuGebodDlg::IDC_WEIGHT_PERCENTILE));
        checkRadio(d->control<QRadioButton>(HuGebodDlg::IDC_HEIGHT_PERCENTILE));
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), "50");
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_HEIGHT), "50");
        picture(d, "human-body-data-dialog-male");
        click(d->control<QWidget>(kIdOk));
    }));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    ASSERT_EQ(humans()->count(), 1);
    HumanNode* man = humans()->humanAt(0);
    EXPECT_STREQ(man->info.name, "Driver");
    // Choosing subject 2 gives both values checked here: sex -1 and subject type 2.
    EXPECT_EQ(man->info.sex, -1);
    EXPECT_EQ(man->info.subjectType, 2);
    EXPECT_TRUE(man->hasSceneParts());
    viewPicture("human-generated-man");
    // The id is kept because he is looked up again by it after Information.
    const int32_t manId = man->id();

    // An event that uses him: Information marks it.
    CalcNode* event = apptest::addEvent(running->document()->caseFile(), "Uses the driver");
    ASSERT_NE(event, nullptr);
    // The event refers to him in two places, which must agree: a human node of its own and the
    // list of ids with its count.
    event->humanData.add(event->humanData.createNode(), manId);
    event->info.humanIds[0] = manId;
    event->info.numHumans = 1;
    // The record without its leading information. Information may change HuInfo, but the segments,
    // joints and tolerances must stay byte for byte the same.
    const std::string bodyBefore = recordBytes(*man).substr(sizeof(HuInfo));
    bool informed = false;
    apptest::whenModal<HuGebodDlg>([&](HuGebodDlg* d) {
        EXPECT_EQ(d->control<QLineEdit>(HuGebodDlg::IDC_NAME)->text(), "Driver");
        // Information opens with the choice made when he was generated, not with a fresh form.
        EXPECT_TRUE(d->control<QRadioButton>(HuGebodDlg::IDC_WEIGHT_PERCENTILE)->isChecked());
        choose(d->control<QComboBox>(HuGebodDlg::IDC_LOCATION), 1);
        picture(d, "human-body-data-dialog-information");
        click(d->control<QWidget>(kIdOk));
        informed = true;
    });
    ASSERT_TRUE(command(cmd::ObjectInfo));
    ASSERT_TRUE(pumpUntil(pump, [&] { return informed && !QApplication::activeModalWidget(); }));
    // Fetched by id instead of using the old pointer again, so the checks hold even if the node
    // was replaced.
    man = humans()->findHuman(manId);
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->info.location, 1);
    EXPECT_EQ(recordBytes(*man).substr(sizeof(HuInfo)), bodyBefore);
    EXPECT_STREQ(event->dirtyReason, "Human information changed");

    // 600 lb (above the heaviest adult) is refused with the focus in the weight box; Cancel adds
    // nothing.
    ASSERT_TRUE(addNew([&](HuGebodDlg* d) {
        // The messages are still empty at this point, so the wait below ends on the refusal and on
        // nothing older.
        auto* weight = d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT);
        // The earlier man was made from percentiles, so the box is first switched to a weight; 600
        // must be read as pounds.
        checkRadio(d->control<QRadioButton>(HuGebodDlg::IDC_WEIGHT_VALUE));
        enter(weight, "600");
        click(d->control<QWidget>(kIdOk));
        ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
        EXPECT_NE(messages.lastText().find("Weight is out of range"), std::string::npos) << messages.lastText();
        // The focus moves after the message has closed, so it is awaited and not checked at once.
        ASSERT_TRUE(pumpUntil(pump, [&] { return QApplication::focusWidget() == weight; }));
        EXPECT_TRUE(d->isVisible());
        click(d->control<QWidget>(kIdCancel));
    }));
    EXPECT_EQ(humans()->count(), 1);
    // Drops the refusal, so that the checks for no messages below see just what the next humans
    // cause.
    messages.clear();

    // A woman and a six-year-old.
    ASSERT_TRUE(addNew([&](HuGebodDlg* d) {
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Walker");
        choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 1);
        click(d->control<QWidget>(kIdOk));
    }));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    ASSERT_EQ(humans()->count(), 2);
    viewPicture("human-generated-woman");
    ASSERT_TRUE(addNew([&](HuGebodDlg* d) {
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Child");
        choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 0);
        choose(d->control<QComboBox>(HuGebodDlg::IDC_BASIS), 0);
        checkRadio(d->control<QRadioButton>(HuGebodDlg::IDC_YEARS));
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_AGE), "6");
        picture(d, "human-body-data-dialog-child");
        click(d->control<QWidget>(kIdOk));
    }));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    ASSERT_EQ(humans()->count(), 3);
    // The age is typed in years and stored in months: 6 * 12 = 72.
    EXPECT_FLOAT_EQ(humans()->humanAt(2)->info.ageMonths, 72.0f);
    viewPicture("human-generated-child6");

    // Saved and opened again: the same humans. Opening names the case file as each human's
    // source, so the first save of a case opened again is the one that stays: saved, opened and
    // saved again, it gives the same bytes.
    running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events)->removeNode(event->id());
    // The bytes of all three humans before the first save. Every later opening is compared with
    // these, not with the opening before it, so a small drift cannot add up unseen.
    std::vector<std::string> before;
    for (int i = 0; i < humans()->count(); ++i)
        before.push_back(recordBytes(*humans()->humanAt(i)));
    auto saveAs = [&](const std::string& path) {
        // Answers the view's question for a path in place of a dialog. The path is copied into the
        // function, which stays set after this lambda has returned.
        view()->saveAsDialog = [path](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = "Humans";
            return true;
        };
        ASSERT_TRUE(command(cmd::FileSaveAs));
        // The file can exist before it is completely written, so the cleared modified flag is
        // awaited too. Opening it earlier could read half a case.
        ASSERT_TRUE(pumpUntil(pump, [&] { return std::filesystem::exists(path) && running->document()->modified() == 0; }));
    };
    auto open = [&](const std::string& path) {
        // Taken before the command. The case holds three humans before and after opening, so the
        // count alone could not tell the old case from the new one; the changed generation does.
        const uint64_t generation = running->document()->caseGeneration();
        view()->openDialog = [path](const std::string&, std::string& chosen) {
            chosen = path;
            return true;
        };
        ASSERT_TRUE(command(cmd::FileOpen));
        ASSERT_TRUE(pumpUntil(pump, [&] {
            return running->document()->caseGeneration() != generation && humans() && humans()->count() == 3;
        }));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(recordBytes(*humans()->humanAt(i)), before[size_t(i)]) << path << " " << i;
    };
    const std::string firstPath = environment.file("humans.qel");
    const std::string secondPath = environment.file("humans-again.qel");
    const std::string thirdPath = environment.file("humans-third.qel");
    saveAs(firstPath);
    open(firstPath);
    saveAs(secondPath);
    open(secondPath);
    saveAs(thirdPath);
    // Compared inside EXPECT_TRUE rather than EXPECT_EQ, so a difference does not print two whole
    // case files.
    EXPECT_TRUE(fileBytes(secondPath) == fileBytes(thirdPath));
}

// A child is checked for its age, a big man for the human range: the default 130 lb and 68 in
// made a child of 24 months warn twice (the typical ranges of a two-year-old); 6 ft 5 in and
// 300 lb make a man with two warnings; 600 lb is refused, the dialog stays open.
TEST_F(HumanEditingWindow, AddNewChildAndBigManCheckedForTheirKind)
{
    ASSERT_TRUE(addNew([&](HuGebodDlg* d) {
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Toddler");
        choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 0);
        // The age the dialog offers for a child; the ranges in the warnings below belong to it.
        EXPECT_EQ(d->control<QLineEdit>(HuGebodDlg::IDC_AGE)->text(), "24");
        picture(d, "human-body-data-child");
        // Cleared right before OK, so the two messages counted below come from this OK.
        messages.clear();
        click(d->control<QWidget>(kIdOk));
    }));
    // One message for each value, the weight first: 130 lb lies above 36.2 lb and 68 in above 37.2
    // in. These are warnings, so the child is added all the same, unlike after the refusal of 600
    // lb.
    ASSERT_EQ(messages.shown().size(), 2u) << messages.lastText();
    EXPECT_NE(messages.texts()[0].find("Weight is out of usual range\n\n(Typical Range : min = 21.1 lb , max = 36.2 lb)"),
              std::string::npos)
        << messages.texts()[0];
    EXPECT_NE(messages.texts()[1].find("(Typical Range : min = 30.3 in , max = 37.2 in)"), std::string::npos)
        << messages.texts()[1];
    ASSERT_EQ(humans()->count(), 1);
    EXPECT_EQ(humans()->humanAt(0)->info.subjectType, 0);

    ASSERT_TRUE(addNew([&](HuGebodDlg* d) {
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Big man");
        choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 2);
        // Above the heaviest adult: refused, the weight selected for retyping.
        auto* weight = d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT);
        enter(weight, "600");
        messages.clear();
        click(d->control<QWidget>(kIdOk));
        ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
        EXPECT_NE(messages.lastText().find("Error : Weight is out of range"), std::string::npos) << messages.lastText();
        ASSERT_TRUE(pumpUntil(pump, [&] { return QApplication::focusWidget() == weight; }));
        EXPECT_TRUE(d->isVisible());
        // Typed into the same dialog, which stayed open after the refusal.
        enter(weight, "300");
        // 6 ft 5 in is 6 * 12 + 5 = 77 in.
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_HEIGHT), "77");
        picture(d, "human-body-data-big-man");
        // Removes the refusal of 600 lb; otherwise three messages would be counted instead of two.
        messages.clear();
        click(d->control<QWidget>(kIdOk));
    }));
    ASSERT_EQ(messages.shown().size(), 2u) << messages.lastText();
    EXPECT_NE(messages.texts()[0].find("Weight is out of usual range"), std::string::npos) << messages.texts()[0];
    EXPECT_NE(messages.texts()[1].find("Standing height is out of usual range"), std::string::npos) << messages.texts()[1];
    ASSERT_EQ(humans()->count(), 2);
    const HumanNode* man = humans()->humanAt(1);
    // The record keeps the weight and height in the units typed, pounds and inches.
    EXPECT_FLOAT_EQ(man->info.weight, 300);
    EXPECT_FLOAT_EQ(man->info.height, 77);
    viewPicture("human-child-and-big-man");
}

// First shows that Cancel in the segment editors leaves the human, the event and the document
// untouched, then that one accepted joint edit reaches all three and the drawing.
TEST_F(HumanEditingWindow, SegmentEditorsFromAClickOnTheFigure)
{
    HumanNode* man = makeMan();
    ASSERT_NE(man, nullptr) << messages.lastText();
    CalcNode* event = apptest::addEvent(running->document()->caseFile(), "Uses the driver");
    ASSERT_NE(event, nullptr);
    // Ties the man to the event, so that its reason for being out of date can show whether an edit
    // was reported to it.
    event->humanData.add(event->humanData.createNode(), man->id());
    event->info.humanIds[0] = man->id();
    event->info.numHumans = 1;
    // Making the man and the event may have marked the document. Starting from 0 lets the check
    // after the cancelled edits show that they did not mark it.
    running->document()->setModified(0);
    const std::string before = recordBytes(*man);

    clickSegment(5, [&](CHumCGDlg* panel) {
        EXPECT_EQ(panel->windowTitle(), "Rt_Upper_Leg");
        picture(panel, "human-segment-panel");
        click(findControl<QWidget>(panel, kIdCancel));
    });
    // An out-of-range weight: the message, the focus there, nothing stored.
    throughPanel<HuInertiaDlg>(5, CHumCGDlg::IDC_INERTIA, [&](HuInertiaDlg* d) {
        picture(d, "human-segment-inertia");
        auto* weight = d->control<QLineEdit>(HuInertiaDlg::IDC_WEIGHT);
        // Nothing is stored for a refused value, and the Cancel below leaves the old weight in
        // place.
        enter(weight, "900");
        click(d->control<QWidget>(kIdOk));
        ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
        EXPECT_NE(messages.lastText().find("Weight is out of range"), std::string::npos) << messages.lastText();
        ASSERT_TRUE(pumpUntil(pump, [&] { return QApplication::focusWidget() == weight; }));
        click(d->control<QWidget>(kIdCancel));
    });
    // Cancel in the other editors, also after the joint properties' OK.
    throughPanel<CHuInjuryToleranceDlg>(4, CHumCGDlg::IDC_TOLERANCE, [&](CHuInjuryToleranceDlg* d) {
        picture(d, "human-segment-tolerance");
        // The tolerances are one record for the whole human, so the knee can be edited from the
        // panel of another segment; a later test reaches it through segment 2.
        enter(d->control<QLineEdit>(CHuInjuryToleranceDlg::IDC_KNEE), "2000");
        click(d->control<QWidget>(kIdCancel));
    });
    throughPanel<HuJointDataDlg>(5, CHumCGDlg::IDC_JOINTS, [&](HuJointDataDlg* d) {
        picture(d, "human-segment-joints");
        // OK in the properties hands the change to Joint data, not to the human. Cancel in Joint
        // data must then drop it, which the comparison of the bytes below shows.
        throughProperties(d, [&](HuJointPropertiesDlg* p) {
            picture(p, "human-segment-joint-properties");
            enter(p->control<QLineEdit>(HuJointPropertiesDlg::editId(0, 0)), "40");
            checkRadio(p->control<QRadioButton>(HuJointPropertiesDlg::IDC_HINGE));
            click(p->control<QWidget>(kIdOk));
        });
        click(d->control<QWidget>(kIdCancel));
    });
    EXPECT_EQ(recordBytes(*man), before);
    EXPECT_STREQ(event->dirtyReason, "");
    EXPECT_EQ(running->document()->modified(), 0);

    // The knee 4 in lower: the lower leg follows at once.
    messages.clear();
    // Where the lower leg is drawn before the edit. The camera is not moved until the comparison
    // at the end, so a different point there means that the leg itself has moved.
    const QPoint lowerLeg = segmentPoint(6);
    float kneeZ = 0;
    throughPanel<HuJointDataDlg>(5, CHumCGDlg::IDC_JOINTS, [&](HuJointDataDlg* d) {
        auto* joint = d->control<QComboBox>(HuJointDataDlg::IDC_JOINT);
        // The upper leg has two joints. Entry 1 is the knee, shown as "Joint 6", which carries
        // segment 6.
        ASSERT_EQ(joint->count(), 2);
        choose(joint, 1);
        EXPECT_EQ(joint->currentText(), "Joint 6");
        auto* k = d->control<QLineEdit>(HuJointDataDlg::IDC_K);
        // Taken from the shown text, so the expected value starts from the same rounding as the
        // dialog. Adding 4 to K moves the joint down.
        kneeZ = k->text().toFloat() + 4;
        enter(k, QString::number(double(kneeZ), 'f', 2));
        click(d->control<QWidget>(kIdOk));
    });
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // The box was given two decimals, hence the tolerance of 0.01.
    EXPECT_NEAR(man->segments[5].jointList.entry[1].position.z, kneeZ, 0.01);
    // The joint last shown in the dialog is stored with the list.
    EXPECT_EQ(man->segments[5].jointList.currentIndex, 1);
    EXPECT_STREQ(event->dirtyReason, "Human joints changed");
    EXPECT_NE(running->document()->modified(), 0);
    // The scene is updated while events are pumped, so the new place is awaited.
    ASSERT_TRUE(pumpUntil(pump, [&] { return segmentPoint(6) != lowerLeg; }))
        << lowerLeg.x() << "," << lowerLeg.y();
    running->settledPicture(scaled("human-segment-knee-moved"));
}

// Takes the chest's ellipsoids through a cancelled edit, an accepted addition with its own
// material, and a deletion, and follows what the events are told after each.
TEST_F(HumanEditingWindow, SegmentEllipsoidsAndTheirMaterialOfAWoman)
{
    HumanNode* woman = makeWoman();
    ASSERT_NE(woman, nullptr) << messages.lastText();
    CalcNode* event = apptest::addEvent(running->document()->caseFile(), "Uses the walker");
    // An event without her, to show that a deletion does not touch the contacts of events that do
    // not use her.
    CalcNode* other = apptest::addEvent(running->document()->caseFile(), "Without her");
    ASSERT_NE(event, nullptr);
    event->humanData.add(event->humanData.createNode(), woman->id());
    event->info.humanIds[0] = woman->id();
    event->info.numHumans = 1;
    running->document()->setModified(0);
    const std::string before = recordBytes(*woman);
    const std::string saved = environment.file("walker-foam.matl");
    // A reference to the live set of segment 2, so the later checks read what each dialog has
    // stored without fetching it again.
    const HuEllipsoidSet& chest = woman->segments[2].ellipsoids;
    ASSERT_EQ(chest.count, 1);

    // Cancel in the material dialog and then in the ellipsoids dialog leave her as she was.
    throughPanel<HuContactEllipsoidsDlg>(2, CHumCGDlg::IDC_ELLIPSOIDS, [&](HuContactEllipsoidsDlg* d) {
        picture(d, "human-ellipsoids");
        enter(d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(0)), "1.25");
        bool cancelled = false;
        apptest::whenModal<HuMaterialPropertiesDlg>([&](HuMaterialPropertiesDlg* m) {
            picture(m, "human-material");
            // Row 4 is the damping. The same index is used for the material's value array when the
            // stored result is checked.
            enter(m->control<QLineEdit>(HuMaterialPropertiesDlg::kRowTable[4].edit), "0.9");
            // Applied before the dialog is cancelled: even an applied material must not reach the
            // human while the ellipsoids dialog around it can still be cancelled.
            click(m->control<QWidget>(HuMaterialPropertiesDlg::IDC_APPLY));
            click(m->control<QWidget>(kIdCancel));
            cancelled = true;
        });
        click(d->control<QWidget>(HuContactEllipsoidsDlg::IDC_MATERIAL));
        ASSERT_TRUE(pumpUntil(pump, [&] { return cancelled && QApplication::activeModalWidget() == d; }));
        click(d->control<QWidget>(kIdCancel));
    });
    EXPECT_EQ(recordBytes(*woman), before);
    EXPECT_STREQ(event->dirtyReason, "");

    // An out-of-range semi-axis: the message, the focus there, no other ellipsoid shown until
    // it is mended. The material saved, reset and opened again; a save the folder refuses.
    throughPanel<HuContactEllipsoidsDlg>(2, CHumCGDlg::IDC_ELLIPSOIDS, [&](HuContactEllipsoidsDlg* d) {
        auto* list = d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST);
        addEllipsoid(d, "Front", "human-ellipsoid-name");
        // The added ellipsoid is the one shown, so the boxes below belong to it.
        EXPECT_EQ(list->currentIndex(), 1);
        // The new one is a point with the default material, by its name: OK refuses it with its
        // message and the focus on its first semi-axis.
        EXPECT_EQ(d->control<QLineEdit>(HuContactEllipsoidsDlg::IDC_MATERIAL_NAME)->text(), "Default Human Material");
        messages.clear();
        click(d->control<QWidget>(kIdOk));
        ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
        EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText();
        EXPECT_NE(messages.lastText().find("Front has a semi-axis of 0"), std::string::npos) << messages.lastText();
        // Boxes 3, 4 and 5 hold the semi-axes i, j and k.
        auto* semiI = d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(3));
        ASSERT_TRUE(pumpUntil(pump, [&] { return QApplication::focusWidget() == semiI; }));
        EXPECT_TRUE(d->isVisible());
        picture(d, "human-ellipsoid-flat");
        // Mends i and k but not j, so j is the one box left for the range check.
        for (int f : {3, 5})
            enter(d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(f)), "2");
        auto* semiJ = d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(4));
        enter(semiJ, "500");
        messages.clear();
        // The list is worked by hand here because choose() waits for the new index, and this
        // choice has to be refused.
        click(list);
        ASSERT_TRUE(pumpUntil(pump, [&] { return list->view()->isVisible(); }));
        QAbstractItemView* items = list->view();
        user.click(items->viewport(), items->visualRect(items->model()->index(0, 0)).center());
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
        EXPECT_NE(messages.lastText().find("Semi-axis length - j is out of range"), std::string::npos)
            << messages.lastText();
        ASSERT_TRUE(pumpUntil(pump, [&] { return QApplication::focusWidget() == semiJ; }));
        // The list is back on the ellipsoid whose value is wrong, so the boxes and the list still
        // agree.
        EXPECT_EQ(list->currentIndex(), 1);
        enter(semiJ, "3");
        // Now the choice is accepted. Going away and back shows that the dialog keeps the values
        // of an ellipsoid that is not shown; j is checked as 3 after OK.
        choose(list, 0);
        choose(list, 1);

        bool edited = false;
        apptest::whenModal<HuMaterialPropertiesDlg>([&](HuMaterialPropertiesDlg* m) {
            auto* damping = m->control<QLineEdit>(HuMaterialPropertiesDlg::kRowTable[4].edit);
            auto* name = m->control<QLineEdit>(HuMaterialPropertiesDlg::IDC_NAME);
            enter(name, "Walker foam");
            enter(damping, "0.70");
            fileDialogAnswers(m, HuMaterialPropertiesDlg::IDC_SAVE_AS, saved);
            // New puts the damping back to 0.550. Without this step the 0.700 found after opening
            // could be the typed value and not the one from the file.
            click(m->control<QWidget>(HuMaterialPropertiesDlg::IDC_NEW));
            ASSERT_TRUE(pumpUntil(pump, [&] { return damping->text() == "0.550"; }));
            fileDialogAnswers(m, HuMaterialPropertiesDlg::IDC_OPEN, saved);
            EXPECT_EQ(damping->text(), "0.700");
            EXPECT_EQ(name->text(), "Walker foam");
            messages.clear();
            // No file can be created in /proc, not even by root, so the write fails whoever runs
            // the test.
            fileDialogAnswers(m, HuMaterialPropertiesDlg::IDC_SAVE_AS, "/proc/walker-foam.matl");
            ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
            EXPECT_NE(messages.lastText().find("could not be written"), std::string::npos) << messages.lastText();
            picture(m, "human-material-graph");
            // The failed save does not end the editing: OK still takes the material over.
            click(m->control<QWidget>(kIdOk));
            edited = true;
        });
        click(d->control<QWidget>(HuContactEllipsoidsDlg::IDC_MATERIAL));
        ASSERT_TRUE(pumpUntil(pump, [&] { return edited && QApplication::activeModalWidget() == d; }));
        // The ellipsoids dialog shows the new name as soon as the material dialog has closed,
        // before its own OK.
        EXPECT_EQ(d->control<QLineEdit>(HuContactEllipsoidsDlg::IDC_MATERIAL_NAME)->text(), "Walker foam");
        picture(d, "human-ellipsoids-two");
        click(d->control<QWidget>(kIdOk));
    });
    ASSERT_EQ(chest.count, 2);
    EXPECT_STREQ(chest.ellipsoid[1].name, "Front");
    EXPECT_FLOAT_EQ(chest.ellipsoid[1].semiAxes.y, 3);
    EXPECT_STREQ(chest.ellipsoid[1].material.name, "Walker foam");
    EXPECT_FLOAT_EQ(chest.ellipsoid[1].material.value[4], 0.7f);
    EXPECT_STREQ(event->dirtyReason, "Human contact ellipsoids changed");
    // Adding and editing ellipsoids makes the event out of date but leaves its contacts alone; the
    // deletion below is what sets this to 1.
    EXPECT_EQ(event->contactsChanged, 0);
    EXPECT_FALSE(std::filesystem::exists("/proc/walker-foam.matl"));

    // A deletion and OK: every event that uses her resets its contacts.
    throughPanel<HuContactEllipsoidsDlg>(2, CHumCGDlg::IDC_ELLIPSOIDS, [&](HuContactEllipsoidsDlg* d) {
        // The dialog opens on the ellipsoid shown at the last OK, so Delete removes the added one
        // and leaves her with the first.
        EXPECT_EQ(d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST)->currentText(), "Front");
        click(d->control<QWidget>(HuContactEllipsoidsDlg::IDC_DELETE));
        ASSERT_TRUE(pumpUntil(pump, [&] { return d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST)->count() == 1; }));
        click(d->control<QWidget>(kIdOk));
    });
    EXPECT_EQ(chest.count, 1);
    EXPECT_EQ(event->contactsChanged, 1);
    EXPECT_EQ(other->contactsChanged, 0);
}

// For a human from the database the Information command opens CHuInfoDlg, where a generated one
// gets HuGebodDlg.
TEST_F(HumanEditingWindow, InformationOfADatabaseHumanChangesItsSeatAndName)
{
    HumanNode* human = apptest::addDatabaseHuman(*running->document(), 0, "From the database");
    ASSERT_NE(human, nullptr);
    const int32_t id = human->id();
    // A copy, not a reference, since the record itself is about to change.
    const HuInfo before = human->info;
    // Back in Human mode the view lists it.
    ASSERT_TRUE(command(cmd::ModeVehicle));
    ASSERT_TRUE(pumpUntil(pump, [&] { return view()->mode() == Mode::Vehicle; }));
    ASSERT_TRUE(command(cmd::ModeHuman));
    ASSERT_TRUE(pumpUntil(pump, [&] { return view()->mode() == Mode::Human; }));
    // The command must be enabled before it is clicked; a disabled one would do nothing and the
    // test would fail later, in a wait for the dialog.
    ASSERT_TRUE(running->frame()->action(cmd::ObjectInfo)->isEnabled());
    bool driven = false;
    apptest::whenModal<CHuInfoDlg>([&](CHuInfoDlg* d) {
        picture(d, "human-information-dialog");
        EXPECT_GT(d->control<QComboBox>(CHuInfoDlg::IDC_SEX)->count(), 0);
        choose(d->control<QComboBox>(CHuInfoDlg::IDC_LOCATION), 9);
        enter(d->control<QLineEdit>(CHuInfoDlg::IDC_NAME), "Pedestrian one");
        click(d->control<QWidget>(kIdOk));
        driven = true;
    });
    ASSERT_TRUE(command(cmd::ObjectInfo));
    // On failure this also names the dialog that is still open, which tells a dialog that never
    // came from one that did not close.
    ASSERT_TRUE(pumpUntil(pump, [&] { return driven && !QApplication::activeModalWidget(); }))
        << messages.lastText() << " "
        << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none");
    human = humans()->findHuman(id);
    ASSERT_NE(human, nullptr);
    EXPECT_STREQ(human->info.name, "Pedestrian one");
    EXPECT_EQ(human->info.location, 9);
    // The two values not touched in the dialog must come back as they were, although OK stores the
    // whole form.
    EXPECT_EQ(human->info.sex, before.sex);
    EXPECT_EQ(human->info.ageClass, before.ageClass);
    // The name is also taken over by the object list in the toolbar.
    EXPECT_EQ(running->frame()->toolBar()->objectCombo()->currentText(), "Pedestrian one");
}

// The choices are made and accepted in one run and read in the next, where no human exists yet
// that could carry them.
TEST_F(HumanEditingWindow, TheInputFormChoicesSurviveARestart)
{
    ASSERT_TRUE(addNew([&](HuGebodDlg* d) {
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Tall");
        // The age's unit is a child's choice; it stays with the adult.
        choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 0);
        checkRadio(d->control<QRadioButton>(HuGebodDlg::IDC_YEARS));
        choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 2);
        // Weight and height get different forms, so a mix-up of the two, or one setting shared by
        // both, would be noticed.
        checkRadio(d->control<QRadioButton>(HuGebodDlg::IDC_WEIGHT_PERCENTILE));
        checkRadio(d->control<QRadioButton>(HuGebodDlg::IDC_HEIGHT_VALUE));
        click(d->control<QWidget>(kIdOk));
    }));
    ASSERT_EQ(humans()->count(), 1) << messages.lastText();
    // Cleared before closing, as TearDown does, because this human is not to be kept.
    running->document()->setModified(0);
    // The old program must be gone before the new one is made. The assignment in start() alone
    // would build the second while the first was still running.
    running.reset();
    start();
    ASSERT_TRUE(addNew([&](HuGebodDlg* d) {
        EXPECT_TRUE(d->control<QRadioButton>(HuGebodDlg::IDC_YEARS)->isChecked());
        EXPECT_TRUE(d->control<QRadioButton>(HuGebodDlg::IDC_WEIGHT_PERCENTILE)->isChecked());
        EXPECT_TRUE(d->control<QRadioButton>(HuGebodDlg::IDC_HEIGHT_VALUE)->isChecked());
        click(d->control<QWidget>(kIdCancel));
    }));
    // The new program starts with an empty case, and Cancel adds nothing to it.
    EXPECT_EQ(humans()->count(), 0);
}

// Takes one human through all four segment editors, through a save and an opening, and into the
// calculation process, then compares the bytes that process logged with the record built from the
// human.
TEST_F(HumanEditingWindow, AnEventOfTheStandInReceivesTheGeneratedHuman)
{
    ASSERT_TRUE(addNew([&](HuGebodDlg* d) {
        enter(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Occupant");
        choose(d->control<QComboBox>(HuGebodDlg::IDC_LOCATION), 0);
        click(d->control<QWidget>(kIdOk));
    }));
    ASSERT_EQ(humans()->count(), 1) << messages.lastText();
    HumanNode* human = humans()->humanAt(0);
    const int32_t humanId = human->id();

    // Each segment editor's change, made from clicks on the figure.
    viewPicture("human-standin-occupant");
    // Compared at the end of the edits, to show that they changed the record at all.
    const std::string generated = recordBytes(*human);
    throughPanel<HuInertiaDlg>(5, CHumCGDlg::IDC_INERTIA, [&](HuInertiaDlg* d) {
        enter(d->control<QLineEdit>(HuInertiaDlg::IDC_WEIGHT), "20");
        click(d->control<QWidget>(kIdOk));
    });
    throughPanel<CHuInjuryToleranceDlg>(2, CHumCGDlg::IDC_TOLERANCE, [&](CHuInjuryToleranceDlg* d) {
        enter(d->control<QLineEdit>(CHuInjuryToleranceDlg::IDC_KNEE), "2000");
        click(d->control<QWidget>(kIdOk));
    });
    throughPanel<HuJointDataDlg>(5, CHumCGDlg::IDC_JOINTS, [&](HuJointDataDlg* d) {
        // Entry 1 of segment 5 is the joint shown as "Joint 6". Its properties are stored in
        // joints[5], since the names count from 1 and the array from 0.
        choose(d->control<QComboBox>(HuJointDataDlg::IDC_JOINT), 1);
        enter(d->control<QLineEdit>(HuJointDataDlg::IDC_I), "1.50");
        throughProperties(d, [&](HuJointPropertiesDlg* p) {
            // Box (5, 1) ends up in the y part of the linear elastic coefficient, checked below.
            enter(p->control<QLineEdit>(HuJointPropertiesDlg::editId(5, 1)), "10");
            click(p->control<QWidget>(kIdOk));
        });
        // The properties reach the human with this OK, not with the one in the properties editor.
        click(d->control<QWidget>(kIdOk));
    });
    throughPanel<HuContactEllipsoidsDlg>(4, CHumCGDlg::IDC_ELLIPSOIDS, [&](HuContactEllipsoidsDlg* d) {
        // Box 5 is the semi-axis k, stored as z.
        enter(d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(5)), "4.75");
        bool edited = false;
        apptest::whenModal<HuMaterialPropertiesDlg>([&](HuMaterialPropertiesDlg* m) {
            enter(m->control<QLineEdit>(HuMaterialPropertiesDlg::kRowTable[5].edit), "0.350");
            click(m->control<QWidget>(kIdOk));
            edited = true;
        });
        click(d->control<QWidget>(HuContactEllipsoidsDlg::IDC_MATERIAL));
        ASSERT_TRUE(pumpUntil(pump, [&] { return edited && QApplication::activeModalWidget() == d; }));
        click(d->control<QWidget>(kIdOk));
    });
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_FLOAT_EQ(human->segments[4].ellipsoids.ellipsoid[0].semiAxes.z, 4.75f);
    EXPECT_FLOAT_EQ(human->segments[4].ellipsoids.ellipsoid[0].material.value[5], 0.35f);
    // The 20 lb typed agree with 20 / 386.4 = 0.05176 to five decimals, with 386.4 in/s2 for
    // gravity.
    EXPECT_FLOAT_EQ(human->segments[5].mass, 0.05176f);  // the mass as shown
    EXPECT_FLOAT_EQ(human->injuryTolerance->kneeForce, 2000.0f);
    EXPECT_FLOAT_EQ(human->segments[5].jointList.entry[1].position.x, 1.5f);
    // One degree is 0.0174533 rad and a foot is 12 in, so the divisor is 0.0174533 / 12 =
    // 0.001454441. Thus 10 ft*lb/deg is about 6875.5 in*lb/rad; the tolerance of 0.5 leaves room
    // for rounding.
    EXPECT_NEAR(human->joints[5].linearElasticCoeff.y, 10 / 0.001454441, 0.5);  // 10 ft*lb/deg
    const std::string edited = recordBytes(*human);
    EXPECT_NE(edited, generated);

    // Saved and opened again: the edited human as it was.
    {
        const std::string path = environment.file("edited.qel");
        view()->saveAsDialog = [path](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = "Edited";
            return true;
        };
        ASSERT_TRUE(command(cmd::FileSaveAs));
        ASSERT_TRUE(pumpUntil(pump, [&] { return std::filesystem::exists(path) && running->document()->modified() == 0; }));
        // The count is 1 before and after opening, so again the generation shows that the new case
        // has arrived.
        const uint64_t generation = running->document()->caseGeneration();
        view()->openDialog = [path](const std::string&, std::string& chosen) {
            chosen = path;
            return true;
        };
        ASSERT_TRUE(command(cmd::FileOpen));
        ASSERT_TRUE(pumpUntil(pump, [&] {
            return running->document()->caseGeneration() != generation && humans() && humans()->count() == 1;
        }));
        // The old pointer belongs to the case that was closed. The id is saved with the human and
        // finds it again.
        human = humans()->findHuman(humanId);
        ASSERT_NE(human, nullptr);
        EXPECT_EQ(recordBytes(*human), edited);
    }

    CVELDRADoc& document = *running->document();
    CalcNode* event = apptest::addEvent(document.caseFile(), "Occupied",
                                        {{CALC_HEADER::isThreeDimensional, 1}, {CALC_HEADER::carriesHumans, 1}});
    ASSERT_NE(event, nullptr);
    std::strcpy(event->calcMethodName, "TALVEC");
    event->setCalcMethodDefaults();
    // Set once more after the defaults, so the two words hold whatever the defaults wrote into the
    // header.
    event->header.setWord(CALC_HEADER::isThreeDimensional, 1);
    event->header.setWord(CALC_HEADER::carriesHumans, 1);
    VehicleNode* car = apptest::addDatabaseVehicle(document, 0, "Car");
    ASSERT_NE(car, nullptr);
    const int32_t carId = car->id();
    event->vehicleData.add(event->vehicleData.createNode(), carId);
    // The vehicle's node has to be added before it can be found by id; it then takes the case
    // vehicle's data, and the terrain under the tires is worked out from that.
    event->vehicleData.findVehicle(carId)->takeCaseVehicle("human test");
    event->vehicleData.findVehicle(carId)->recomputeTireTerrain();
    event->info.vehicleIds[0] = carId;
    event->vehicleData.findVehicle(carId)->records.positions[0].isUsed = 1;
    event->info.numVehicles = 1;
    event->humanData.add(event->humanData.createNode(), humanId);
    event->info.humanIds[0] = humanId;
    event->info.numHumans = 1;
    CALC_HEADER& h = event->header;
    // One entry for the car and one for the human. All member slots are set to -1 first, then the
    // heads are filled in.
    h.numObjectEntries = 2;
    for (int e = 0; e < 2; ++e)
        std::fill(std::begin(h.objectEntries[e].memberIds), std::end(h.objectEntries[e].memberIds), -1);
    h.objectEntries[0].headId = carId;
    h.objectEntries[1].headId = humanId;
    // The human's entry also names the car, which links the occupant to it.
    h.objectEntries[1].entryWord = carId;
    // Called once the vehicle's node and its id are in the event, as it works from them.
    event->InitVehicleNodeCopies();
    // Made current before the change to Event mode, so that Play runs this event.
    document.caseFile().sectionAs<CalcManager>(CaseSection::Events)->setCurrentId(event->id());
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return view()->mode() == Mode::Event; }));

    // Built from the human as opened from the file, so the comparison covers the edits, the saving
    // and the sending together.
    HuProcessRecord expected;
    ASSERT_TRUE(human->buildProcessRecord(expected));
    const auto* p = reinterpret_cast<const unsigned char*>(&expected);
    const std::vector<unsigned char> bytes(p, p + sizeof expected);
    const std::string log = environment.file("standin-record.log");
    PhysicsProcess* process = view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + log});
    event->info.simControls.maxTime = 0.2f;
    ASSERT_TRUE(command(cmd::PlayPlay));
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    const auto received = standin::lastPass(standin::readRecordLog(log));
    // Expects exactly one human message in the last pass, equal in every byte. Equality alone
    // would not show that the edits are in it, so the mass is checked as well.
    EXPECT_EQ(standin::messagesOfType(received, int(MessageType::HUMAN_INFO)),
              std::vector<std::vector<unsigned char>>{bytes});
    // The record the stand-in received holds the edits.
    EXPECT_FLOAT_EQ(expected.segments[5].mass, 0.05176f);
}

}  // namespace
