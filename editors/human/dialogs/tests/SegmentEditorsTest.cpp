// The segment panel and its editors through the folder's layer, over a fake shell, on the
// offscreen platform.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "editors/human/dialogs/CHuInjuryToleranceDlg.h"
#include "editors/human/dialogs/CHumCGDlg.h"
#include "editors/human/dialogs/HuInertiaDlg.h"
#include "editors/human/dialogs/HuJointDataDlg.h"
#include "editors/human/dialogs/HuJointPropertiesDlg.h"
#include "editors/human/dialogs/HumanEditorLayer.h"
#include "foundation/AppServices.h"
#include "foundation/FixedText.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "platform/tests/TempDir.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Drives the segment panel and its inertia, tolerance and joint editors with simulated keys and
// clicks, then checks the stored human, the recorded messages and the calls the fake shell
// received. Actions are queued with whenOpen before the call that opens a dialog, because that
// call blocks until the dialog closes; nested dialogs queue their own action from inside the outer
// one. The fixture supplies one human whose segment 5 has known values, and its throughPanel goes
// from the layer through the panel to an editor. Messages and shell calls pile up during a test,
// so tests that check several runs clear them where it matters.
template <typename Dialog>
void whenOpen(std::function<void(Dialog*)> action)
{
    // A zero timer fires once an event loop runs, which here is the loop of the modal dialog about
    // to open. The action is captured by value because whenOpen has returned by then.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog shown";
            // Whatever modal dialog is up instead gets closed, since otherwise its loop would keep
            // running and the test would hang rather than fail.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        action(dialog);
    });
}

// The click is delivered synchronously: if the button's handler runs a modal dialog, this returns
// after that dialog has closed. Queue the action for it beforehand.
void click(QWidget* dialog, int id) { QTest::mouseClick(findControl<QPushButton>(dialog, id), Qt::LeftButton); }

// Goes through key events rather than setText, so the box emits textEdited as it does for a user;
// setText emits textChanged alone. The old text is selected and deleted first, so the typed text
// replaces it.
void retypeBox(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Joins the raw memory of the info, segments, joints and tolerance into one string, so a before
// and after comparison also catches changes too small for a rounded box to show. Other members of
// the node are not covered.
std::string humanBytes(const HumanNode& human)
{
    std::string bytes(reinterpret_cast<const char*>(&human.info), sizeof human.info);
    bytes.append(reinterpret_cast<const char*>(human.segments.get()), sizeof(HuSegment) * kHumanSegmentCount);
    bytes.append(reinterpret_cast<const char*>(human.joints.get()), sizeof(HuJoint) * kHumanJointCount);
    bytes.append(reinterpret_cast<const char*>(human.injuryTolerance.get()), sizeof(HuInjuryTolerance));
    return bytes;
}

// Holds one human and the layer under test. Member order matters: members are destroyed in
// reverse, so the layer goes before the shell it was built on, and the shell before the humans it
// points to.
class SegmentEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.humans = &humans;
        shell.caseGravity = 386.4f;
        // The node added to the manager is the one the editors change, so the tests read results
        // through the human pointer. The fixture does not delete it.
        auto* made = new HumanNode(true, false);
        copyBoundedText(made->info.name, sizeof made->info.name, "Driver");
        made->segments[5].mass = 0.05f;
        made->segments[5].inertia = Vector3(1.5f, 2.5f, 3.5f);
        // The right upper leg holds the hip (joint 4) and the knee (joint 5); the knee shown first.
        HuJointList& list = made->segments[5].jointList;
        // Two joints with index 1 current, so the joint editor has to open on the second entry; a
        // dialog that just took the first would be noticed.
        list.count = 2;
        list.currentIndex = 1;
        // Joint numbers are stored from zero and shown from one: 4 here appears as "Joint 5" and 5
        // as "Joint 6".
        list.entry[0].joint = 4;
        list.entry[0].position = Vector3(0, 0, -8);
        list.entry[1].joint = 5;
        list.entry[1].position = Vector3(0.5f, 0, 9);
        // Type 1 is the hinge and 0 the ball, as the joint properties test shows through its radio
        // buttons.
        made->joints[5].jointType = 1;
        // Stored per radian: 114591.56 divided by 57.29578 degrees per radian is 2000 per degree,
        // a round number for the properties test to look for.
        made->joints[5].stopElastMax = Vector3(114591.56f, 114591.56f, 114591.56f);
        id = humans.addNode(made);
        humans.setCurrentId(id);
        human = made;
    }
    // The panel's button, then the editor driven by the action; what the layer answered.
    template <typename Editor>
    bool throughPanel(int segment, int button, std::function<void(Editor*)> action)
    {
        // The editor's action is queued before the panel's button is clicked, as the click may not
        // return until the editor has closed. Nothing here closes the panel, so the layer call
        // returns only if choosing an editor also ends the panel. The action itself must close the
        // editor.
        whenOpen<CHumCGDlg>([button, action](CHumCGDlg* panel) {
            whenOpen<Editor>(action);
            click(panel, button);
        });
        return layer.humanSegment(nullptr, segment);
    }

    ScopedGravity caseGravity{386.4f};
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    HumanManager humans;
    apitest::FakeShellServices shell;
    HumanEditorLayer layer{shell};
    HumanNode* human = nullptr;
    int32_t id = 0;
};

