// The calculation-method option dialogs, the TORVEX options, the vehicle mesh and the surface
// information options in the running program, opened by their commands and driven by clicks and
// keys sent through the X server: every option that can be changed is changed, OK stores it, and
// the stand-in method of the event's name receives exactly the bytes the event then holds.
// Pictures of every dialog are kept.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "calc/records/CalcInfo.h"
#include "events/methods/CGetSurfaceInfoDlg.h"
#include "events/methods/CMethodOptionsDlg.h"
#include "events/methods/CTorvexOptionsDlg.h"
#include "events/methods/CVehicleMeshDlg.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "foundation/Configuration.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/tests/x11/LayoutChecks.h"
#include "methods/StandInRecordLog.h"
#include "model/records/MessageType.h"
#include "platform/tests/TempDir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace eventwindow;

constexpr int kCalcInfoMessage = 47;

// The scale factor is part of the name, so runs at different scales keep separate pictures. With
// QT_SCALE_FACTOR unset, the name "torvex" gives "method-options-torvex-scale1".
QString optionPicture(const std::string& name)
{
    return QString::fromStdString("method-options-" + name) + QStringLiteral("-scale") +
           qEnvironmentVariable("QT_SCALE_FACTOR", "1");
}

// A value of a numeric entry other than the one shown: a point inside its typical range, as the
// field writes it.
QString otherNumberText(const ResourceNode& entry, const QString& shown)
{
    const ResourceLimits& l = entry.limits[0];
    // More than one point is tried because the field's format rounds: the first point may come out
    // as the very text already shown. With a typical range of 0 to 10 the points are 3.7, 6.1 and
    // 8.3 before conversion; if the field shows the text of 3.7, that of 6.1 is returned.
    for (double share : {0.37, 0.61, 0.83}) {
        const double program = l.typicalMin + (l.typicalMax - l.typicalMin) * share;
        // The limits are in program units, so convert with 1 turns the point into the units the
        // field shows. The tests go the other way, with 0, to get the stored value expected for a
        // typed text.
        const QString text = QString::fromStdString(formatNumber(fieldFormat(entry), entry.convert(float(program), 1)))
                                 .trimmed();
        if (text != shown.trimmed())
            return text;
    }
    // Reached when the three points are all written like the shown text, as in a very narrow
    // range. The caller then retypes the same value, and its later checks still hold for it.
    return shown;
}

class MethodOptionDialogsOnTheXServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string>{
            std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel"});
        // A fatal failure in SetUp skips the test body, so the tests may rely on a started
        // program, a connected input and a current event. TearDown still runs after such a
        // failure.
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        // This is the view's own process, the one used when an event is run by the play command.
        // sendToMethod makes a separate process and has to set the folder on that one itself.
        running->view()->physicsProcess()->setMethodsFolder(methods());
        ASSERT_TRUE(running->frame()->action(cmd::ModeEvent));
        running->frame()->action(cmd::ModeEvent)->trigger();
        ASSERT_NE(event(), nullptr);
        // The event takes the header of the stand-in method, which offers the collision mesh.
        sendToMethod(*event());
        // The checks inside sendToMethod are not fatal, so this one is what ends the setup when
        // the exchange did not bring the header the later tests build on.
        ASSERT_NE(event()->header.word(260), 0);
    }
    void TearDown() override
    {
        // The script is stopped first, so that no remaining step acts on a program that is being
        // taken down. The modified mark is then cleared before the program goes, since the tests
        // change the case.
        script.stop();
        if (running)
            running->document()->setModified(0);
        // The program is destroyed here, while the message recorder, the input and the log folder
        // still exist. Left to the member order, these would go first, because they are declared
        // after it.
        running.reset();
    }
    static std::string methods() { return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods"; }
    // The section is looked up at each call and dereferenced without a check, so a case must be
    // open; event() can be null until event mode has been entered.
    CalcManager& events() { return *running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    CalcNode* event() { return events().getCurrentNode(); }
    // A click on a button, or on the indicator of a radio button or check box (which a layout
    // may stretch past its text).
    void clickOn(QWidget* w)
    {
        // A radio button or check box is clicked near its left edge, anything else at its centre.
        // A box 200 wide and 20 high is clicked at (8, 10), and one only 10 wide at (5, 5) if it
        // is also 10 high.
        const bool indicator = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
        user.click(w, indicator ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center());
        user.sync();
    }
    // The states are refreshed before the action is asked, so the answer fits the present event
    // and selection and not those of an earlier refresh. The id must belong to an action of the
    // frame, as the pointer is used unchecked.
    bool enabled(int id)
    {
        running->frame()->refreshCommandStates();
        return running->frame()->action(id)->isEnabled();
    }
    ::testing::AssertionResult runScript(std::vector<Script::Step> steps, int boundMs = 60000)
    {
        // The steps go on while pumpUntil handles events. Two failures are told apart: the pump
        // ran out of time with the script unfinished, or the script finished by giving up on a
        // condition. Success needs a finished script with nothing given up.
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, boundMs))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed();
        return ::testing::AssertionSuccess();
    }
    // The event sent to the stand-in method of its name, as a run sends it: what the method
    // received, message by message.
    std::vector<standin::ReceivedMessage> sendToMethod(CalcNode& e)
    {
        // Each exchange gets its own log, so a test that sends the event repeatedly does not read
        // earlier messages again. SetUp takes received-0.log, and the first send in a test body
        // takes received-1.log.
        const std::string log = dir.path() + "/received-" + std::to_string(sent++) + ".log";
        PhysicsProcess process;
        process.setMethodsFolder(methods());
        // The environment has to be set before Start, because the method's process takes it over
        // when it is started. The variable names the file that is read back at the end.
        process.setExtraEnvironment({"VELDRA_STANDIN_RECORD=" + log});
        // These are EXPECT and not ASSERT because a fatal assertion cannot be used in a function
        // that returns a value. After a failure the log is still read, and the caller's count of
        // messages shows what is lacking.
        EXPECT_TRUE(process.Start(&e)) << messages.lastText();
        EXPECT_TRUE(process.SendAndVerify()) << messages.lastText();
        // A connection still open after the exchange is ended before the log is read.
        if (process.IsConnected())
            process.Stop();
        return standin::readRecordLog(log);
    }
    // The event record the method received equals the event's record, byte for byte.
    void expectMethodReceivedEvent(CalcNode& e, const std::string& what)
    {
        // Each call starts a new exchange with the event as it is now, so it belongs after the
        // dialog has closed and stored its values.
        const auto received = standin::messagesOfType(sendToMethod(e), kCalcInfoMessage);
        ASSERT_EQ(received.size(), 1u) << what;
        // The image is taken after the exchange, so the comparison is with the record as the event
        // holds it then. The sizes are asserted equal first, which keeps memcmp inside both
        // buffers.
        const std::vector<char> stored = e.info.image();
        ASSERT_EQ(received[0].size(), stored.size()) << what;
        EXPECT_EQ(std::memcmp(received[0].data(), stored.data(), stored.size()), 0) << what;
    }

    // Declared before the running program, so the environment and the installed dialogs exist
    // before it starts and outlive it.
    apptest::AppEnvironment environment;
    EventDialogsInstalled installed;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    MessageRecorder messages;
    Script script;
    TempDir dir;
    int sent = 0;
};

// The vehicle mesh command is left out here; its own test checks it after selecting a vehicle.
TEST_F(MethodOptionDialogsOnTheXServer, TheCommandsOfTheLayerAreEnabled)
{
    for (int id : {cmd::CalculationOptions, cmd::TorvexOptions, cmd::GetSurfaceInfo})
        EXPECT_TRUE(enabled(id)) << id;
}

