// The show-path dialog from Options > Show Path of the running program and the crush stiffness
// zone dialogs as the damage-profile dialog opens them, driven by clicks and keys sent through the
// X server: OK stores, Cancel stores nothing, an OK that changed nothing marks nothing, and a
// refused zone keeps the dialog open with its message and the focus on the zone.
#include "app/CommandIds.h"
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EventSetupDialogs.h"
#include "app/commands/SetupCommands.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/records/PositionRecords.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "events/setup/CShowPathDlg.h"
#include "events/setup/CStiffDlg.h"
#include "events/setup/ContactLayer.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace eventwindow;

// Null is tested first because shownDialog gives null until the dialog exists. Exposed and active
// are both required: a picture needs a drawn window, and keys typed through the X server go to the
// window that has the focus.
bool stiffWindowUp(QWidget* window)
{
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed() &&
           window->isActiveWindow();
}

// The scale factor becomes part of the picture's name, so runs at different scales don't overwrite
// each other: "show-path-dialog" gives "show-path-dialog-scale1" when QT_SCALE_FACTOR is unset.
QString stiffPicture(const char* name)
{
    return QString::fromLatin1(name) + QStringLiteral("-scale") +
           qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
}

// Each test gets a freshly started program with the sample case open in event mode and an event
// that accepts Show Path. A test hands runScript a list of steps, each a name, a condition to wait
// for and an action to run once it holds. This lets a test act on a dialog while the program is
// still busy showing it.
class StiffnessAndShowPathWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the program starts and removed in TearDown only after it is gone, so
        // the dialogs are registered for the program's whole life.
        installContactDialogs();
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {
            std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel"});
        ASSERT_TRUE(running->started) << messages.lastText();
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        running->frame()->activateWindow();
        pumpUntil(pump, [&] { return running->frame()->isActiveWindow(); }, 10000);
        ASSERT_TRUE(clickCommand(user, running->frame(), cmd::ModeEvent));
        ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
        event = running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
        ASSERT_NE(event, nullptr);
        // The event has to accept a show path for the menu command to be enabled. The command
        // states are refreshed below because this word is written directly to the header, not
        // through the program's own editing.
        event->header.setWord(CALC_HEADER::acceptsShowPath, 1);
        event->info.showPath = ShowPathOptions();
        running->frame()->refreshCommandStates();
        clean();
    }
    // The script stops first, since its steps refer to the program and its dialogs. The modified
    // flag is cleared directly and not through clean(), which needs event: that is still null if
    // SetUp stopped early.
    void TearDown() override
    {
        script.stop();
        if (running)
            running->document()->setModified(0);
        running.reset();
        removeContactDialogs();
    }
    // Resets what the tests look at afterwards: the document's modified flag, the event's dirty
    // mark and the recorded messages. Needs event to be set.
    void clean()
    {
        running->document()->setModified(0);
        event->clearDirty();
        messages.clear();
    }
    ::testing::AssertionResult runScript(std::vector<Script::Step> steps, int boundMs = 60000)
    {
        // Worked out before steps is moved from, as its size can't be relied on afterwards. Four
        // steps at the default bound allow 240000 ms in all.
        const int total = boundMs * int(steps.size());
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, total))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        // A script can also be done because it gave up on a step. The name of that step and the
        // last message shown go into the failure text.
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed() << " ("
                                                 << messages.lastText() << ")";
        return ::testing::AssertionSuccess();
    }
    // A missing button ends only this helper, not the calling step, because ASSERT_NE just returns
    // from the function it stands in.
    void press(QWidget* dialog, int id)
    {
        auto* button = findControl<QAbstractButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        user.click(button, button->rect().center());
        user.sync();
    }
    void tick(QAbstractButton* box)
    {
        // A check box or radio button reacts only on its indicator and label, so the middle of a
        // widely stretched one could miss. The click lands 8 pixels from the left, or at the
        // middle of a box narrower than 16: a width of 10 gives 5.
        user.click(box, QPoint(std::min(8, box->width() / 2), box->height() / 2));
        user.sync();
    }
    Script::Step showPathCommand()
    {
        return {"Options > Show Path", [] { return true; },
                [this] { ASSERT_TRUE(clickCommand(user, running->frame(), cmd::ShowPath)); }};
    }
    Script::Step showPathUp(std::function<void(CShowPathDlg*)> then)
    {
        // The dialog is looked up again when the action runs, so no pointer is kept from the time
        // the step was built.
        return {"the show-path dialog", [] { return stiffWindowUp(shownDialog<CShowPathDlg>()); },
                [then] { then(shownDialog<CShowPathDlg>()); }};
    }
    Script::Step showPathClosed()
    {
        return {"the show-path dialog closed", [] { return shownDialog<CShowPathDlg>() == nullptr; }, [] {}};
    }
    // Searches every message recorded since the last clear, not just the latest, for a part of its
    // text.
    bool said(const std::string& part) const
    {
        for (const auto& m : messages.shown())
            if (m.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    Script script;
    // Not owned: it belongs to the open document, so it must not be used once running has been
    // reset.
    CalcNode* event = nullptr;
};

}  // namespace