// Matches any part of a recorded call, so a short word such as "mark" also hits longer calls
// containing it. That makes the negative checks strict and the positive ones loose.
bool marked(const apitest::FakeShellServices& shell, const std::string& what)
{
    for (const std::string& call : shell.calls)
        if (call.find(what) != std::string::npos)
            return true;
    return false;
}

TEST_F(SegmentEditors, InertiasFollowTheWeightAndMarkTheEvents)
{
    const bool colour = throughPanel<HuInertiaDlg>(5, CHumCGDlg::IDC_INERTIA, [](HuInertiaDlg* d) {
        auto* weight = d->control<QLineEdit>(HuInertiaDlg::IDC_WEIGHT);
        // Weight is mass times gravity: 0.05 * 386.4 = 19.32.
        EXPECT_EQ(weight->text(), "19.32");
        EXPECT_EQ(d->control<QLineEdit>(HuInertiaDlg::IDC_MASS)->text(), "0.05000");
        retypeBox(weight, "20");
        // The mass follows while the weight is typed: 20 / 386.4 = 0.0517598, shown with five
        // decimals.
        EXPECT_EQ(d->control<QLineEdit>(HuInertiaDlg::IDC_MASS)->text(), "0.05176");
        // The total weight does not follow the typing.
        const QString total = d->control<QLineEdit>(HuInertiaDlg::IDC_TOTAL)->text();
        retypeBox(weight, "21");
        EXPECT_EQ(d->control<QLineEdit>(HuInertiaDlg::IDC_TOTAL)->text(), total);
        // Back to 20 so that the mass box again reads 0.05176, the value checked after OK.
        retypeBox(weight, "20");
        retypeBox(d->control<QLineEdit>(HuInertiaDlg::IDC_ROLL), "0.5");
        click(d, kIdOk);
    });
    // False because an editor was chosen; true is the answer that leaves the colour to the caller.
    EXPECT_FALSE(colour);
    // The rounded text of the mass box is what gets stored, not the quotient 0.0517598, which
    // differs by far more than this comparison allows.
    EXPECT_FLOAT_EQ(human->segments[5].mass, 0.05176f);
    // Roll in the first inertia, in program units (shown per foot).
    EXPECT_NEAR(human->segments[5].inertia.x, 6.0f, 1e-4);
    // The pitch box was not touched, so its inertia must come back as it was, within the rounding
    // of a display per foot. The typed roll of 0.5 became 0.5 * 12 = 6.
    EXPECT_NEAR(human->segments[5].inertia.y, 2.5f, 1e-3);
    EXPECT_TRUE(marked(shell, "modified"));
    EXPECT_EQ(shell.statusText(), "");
}

