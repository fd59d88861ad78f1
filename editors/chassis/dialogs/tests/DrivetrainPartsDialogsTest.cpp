// The transmission, differential and stability systems dialogs on the offscreen platform: what
// they show of a record, what a choice of the gear count or the speeds keeps, what OK refuses and
// stores; and from the drivetrain dialog, on its working copy only.
#include "editors/chassis/dialogs/CDifferentialDataDlg.h"
#include "editors/chassis/dialogs/CDrivetrainDlg.h"
#include "editors/chassis/dialogs/CESSDlg.h"
#include "editors/chassis/dialogs/CTransmissionDlg.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/CEditGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives the raw bytes, so that an unchanged OK can be held to the whole record, spare words and
// padding included.
std::vector<unsigned char> partBytes(const void* record, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(record);
    return std::vector<unsigned char>(p, p + size);
}

// Finds the button by the control's id and clicks near its left edge. A check box or radio button
// may be wider than its mark and text, and Qt ignores clicks beyond them, so the middle of the
// widget could miss.
void pressPartControl(QWidget* dialog, int id)
{
    auto* button = dialog->findChild<QAbstractButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
}

// The old text is selected so that the keys replace it. A field that is disabled takes no keys, so
// the caller must have it enabled first.
void typeIntoPartField(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The next modal dialog of the type, once it shows, gets the action.
template <typename T>
void whenPartDialog(std::function<void(T*)> action)
{
    // A sub-dialog is run modally from a click that does not return until it closes, so this must
    // be called before the click. The timer then fires inside the sub-dialog's event loop.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        // The cast gives null for a dialog of another type, so the timer keeps waiting until the
        // one asked for is in front.
        auto* found = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!found || !found->isVisible())
            return;
        // Stopping first keeps the action to a single run, even if it opens an event loop itself.
        // deleteLater is used since the timer is still sending its signal here.
        poll->stop();
        poll->deleteLater();
        action(found);
    });
    poll->start();
}

// A six-speed box with standard shifting. The ratios for each gear count have their own row in the
// table, at the count less 2, so six gears use table[4] and four gears table[2].
VeTransmissionData sixSpeedBox()
{
    VeTransmissionData t;
    t.Type = 6;
    t.trailing = 0;
    // Neutral, reverse and then the six forward gears. A grid row has the number of its column
    // here: row 1 is reverse, row 2 first gear and row 7 sixth.
    const float row[8] = {0, -3.5f, 3.8f, 2.2f, 1.5f, 1.1f, 0.9f, 0.8f};
    std::memcpy(t.table[4], row, sizeof row);
    // Each group is one shift point: its speed, the upshift value, the downshift value and a spare
    // word. 200 rad/s is about 1910 rpm.
    t.groups[0][0] = 200;  // rad/s
    t.groups[1][0] = 400;
    return t;
}

// Built anew for each test, so messages of one test do not reach another; within a test they add
// up until cleared.
class DrivetrainPartsDialogsTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
};

}  // namespace

