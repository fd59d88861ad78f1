// The body-data and information dialogs through the folder's layer, over a fake shell, on the
// offscreen platform: keys typed into the boxes, lists chosen, OK pressed.
#include "app/api/tests/FakeShellServices.h"
#include "editors/human/GebodModel.h"
#include "editors/human/dialogs/CHuInfoDlg.h"
#include "editors/human/dialogs/HuGebodDlg.h"
#include "editors/human/dialogs/HumanEditorLayer.h"
#include "foundation/FixedText.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/tests/OffscreenApplication.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VdbCatalog.h"
#include "platform/tests/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// The initialiser is what matters here: it registers the offscreen application with gtest before
// main runs the tests. No code reads the pointer, hence maybe_unused.
[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    testsupport::OffscreenApplication::install("editors_human_dialog_tests", {true, {}});

// The real data file from the build tree, so the generated masses and the range limits in the
// messages below rest on its contents. One test swaps it for a path that does not exist.
const std::string kShippedFile = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/Gebod.dat";

// Runs the action on the modal dialog of the type once its loop runs.
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> action)
{
    // The call that opens the dialog blocks until the dialog closes, so the action has to be
    // queued beforehand; the dialog's own event loop then fires the timer. The action is captured
    // by copy because whenShown has returned by that time. Whatever the action itself captures by
    // reference must live until the blocking call returns.
    QTimer::singleShot(0, [action] {
        // The cast also gives null when some other kind of window is the active modal one, so an
        // unexpected window counts as a failure too.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog shown";
            // Closing the other window ends its loop. Otherwise the blocked call would not return
            // and the test would hang instead of failing.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        action(dialog);
    });
}

// Sends real key events instead of calling setText, so input filters and the signals for user
// edits take part as they do for a person typing. The old text is selected and deleted first,
// since typed keys would otherwise be added to it.
void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Clicks the button itself, so the dialog's checks run as for a user. Any refusal or acceptance
// has happened by the time this returns, and callers look at the dialog straight afterwards.
void pressOk(QDialog* dialog)
{
    QTest::mouseClick(findControl<QPushButton>(dialog, kIdOk), Qt::LeftButton);
}

// Setting the index emits the change signal synchronously, so what the dialog does about the
// choice is done on return. Choosing the entry that is already current emits no change.
void choose(QComboBox* box, int index)
{
    box->setFocus();
    box->setCurrentIndex(index);
}

// Each test gets a fresh manager, profile folder and message recorder. The usual path is to queue
// an action, call the layer, let the action type and press OK inside the modal loop, then compare
// the request and the recorded messages. The layer is built on the shell, so the shell must stay
// declared before it.
class HumanEditorDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.humans = &humans;
        layer.profilePath = dir.file("QEL.ini");
        layer.dataFile = kShippedFile;
        // A second human is already in the case, so the tests can provoke a clash by typing
        // "Passenger".
        auto* other = new HumanNode(true, true);
        copyBoundedText(other->info.name, sizeof other->info.name, "Passenger");
        otherId = humans.addNode(other);
    }

    // A new human through the layer, the dialog driven by the action.
    bool addNew(std::function<void(HuGebodDlg*)> action, HumanBodyDataRequest& request, HuInfo& working)
    {
        // The request owns the new node, while request.info points at the caller's working copy.
        // Both therefore come in by reference and must outlive the call. The result is false when
        // the dialog was cancelled.
        request.human = std::make_unique<HumanNode>(true, false);
        working = request.human->info;
        request.info = &working;
        request.newHuman = true;
        whenShown<HuGebodDlg>(action);
        return layer.humanBodyData(nullptr, request);
    }

    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    TempDir dir;
    HumanManager humans;
    apitest::FakeShellServices shell;
    HumanEditorLayer layer{shell};
    int32_t otherId = 0;
};