TEST_F(SegmentEditors, RefusedValuesAndCancelLeaveTheHumanAsItWas)
{
    const std::string before = humanBytes(*human);
    struct Case {
        const char* what;
        int button;
        // Takes the base dialog class so that one table can hold cases for two different editors;
        // controls are therefore looked up with findControl.
        std::function<void(QDialog*)> act;
        std::string message;
    };
    const Case cases[] = {
        {"a weight out of range", CHumCGDlg::IDC_INERTIA,
         [](QDialog* d) {
             auto* weight = findControl<QLineEdit>(d, HuInertiaDlg::IDC_WEIGHT);
             retypeBox(weight, "9000");
             click(d, kIdOk);
             // A refused OK leaves the dialog open with the focus in the box at fault, so the user
             // can correct it.
             EXPECT_EQ(d->focusWidget(), weight);
             EXPECT_TRUE(d->isVisible());
             // The refusal kept the dialog running, so it has to be closed here or the layer call
             // would not return.
             d->reject();
         },
         "Weight is out of range"},
        {"a roll that is no number", CHumCGDlg::IDC_INERTIA,
         [](QDialog* d) {
             auto* roll = findControl<QLineEdit>(d, HuInertiaDlg::IDC_ROLL);
             retypeBox(roll, "big");
             click(d, kIdOk);
             EXPECT_EQ(d->focusWidget(), roll);
             d->reject();
         },
         "'big' is not a number"},
        {"a knee force out of range", CHumCGDlg::IDC_TOLERANCE,
         [](QDialog* d) {
             auto* knee = findControl<QLineEdit>(d, CHuInjuryToleranceDlg::IDC_KNEE);
             retypeBox(knee, "-5");
             click(d, kIdOk);
             EXPECT_EQ(d->focusWidget(), knee);
             d->reject();
         },
         "out of range"},
        {"Cancel after edits", CHumCGDlg::IDC_TOLERANCE,
         [](QDialog* d) {
             retypeBox(findControl<QLineEdit>(d, CHuInjuryToleranceDlg::IDC_HIC), "700");
             click(d, kIdCancel);
         },
         ""},
    };
    for (const Case& c : cases) {
        // Start each case with empty records, otherwise a message or call from the previous one
        // could satisfy or spoil the checks below.
        messages.clear();
        shell.calls.clear();
        whenOpen<CHumCGDlg>([&c](CHumCGDlg* panel) {
            // Uses a timer directly instead of whenOpen because the editor's class differs from
            // case to case.
            QTimer::singleShot(0, [&c] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr) << c.what;
                c.act(d);
            });
            click(panel, c.button);
        });
        EXPECT_FALSE(layer.humanSegment(nullptr, 5)) << c.what;
        // An empty expected message is found in any text, so the Cancel case makes no demand here.
        EXPECT_NE(messages.lastText().find(c.message), std::string::npos) << c.what << ": " << messages.lastText();
        // Compared with the snapshot from before the first case, so a change that slips through is
        // reported for the later cases too.
        EXPECT_EQ(humanBytes(*human), before) << c.what;
        EXPECT_FALSE(marked(shell, "modified")) << c.what;
        EXPECT_FALSE(marked(shell, "mark")) << c.what;
    }
}

TEST_F(SegmentEditors, WithoutGravityTheWeightIsRefused)
{
    // Only the shell's gravity is zeroed; the scoped gravity of the fixture stays at 386.4. The
    // refusal therefore depends on the value the shell reports.
    shell.caseGravity = 0;
    const std::string before = humanBytes(*human);
    throughPanel<HuInertiaDlg>(5, CHumCGDlg::IDC_INERTIA, [](HuInertiaDlg* d) {
        auto* weight = d->control<QLineEdit>(HuInertiaDlg::IDC_WEIGHT);
        // OK is refused although nothing was typed: with zero gravity a weight cannot be turned
        // back into a mass.
        click(d, kIdOk);
        EXPECT_EQ(d->focusWidget(), weight);
        d->reject();
    });
    EXPECT_NE(messages.lastText().find("no gravity"), std::string::npos) << messages.lastText();
    EXPECT_EQ(humanBytes(*human), before);
}