TEST_F(DrivetrainPartsDialogsTest, TransmissionGearCountsAndTheirRows)
{
    VeTransmissionData none;
    // A gear count of 0 lies below the smallest choice, and the dialog shows two gears for it.
    none.Type = 0;
    {
        CTransmissionDlg dialog(none, "Car");
        EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("VehTransDataTitle") + "Car");
        EXPECT_EQ(dialog.shownGears(), 2);
        EXPECT_EQ(dialog.grid()->textMatrix(1, 0), QStringLiteral("Reverse"));
        EXPECT_EQ(dialog.grid()->textMatrix(2, 0), QStringLiteral("First"));
        EXPECT_EQ(dialog.grid()->textMatrix(3, 0).toStdString(), languageText("VeTransGear2"));
        // Two gears take three rows, with reverse first, and the fourth stays blank.
        EXPECT_EQ(dialog.grid()->textMatrix(4, 0), QString());
    }
    CTransmissionDlg dialog(sixSpeedBox(), "Car");
    dialog.show();
    CEditGrid* grid = dialog.grid();
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("-3.500"));
    EXPECT_EQ(grid->textMatrix(7, 1), QStringLiteral("0.800"));
    // A forward ratio typed below 0, then 4 gears chosen: refused, nothing stored, 6 shown.
    grid->setTextMatrix(4, 1, "-1.2");
    // A change of the count first checks and stores the ratios on show, as the grid is about to be
    // filled with others. That check fails on the negative forward ratio.
    EXPECT_FALSE(dialog.chooseGears(4));
    EXPECT_EQ(messages.lastText(), languageText("ErGearRatioSign"));
    EXPECT_EQ(dialog.shownGears(), 6);
    // The list starts at two gears, so index 4 is six; it must agree with the grid after a
    // refusal.
    EXPECT_EQ(dialog.control<QComboBox>(CTransmissionDlg::IDC_GEARS)->currentIndex(), 4);
    // The -1.2 did not reach the record: row 4 is third gear, still 1.5.
    EXPECT_EQ(dialog.record().table[4][4], 1.5f);
    // Put right, 4 gears: its own row; 6 again: the six-gear ratios as they were.
    grid->setTextMatrix(4, 1, "1.500");
    ASSERT_TRUE(dialog.chooseGears(4)) << messages.lastText();
    EXPECT_EQ(grid->textMatrix(1, 0).toStdString(), languageText("VeTransGearRev"));
    EXPECT_EQ(grid->textMatrix(5, 0).toStdString(), languageText("VeTransGear4"));
    // Four gears and reverse fill rows 1 to 5.
    EXPECT_EQ(grid->textMatrix(6, 0), QString());
    // Typed while four gears are shown, so it belongs to table[2]; the switch back to six stores
    // it there and leaves table[4] alone.
    grid->setTextMatrix(1, 1, "-3.2");
    ASSERT_TRUE(dialog.chooseGears(6));
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("3.800"));
    EXPECT_EQ(dialog.record().table[4][4], 1.5f) << "the unchanged text keeps its value";
    EXPECT_FLOAT_EQ(dialog.record().table[2][1], -3.2f);
    // A reverse ratio of 3.5: refused at OK; -3.5 passes; OK stores neutral 0 and the count.
    messages.clear();
    // A reverse ratio has to be negative, the opposite of the forward ones.
    grid->setTextMatrix(1, 1, "3.5");
    pressPartControl(&dialog, kIdOk);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.lastText(), languageText("ErGearRatioSign"));
    messages.clear();
    // 25 is wrong in sign and in size, and the message left is the one about the range. Its column
    // counts from 1, so the ratios, column 1 of the grid, are named as column 2.
    grid->setTextMatrix(1, 1, "25");
    pressPartControl(&dialog, kIdOk);
    EXPECT_NE(messages.lastText().find("row(1) , col(2)"), std::string::npos) << messages.lastText();
    // The offscreen window may not be active, and then its grid cannot hold the focus, so the
    // focus is asked for only in an active window.
    EXPECT_TRUE(grid->hasFocus() || !dialog.isActiveWindow());
    grid->setTextMatrix(1, 1, "-3.5");
    messages.clear();
    pressPartControl(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog.record().Type, 6);
    // Neutral has no row in the grid, so OK is what sets it.
    EXPECT_EQ(dialog.record().table[4][0], 0.0f);
    EXPECT_EQ(dialog.record().table[4][1], -3.5f);
}

