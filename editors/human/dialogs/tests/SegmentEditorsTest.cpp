// The segment panel and its editors through the folder's layer, over a fake shell, on the
// offscreen platform.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "editors/human/dialogs/CHuInjuryToleranceDlg.h"
#include "editors/human/dialogs/CHumCGDlg.h"
#include "editors/human/dialogs/HuInertiaDlg.h"
#include "editors/human/dialogs/HumanEditorLayer.h"
#include "foundation/AppServices.h"
#include "foundation/FixedText.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

template <typename Dialog>
void whenOpen(std::function<void(Dialog*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog shown";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        action(dialog);
    });
}

void click(QWidget* dialog, int id) { QTest::mouseClick(findControl<QPushButton>(dialog, id), Qt::LeftButton); }

void retypeBox(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

std::string humanBytes(const HumanNode& human)
{
    std::string bytes(reinterpret_cast<const char*>(&human.info), sizeof human.info);
    bytes.append(reinterpret_cast<const char*>(human.segments.get()), sizeof(HuSegment) * kHumanSegmentCount);
    bytes.append(reinterpret_cast<const char*>(human.joints.get()), sizeof(HuJoint) * kHumanJointCount);
    bytes.append(reinterpret_cast<const char*>(human.injuryTolerance.get()), sizeof(HuInjuryTolerance));
    return bytes;
}

class SegmentEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.humans = &humans;
        shell.caseGravity = 386.4f;
        auto* made = new HumanNode(true, false);
        copyBoundedText(made->info.name, sizeof made->info.name, "Driver");
        made->segments[5].mass = 0.05f;
        made->segments[5].inertia = Vector3(1.5f, 2.5f, 3.5f);
        id = humans.addNode(made);
        humans.setCurrentId(id);
        human = made;
    }
    // The panel's button, then the editor driven by the action; what the layer answered.
    template <typename Editor>
    bool throughPanel(int segment, int button, std::function<void(Editor*)> action)
    {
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
        EXPECT_EQ(weight->text(), "19.32");
        EXPECT_EQ(d->control<QLineEdit>(HuInertiaDlg::IDC_MASS)->text(), "0.05000");
        retypeBox(weight, "20");
        EXPECT_EQ(d->control<QLineEdit>(HuInertiaDlg::IDC_MASS)->text(), "0.05176");
        // The total weight does not follow the typing.
        const QString total = d->control<QLineEdit>(HuInertiaDlg::IDC_TOTAL)->text();
        retypeBox(weight, "21");
        EXPECT_EQ(d->control<QLineEdit>(HuInertiaDlg::IDC_TOTAL)->text(), total);
        retypeBox(weight, "20");
        retypeBox(d->control<QLineEdit>(HuInertiaDlg::IDC_ROLL), "0.5");
        click(d, kIdOk);
    });
    EXPECT_FALSE(colour);
    EXPECT_FLOAT_EQ(human->segments[5].mass, 0.05176f);
    // Roll in the first inertia, in program units (shown per foot).
    EXPECT_NEAR(human->segments[5].inertia.x, 6.0f, 1e-4);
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
        std::function<void(QDialog*)> act;
        std::string message;
    };
    const Case cases[] = {
        {"a weight out of range", CHumCGDlg::IDC_INERTIA,
         [](QDialog* d) {
             auto* weight = findControl<QLineEdit>(d, HuInertiaDlg::IDC_WEIGHT);
             retypeBox(weight, "9000");
             click(d, kIdOk);
             EXPECT_EQ(d->focusWidget(), weight);
             EXPECT_TRUE(d->isVisible());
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
        messages.clear();
        shell.calls.clear();
        whenOpen<CHumCGDlg>([&c](CHumCGDlg* panel) {
            QTimer::singleShot(0, [&c] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr) << c.what;
                c.act(d);
            });
            click(panel, c.button);
        });
        EXPECT_FALSE(layer.humanSegment(nullptr, 5)) << c.what;
        EXPECT_NE(messages.lastText().find(c.message), std::string::npos) << c.what << ": " << messages.lastText();
        EXPECT_EQ(humanBytes(*human), before) << c.what;
        EXPECT_FALSE(marked(shell, "modified")) << c.what;
        EXPECT_FALSE(marked(shell, "mark")) << c.what;
    }
}

TEST_F(SegmentEditors, WithoutGravityTheWeightIsRefused)
{
    shell.caseGravity = 0;
    const std::string before = humanBytes(*human);
    throughPanel<HuInertiaDlg>(5, CHumCGDlg::IDC_INERTIA, [](HuInertiaDlg* d) {
        auto* weight = d->control<QLineEdit>(HuInertiaDlg::IDC_WEIGHT);
        click(d, kIdOk);
        EXPECT_EQ(d->focusWidget(), weight);
        d->reject();
    });
    EXPECT_NE(messages.lastText().find("no gravity"), std::string::npos) << messages.lastText();
    EXPECT_EQ(humanBytes(*human), before);
}

TEST_F(SegmentEditors, ToleranceOkWithoutEditsKeepsEveryValueToItsShownDecimals)
{
    HuInjuryTolerance& t = *human->injuryTolerance;
    t.hic = 1000;
    t.headPitch = 1234.56f;
    t.headSideAccel = 3864;
    t.chestSI = 850;
    t.chestFwdAccel = 23184;  // 60 g
    t.kneeForce = 2250;
    const HuInjuryTolerance before = t;
    throughPanel<CHuInjuryToleranceDlg>(2, CHumCGDlg::IDC_TOLERANCE, [](CHuInjuryToleranceDlg* d) {
        EXPECT_EQ(d->control<QLineEdit>(CHuInjuryToleranceDlg::IDC_HIC)->text().trimmed(), "1000.0");
        EXPECT_EQ(d->control<QLineEdit>(CHuInjuryToleranceDlg::IDC_LAP_RIGHT)->text().trimmed(), "0.1");
        click(d, kIdOk);
    });
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // Each value through its own key and back, to the decimals it was shown with.
    EXPECT_FLOAT_EQ(t.hic, 1000);
    EXPECT_FLOAT_EQ(t.chestSI, 850);
    EXPECT_FLOAT_EQ(t.kneeForce, 2250);
    EXPECT_FLOAT_EQ(t.lapBeltLeft, before.lapBeltLeft);
    EXPECT_FLOAT_EQ(t.torsoBeltRight, before.torsoBeltRight);
    EXPECT_NEAR(t.headSideAccel, before.headSideAccel, 0.05 * 386.4);
    EXPECT_NEAR(t.chestFwdAccel, before.chestFwdAccel, 0.05 * 386.4);
    EXPECT_NEAR(t.headPitch, before.headPitch, 0.1);
    EXPECT_TRUE(marked(shell, "modified"));
}

TEST_F(SegmentEditors, TheColourButtonAndEnterLeaveTheColourToTheView)
{
    whenOpen<CHumCGDlg>([](CHumCGDlg* panel) {
        EXPECT_EQ(panel->windowTitle(), "Rt_Upper_Leg");
        EXPECT_FALSE(panel->findChild<QPushButton*>(QString::number(CHumCGDlg::IDC_JOINTS))->isEnabled());
        QTest::keyClick(panel, Qt::Key_Return);
    });
    EXPECT_TRUE(layer.humanSegment(nullptr, 5));
    whenOpen<CHumCGDlg>([](CHumCGDlg* panel) { click(panel, kIdCancel); });
    EXPECT_FALSE(layer.humanSegment(nullptr, 5));
    EXPECT_TRUE(shell.calls.empty());
}

}  // namespace