TEST_F(HumanEditorDialogs, AMaleOfTheFiftiethPercentilesIsGenerated)
{
    HumanBodyDataRequest request;
    HuInfo working;
    const bool accepted = addNew(
        [](HuGebodDlg* d) {
            EXPECT_EQ(d->windowTitle(), "Human Body Data");
            retype(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Driver");
            choose(d->control<QComboBox>(HuGebodDlg::IDC_LOCATION), 0);
            choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 2);
            // Weight and height as percentiles: the choices of an adult.
            QTest::mouseClick(d->control<QRadioButton>(HuGebodDlg::IDC_WEIGHT_PERCENTILE), Qt::LeftButton);
            QTest::mouseClick(d->control<QRadioButton>(HuGebodDlg::IDC_HEIGHT_PERCENTILE), Qt::LeftButton);
            // The label may carry an ampersand that marks its shortcut letter, so it is removed
            // before the comparison.
            EXPECT_EQ(d->control<QLabel>(HuGebodDlg::IDC_WEIGHT_LABEL)->text().remove('&'), "Weight (%-tile) :");
            retype(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), "50");
            retype(d->control<QLineEdit>(HuGebodDlg::IDC_HEIGHT), "50");
            // An adult given by weight and height needs neither an age nor a file, so both
            // controls must be disabled.
            EXPECT_FALSE(d->control<QWidget>(HuGebodDlg::IDC_AGE)->isEnabled());
            EXPECT_FALSE(d->control<QWidget>(HuGebodDlg::IDC_FILE)->isEnabled());
            pressOk(d);
        },
        request, working);
    // Stops here on a refusal, with the last message as the explanation, since the checks below
    // are about a generated human.
    ASSERT_TRUE(accepted) << messages.lastText();
    ASSERT_TRUE(request.human);
    const HuInfo& info = request.human->info;
    EXPECT_STREQ(info.name, "Driver");
    EXPECT_EQ(info.sex, -1);
    EXPECT_EQ(info.subjectType, 2);
    EXPECT_EQ(info.location, 0);
    EXPECT_EQ(info.weightIsValue, 0);
    EXPECT_FLOAT_EQ(info.weightPercentile, 50);
    // Compares every byte: the caller's working copy and the node's own information must agree
    // after acceptance.
    EXPECT_EQ(std::memcmp(&working, &info, sizeof info), 0);
    // The men's mean weight (about 188.5 lb) shared among the segments.
    double mass = 0;
    for (int s = 0; s < kHumanSegmentCount; ++s)
        mass += request.human->segments[s].mass;
    // The factor turns the summed mass into pounds: 188.5 lb is a sum of about 0.488. The
    // tolerance accepts 182.5 to 194.5 lb.
    EXPECT_NEAR(mass * 386.088, 188.5, 6.0);
    // The choices kept for the next new human.
    EXPECT_EQ(readGebodChoices(layer.profilePath), (GebodChoices{0, 0, 0}));
}