TEST_F(DrivetrainPartsDialogsTest, TransmissionShiftPointsOnlyWhenAutomatic)
{
    VeTransmissionData record = sixSpeedBox();
    // 5000 rad/s is about 47700 rpm. If the disabled field were checked, the OK below would be
    // refused.
    record.groups[0][0] = 5000;  // past the valid engine speed, as a file may hold it
    {
        // Standard: the shift points are disabled, not checked and kept; an unchanged OK keeps the bytes.
        CTransmissionDlg dialog(record, "Car");
        dialog.show();
        EXPECT_FALSE(dialog.control(CTransmissionDlg::IDC_SPEED1)->isEnabled());
        pressPartControl(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        // The bytes include the speed that is out of range, which must not be corrected while the
        // shift points do not apply.
        EXPECT_EQ(partBytes(&dialog.record(), sizeof record), partBytes(&record, sizeof record));
    }
    CTransmissionDlg dialog(record, "Car");
    dialog.show();
    // From here the shift points count and are checked, so the stored first speed has to be
    // replaced before Apply can pass.
    pressPartControl(&dialog, CTransmissionDlg::IDC_AUTOMATIC);
    ASSERT_TRUE(dialog.control(CTransmissionDlg::IDC_SPEED1)->isEnabled());
    // The two points are (2000 rpm, up 0.3, down 0.2) and (4000 rpm, up 0.9, down 0.7), all
    // different, so that a value put in the wrong place would be noticed.
    typeIntoPartField(&dialog, CTransmissionDlg::IDC_SPEED1, QStringLiteral("2000"));
    typeIntoPartField(&dialog, CTransmissionDlg::IDC_SPEED2, QStringLiteral("4000"));
    typeIntoPartField(&dialog, CTransmissionDlg::IDC_UP1, QStringLiteral("0.3"));
    typeIntoPartField(&dialog, CTransmissionDlg::IDC_UP2, QStringLiteral("0.9"));
    typeIntoPartField(&dialog, CTransmissionDlg::IDC_DOWN1, QStringLiteral("0.2"));
    typeIntoPartField(&dialog, CTransmissionDlg::IDC_DOWN2, QStringLiteral("0.7"));
    ASSERT_TRUE(dialog.apply()) << messages.lastText();
    // The shift lines: downshift, upshift and the two speeds.
    ASSERT_EQ(dialog.graph().series(1).count, 2);
    // The speed is typed in rpm and stored as a float in rad/s, so a small tolerance is allowed
    // for the way back.
    EXPECT_NEAR(dialog.graph().series(1).x[0], 2000, 0.01);
    EXPECT_FLOAT_EQ(dialog.graph().series(1).y[1], 0.9f);
    EXPECT_FLOAT_EQ(dialog.graph().series(0).y[0], 0.2f);
    // Series 3 is the line at the second speed, and its second point lies at that same speed.
    EXPECT_NEAR(dialog.graph().series(3).x[1], 4000, 0.01);
    pressPartControl(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // 1 is automatic, where the six-speed box began with 0.
    EXPECT_EQ(dialog.record().trailing, 1);
    // 2000 rpm is 209.44 rad/s.
    EXPECT_NEAR(dialog.record().groups[0][0], 2000 * 3.14159265 / 30, 1e-3);
    EXPECT_FLOAT_EQ(dialog.record().groups[1][1], 0.9f);
    EXPECT_FLOAT_EQ(dialog.record().groups[0][2], 0.2f);
    // The other three words of the group were written, which shows that OK stores them one at a
    // time and not as a new group.
    EXPECT_EQ(dialog.record().groups[0][3], record.groups[0][3]) << "the spare word left alone";

    // A count of 15 from a file: shown and stored as 12, with a warning.
    messages.clear();
    VeTransmissionData damaged;
    // The warning comes as the dialog is built, so it is there to read without showing the dialog.
    damaged.Type = 15;
    CTransmissionDlg clamped(damaged, "Car");
    EXPECT_EQ(messages.lastText(), languageText("WrTransGearsShown"));
    EXPECT_EQ(clamped.shownGears(), 12);
}

TEST_F(DrivetrainPartsDialogsTest, DifferentialSpeedsKeepTheirRatiosAndTheTypeIsOneGroup)
{
    VeDifferentialData record;
    // The stored type decides which buttons can be chosen, which the checks below rely on.
    record.trailing = 2;  // locked
    CDifferentialDataDlg dialog(record, "Car");
    dialog.show();
    EXPECT_EQ(dialog.grid()->textMatrix(1, 0).toStdString(), languageText("VeDiffGearHigh"));
    EXPECT_EQ(dialog.grid()->textMatrix(1, 1), QStringLiteral("0.020"));
    EXPECT_EQ(dialog.grid()->textMatrix(2, 0), QString());
    EXPECT_TRUE(dialog.control<QRadioButton>(CDifferentialDataDlg::IDC_LOCKED)->isChecked());
    // Locked can be chosen because the record holds it, while standard, which the record does not
    // hold, stays disabled.
    EXPECT_TRUE(dialog.control(CDifferentialDataDlg::IDC_LOCKED)->isEnabled()) << "the stored type";
    EXPECT_FALSE(dialog.control(CDifferentialDataDlg::IDC_STANDARD)->isEnabled());
    // The ratios for each number of speeds are kept in their own row, at the number less 1. The
    // three typed next belong to table[2].
    dialog.chooseSpeeds(3);
    dialog.grid()->setTextMatrix(1, 1, "3.73");
    dialog.grid()->setTextMatrix(2, 1, "2.1");
    dialog.grid()->setTextMatrix(3, 1, "1.0");
    // Going to one speed stores the three ratios before the grid shows table[0], where row 2 is
    // blank.
    dialog.chooseSpeeds(1);
    EXPECT_EQ(dialog.grid()->textMatrix(2, 1), QString());
    dialog.grid()->setTextMatrix(1, 1, "4.1");
    // The first click away from the stored type; the buttons act as one group, so locked must lose
    // its check.
    pressPartControl(&dialog, CDifferentialDataDlg::IDC_LIMITED_SLIP);
    EXPECT_FALSE(dialog.control<QRadioButton>(CDifferentialDataDlg::IDC_LOCKED)->isChecked());
    // The stored type can be chosen again once left, and left again.
    pressPartControl(&dialog, CDifferentialDataDlg::IDC_LOCKED);
    EXPECT_TRUE(dialog.control<QRadioButton>(CDifferentialDataDlg::IDC_LOCKED)->isChecked());
    EXPECT_FALSE(dialog.control<QRadioButton>(CDifferentialDataDlg::IDC_LIMITED_SLIP)->isChecked());
    // The last choice before OK is limited slip, which is what the record must hold in the end.
    pressPartControl(&dialog, CDifferentialDataDlg::IDC_LIMITED_SLIP);
    pressPartControl(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // One speed is in use, yet the three-speed ratios typed before are stored as well and would
    // show again if three were chosen.
    EXPECT_EQ(dialog.record().numRatios, 1);
    EXPECT_FLOAT_EQ(dialog.record().table[0][0], 4.1f);
    EXPECT_FLOAT_EQ(dialog.record().table[2][0], 3.73f);
    EXPECT_FLOAT_EQ(dialog.record().table[2][1], 2.1f);
    EXPECT_FLOAT_EQ(dialog.record().table[2][2], 1.0f);
    EXPECT_EQ(dialog.record().trailing, 1);

    // A ratio out of range is named by row and column; an unchanged OK keeps the bytes.
    CDifferentialDataDlg again(record, "Car");
    again.show();
    // The record given to the first dialog is unchanged by its OK, so this dialog starts from the
    // original values.
    again.grid()->setTextMatrix(1, 1, "50");
    messages.clear();
    pressPartControl(&again, kIdOk);
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_NE(messages.lastText().find("row(1) , col(2)"), std::string::npos) << messages.lastText();
    // A third dialog, as the one before still holds the refused ratio.
    CDifferentialDataDlg same(record, "Car");
    same.show();
    pressPartControl(&same, kIdOk);
    ASSERT_EQ(same.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(partBytes(&same.record(), sizeof record), partBytes(&record, sizeof record));

    // A damaged number of speeds: one shown, with a warning; OK stores 1.
    messages.clear();
    VeDifferentialData damaged;
    // 9 is not a number of speeds the dialog can show, so it falls back to one and says so while
    // it is built.
    damaged.numRatios = 9;
    CDifferentialDataDlg reset(damaged, "Car");
    EXPECT_EQ(messages.lastText(), languageText("WrDiffSpeedsShown"));
    EXPECT_EQ(reset.shownSpeeds(), 1);
}

TEST_F(DrivetrainPartsDialogsTest, StabilityRowsFollowTheSystemsChecked)
{
    VeESS record;
    // A flag the dialog has no control for in these tests; the value 7 would be lost if OK wrote a
    // plain 0 or 1 there or built a new record.
    record.hasESP = 7;
    {
        CESSDlg dialog(record, "Car");
        dialog.show();
        // With no system checked, no row applies and each entry field, the third id of its row, is
        // disabled.
        for (int f = 0; f < stability::kFields; ++f)
            EXPECT_FALSE(dialog.control(CESSDlg::kRowIds[f][2])->isEnabled()) << f;
        pressPartControl(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(partBytes(&dialog.record(), sizeof record), partBytes(&record, sizeof record));
    }
    // Yaw control only: the axle-to-axle row stays disabled and out of range does not block OK.
    {
        CESSDlg dialog(record, "Car");
        dialog.show();
        pressPartControl(&dialog, CESSDlg::IDC_YSC);
        ASSERT_TRUE(dialog.control<QCheckBox>(CESSDlg::IDC_YSC)->isChecked());
        EXPECT_FALSE(dialog.control(CESSDlg::kRowIds[stability::AxleDifference][2])->isEnabled());
        // The minimum velocity belongs to yaw control, so checking that system enables it, while
        // the row for the axle difference stays off.
        EXPECT_TRUE(dialog.control(CESSDlg::kRowIds[stability::MinVelocity][2])->isEnabled());
        // A disabled field takes no keys, so it is enabled just for the typing. Switched off
        // again, it holds a value that a check would refuse.
        dialog.control(CESSDlg::kRowIds[stability::AxleDifference][2])->setEnabled(true);
        typeIntoPartField(&dialog, CESSDlg::kRowIds[stability::AxleDifference][2], QStringLiteral("99999"));
        dialog.control(CESSDlg::kRowIds[stability::AxleDifference][2])->setEnabled(false);
        messages.clear();
        pressPartControl(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(dialog.record().hasYSC, 1);
        EXPECT_EQ(dialog.record().hasTCS, 0);
        // The flag is carried through an OK that changed the record too, not only through an
        // unchanged one.
        EXPECT_EQ(dialog.record().hasESP, 7);
    }
    // A text that is no number, typed in a row that is then switched off, is not stored as 0:
    // the row keeps its value.
    {
        record.hasYSC = 1;
        // A value other than 0, so that a text wrongly read as 0 could be told from the value
        // kept.
        record.minVel = 120;
        CESSDlg dialog(record, "Car");
        dialog.show();
        ASSERT_TRUE(dialog.control(CESSDlg::kRowIds[stability::MinVelocity][2])->isEnabled());
        // The text is typed while the row is on, and the click on yaw control then switches the
        // row off without asking for a valid number.
        typeIntoPartField(&dialog, CESSDlg::kRowIds[stability::MinVelocity][2], QStringLiteral("abc"));
        pressPartControl(&dialog, CESSDlg::IDC_YSC);
        ASSERT_FALSE(dialog.control(CESSDlg::kRowIds[stability::MinVelocity][2])->isEnabled());
        messages.clear();
        pressPartControl(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(dialog.record().hasYSC, 0);
        EXPECT_FLOAT_EQ(dialog.record().minVel, 120);
        // The record is shared by the blocks of this test, so it is set back for the last one,
        // which expects both systems off at the start.
        record = VeESS();
        record.hasESP = 7;
    }
    // Both: velocity and drive torque out of range, the velocity reported and focused.
    CESSDlg dialog(record, "Car");
    dialog.show();
    // Needed for the focus check at the end, as Qt gives the focus to widgets of the active window
    // only.
    QApplication::setActiveWindow(&dialog);
    pressPartControl(&dialog, CESSDlg::IDC_TCS);
    pressPartControl(&dialog, CESSDlg::IDC_YSC);
    // The drive torque is typed first, so the velocity being reported comes from the order of the
    // checks and not from the order of typing.
    typeIntoPartField(&dialog, CESSDlg::kRowIds[stability::DriveTorque][2], QStringLiteral("-50"));
    typeIntoPartField(&dialog, CESSDlg::kRowIds[stability::MinVelocity][2], QStringLiteral("-50"));
    messages.clear();
    pressPartControl(&dialog, kIdOk);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // OK stops at the first value that fails: two are wrong and one message is shown.
    ASSERT_EQ(messages.shown().size(), 1u) << messages.lastText();
    EXPECT_EQ(messages.lastText().rfind("Error : Velocity is out of range", 0), 0u) << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CESSDlg::kRowIds[stability::MinVelocity][2]));
}

// From the drivetrain dialog: a sub-dialog's OK reaches only its working copy; Cancel of the
// drivetrain dialog keeps the record, its OK stores what the sub-dialogs did.
TEST_F(DrivetrainPartsDialogsTest, TheDrivetrainsPartsReachItsWorkingCopyOnly)
{
    VeDrivetrain record;
    // Six gears give the transmission dialog known ratios, with 3.8 for first gear.
    record.transmission = sixSpeedBox();
    // Each pass builds its dialog from the same record, which the cancelled pass must not have
    // changed.
    for (bool confirm : {false, true}) {
        CDrivetrainDlg dialog(record, "Car");
        dialog.show();
        for (int id : {CDrivetrainDlg::IDC_TRANSMISSION, CDrivetrainDlg::IDC_DIFFERENTIAL, CDrivetrainDlg::IDC_STABILITY})
            EXPECT_TRUE(dialog.control(id)->isEnabled()) << id;
        // Set up before the click below, because the click returns only when the sub-dialog has
        // closed.
        whenPartDialog<CTransmissionDlg>([](CTransmissionDlg* transmission) {
            transmission->grid()->setTextMatrix(2, 1, "4.1");
            pressPartControl(transmission, kIdOk);
        });
        pressPartControl(&dialog, CDrivetrainDlg::IDC_TRANSMISSION);
        // Grid row 2 is first gear, so 4.1 takes the place of 3.8. It is in the working copy as
        // soon as the sub-dialog's OK returns, before the drivetrain dialog has been confirmed.
        EXPECT_FLOAT_EQ(dialog.record().transmission.table[4][2], 4.1f) << messages.lastText();
        whenPartDialog<CDifferentialDataDlg>([](CDifferentialDataDlg* differential) {
            differential->grid()->setTextMatrix(1, 1, "3.55");
            pressPartControl(differential, kIdOk);
        });
        // The sub-dialogs are opened one after another on the same working copy, so each OK must
        // leave the parts stored by the earlier ones.
        pressPartControl(&dialog, CDrivetrainDlg::IDC_DIFFERENTIAL);
        EXPECT_FLOAT_EQ(dialog.record().differential.table[0][0], 3.55f);
        whenPartDialog<CESSDlg>([](CESSDlg* ess) {
            pressPartControl(ess, CESSDlg::IDC_TCS);
            pressPartControl(ess, kIdOk);
        });
        pressPartControl(&dialog, CDrivetrainDlg::IDC_STABILITY);
        EXPECT_EQ(dialog.record().ess.hasTCS, 1);
        pressPartControl(&dialog, confirm ? kIdOk : kIdCancel);
        if (confirm) {
            ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
            // The drivetrain dialog's own OK checks and stores the engine, and must not put the
            // old transmission back while doing so.
            EXPECT_FLOAT_EQ(dialog.record().transmission.table[4][2], 4.1f);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
    }
}