TEST_F(SegmentEditors, ToleranceOkWithoutEditsKeepsEveryValueAndMarksNothing)
{
    HuInjuryTolerance& t = *human->injuryTolerance;
    t.hic = 1000;
    t.headPitch = 1234.56f;
    // 10 g, as 10 * 386.4 = 3864.
    t.headSideAccel = 3864;
    t.chestSI = 850;
    t.chestFwdAccel = 23184;  // 60 g
    t.kneeForce = 2250;
    const HuInjuryTolerance before = t;
    // Opened from segment 2, while the refusal test uses segment 5: the tolerances belong to the
    // human, not to a segment.
    throughPanel<CHuInjuryToleranceDlg>(2, CHumCGDlg::IDC_TOLERANCE, [](CHuInjuryToleranceDlg* d) {
        EXPECT_EQ(d->control<QLineEdit>(CHuInjuryToleranceDlg::IDC_HIC)->text().trimmed(), "1000.0");
        EXPECT_EQ(d->control<QLineEdit>(CHuInjuryToleranceDlg::IDC_LAP_RIGHT)->text().trimmed(), "0.1");
        click(d, kIdOk);
    });
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // Each value keeps its bytes, also those its box shows rounded (head side and chest
    // accelerations in g, head pitch per degree).
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    EXPECT_FALSE(marked(shell, "modified"));

    // A value typed goes in through its own key; the others keep theirs.
    throughPanel<CHuInjuryToleranceDlg>(2, CHumCGDlg::IDC_TOLERANCE, [](CHuInjuryToleranceDlg* d) {
        retypeBox(d->control<QLineEdit>(CHuInjuryToleranceDlg::IDC_HEAD_SIDE), "12");
        click(d, kIdOk);
    });
    // 12 g typed is stored as 12 * 386.4 = 4636.8; the margin of 1.0 allows for a slightly
    // different gravity constant in the conversion.
    EXPECT_NEAR(t.headSideAccel, 12 * 386.4, 1.0);
    EXPECT_FLOAT_EQ(t.headPitch, before.headPitch);
    EXPECT_FLOAT_EQ(t.chestFwdAccel, before.chestFwdAccel);
    // The shell's calls were not cleared between the two runs, but the first was just shown to
    // have left no such mark, so this one comes from the second.
    EXPECT_TRUE(marked(shell, "modified"));
}