// The four scripts build on each other: the second leaves the path switched off, the third relies
// on finding it off, and the fourth switches it on again.
TEST_F(StiffnessAndShowPathWindow, ShowPathFromTheMenuStoresOnOkAndMarksOnlyAChange)
{
    ASSERT_TRUE(running->frame()->action(cmd::ShowPath)->isEnabled());
    const ShowPathOptions defaults;
    std::string statusWhileOpen;

    // The path switched off, then Cancel: nothing stored.
    ASSERT_TRUE(runScript({
        showPathCommand(),
        showPathUp([&](CShowPathDlg* d) {
            // Read while the dialog is open and compared after the script, together with the check
            // that the text is empty again once the dialog has closed.
            statusWhileOpen = running->frame()->getStatusText();
            EXPECT_TRUE(d->control<QCheckBox>(CShowPathDlg::IDC_SHOW)->isChecked());
            EXPECT_TRUE(d->control<QRadioButton>(CShowPathDlg::IDC_VELOCITY)->isEnabled());
            saveScreenshot(d, stiffPicture("show-path-dialog"));
            tick(d->control<QCheckBox>(CShowPathDlg::IDC_SHOW));
        }),
        {"the choices disabled", [] { return !shownDialog<CShowPathDlg>()->control(CShowPathDlg::IDC_SPIRAL)->isEnabled(); },
         [&] {
             CShowPathDlg* d = shownDialog<CShowPathDlg>();
             EXPECT_FALSE(d->control(CShowPathDlg::IDC_HEADING)->isEnabled());
             EXPECT_FALSE(d->control(CShowPathDlg::IDC_GROUP)->isEnabled());
             saveScreenshot(d, stiffPicture("show-path-off"));
             press(d, kIdCancel);
         }},
        showPathClosed(),
    }));
    EXPECT_EQ(statusWhileOpen, "Show Curved Path Dialog");
    EXPECT_EQ(running->frame()->getStatusText(), "");
    // SetUp gave the event default options, so equal bytes show that Cancel left all of them
    // alone, including the box that was unticked in the dialog.
    EXPECT_EQ(std::memcmp(&event->info.showPath, &defaults, sizeof defaults), 0);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);

    // Switched off and OK: stored and marked, the curve and tangent kept.
    ASSERT_TRUE(runScript({
        showPathCommand(),
        showPathUp([&](CShowPathDlg* d) { tick(d->control<QCheckBox>(CShowPathDlg::IDC_SHOW)); }),
        {"unticked", [] { return !shownDialog<CShowPathDlg>()->control<QCheckBox>(CShowPathDlg::IDC_SHOW)->isChecked(); },
         [&] { press(shownDialog<CShowPathDlg>(), kIdOk); }},
        showPathClosed(),
    }));
    EXPECT_EQ(event->info.showPath.showCurvedPath, 0);
    // These are the values the event had before. Switching the path off disables the choices in
    // the dialog but must not reset them.
    EXPECT_EQ(event->info.showPath.pathType, 1);
    EXPECT_EQ(event->info.showPath.tangentTo, 1);
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventShowCurvedPath"));

    // Opened and closed with OK (the Return key) without a change: no mark.
    clean();
    // The marks of the previous OK were just cleared, so a mark found after this script could come
    // only from this one.
    ASSERT_TRUE(runScript({
        showPathCommand(),
        showPathUp([&](CShowPathDlg* d) {
            // The dialog opens from the stored options, so with the path off its choices are
            // disabled from the start, without a click.
            EXPECT_FALSE(d->control(CShowPathDlg::IDC_CIRCULAR)->isEnabled());
            user.typeKey(d, kReturn);
            user.sync();
        }),
        showPathClosed(),
    }));
    EXPECT_EQ(event->info.showPath.showCurvedPath, 0);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);

    // Switched on again with a circular curve: the tangent choice is disabled and kept.
    ASSERT_TRUE(runScript({
        showPathCommand(),
        showPathUp([&](CShowPathDlg* d) { tick(d->control<QCheckBox>(CShowPathDlg::IDC_SHOW)); }),
        {"the curve choice", [] { return shownDialog<CShowPathDlg>()->control(CShowPathDlg::IDC_CIRCULAR)->isEnabled(); },
         [&] { tick(shownDialog<CShowPathDlg>()->control<QRadioButton>(CShowPathDlg::IDC_CIRCULAR)); }},
        {"circular", [] { return shownDialog<CShowPathDlg>()->control<QRadioButton>(CShowPathDlg::IDC_CIRCULAR)->isChecked(); },
         [&] {
             CShowPathDlg* d = shownDialog<CShowPathDlg>();
             EXPECT_FALSE(d->control(CShowPathDlg::IDC_VELOCITY)->isEnabled());
             // Disabled but still checked: this is how tangentTo remains 1 below while pathType
             // goes from 1 to 0.
             EXPECT_TRUE(d->control<QRadioButton>(CShowPathDlg::IDC_VELOCITY)->isChecked());
             saveScreenshot(d, stiffPicture("show-path-circular"));
             press(d, kIdOk);
         }},
        showPathClosed(),
    }));
    EXPECT_EQ(event->info.showPath.showCurvedPath, 1);
    EXPECT_EQ(event->info.showPath.pathType, 0);
    EXPECT_EQ(event->info.showPath.tangentTo, 1);
    EXPECT_EQ(event->needsRecalc, 1);
    // Covers the last two scripts, since clean() emptied the recorder before the third.
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(StiffnessAndShowPathWindow, StiffnessZonesAreTypedCopiedRefusedAndStoredOnlyOnOk)
{
    VehicleDamageData record;
    record.numZones = 3;
    for (int z = 0; z < stiffness::kZoneCount; ++z) {
        // The extra 0.004 doesn't show in a field with two decimals: zone 4 holds 303.004 and
        // reads "303.00". If OK stored the text of untouched zones, the byte comparison below
        // would catch the lost part.
        record.stiffA[z] = 300.0f + float(z) + 0.004f;
        record.stiffB[z] = 50.0f + float(z);
    }
    const VehicleDamageData before = record;
    const stiffness::StiffnessTwin& a = stiffness::stiffnessTwin(stiffness::Coefficient::A);
    const stiffness::StiffnessTwin& b = stiffness::stiffnessTwin(stiffness::Coefficient::B);
    // Neither of the answers checked below, 1 for OK and 0 for Cancel, so a dialog that never
    // returned can't pass for one of them.
    int answer = -1;
    const auto openStiffness = [&](CrushStiffness which, int side) -> Script::Step {
        return {"the damage profile's stiffness button", [] { return true; },
                [&, which, side] {
                    // ask returns only when the dialog has closed. Starting it from a timer lets
                    // this step finish first, so that the script can go on to the steps that work
                    // the dialog. which and side are copied because they are gone by then; the
                    // rest lives in the test body.
                    QTimer::singleShot(0, [&, which, side] {
                        answer = running->view()->dialogs().ask(&CrushStiffnessDialog::crushStiffness,
                                                                running->frame(), which, record, side);
                    });
                }};
    };
    const auto up = [](std::function<void(CStiffDlg*)> then) -> Script::Step {
        return {"the stiffness dialog", [] { return stiffWindowUp(shownDialog<CStiffDlg>()); },
                [then] { then(shownDialog<CStiffDlg>()); }};
    };
    const Script::Step closed {"the stiffness dialog closed", [] { return shownDialog<CStiffDlg>() == nullptr; }, [] {}};
    // Kept across steps to check that the focus returns to this very field. It is valid only while
    // the same dialog stays open.
    QLineEdit* zone2 = nullptr;

    // A: zone 1 typed and copied to the zones in use, zone 2 refused and typed again, OK.
    ASSERT_TRUE(runScript({
        openStiffness(CrushStiffness::A, 2),
        up([&](CStiffDlg* d) {
            EXPECT_EQ(&d->twin(), &a);
            EXPECT_TRUE(d->windowTitle().endsWith(QStringLiteral(" (Right Side)"))) << d->windowTitle().toStdString();
            // Indexes start at 0, so this is zone 4, the first one beyond the three in use.
            EXPECT_FALSE(d->zoneEdit(3)->isEnabled());
            saveScreenshot(d, stiffPicture("a-stiffness-dialog"));
            retype(user, d->zoneEdit(0), QStringLiteral("400"));
            press(d, a.allSameButton);
        }),
        {"zone 3 as zone 1", [] { return shownDialog<CStiffDlg>()->zoneEdit(2)->text() == QStringLiteral("400.00"); },
         [&] {
             CStiffDlg* d = shownDialog<CStiffDlg>();
             EXPECT_EQ(d->zoneEdit(1)->text(), QStringLiteral("400.00"));
             EXPECT_EQ(d->zoneEdit(3)->text(), QStringLiteral("303.00")) << "zone 4 is not in use";
             zone2 = d->zoneEdit(1);
             retype(user, zone2, QStringLiteral("-5"));
             press(d, kIdOk);
         }},
        {"the range message", [&] { return said("out of range"); },
         [&] {
             CStiffDlg* d = shownDialog<CStiffDlg>();
             ASSERT_NE(d, nullptr) << "the dialog stays open";
             EXPECT_EQ(QApplication::focusWidget(), zone2);
             saveScreenshot(d, stiffPicture("a-stiffness-refused"));
             retype(user, zone2, QStringLiteral("250"));
             press(d, kIdOk);
         }},
        closed,
    }));
    EXPECT_EQ(answer, 1);
    // Zones 1 and 3 keep the copied 400, zone 2 has the 250 typed after the refusal, and the zones
    // not in use keep their exact old values, such as 303.004.
    const float expectedA[stiffness::kZoneCount] = {400.0f, 250.0f, 400.0f, before.stiffA[3], before.stiffA[4],
                                                    before.stiffA[5], before.stiffA[6], before.stiffA[7],
                                                    before.stiffA[8]};
    EXPECT_EQ(std::memcmp(record.stiffA, expectedA, sizeof expectedA), 0);
    EXPECT_EQ(std::memcmp(record.stiffB, before.stiffB, sizeof record.stiffB), 0);

    // B: a slider moved by a click, a text that is not a number refused with the focus on it,
    // then Cancel: nothing stored.
    messages.clear();
    const VehicleDamageData afterA = record;
    ASSERT_TRUE(runScript({
        openStiffness(CrushStiffness::B, 7),
        up([&](CStiffDlg* d) {
            EXPECT_EQ(&d->twin(), &b);
            // The title is the bare language text: side 7 adds no ending, unlike side 2 above.
            EXPECT_EQ(d->windowTitle().toStdString(), languageText("EventBStiffnessTitle"));
            CQelSlider* slider = d->zoneSlider(2);
            // Near the right end, so the value must rise from the 52 that zone 3 starts with (50 +
            // 2).
            user.click(slider, QPoint(slider->width() - 4, slider->height() / 2));
            user.sync();
        }),
        {"the slider moved its field", [] { return shownDialog<CStiffDlg>()->zoneEdit(2)->text() != QStringLiteral("52.000"); },
         [&] {
             CStiffDlg* d = shownDialog<CStiffDlg>();
             EXPECT_GT(d->zoneEdit(2)->text().toDouble(), 52.0);
             saveScreenshot(d, stiffPicture("b-stiffness-dialog"));
             // A five followed by the letter O, not 50.
             retype(user, d->zoneEdit(0), QStringLiteral("5O"));
             press(d, kIdOk);
         }},
        {"the not-a-number message", [&] { return said("'5O' is not a number"); },
         [&] {
             CStiffDlg* d = shownDialog<CStiffDlg>();
             ASSERT_NE(d, nullptr) << "the dialog stays open";
             EXPECT_EQ(QApplication::focusWidget(), d->zoneEdit(0));
             press(d, kIdCancel);
         }},
        closed,
    }));
    EXPECT_EQ(answer, 0);
    // The slider had already moved zone 3 in the dialog, so an unchanged record shows that edits
    // stay in the dialog until OK.
    EXPECT_EQ(std::memcmp(&record, &afterA, sizeof record), 0);
}
