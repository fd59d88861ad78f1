/*
 * Tests a confirmation dialog that a profile value can switch off, and a check box object that
 * places its control in a given dialog. The confirmation blocks while it is open, so the answer is
 * registered with whenModalShows before the call and clicks a button once the dialog appears.
 */
#include "foundation/widgets/ConfirmDlg.h"
#include "foundation/widgets/ControlIds.h"
#include "platform/ProfileFile.h"
#include "WidgetTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ConfirmDlg, ShowsTitleMessageAndTakesTheCheckBoxOnOk)
{
    ConfirmDlg dlg("Collision Pulse", "Lose your changes?");
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Collision Pulse"));
    EXPECT_EQ(findControl<QLabel>(&dlg, ConfirmDlg::IDC_MESSAGE)->text(), QStringLiteral("Lose your changes?"));
    findControl<QCheckBox>(&dlg, ConfirmDlg::IDC_DONT_SHOW)->setChecked(true);
    whenModalShows([](QWidget* modal) { findControl<QPushButton>(modal, kIdOk)->click(); });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.dontShowAgain, 1);
}

TEST(ConfirmDlg, AskedOnlyWhileTheProfileValueIsZero)
{
    QTemporaryDir dir;
    const std::string profile = dir.filePath(QStringLiteral("app.ini")).toStdString();

    // Cancel gives up and stores nothing.
    whenModalShows([](QWidget* modal) { findControl<QPushButton>(modal, kIdCancel)->click(); });
    EXPECT_FALSE(confirmUnlessSwitchedOff(profile, "CollisionPulse", "LoseChanges", "t", "m"));
    // The fallback of -1 tells a missing entry from a stored 0, which would also let the question
    // be asked.
    EXPECT_EQ(platform::getProfileInt(profile, "CollisionPulse", "LoseChanges", -1), -1);

    // OK with the box set: the value becomes 1 ...
    whenModalShows([](QWidget* modal) {
        findControl<QCheckBox>(modal, ConfirmDlg::IDC_DONT_SHOW)->setChecked(true);
        findControl<QPushButton>(modal, kIdOk)->click();
    });
    EXPECT_TRUE(confirmUnlessSwitchedOff(profile, "CollisionPulse", "LoseChanges", "t", "m"));
    EXPECT_EQ(platform::getProfileInt(profile, "CollisionPulse", "LoseChanges", -1), 1);

    // ... and the next time nobody is asked (no dialog would be answered here).
    EXPECT_TRUE(confirmUnlessSwitchedOff(profile, "CollisionPulse", "LoseChanges", "t", "m"));
}

}  // namespace

#include "foundation/MessageBox.h"
#include "foundation/widgets/CCheckBox.h"

namespace {

TEST(CCheckBox, PlacedInADialogAndKeepsItsState)
{
    QDialog dlg;
    CCheckBox box(1);
    box.createInDialog(&dlg);
    QCheckBox* first = findControl<QCheckBox>(&dlg, CCheckBox::IDC_APPLY_ALL);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("Apply To All Segments"));
    EXPECT_FALSE(first->isChecked());
    EXPECT_EQ(first->geometry(), QRect(13, 1, 187, 16));

    // A click on the box reports its new state through a message, so the recorder has to exist
    // before the first click.
    MessageRecorder recorder;
    first->click();
    EXPECT_EQ(box.state, 1);
    EXPECT_EQ(recorder.lastText(), "Checked");
    first->click();
    EXPECT_EQ(box.state, 0);

    // After this call the dialog holds a new box, so the pointer in first is not used again.
    box.createInDialog(&dlg);
    EXPECT_EQ(dlg.findChildren<QCheckBox*>().size(), 1) << "the previous box is replaced";
    // Without a dialog to hold the box the call reports the failure as a message and returns.
    box.createInDialog(nullptr);
    EXPECT_EQ(recorder.lastText(), "Failed to create Check Box");
}

}  // namespace