TEST_F(SegmentEditors, TheColourButtonAndEnterLeaveTheColourToTheView)
{
    whenOpen<CHumCGDlg>([](CHumCGDlg* panel) {
        EXPECT_EQ(panel->windowTitle(), "Rt_Upper_Leg");
        for (int button : {CHumCGDlg::IDC_INERTIA, CHumCGDlg::IDC_ELLIPSOIDS, CHumCGDlg::IDC_TOLERANCE, CHumCGDlg::IDC_JOINTS})
            EXPECT_TRUE(panel->findChild<QPushButton*>(QString::number(button))->isEnabled()) << button;
        // Enter gives the same answer as the colour button, true, whereas Cancel below gives
        // false.
        QTest::keyClick(panel, Qt::Key_Return);
    });
    EXPECT_TRUE(layer.humanSegment(nullptr, 5));
    whenOpen<CHumCGDlg>([](CHumCGDlg* panel) { click(panel, kIdCancel); });
    EXPECT_FALSE(layer.humanSegment(nullptr, 5));
    // Neither way out touches the shell: the layer only returns the choice, and acting on it is up
    // to the caller.
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(SegmentEditors, JointPositionsChosenTypedAndStoredWithTheFigure)
{
    throughPanel<HuJointDataDlg>(5, CHumCGDlg::IDC_JOINTS, [](HuJointDataDlg* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Joint Data : Driver(Rt Upper Leg)");
        auto* joint = d->control<QComboBox>(HuJointDataDlg::IDC_JOINT);
        ASSERT_EQ(joint->count(), 2);
        EXPECT_EQ(joint->itemText(0), "Joint 5");
        EXPECT_EQ(joint->itemText(1), "Joint 6");
        EXPECT_EQ(joint->currentIndex(), 1);
        // The ampersand marking the keyboard shortcut is removed so that the check does not depend
        // on which letter carries it.
        EXPECT_EQ(d->control<QLabel>(HuJointDataDlg::IDC_I_LABEL)->text().remove(QLatin1Char('&')), "Coordinates (in) - i :");
        auto* i = d->control<QLineEdit>(HuJointDataDlg::IDC_I);
        auto* k = d->control<QLineEdit>(HuJointDataDlg::IDC_K);
        EXPECT_EQ(i->text(), "0.50");
        EXPECT_EQ(k->text(), "9.00");
        // Typed for the knee, kept when the hip is chosen, unchecked until OK.
        retypeBox(k, "9.5");
        // Switching joints must put the typed 9.5 aside for the knee before the boxes are filled
        // with the hip's position.
        joint->setCurrentIndex(0);
        EXPECT_EQ(k->text(), "-8.00");
        retypeBox(findControl<QLineEdit>(d, HuJointDataDlg::IDC_J), "1.25");
        click(d, kIdOk);
    });
    const HuJointList& list = human->segments[5].jointList;
    // OK also stores which joint was showing, so the editor moves the current index from 1 to 0.
    EXPECT_EQ(list.currentIndex, 0);
    EXPECT_FLOAT_EQ(list.entry[1].position.z, 9.5f);
    EXPECT_FLOAT_EQ(list.entry[0].position.y, 1.25f);
    EXPECT_FLOAT_EQ(list.entry[0].position.z, -8.0f);
    EXPECT_TRUE(marked(shell, "modified"));
    // Accepted joint changes are expected to drop the selection as well as mark the case modified;
    // the refusal test checks that neither happens.
    EXPECT_TRUE(marked(shell, "deselect"));
    EXPECT_EQ(shell.statusText(), "");
}

TEST_F(SegmentEditors, JointRefusalsAndCancelsLeaveTheHumanAsItWas)
{
    const std::string before = humanBytes(*human);
    struct Case {
        const char* what;
        std::function<void(HuJointDataDlg*)> act;
        std::string message;
    };
    const Case cases[] = {
        {"a coordinate out of range",
         [](HuJointDataDlg* d) {
             auto* j = d->control<QLineEdit>(HuJointDataDlg::IDC_J);
             retypeBox(j, "500");
             click(d, kIdOk);
             EXPECT_EQ(d->focusWidget(), j);
             EXPECT_TRUE(d->isVisible());
             d->reject();
         },
         "Coordinates - j is out of range"},
        {"a coordinate that is no number, then another joint chosen",
         [](HuJointDataDlg* d) {
             auto* i = d->control<QLineEdit>(HuJointDataDlg::IDC_I);
             retypeBox(i, "left");
             d->control<QComboBox>(HuJointDataDlg::IDC_JOINT)->setCurrentIndex(0);
             // Text that is no number cannot be put aside for the joint being left, so the choice
             // springs back to index 1 and the focus returns to the bad box.
             EXPECT_EQ(d->control<QComboBox>(HuJointDataDlg::IDC_JOINT)->currentIndex(), 1);
             EXPECT_EQ(d->focusWidget(), i);
             d->reject();
         },
         "'left' is not a number"},
        {"properties OK, then joint data Cancel",
         [](HuJointDataDlg* d) {
             // Shows that the inner action really ran. Capturing this local by reference works
             // because the click on the properties button returns only after the properties dialog
             // has closed.
             bool edited = false;
             whenOpen<HuJointPropertiesDlg>([&edited](HuJointPropertiesDlg* p) {
                 retypeBox(p->control<QLineEdit>(HuJointPropertiesDlg::editId(0, 0)), "45");
                 QTest::mouseClick(p->control<QRadioButton>(HuJointPropertiesDlg::IDC_BALL), Qt::LeftButton);
                 click(p, kIdOk);
                 edited = true;
             });
             click(d, HuJointDataDlg::IDC_PROPERTIES);
             EXPECT_TRUE(edited);
             // OK in the properties dialog hands its values to the joint data dialog alone, so
             // Cancel here must discard the 45 degrees and the ball type too.
             click(d, kIdCancel);
         },
         ""},
    };
    for (const Case& c : cases) {
        messages.clear();
        shell.calls.clear();
        throughPanel<HuJointDataDlg>(5, CHumCGDlg::IDC_JOINTS, c.act);
        EXPECT_NE(messages.lastText().find(c.message), std::string::npos) << c.what << ": " << messages.lastText();
        EXPECT_EQ(humanBytes(*human), before) << c.what;
        EXPECT_FALSE(marked(shell, "modified")) << c.what;
        EXPECT_FALSE(marked(shell, "deselect")) << c.what;
    }
}

TEST_F(SegmentEditors, JointPropertiesPerDegreeShownPerRadianStored)
{
    // Stiffness shown per inch-pound and degree.
    TempDir dir;
    {
        // The inner scope closes the stream, so the line is on disk before the table reads the
        // file.
        std::ofstream units(dir.file("units.us"));
        units << "UNIT_TORSIONAL_STIFFNESS\tin*lb/deg\n";
    }
    ASSERT_TRUE(language.table.loadUnitsFile(dir.file("units.us")));
    // The conversion factors are derived from the unit names, so they have to be computed again
    // after the new units are loaded and before a dialog opens.
    language.table.computeConversionFactors();
    throughPanel<HuJointDataDlg>(5, CHumCGDlg::IDC_JOINTS, [](HuJointDataDlg* d) {
        whenOpen<HuJointPropertiesDlg>([](HuJointPropertiesDlg* p) {
            EXPECT_EQ(p->windowTitle().toStdString(), "Joint Properties : Driver(Joint 6)");
            // The dialog reports the joint counted from zero, while its title counts from one.
            EXPECT_EQ(p->joint(), 5);
            EXPECT_TRUE(p->control<QRadioButton>(HuJointPropertiesDlg::IDC_HINGE)->isChecked());
            EXPECT_EQ(p->control<QLabel>(HuJointPropertiesDlg::labelId(2))->text().remove(QLatin1Char('&')),
                      "Stop elasticity for + axis rotation (in*lb/deg) :");
            EXPECT_EQ(p->control<QLabel>(HuJointPropertiesDlg::labelId(4))->text().remove(QLatin1Char('&')),
                      "Stop energy dissipation :");
            // Row 2, axis 1 is the y of the stop elasticity: 114591.56 per radian divided by
            // 57.29578 gives 2000 per degree.
            EXPECT_EQ(p->control<QLineEdit>(HuJointPropertiesDlg::editId(2, 1))->text().trimmed(), "2000.0000");
            retypeBox(p->control<QLineEdit>(HuJointPropertiesDlg::editId(5, 2)), "10");
            retypeBox(p->control<QLineEdit>(HuJointPropertiesDlg::editId(0, 0)), "30");
            QTest::mouseClick(p->control<QRadioButton>(HuJointPropertiesDlg::IDC_BALL), Qt::LeftButton);
            click(p, kIdOk);
        });
        click(d, HuJointDataDlg::IDC_PROPERTIES);
        // The properties reach the human only with this second OK.
        click(d, kIdOk);
    });
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    const HuJoint& knee = human->joints[5];
    EXPECT_EQ(knee.jointType, 0);
    // 10 per degree times 57.29578 is 572.96 per radian. The angle goes the other way: 30 degrees
    // divided by 57.29578 is 0.5235988 radians.
    EXPECT_NEAR(knee.linearElasticCoeff.z, 572.96, 0.01);
    EXPECT_NEAR(knee.angleMax.x, 0.5235988, 1e-6);
    // Shown but not edited, so it must survive the trip through degrees and back.
    EXPECT_NEAR(knee.stopElastMax.y, 114591.56, 0.5);
    EXPECT_EQ(human->joints[4].jointType, 0);
    EXPECT_TRUE(marked(shell, "modified"));
}

TEST_F(SegmentEditors, AJointTheHumanDoesNotHaveIsRefusedAndAnEmptyListStoresNothing)
{
    human->segments[5].jointList.entry[1].joint = 14;
    // Taken after the bad joint number is planted, so the comparison covers just what the dialog
    // does.
    const std::string before = humanBytes(*human);
    throughPanel<HuJointDataDlg>(5, CHumCGDlg::IDC_JOINTS, [](HuJointDataDlg* d) {
        EXPECT_FALSE(d->control<QPushButton>(HuJointDataDlg::IDC_PROPERTIES)->isEnabled());
        EXPECT_EQ(d->control<QComboBox>(HuJointDataDlg::IDC_JOINT)->itemText(1), "Joint 15 (not in the human)");
        // The properties button follows the chosen entry: disabled for the joint that does not
        // exist, enabled again for the hip.
        d->control<QComboBox>(HuJointDataDlg::IDC_JOINT)->setCurrentIndex(0);
        EXPECT_TRUE(d->control<QPushButton>(HuJointDataDlg::IDC_PROPERTIES)->isEnabled());
        d->reject();
    });
    EXPECT_NE(messages.lastText().find("joint the human does not have"), std::string::npos) << messages.lastText();
    EXPECT_EQ(humanBytes(*human), before);

    human->segments[3].jointList.count = 0;
    // A position left in an entry beyond the count of zero. OK on an empty list must not write the
    // disabled coordinate boxes over it, so the 7 has to remain.
    human->segments[3].jointList.entry[0].position = Vector3(7, 7, 7);
    messages.clear();
    throughPanel<HuJointDataDlg>(3, CHumCGDlg::IDC_JOINTS, [](HuJointDataDlg* d) {
        EXPECT_EQ(d->control<QComboBox>(HuJointDataDlg::IDC_JOINT)->count(), 0);
        EXPECT_FALSE(d->control<QLineEdit>(HuJointDataDlg::IDC_I)->isEnabled());
        click(d, kIdOk);
    });
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_FLOAT_EQ(human->segments[3].jointList.entry[0].position.x, 7);
}

}  // namespace