// Each method's dialog, opened by Calculation Options on an event of that method whose options
// were never set: every button, box, number and text that can be changed is changed by clicks
// and keys, OK stores what the dialog shows, and the method receives the event as stored.
TEST_F(MethodOptionDialogsOnTheXServer, EveryMethodDialogSetsItsOptionsForTheMethod)
{
    CalcNode& e = *event();
    for (CalcOptionsDialog d : allMethodOptionDialogs()) {
        const MethodOptionsRules& rules = methodOptionsRules(d);
        const std::string name = rules.methodName;
        SCOPED_TRACE(name);
        // The method name decides which dialog Calculation Options opens. Both names go into
        // fixed-size record fields, so sizeof limits the copy.
        copyRecordText(e.calcMethodName, name.c_str(), sizeof e.calcMethodName);
        copyRecordText(e.eventName, (name + ", Crossing").c_str(), sizeof e.eventName);
        // The same event serves every method in turn, so the options of the previous round are
        // cleared. needsRecalc goes back to 0 so that the 1 expected at the end can only come from
        // this round.
        e.info.methodOptions = CalcMethodOptions();
        e.needsRecalc = 0;

        // What the steps did is noted here for the later waits and checks: a target of -1 means a
        // group was not clicked, and an empty text means an entry was not typed into. Those are
        // skipped.
        std::vector<int> targets(rules.groups.size(), -1);
        std::vector<bool> clicked(rules.checks.size(), false);
        std::vector<QString> typed(rules.numbers.size());
        std::vector<QString> texts(rules.texts.size());
        MethodOptionsState shownAtOk;
        // The dialog is looked up afresh in each step instead of keeping a pointer, since it
        // ceases to be shown after OK.
        auto dialog = [] { return shownDialog<CMethodOptionsDlg>(); };
        // This runs twice: before the group buttons are clicked, and again once they may have
        // enabled further boxes. The clicked marks stop the second pass from switching a box back.
        auto clickChecks = [&](CMethodOptionsDlg* dlg) {
            for (size_t i = 0; i < rules.checks.size(); ++i)
                if (!clicked[i] && dlg->checkBox(int(i))->isEnabled()) {
                    clickOn(dlg->checkBox(int(i)));
                    clicked[i] = true;
                }
        };
        ASSERT_TRUE(runScript({
            {"Calculation Options", [] { return true; },
             [this] { ASSERT_TRUE(clickCommand(user, running->frame(), cmd::CalculationOptions)); }},
            {"the dialog", [&] { return dialog() != nullptr; },
             [&] {
                 CMethodOptionsDlg* dlg = dialog();
                 clickChecks(dlg);
                 // Each group to another button, preferring one that switches other controls on.
                 for (size_t g = 0; g < rules.groups.size(); ++g) {
                     // Only enabled buttons that are not checked count, so the click really
                     // changes the choice. A group without such a button keeps its target of -1.
                     QButtonGroup* group = dlg->buttonGroup(int(g));
                     std::vector<int> candidates;
                     for (QAbstractButton* b : group->buttons())
                         if (b->isEnabled() && !b->isChecked())
                             candidates.push_back(group->id(b));
                     if (candidates.empty())
                         continue;
                     int pick = candidates.back();
                     // Tells whether a number or a check box depends on this button of this group.
                     // Choosing such a button lets the next step reach entries that would
                     // otherwise stay disabled.
                     auto enables = [&](int b) {
                         auto refers = [&](const EnableCondition& c) {
                             return c.kind == EnableCondition::GroupButton && c.index == int(g) && c.button == b;
                         };
                         for (const NumericRule& n : rules.numbers)
                             if (refers(n.enabledWhen))
                                 return true;
                         for (const CheckRule& c : rules.checks)
                             if (refers(c.enabledWhen))
                                 return true;
                         return false;
                     };
                     // The last candidate is the default, and a later enabling button replaces an
                     // earlier one. With candidates 1, 2 and 3 where 1 and 2 enable something,
                     // pick goes from 3 to 1 and ends at 2.
                     for (int b : candidates)
                         if (enables(b))
                             pick = b;
                     targets[g] = pick;
                     clickOn(group->button(pick));
                 }
             }},
            {"the buttons clicked", [&] {
                 // The clicks travel through the X server and take effect later. The next step
                 // reads which entries are enabled, so it must wait until every clicked group
                 // shows its target.
                 CMethodOptionsDlg* dlg = dialog();
                 for (size_t g = 0; g < targets.size(); ++g)
                     if (targets[g] >= 0 && dlg->buttonGroup(int(g))->checkedId() != targets[g])
                         return false;
                 return true;
             },
             [&] {
                 CMethodOptionsDlg* dlg = dialog();
                 clickChecks(dlg);
                 for (size_t row = 0; row < rules.numbers.size(); ++row) {
                     QLineEdit* edit = dlg->numberEdit(int(row));
                     // An entry that is disabled or has no resource is left alone, and its typed
                     // text stays empty. The text is noted before it is sent, because the next
                     // step waits for the field to show it.
                     const ResourceNode* entry = theResources()->findNode(rules.numbers[row].key);
                     if (!edit->isEnabled() || !entry)
                         continue;
                     typed[row] = otherNumberText(*entry, edit->text());
                     retype(user, edit, typed[row]);
                 }
                 for (size_t i = 0; i < rules.texts.size(); ++i) {
                     QLineEdit* edit = dlg->textEdit(int(i));
                     if (!edit->isEnabled())
                         continue;
                     // An entry with a browse button gets a path, which holds a space, so the
                     // stored text must keep it; the others get a plain file name.
                     texts[i] = rules.texts[i].browse ? QStringLiteral("/cases/downloads/crash 7.xml")
                                                      : QStringLiteral("pulse-7.pls");
                     retype(user, edit, texts[i]);
                 }
             }},
            {"the values typed", [&] {
                 CMethodOptionsDlg* dlg = dialog();
                 for (size_t row = 0; row < typed.size(); ++row)
                     if (!typed[row].isEmpty() && dlg->numberEdit(int(row))->text().trimmed() != typed[row])
                         return false;
                 for (size_t i = 0; i < texts.size(); ++i)
                     if (!texts[i].isEmpty() && dlg->textEdit(int(i))->text() != texts[i])
                         return false;
                 return true;
             },
             [&] {
                 CMethodOptionsDlg* dlg = dialog();
                 // The picture, the layout check and the control state are taken before OK, as the
                 // dialog is gone afterwards. The state is what the stored check boxes are
                 // compared with later.
                 saveScreenshot(dlg, optionPicture(name));
                 expectNothingClippedOrOverlapping(dlg);
                 shownAtOk = dlg->controlState();
                 clickOn(dlg->control<QPushButton>(kIdOk));
             }},
            {"the dialog closed", [&] { return dialog() == nullptr; }, [] {}},
        })) << messages.lastText();
        // A refused value would have shown a message, so an empty list means OK took everything as
        // typed.
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

        // What was set is what the event holds.
        const CalcMethodOptions& o = e.info.methodOptions;
        EXPECT_EQ(o.optionsSet, rules.fallback.empty() ? 0 : 1) << "GRIMEL sets no fallback";
        for (size_t row = 0; row < rules.numbers.size(); ++row) {
            if (typed[row].isEmpty())
                continue;
            const ResourceNode* entry = theResources()->findNode(rules.numbers[row].key);
            // The expected value is worked out from the typed text, not from the unrounded point,
            // because the field's format has already rounded it. Integer options drop the
            // fraction, so 3.7 is expected as 3.
            float expected = entry->convert(typed[row].toFloat(), 0);
            if (rules.numbers[row].integer)
                expected = std::trunc(expected);
            // The tolerance grows with the value, to allow for float conversion: for 200 it is
            // 0.00001 + 0.002 = 0.00201, and near zero 0.00001 remains.
            EXPECT_NEAR(readSlot(o, rules.numbers[row].slot), expected, 1e-5f + std::fabs(expected) * 1e-5f)
                << rules.numbers[row].key;
        }
        for (size_t g = 0; g < rules.groups.size(); ++g) {
            if (targets[g] < 0 || rules.brunikPathModel)
                continue;
            // The slot holds the value listed for the button, not the button's number. If a group
            // listed 0, 2 and 5, a click on button 2 would have to store 5.
            EXPECT_EQ(int(readSlot(o, rules.groups[g].slot)), rules.groups[g].values[size_t(targets[g])]) << "group " << g;
        }
        // Here the choice is spread over two mode slots, so the lookup of one value per group
        // above does not fit and the expected pair is written out.
        if (rules.brunikPathModel) {
            EXPECT_EQ(o.modes[0], 1) << "the spline chosen";
            EXPECT_EQ(o.modes[1], 0);
        }
        for (size_t i = 0; i < rules.checks.size(); ++i)
            EXPECT_EQ(readSlot(o, rules.checks[i].slot) != 0.0f, shownAtOk.checks[i]) << rules.checks[i].key;
        for (size_t i = 0; i < rules.texts.size(); ++i)
            if (!texts[i].isEmpty())
                EXPECT_EQ(readTextSlot(o, rules.texts[i].slot), texts[i].toStdString());
        EXPECT_EQ(e.needsRecalc, 1);
        EXPECT_EQ(std::string(e.dirtyReason), languageText("DirtyEventCalcOptions"));
        expectMethodReceivedEvent(e, name);
    }
}