TEST_F(HumanEditorDialogs, RefusedInputKeepsTheDialogOpenWithTheFocusThere)
{
    struct Case {
        const char* what;
        std::function<void(HuGebodDlg*)> enter;
        // Id of the box that must hold the focus after the refusal.
        int focus;
        // Only a part of the expected message, looked up with find, so "too long" is enough.
        std::string message;
    };
    // Each case spoils one input and leaves the others at the dialog's defaults, which must be
    // acceptable themselves or a different message would come up.
    const Case cases[] = {
        {"a weight of 600 lb, above the heaviest adults",
         [](HuGebodDlg* d) { retype(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), "600"); }, HuGebodDlg::IDC_WEIGHT,
         "Error : Weight is out of range"},
        {"a stature of 80 in, above the tallest adults",
         [](HuGebodDlg* d) { retype(d->control<QLineEdit>(HuGebodDlg::IDC_HEIGHT), "80"); }, HuGebodDlg::IDC_HEIGHT,
         "Error : Standing height is out of range"},
        {"a weight that is no number",
         [](HuGebodDlg* d) { retype(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), "12x"); }, HuGebodDlg::IDC_WEIGHT,
         "'12x' is not a number"},
        {"a child's weight of 0 (a value, no percentile)",
         [](HuGebodDlg* d) {
             // The subject comes first, so that the weight is typed and checked as a child's.
             choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 0);
             retype(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), "0");
         },
         HuGebodDlg::IDC_WEIGHT, "Error : Weight is out of range"},
        {"a child's age of 20 years",
         [](HuGebodDlg* d) {
             choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 0);
             // Without this click the box takes months. With it, 20 stands for 240 months.
             QTest::mouseClick(d->control<QRadioButton>(HuGebodDlg::IDC_YEARS), Qt::LeftButton);
             retype(d->control<QLineEdit>(HuGebodDlg::IDC_AGE), "20");
         },
         HuGebodDlg::IDC_AGE, "Error : Age is out of range"},
        {"a name of 31 characters",
         [](HuGebodDlg* d) { retype(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), QString(31, 'n')); },
         HuGebodDlg::IDC_NAME, "too long"},
        {"another human's name",
         [](HuGebodDlg* d) { retype(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Passenger"); }, HuGebodDlg::IDC_NAME,
         "another object of the same kind in the case has it"},
    };
    for (const Case& c : cases) {
        // A message left from the previous case could otherwise satisfy the check on lastText.
        messages.clear();
        HumanBodyDataRequest request;
        HuInfo working;
        bool stayed = false;
        QWidget* focused = nullptr;
        const bool accepted = addNew(
            [&](HuGebodDlg* d) {
                c.enter(d);
                pressOk(d);
                // Visibility and focus are read inside the action, because the dialog is gone once
                // humanBodyData returns.
                stayed = d->isVisible();
                focused = d->focusWidget();
                EXPECT_EQ(focused, d->control<QWidget>(c.focus)) << c.what;
                // The refusal left the modal loop running, so the dialog has to be cancelled for
                // addNew to return.
                d->reject();
            },
            request, working);
        EXPECT_FALSE(accepted) << c.what;
        EXPECT_TRUE(stayed) << c.what;
        EXPECT_NE(messages.lastText().find(c.message), std::string::npos) << c.what << ": " << messages.lastText();
        // Nothing was generated into the human.
        EXPECT_STREQ(request.human->info.name, "Untitled Human") << c.what;
        // Successful generation gives -1 here, as the other tests check, so 0 shows that the node
        // was left alone.
        EXPECT_EQ(request.human->info.sex, 0) << c.what;
    }
}

// A child is checked against a child's ranges for its age, an adult against ranges that reach
// the heaviest and the tallest adults, with the 99th percentiles warning.
TEST_F(HumanEditorDialogs, EachSubjectIsCheckedForItsKindAndAge)
{
    struct Case {
        const char* what;
        std::function<void(HuGebodDlg*)> enter;
        // Expected message parts in the order shown, weight before height. An empty list means
        // that no message at all may appear.
        std::vector<std::string> warnings;
    };
    // The first case changes only the subject, so the default 130 lb meets a child's maximum of
    // 36.2 lb and merely warns. The last one stays below the 600 lb and 80 in that are refused
    // outright.
    const Case cases[] = {
        {"the default 130 lb and 68 in made a child of 24 months",
         [](HuGebodDlg* d) { choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 0); },
         {"Weight is out of usual range\n\n(Typical Range : min = 21.1 lb , max = 36.2 lb)",
          "Standing height is out of usual range\n\n(Typical Range : min = 30.3 in , max = 37.2 in)"}},
        {"a median six-year-old",
         [](HuGebodDlg* d) {
             choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 0);
             // Age is in months by default: 72 is six years.
             retype(d->control<QLineEdit>(HuGebodDlg::IDC_AGE), "72");
             retype(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), "45.5");
             retype(d->control<QLineEdit>(HuGebodDlg::IDC_HEIGHT), "45.5");
         },
         {}},
        {"a man of 6 ft 5 in and 300 lb",
         [](HuGebodDlg* d) {
             choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 2);
             retype(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), "300");
             retype(d->control<QLineEdit>(HuGebodDlg::IDC_HEIGHT), "77");
         },
         {"Weight is out of usual range", "Standing height is out of usual range"}},
    };
    for (const Case& c : cases) {
        messages.clear();
        HumanBodyDataRequest request;
        HuInfo working;
        const bool accepted = addNew(
            [&](HuGebodDlg* d) {
                c.enter(d);
                pressOk(d);
                // An accepted dialog is already hidden. One that wrongly refused is cancelled, so
                // the case fails below instead of hanging.
                if (d->isVisible())
                    d->reject();
            },
            request, working);
        // The count is asserted before the loop, which indexes the recorded texts by the position
        // of the expected ones.
        ASSERT_EQ(messages.texts().size(), c.warnings.size()) << c.what << ": " << messages.lastText();
        for (size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_NE(messages.texts()[i].find(c.warnings[i]), std::string::npos) << c.what << ": " << messages.texts()[i];
        // Warnings pass: the human is made.
        EXPECT_TRUE(accepted) << c.what;
        EXPECT_EQ(request.human->info.sex, -1) << c.what;
    }
}

TEST_F(HumanEditorDialogs, TheUserDefinedSubjectIsRefusedAndTheListsStay)
{
    HumanBodyDataRequest request;
    HuInfo working;
    addNew(
        [&](HuGebodDlg* d) {
            auto* subject = d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT);
            auto* basis = d->control<QComboBox>(HuGebodDlg::IDC_BASIS);
            // A valid subject and basis are set first, so there is a known state for the refused
            // choice to fall back to.
            choose(subject, 2);
            choose(basis, 0);
            // The list is copied out before the refused choice, since the same box is examined
            // again afterwards.
            const QStringList before = [&] {
                QStringList items;
                for (int i = 0; i < basis->count(); ++i)
                    items << basis->itemText(i);
                return items;
            }();
            choose(subject, 3);
            EXPECT_NE(messages.lastText().find("user-defined subject"), std::string::npos) << messages.lastText();
            // The refusal happens within the index change itself, so the box is back at the
            // earlier subject at once, without OK being pressed.
            EXPECT_EQ(subject->currentIndex(), 2);
            EXPECT_EQ(basis->currentIndex(), 0);
            EXPECT_EQ(basis->count(), before.size());
            EXPECT_EQ(basis->itemText(0), "Weight");
            d->reject();
        },
        request, working);
}

// Checks the conversion both ways: 2.5 years is stored as 2.5 * 12 = 30 months with the years flag
// set, and reopening shows 30 / 12 = 2.5 again.
TEST_F(HumanEditorDialogs, YearsGoInAsMonthsAndComeBackAsYears)
{
    HumanBodyDataRequest request;
    HuInfo working;
    ASSERT_TRUE(addNew(
        [](HuGebodDlg* d) {
            retype(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Child");
            choose(d->control<QComboBox>(HuGebodDlg::IDC_SUBJECT), 0);
            choose(d->control<QComboBox>(HuGebodDlg::IDC_BASIS), 0);
            QTest::mouseClick(d->control<QRadioButton>(HuGebodDlg::IDC_YEARS), Qt::LeftButton);
            // A child's weight is entered as a value only, so the percentile choice must be off.
            EXPECT_FALSE(d->control<QWidget>(HuGebodDlg::IDC_WEIGHT_PERCENTILE)->isEnabled());
            retype(d->control<QLineEdit>(HuGebodDlg::IDC_AGE), "2.5");
            pressOk(d);
        },
        request, working))
        << messages.lastText();
    EXPECT_FLOAT_EQ(request.human->info.ageMonths, 30.0f);
    EXPECT_EQ(request.human->info.ageInYears, 1);

    // Information on the generated human reopens the dialog with its own choices.
    auto* human = request.human.release();
    // The id goes into the edit request, so that the check for duplicate names can tell this human
    // from the others.
    const int32_t id = humans.addNode(human);
    HumanBodyDataRequest edit;
    // The dialog works on a copy, and the human's own information is replaced only on success.
    HuInfo changed = human->info;
    edit.info = &changed;
    edit.edited = human;
    edit.newHuman = false;
    edit.id = id;
    whenShown<HuGebodDlg>([](HuGebodDlg* d) {
        EXPECT_TRUE(d->control<QRadioButton>(HuGebodDlg::IDC_YEARS)->isChecked());
        EXPECT_EQ(d->control<QLineEdit>(HuGebodDlg::IDC_AGE)->text(), "2.5");
        EXPECT_EQ(d->control<QLineEdit>(HuGebodDlg::IDC_NAME)->text(), "Child");
        // Its own name is no other human's.
        pressOk(d);
    });
    // Set by hand after generation, so finding 0.2 afterwards proves that the colour was kept.
    // Queuing the action earlier does no harm, as it runs only inside the dialog's loop.
    human->segments[4].color = Vector3(0.1f, 0.2f, 0.3f);
    const float mass = human->segments[4].mass;
    EXPECT_TRUE(layer.humanBodyData(nullptr, edit)) << messages.lastText();
    // Made again from the same inputs: the same body, in the colours it was shown in.
    EXPECT_FLOAT_EQ(human->segments[4].mass, mass);
    EXPECT_FLOAT_EQ(human->segments[4].color.y, 0.2f);
}

// What the segment editors changed in a generated human stays when its information is confirmed
// with the body data as they were, in every unit system (in SI the weight box shows 160 lb
// rounded as 711.7 N); a new name and seat are taken. A changed weight makes the body anew.
TEST_F(HumanEditorDialogs, InformationWithTheSameBodyDataKeepsTheEditedSegments)
{
    for (const char* units : {"units.us", "units.si"}) {
        // Every pass generates in US units, so that 160 means pounds, and only then switches to
        // the units under test. The second pass relies on this too. The conversion factors are
        // recomputed after each load.
        ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + "units.us"));
        language.table.computeConversionFactors();
        HumanBodyDataRequest request;
        HuInfo working;
        ASSERT_TRUE(addNew(
            [&](HuGebodDlg* d) {
                retype(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), QString("Walker ") + units);
                retype(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), "160");
                pressOk(d);
            },
            request, working))
            << messages.lastText();
        auto* human = request.human.release();
        const int32_t id = humans.addNode(human);
        ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + units));
        language.table.computeConversionFactors();

        // The head made heavier in its inertia editor.
        human->segments[4].mass *= 1.1f;
        // A snapshot of the whole segment image. The explicit length keeps the zero bytes in it.
        const std::string body(reinterpret_cast<const char*>(human->segments.get()), kHuSegmentsImageSize);
        const HuInfo before = human->info;
        // Runs one information dialog on the existing human. Each call starts from the human's
        // current information, so the second one builds on the new name and seat.
        auto inform = [&](std::function<void(HuGebodDlg*)> action) {
            HumanBodyDataRequest edit;
            HuInfo changed = human->info;
            edit.info = &changed;
            edit.edited = human;
            edit.newHuman = false;
            edit.id = id;
            whenShown<HuGebodDlg>(action);
            return layer.humanBodyData(nullptr, edit);
        };
        ASSERT_TRUE(inform([&](HuGebodDlg* d) {
            retype(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Pedestrian");
            choose(d->control<QComboBox>(HuGebodDlg::IDC_LOCATION), 9);
            pressOk(d);
        })) << messages.lastText();
        // Compared inside EXPECT_TRUE so that a failure prints the message and not the raw bytes.
        EXPECT_TRUE(std::string(reinterpret_cast<const char*>(human->segments.get()), kHuSegmentsImageSize) == body)
            << units << ": the edited segments were made anew";
        EXPECT_STREQ(human->info.name, "Pedestrian") << units;
        EXPECT_EQ(human->info.location, 9) << units;
        // The name and seat have changed and the inputs still count as the same, so neither is one
        // of them. In SI the box shows 711.7 N, which read back literally is about 159.997 lb;
        // that rounding must not count as a new weight.
        EXPECT_TRUE(sameGebodInputs(human->info, before)) << units << ": " << human->info.weight;

        // Another weight: the body is made anew from it.
        ASSERT_TRUE(inform([&](HuGebodDlg* d) {
            // 800 N is about 179.8 lb, so both unit systems ask for nearly the same new weight.
            // The std::string makes this a comparison of text, not of pointers.
            retype(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), units == std::string("units.si") ? "800" : "180");
            pressOk(d);
        })) << messages.lastText();
        EXPECT_FALSE(std::string(reinterpret_cast<const char*>(human->segments.get()), kHuSegmentsImageSize) == body)
            << units;
        EXPECT_FALSE(sameGebodInputs(human->info, before)) << units;
        // The human is called "Pedestrian" by now. Left in the manager, it would make the second
        // pass fail, because that pass takes the same name.
        humans.removeNode(id);
    }
    ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + "units.us"));
    language.table.computeConversionFactors();
}