// A refused value keeps the dialog open with the focus on it; Cancel then leaves the event as
// the dialog found it (apart from the fallback written when it opened).
TEST_F(MethodOptionDialogsOnTheXServer, RavlinDialogRefusesAThresholdAndCancelKeepsTheEvent)
{
    CalcNode& e = *event();
    copyRecordText(e.calcMethodName, "RAVLIN", sizeof e.calcMethodName);
    e.info.methodOptions = CalcMethodOptions();
    // The answer is queued before the script starts, so it is ready when OK brings up the message
    // about the refused threshold.
    messages.answerNext(MsgAnswer::Ok);
    CalcMethodOptions afterFallback;
    ASSERT_TRUE(runScript({
        {"Calculation Options", [] { return true; },
         [this] { ASSERT_TRUE(clickCommand(user, running->frame(), cmd::CalculationOptions)); }},
        {"the dialog", [] { return shownDialog<CRavlinCalcOptionsDlg>() != nullptr; },
         [&] {
             // Copied before the first click, so it holds the fallback but none of the changes
             // that Cancel has to drop.
             afterFallback = e.info.methodOptions;
             CRavlinCalcOptionsDlg* d = shownDialog<CRavlinCalcOptionsDlg>();
             clickOn(d->groupButton(5, 1));  // acceleration: the threshold can be typed
             // An acceptable change made beside the refused one: the comparison at the end shows
             // that neither reached the event.
             clickOn(d->groupButton(1, 2));  // steer DOF append
         }},
        {"acceleration chosen", [] { return shownDialog<CRavlinCalcOptionsDlg>()->numberEdit(0)->isEnabled(); },
         [&] { retype(user, shownDialog<CRavlinCalcOptionsDlg>()->numberEdit(0), QStringLiteral("99999999")); }},
        {"typed", [] { return shownDialog<CRavlinCalcOptionsDlg>()->numberEdit(0)->text() == QStringLiteral("99999999"); },
         [&] { clickOn(shownDialog<CRavlinCalcOptionsDlg>()->control<QPushButton>(kIdOk)); }},
        {"refused", [&] { return !messages.shown().empty(); },
         [&] {
             CRavlinCalcOptionsDlg* d = shownDialog<CRavlinCalcOptionsDlg>();
             // A failure here leaves this step's function, not the test; the script's next
             // condition then decides how it goes on.
             ASSERT_NE(d, nullptr) << "the dialog stays open";
             EXPECT_TRUE(d->numberEdit(0)->hasFocus());
             clickOn(d->control<QPushButton>(kIdCancel));
         }},
        {"closed", [] { return shownDialog<CRavlinCalcOptionsDlg>() == nullptr; }, [] {}},
    }));
    EXPECT_EQ(afterFallback.optionsSet, 1);
    EXPECT_EQ(std::memcmp(&e.info.methodOptions, &afterFallback, sizeof afterFallback), 0)
        << "nothing of the refused OK stayed";
    EXPECT_EQ(e.info.methodOptions.modes[1], 0);
    // Neither the fallback written at opening nor the refused OK nor Cancel marks the event for a
    // new calculation.
    EXPECT_EQ(e.needsRecalc, 0);
}

// A choice outside its group (from a damaged or foreign file) is kept through OK; the method
// refuses it when the event runs: the event stays not calculated and the method's message shows.
TEST_F(MethodOptionDialogsOnTheXServer, AChoiceTheMethodDoesNotKnowLeavesTheEventNotCalculated)
{
    CalcNode& e = *event();
    copyRecordText(e.calcMethodName, "RAVLIN", sizeof e.calcMethodName);
    e.info.methodOptions = CalcMethodOptions();
    // Marked as set, so that opening the dialog does not replace the options, and the 9 below,
    // with the fallback.
    e.info.methodOptions.optionsSet = 1;
    e.info.methodOptions.modes[3] = 9;  // hydroplane model
    ASSERT_TRUE(runScript({
        {"Calculation Options", [] { return true; },
         [this] { ASSERT_TRUE(clickCommand(user, running->frame(), cmd::CalculationOptions)); }},
        {"the dialog", [] { return shownDialog<CRavlinCalcOptionsDlg>() != nullptr; },
         [&] {
             CRavlinCalcOptionsDlg* d = shownDialog<CRavlinCalcOptionsDlg>();
             // Qt gives -1 for a group with no checked button. The 9 matches none of them, and OK
             // with no choice made must leave the stored value alone, as checked after the script.
             EXPECT_EQ(d->buttonGroup(2)->checkedId(), -1) << "no hydroplane model shown";
             clickOn(d->control<QPushButton>(kIdOk));
         }},
        {"closed", [] { return shownDialog<CRavlinCalcOptionsDlg>() == nullptr; }, [] {}},
    }));
    EXPECT_EQ(e.info.methodOptions.modes[3], 9);
    e.calculated = 0;
    // The event is run by the program's own play command, through the view's process, and not by
    // sendToMethod, since the test is about what the user sees.
    running->frame()->action(cmd::PlayPlay)->trigger();
    const std::string refused = languageText("ERR_BAD_CALC_OPTIONS");
    // The messages are searched for the text as a part, so other messages and added words around
    // it do not matter.
    auto said = [&] {
        for (const auto& shown : messages.shown())
            if (shown.text.find(refused) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(pumpUntil(pump, said, 60000)) << messages.lastText();
    PhysicsProcess* process = running->view()->physicsProcess();
    // The message can show while the method is still connected, so the test waits for the end of
    // the connection before it reads whether the event was calculated.
    EXPECT_TRUE(pumpUntil(pump, [&] { return !process->IsConnected(); }, 30000));
    EXPECT_EQ(e.calculated, 0);
}

TEST_F(MethodOptionDialogsOnTheXServer, TorvexDialogSetsTheCollisionMeshOptions)
{
    CalcNode& e = *event();
    Configuration* settings = theConfiguration();
    ASSERT_NE(settings, nullptr);
    // Set before the dialog opens. No control for the time intervals is clicked below, yet both
    // interval flags are expected to be 1 after OK.
    settings->bUseTorvexIntervals = 1;
    ASSERT_TRUE(runScript({
        {"TORVEX", [] { return true; }, [this] { ASSERT_TRUE(clickCommand(user, running->frame(), cmd::TorvexOptions)); }},
        {"the dialog", [] { return shownDialog<CTorvexOptionsDlg>() != nullptr; },
         [&] {
             CTorvexOptionsDlg* d = shownDialog<CTorvexOptionsDlg>();
             // The version button is disabled until the model is switched on. The next step waits
             // for it to become enabled, which shows that the click has been handled.
             EXPECT_FALSE(d->control(CTorvexOptionsDlg::IDC_VERSION3)->isEnabled()) << "TORVEX unused";
             clickOn(d->control(CTorvexOptionsDlg::IDC_USE));
         }},
        {"TORVEX used", [] { return shownDialog<CTorvexOptionsDlg>()->control(CTorvexOptionsDlg::IDC_VERSION3)->isEnabled(); },
         [&] {
             CTorvexOptionsDlg* d = shownDialog<CTorvexOptionsDlg>();
             for (int id : {CTorvexOptionsDlg::IDC_ENVIRONMENT, CTorvexOptionsDlg::IDC_FORCE_XY,
                            CTorvexOptionsDlg::IDC_VERSION3, CTorvexOptionsDlg::IDC_SMOOTHING1})
                 clickOn(d->control(id));
             retype(user, d->control<QLineEdit>(CTorvexOptionsDlg::IDC_BOX_SIZE), QStringLiteral("35.50"));
             retype(user, d->control<QLineEdit>(CTorvexOptionsDlg::IDC_TRAJECTORY), QStringLiteral("0.0020"));
             retype(user, d->control<QLineEdit>(CTorvexOptionsDlg::IDC_OUTPUT), QStringLiteral("0.0400"));
         }},
        {"set", [] {
             CTorvexOptionsDlg* d = shownDialog<CTorvexOptionsDlg>();
             // The last entry typed and the last button clicked stand for the whole input, because
             // clicks and keys arrive in the order they were sent.
             return d->control<QLineEdit>(CTorvexOptionsDlg::IDC_OUTPUT)->text() == QStringLiteral("0.0400") &&
                    d->control<QRadioButton>(CTorvexOptionsDlg::IDC_SMOOTHING1)->isChecked();
         },
         [&] {
             CTorvexOptionsDlg* d = shownDialog<CTorvexOptionsDlg>();
             saveScreenshot(d, optionPicture("torvex"));
             expectNothingClippedOrOverlapping(d);
             clickOn(d->control<QPushButton>(kIdOk));
         }},
        {"closed", [] { return shownDialog<CTorvexOptionsDlg>() == nullptr; }, [] {}},
    })) << messages.lastText();
    const TorvexOptions& t = e.info.torvexOptions;
    EXPECT_EQ(t.useModel, 1);
    EXPECT_EQ(t.includeEnvironment, 1);
    EXPECT_EQ(t.forceToXYPlane, 1);
    EXPECT_EQ(t.modelVersion, 3);
    EXPECT_EQ(t.smoothing, 0);
    // No search control was clicked, so this is the value the dialog stores by itself.
    EXPECT_EQ(t.searchMode, 1);
    EXPECT_NEAR(t.boxSize, theResources()->findNode("TorvexBoxSize")->convert(35.5f, 0), 1e-3f);
    EXPECT_EQ(t.useTimeIntervals, 1);
    EXPECT_EQ(t.timeIntervalsApplied, 1);
    // The two time steps are stored in the event's simulation controls, not in the TORVEX options,
    // and without unit conversion. The toolbar's field must follow the new output interval as
    // well.
    EXPECT_NEAR(e.info.simControls.vehicleTrajectoryStep, 0.002f, 1e-6f);
    EXPECT_NEAR(e.info.simControls.outputInterval, 0.04f, 1e-6f);
    EXPECT_EQ(running->frame()->toolBar()->timeField(cmd::FieldOutputInterval)->text().trimmed(), QStringLiteral("0.0400"));
    EXPECT_EQ(std::string(e.dirtyReason), languageText("DirtyEventTorvexOptions"));
    expectMethodReceivedEvent(e, "TORVEX");
}

TEST_F(MethodOptionDialogsOnTheXServer, SurfaceInfoDialogSetsTheSearchForTheMethod)
{
    CalcNode& e = *event();
    ASSERT_TRUE(runScript({
        {"Get Surface Info", [] { return true; },
         [this] { ASSERT_TRUE(clickCommand(user, running->frame(), cmd::GetSurfaceInfo)); }},
        {"the dialog", [] { return shownDialog<CGetSurfaceInfoDlg>() != nullptr; },
         [&] {
             CGetSurfaceInfoDlg* d = shownDialog<CGetSurfaceInfoDlg>();
             EXPECT_FALSE(d->control(CGetSurfaceInfoDlg::IDC_Z)->isEnabled());
             // The control ids of a group are consecutive, and the offset from the first is the
             // stored value: method 0 and direction 2 are expected in the record. The Z entry,
             // disabled at first, becomes enabled after these clicks.
             clickOn(d->control(CGetSurfaceInfoDlg::IDC_METHOD + 0));
             clickOn(d->control(CGetSurfaceInfoDlg::IDC_DIRECTION + 2));
         }},
        {"Z Component", [] { return shownDialog<CGetSurfaceInfoDlg>()->control(CGetSurfaceInfoDlg::IDC_Z)->isEnabled(); },
         [&] { retype(user, shownDialog<CGetSurfaceInfoDlg>()->control<QLineEdit>(CGetSurfaceInfoDlg::IDC_Z),
                      QStringLiteral("0.500")); }},
        {"typed", [] {
             return shownDialog<CGetSurfaceInfoDlg>()->control<QLineEdit>(CGetSurfaceInfoDlg::IDC_Z)->text() ==
                    QStringLiteral("0.500");
         },
         [&] {
             CGetSurfaceInfoDlg* d = shownDialog<CGetSurfaceInfoDlg>();
             saveScreenshot(d, optionPicture("surface-info"));
             expectNothingClippedOrOverlapping(d);
             clickOn(d->control<QPushButton>(kIdOk));
         }},
        {"closed", [] { return shownDialog<CGetSurfaceInfoDlg>() == nullptr; }, [] {}},
    })) << messages.lastText();
    EXPECT_EQ(e.info.surfaceInfo.searchMethod, 0);
    EXPECT_EQ(e.info.surfaceInfo.direction, 2);
    EXPECT_FLOAT_EQ(e.info.surfaceInfo.zComponentLimit, 0.5f);
    EXPECT_EQ(std::string(e.dirtyReason), languageText("DirtyEventGetSurfaceInfo"));
    expectMethodReceivedEvent(e, "surface information");
}

// The vehicle mesh of the first vehicle: tessellation, and the friction and relaxation length
// against the other vehicle and the environment; after OK the other vehicle's table holds the
// same pair, and the method receives both vehicles' mesh records as stored.
TEST_F(MethodOptionDialogsOnTheXServer, VehicleMeshDialogSetsPartnerValuesForTheMethod)
{
    CalcNode& e = *event();
    // A second vehicle is needed as the partner whose table is checked at the end.
    ASSERT_GE(e.vehicleData.count(), 2);
    const int32_t first = e.vehicleData.vehicleAt(0)->id();
    // The mesh command works on the selected vehicle, so the selection comes before the command's
    // state is checked.
    running->view()->setSelectedObject(first, false);
    ASSERT_TRUE(enabled(cmd::SetupVehicleMesh));
    ASSERT_TRUE(runScript({
        {"Vehicle Mesh", [] { return true; },
         [this] { ASSERT_TRUE(clickCommand(user, running->frame(), cmd::SetupVehicleMesh)); }},
        {"the dialog", [] { return shownDialog<CVehicleMeshDlg>() != nullptr; },
         [&] {
             CVehicleMeshDlg* d = shownDialog<CVehicleMeshDlg>();
             EXPECT_FALSE(d->control(CVehicleMeshDlg::IDC_WELD)->isEnabled());
             EXPECT_EQ(d->partnerList()->currentRow(), 0);
             clickOn(d->control(CVehicleMeshDlg::IDC_TESSELLATE));
             retype(user, d->control<QLineEdit>(CVehicleMeshDlg::IDC_FRICTION), QStringLiteral("0.730"));
             retype(user, d->control<QLineEdit>(CVehicleMeshDlg::IDC_PAIR), QStringLiteral("0.250"));
         }},
        {"first partner typed", [] {
             CVehicleMeshDlg* d = shownDialog<CVehicleMeshDlg>();
             // Two things are awaited: the pair value has arrived, and the tessellation click has
             // enabled the side length, which the next step types into.
             return d->control<QLineEdit>(CVehicleMeshDlg::IDC_PAIR)->text() == QStringLiteral("0.250") &&
                    d->control(CVehicleMeshDlg::IDC_MAX_SIDE)->isEnabled();
         },
         [&] {
             CVehicleMeshDlg* d = shownDialog<CVehicleMeshDlg>();
             retype(user, d->control<QLineEdit>(CVehicleMeshDlg::IDC_MAX_SIDE), QStringLiteral("12.50"));
             ASSERT_GE(d->partnerList()->count(), 2) << "the other vehicle and the environment";
             // The friction and pair entries belong to the selected partner. Moving to the next
             // row must keep what was typed for the first, so the 0.730 is checked after OK along
             // with the 0.910 typed for the environment.
             clickRow(user, d->partnerList(), 1);
         }},
        {"the environment selected", [] {
             return shownDialog<CVehicleMeshDlg>()->partnerList()->currentRow() == 1;
         },
         [&] {
             CVehicleMeshDlg* d = shownDialog<CVehicleMeshDlg>();
             retype(user, d->control<QLineEdit>(CVehicleMeshDlg::IDC_FRICTION), QStringLiteral("0.910"));
         }},
        {"typed", [] {
             return shownDialog<CVehicleMeshDlg>()->control<QLineEdit>(CVehicleMeshDlg::IDC_FRICTION)->text() ==
                    QStringLiteral("0.910");
         },
         [&] {
             CVehicleMeshDlg* d = shownDialog<CVehicleMeshDlg>();
             saveScreenshot(d, optionPicture("vehicle-mesh"));
             expectNothingClippedOrOverlapping(d);
             clickOn(d->control<QPushButton>(kIdOk));
         }},
        {"closed", [] { return shownDialog<CVehicleMeshDlg>() == nullptr; }, [] {}},
    })) << messages.lastText();
    const CaMeshData& mine = e.vehicleData.vehicleAt(0)->records.mesh;
    const CaMeshData& other = e.vehicleData.vehicleAt(1)->records.mesh;
    EXPECT_EQ(mine.tessellate, 1);
    EXPECT_NEAR(mine.maxSideLength, theResources()->findNode("MaxSideLength")->convert(12.5f, 0), 1e-3f);
    // The partner tables are indexed by vehicle position, not by row in the list: the first
    // vehicle keeps its values against the second at 1, and the second keeps the same pair at 0.
    EXPECT_NEAR(mine.interVehicleMu[1], 0.73f, 1e-6f);
    EXPECT_NEAR(mine.interVehicle[1].relaxation, theResources()->findNode("InterVehicleRelaxation")->convert(0.25f, 0),
                1e-5f);
    // The environment comes after the last vehicle, so with two vehicles its friction is at index
    // 2, although it is row 1 in the list.
    const int environmentPosition = e.vehicleData.count();
    EXPECT_NEAR(mine.interVehicleMu[environmentPosition], 0.91f, 1e-6f);
    // The tables stay symmetric.
    EXPECT_FLOAT_EQ(other.interVehicleMu[0], mine.interVehicleMu[1]);
    EXPECT_FLOAT_EQ(other.interVehicle[0].relaxation, mine.interVehicle[1].relaxation);
    EXPECT_EQ(std::string(e.dirtyReason), languageText("DirtyEventSetupMesh"));

    // The method gets one mesh record per vehicle, in the order of the event's vehicles, so record
    // k is compared with vehicle k. This covers the partner's table too, which was changed without
    // opening its own dialog.
    const auto meshes = standin::messagesOfType(sendToMethod(e), int(MessageType::CALCVEH_MESH));
    ASSERT_EQ(meshes.size(), size_t(e.vehicleData.count()));
    for (int k = 0; k < e.vehicleData.count(); ++k) {
        const CaMeshData& stored = e.vehicleData.vehicleAt(k)->records.mesh;
        ASSERT_EQ(meshes[size_t(k)].size(), sizeof stored) << k;
        EXPECT_EQ(std::memcmp(meshes[size_t(k)].data(), &stored, sizeof stored), 0) << "vehicle " << k;
    }
}

}  // namespace