TEST_F(HumanEditorDialogs, AFailedGenerationLeavesTheHumanAsItWas)
{
    auto* human = new HumanNode(true, false);
    // The human is filled in by hand, not generated. The name and the odd mass of 0.123 are
    // markers that would be lost if a failed generation wrote anything.
    copyBoundedText(human->info.name, sizeof human->info.name, "Made");
    human->info.sex = -1;
    human->segments[4].mass = 0.123f;
    const int32_t id = humans.addNode(human);
    // The temporary folder holds no such file, so opening the data fails after the dialog's input
    // has passed its checks.
    layer.dataFile = dir.file("missing.dat");
    HumanBodyDataRequest edit;
    HuInfo changed = human->info;
    edit.info = &changed;
    edit.edited = human;
    edit.newHuman = false;
    edit.id = id;
    whenShown<HuGebodDlg>([&](HuGebodDlg* d) {
        retype(d->control<QLineEdit>(HuGebodDlg::IDC_NAME), "Renamed");
        // Another weight: the body is to be made anew.
        retype(d->control<QLineEdit>(HuGebodDlg::IDC_WEIGHT), "150");
        pressOk(d);
        // The code tells a file that would not open from a refused input, which would also leave
        // the dialog open.
        EXPECT_EQ(d->lastCode(), kGebodFileOpen);
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    EXPECT_FALSE(layer.humanBodyData(nullptr, edit));
    EXPECT_NE(messages.lastText().find("could not be opened"), std::string::npos) << messages.lastText();
    // "Renamed" was typed and OK pressed, yet the name is taken only together with a successful
    // generation.
    EXPECT_STREQ(human->info.name, "Made");
    EXPECT_FLOAT_EQ(human->segments[4].mass, 0.123f);
    // Cancel kept the profile's choices as they were.
    EXPECT_EQ(readGebodChoices(layer.profilePath), GebodChoices());
}

// A catalogue of database humans with the given key bits.
VdbCatalog catalogOf(const std::vector<int32_t>& keys)
{
    VdbSet set;
    for (int32_t key : keys) {
        // Only the key bits are filled in; the rest of the summary keeps its defaults.
        VdbHumanSummary summary;
        summary.keyBits = key;
        set.humans.push_back(summary);
    }
    VdbCatalog catalog;
    catalog.merge(set, false);
    return catalog;
}

TEST_F(HumanEditorDialogs, InformationOffersTheDatabasesClassesAndFollowsAnAutomaticName)
{
    // Each key has one bit for sex, age, weight and height. The class is the shift from the
    // group's first bit: in the third key 2 is 1 << 1 (sex 1), 32 is 4 << 3 (age 3), 512 is 128 <<
    // 2 (weight 2) and 2048 is 1024 << 1 (height 1). These are the values expected at the end of
    // the test.
    VdbCatalog catalog = catalogOf({2 | 4 | 256 | 4096, 2 | 4 | 256 | 8192, 2 | 32 | 512 | 2048});
    HuInfo info;
    // The classes match the first key, so the dialog opens on a human the catalogue really has.
    info.sex = 1;
    info.ageClass = 0;
    info.weightClass = 1;
    info.heightClass = 2;
    info.location = 1;
    // Spelled exactly as the name made from these classes, which is what lets it follow the lists;
    // a name of the user's own would not be automatic.
    copyBoundedText(info.name, sizeof info.name, "Female Adult Wt% 50 Ht% 50");
    CHuInfoDlg dialog(info, &catalog, &humans, 0, true);
    auto* sex = dialog.control<QComboBox>(CHuInfoDlg::IDC_SEX);
    // All three keys are female, so the catalogue leaves a single sex to offer.
    ASSERT_EQ(sex->count(), 1);
    EXPECT_EQ(sex->itemText(0), "Female");
    auto* height = dialog.control<QComboBox>(CHuInfoDlg::IDC_HEIGHT);
    EXPECT_EQ(height->currentText(), "50");
    // The two adult keys differ only in height, so this list holds 50 and 95, and index 1 is 95.
    choose(height, 1);
    auto* name = dialog.control<QLineEdit>(CHuInfoDlg::IDC_NAME);
    EXPECT_EQ(name->text(), "Female Adult Wt% 50 Ht% 95");
    // Only the third key is a six-year-old, so weight and height must move to its classes, 97.5
    // and 5, and the name with them.
    choose(dialog.control<QComboBox>(CHuInfoDlg::IDC_AGE), 1);
    EXPECT_EQ(name->text(), "Female 6 Year Wt% 97.5 Ht% 5");
    retype(name, "Passenger");
    // This dialog has no modal loop of its own: the click is sent directly, and a refusal simply
    // leaves the object ready for the next try.
    pressOk(&dialog);
    EXPECT_NE(messages.lastText().find("another human"), std::string::npos);
    EXPECT_EQ(dialog.focusWidget(), name);
    retype(name, "Cyclist");
    choose(dialog.control<QComboBox>(CHuInfoDlg::IDC_LOCATION), 9);
    pressOk(&dialog);
    // Read from the stored result, since exec was not called.
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_STREQ(dialog.info().name, "Cyclist");
    EXPECT_EQ(dialog.info().sex, 1);
    EXPECT_EQ(dialog.info().ageClass, 3);
    EXPECT_EQ(dialog.info().weightClass, 2);
    EXPECT_EQ(dialog.info().heightClass, 1);
    EXPECT_EQ(dialog.info().location, 9);
}

TEST_F(HumanEditorDialogs, InformationOfAHumanUsedByCalculatedEventsChangesOnlyTheName)
{
    // The two keys differ only in sex, so the sex list would have a real choice to offer. Its
    // being disabled comes from the last constructor argument, which is true in the test above.
    VdbCatalog catalog = catalogOf({1 | 4 | 256 | 4096, 2 | 4 | 256 | 4096});
    HuInfo info;
    CHuInfoDlg dialog(info, &catalog, &humans, 0, false);
    for (int id : {CHuInfoDlg::IDC_LOCATION, CHuInfoDlg::IDC_SEX, CHuInfoDlg::IDC_AGE, CHuInfoDlg::IDC_WEIGHT,
                   CHuInfoDlg::IDC_HEIGHT})
        EXPECT_FALSE(dialog.control<QWidget>(id)->isEnabled()) << id;
    EXPECT_TRUE(dialog.control<QWidget>(CHuInfoDlg::IDC_NAME)->isEnabled());
}

}  // namespace
