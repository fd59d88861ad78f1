// The drivetrain dialog over a fake shell, on the offscreen platform: the engine table shown with
// its torque worked out, the checks of Apply, OK and a curve switch, what OK stores, and the
// layer's marks after OK only.
#include "app/api/dialogs/ChassisDialogs.h"
#include "app/api/tests/FakeShellServices.h"
#include "editors/chassis/dialogs/CDrivetrainDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/CEditGrid.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Copies the record's raw bytes so that two records can be compared whole: padding, unused rows
// and members without an assertion of their own count too, and a float that changed in its last
// bit is a difference.
std::vector<unsigned char> drivetrainBytesOf(const void* record, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(record);
    return std::vector<unsigned char>(p, p + size);
}

// Finds the field by its object name, which is the control's id in decimal. The text is selected
// first so that the keys replace it instead of being added to it. A failed ASSERT leaves only this
// helper, so the calling test runs on.
void typeIntoField(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The lookup is by QAbstractButton, so the same helper serves the push buttons and the radio
// buttons. The click runs the connected slots before it returns, which lets the caller check the
// outcome on its next line.
void pressControl(QWidget* dialog, int id)
{
    auto* button = dialog->findChild<QAbstractButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

void emptyEngineGrid(CEditGrid* grid)
{
    // Row 0 holds the headings and stays.
    for (int r = 1; r < grid->rows(); ++r)
        for (int c = 0; c < grid->cols(); ++c)
            grid->setTextMatrix(r, c, QString());
}

// Tells whether the engine's numbers are free of infinities and NaN, which a torque of power /
// speed would bring in at speed 0.
bool drivetrainFinite(const VeDrivetrain& d)
{
    // The array of curves is walked as one run of floats, so both curves are covered along with
    // the rows past their length and whatever else a curve holds.
    const auto* values = reinterpret_cast<const float*>(&d.engine.table[0]);
    for (size_t i = 0; i < sizeof d.engine.table / sizeof(float); ++i)
        if (!std::isfinite(values[i]))
            return false;
    // The idle speed and the inertia lie outside the table and are checked by themselves.
    return std::isfinite(d.engine.idleSpeed) && std::isfinite(d.inertia);
}

// A drivetrain as an analyst types it: an engine of 120 to 600 rad/s.
VeDrivetrain analystDrivetrain()
{
    // Only the wide-open curve, table[0], is filled below; the closed-throttle curve keeps its
    // defaults.
    VeDrivetrain d;
    std::strcpy(d.engine.name, "Test engine");
    d.engine.table[0].tableLen = 5;
    for (int i = 0; i < 5; ++i) {
        // The odd fractions cannot survive the grid's rounding. Row 0 is 120.123 rad/s, shown as
        // 1147.1 rpm; read back from that text it would be 120.124, so a needless conversion shows
        // up in the byte comparison.
        const float speed = 120.0f + 120.0f * i + 0.123f, power = 250000.0f + 180000.0f * i + 0.77f;
        d.engine.table[0].rows[i][0] = speed;
        d.engine.table[0].rows[i][1] = power;
        // Torque is stored as power / speed, the relation the dialog itself uses, here 250000.77 /
        // 120.123, about 2081 in-lb for row 0.
        d.engine.table[0].rows[i][2] = power / speed;
    }
    d.inertia = 6.54321f;
    // This is 800 rpm: 83.7758 * 30 / pi.
    d.engine.idleSpeed = 83.7758f;
    return d;
}

// Each test gets a fresh fixture, so the list of messages starts empty. The recorder takes the
// message boxes the dialogs raise, and a test reads their texts from it afterwards.
class DrivetrainDialogsTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
};

}  // namespace

TEST_F(DrivetrainDialogsTest, TheCurveShownWithItsTorqueAndAnUnchangedOkKeepsTheBytes)
{
    // The default record and the typed one go through the same checks, so nothing here depends on
    // particular values.
    for (const VeDrivetrain& record : {VeDrivetrain(), analystDrivetrain()}) {
        CDrivetrainDlg dialog(record, "Blue car");
        EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("VehDrivetrainTitle") + "Blue car");
        CEditGrid* grid = dialog.grid();
        EXPECT_EQ(grid->textMatrix(0, 0), QStringLiteral("Engine Speed    (rpm)"));
        EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral("Engine  Power      (hp)"));
        EXPECT_EQ(grid->textMatrix(0, 2), QStringLiteral("Engine Torque    (ft*lb)"));
        EXPECT_EQ(grid->rows(), 17) << "headings, fifteen rows and a spare";
        // Column 2 is the torque, which follows from the other two columns and is therefore not
        // for typing.
        EXPECT_TRUE(grid->options.readOnlyColumns.count(2));
        EXPECT_TRUE(dialog.control<QRadioButton>(CDrivetrainDlg::IDC_WIDE_OPEN)->isChecked());
        for (int id : {CDrivetrainDlg::IDC_TRANSMISSION, CDrivetrainDlg::IDC_DIFFERENTIAL, CDrivetrainDlg::IDC_STABILITY})
            EXPECT_FALSE(dialog.control(id)->isEnabled()) << id;
        // Both curves drawn, whichever is shown.
        EXPECT_EQ(dialog.graph(0).series(0).count, record.engine.table[0].tableLen);
        EXPECT_EQ(dialog.graph(0).series(1).count, record.engine.table[1].tableLen);
        EXPECT_EQ(dialog.graph(0).currentSeries, 1) << "the graph draws the series up to the current one";
        dialog.show();
        pressControl(&dialog, kIdOk);
        // An OK that was refused prints the message that refused it.
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        // The text in the grid is rounded, so equal bytes mean that OK kept the stored value
        // wherever the text had not been changed.
        EXPECT_EQ(drivetrainBytesOf(&dialog.record(), sizeof record), drivetrainBytesOf(&record, sizeof record));
    }
    // 13 rad/s, 1000 in-lb/s and its torque of 76.923 in-lb, in rpm, hp and ft-lb.
    CDrivetrainDlg dialog(VeDrivetrain(), "Blue car");
    // The torque column is drawn read-only, on the window colour, filled or not.
    dialog.show();
    // The viewport is grabbed, not the whole grid, because visualItemRect gives its rectangles in
    // viewport coordinates.
    const QImage picture = dialog.grid()->viewport()->grab().toImage();
    const QColor window = dialog.grid()->palette().color(QPalette::Window);
    const QColor base = dialog.grid()->palette().color(QPalette::Base);
    // With equal colours the pixel checks below would pass whatever was drawn.
    ASSERT_NE(window, base);
    for (int row : {1, 12}) {
        const QRect cell = dialog.grid()->visualItemRect(dialog.grid()->item(row, 2));
        // Two pixels in from the corner lies inside the cell, away from its border and the text.
        EXPECT_EQ(QColor(picture.pixel(cell.left() + 2, cell.top() + 2)), window) << row;
        const QRect typed = dialog.grid()->visualItemRect(dialog.grid()->item(row, 1));
        EXPECT_EQ(QColor(picture.pixel(typed.left() + 2, typed.top() + 2)), base) << row;
    }
    // 13 rad/s * 30 / pi = 124.14 rpm, and 1000 / 6600 = 0.1515 hp.
    EXPECT_EQ(dialog.grid()->textMatrix(1, 0), QStringLiteral("124.1"));
    EXPECT_EQ(dialog.grid()->textMatrix(1, 1), QStringLiteral("0.15"));
    // 76.923 / 12 = 6.41. Worked out from the rounded texts 0.15 and 124.1 it would be 6.35, so
    // the torque shown comes from the stored values.
    EXPECT_EQ(dialog.grid()->textMatrix(1, 2), QStringLiteral("6.41"));
    // rfind from position 0 matches only at the start of the text, so each message so far must be
    // a warning and not an error.
    for (const std::string& text : messages.texts())
        EXPECT_EQ(text.rfind("Warning : ", 0), 0u) << text;
}

TEST_F(DrivetrainDialogsTest, ApplyChecksSortsAndWorksTheTorqueOut)
{
    CDrivetrainDlg dialog(analystDrivetrain(), "Car");
    dialog.show();
    CEditGrid* grid = dialog.grid();
    struct Case {
        const char* what;
        std::vector<std::vector<const char*>> rows;  // grid rows 1.., speed and power
        std::string message;                           // its beginning; "" for none
    };
    // The rows are numbered as the grid shows them, headings not counted and blank rows included:
    // the repeated speed is reported as row 5 although it is the fourth filled one. Columns in the
    // messages count from 1.
    const Case cases[] = {
        {"equal speeds in rows 2 and 5",
         {{"1000", "50"}, {"2000", "80"}, {"3000", "100"}, {"", ""}, {"2000", "90"}},
         formatText(languageText("ErDuplicateRows"), 2, 5)},
        {"a speed without power in row 3", {{"1000", "50"}, {"2000", "80"}, {"3000", ""}}, "Row 3 of table has missing entry(ies)."},
        {"a speed past the valid range", {{"1000", "50"}, {"20000", "80"}}, "Error : Engine speed row(2) , col(1) is out of range"},
    };
    for (const Case& c : cases) {
        // The check below reads the first message, which must belong to this case and not to the
        // one before it.
        messages.clear();
        // The same grid serves all the cases, so rows left from a longer case would be checked
        // along with the new ones.
        emptyEngineGrid(grid);
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (int col = 0; col < 2; ++col)
                grid->setTextMatrix(static_cast<int>(r) + 1, col, c.rows[r][static_cast<size_t>(col)]);
        // A refused Apply leaves the typed rows in the grid and the record as it was; the five
        // rows of the analyst's curve are still counted below.
        EXPECT_FALSE(dialog.apply()) << c.what;
        ASSERT_FALSE(messages.shown().empty()) << c.what;
        EXPECT_EQ(messages.texts().front().rfind(c.message, 0), 0u) << c.what << ": " << messages.texts().front();
        EXPECT_EQ(dialog.record().engine.table[0].tableLen, 5) << c.what << ": nothing stored";
    }
    // Speeds typed 2000, 1300 and 1700 rpm with powers in hp among blank rows; a torque typed
    // beside them is not taken.
    messages.clear();
    // Grid rows 2, 4 and 7 are filled, out of order and with gaps, so that sorting and closing up
    // are both needed to pass.
    emptyEngineGrid(grid);
    grid->setTextMatrix(2, 0, "2000");
    grid->setTextMatrix(2, 1, "120");
    // Setting the text from code gets past the read-only column, which the user's typing would
    // not.
    grid->setTextMatrix(2, 2, "999");
    grid->setTextMatrix(4, 0, "1300");
    grid->setTextMatrix(4, 1, "60");
    grid->setTextMatrix(7, 0, "1700");
    grid->setTextMatrix(7, 1, "95.5");
    ASSERT_TRUE(dialog.apply()) << messages.lastText();
    // The rows come back in rising speed and without gaps: 1300, 1700 and 2000 rpm in rows 1 to 3,
    // and row 4 is left blank.
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("1300.0"));
    EXPECT_EQ(grid->textMatrix(2, 0), QStringLiteral("1700.0"));
    EXPECT_EQ(grid->textMatrix(3, 0), QStringLiteral("2000.0"));
    EXPECT_EQ(grid->textMatrix(4, 0), QString());
    // Apply stores into the dialog's own record, so the result can be read before any OK.
    const VeEngineCurve& curve = dialog.record().engine.table[0];
    ASSERT_EQ(curve.tableLen, 3);
    const double rpm = 3.14159265358979 / 30, hp = 6600;  // rad/s per rpm, in-lb/s per hp
    EXPECT_NEAR(curve.rows[0][0], 1300 * rpm, 1e-3);
    // 120 * 6600 = 792000. A float of that size moves in steps of 0.0625, hence the wide
    // tolerance.
    EXPECT_NEAR(curve.rows[2][1], 120 * hp, 1e-1);
    // 792000 / 209.44 rad/s = 3781.5 in-lb, which replaces the 999 typed beside it; divided by 12
    // it gives the ft-lb shown.
    EXPECT_NEAR(curve.rows[2][2], 120 * hp / (2000 * rpm), 1e-2) << "torque = power / speed";
    // 120 hp at 2000 rpm: 315.1 ft-lb.
    EXPECT_EQ(grid->textMatrix(3, 2), QStringLiteral("315.13"));
    ASSERT_EQ(dialog.graph(0).series(0).count, 3);
    // The graph takes the units of the grid, rpm and hp, not the stored rad/s and in-lb/s.
    EXPECT_FLOAT_EQ(dialog.graph(0).series(0).x[0], 1300);
    EXPECT_FLOAT_EQ(dialog.graph(0).series(0).y[2], 120);
    EXPECT_TRUE(drivetrainFinite(dialog.record()));
}

TEST_F(DrivetrainDialogsTest, ASwitchOfTheCurveChecksAndKeepsEveryRow)
{
    CDrivetrainDlg dialog(VeDrivetrain(), "Car");
    dialog.show();
    CEditGrid* grid = dialog.grid();
    // The click runs the same check and store as the later switches, on an unchanged curve, and
    // then fills the grid with table[1].
    pressControl(&dialog, CDrivetrainDlg::IDC_CLOSED);
    ASSERT_EQ(dialog.currentCurve(), 1);
    // The closed-throttle curve's first row: no speed, power 2000 in-lb/s.
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("0.0"));
    // 2000 / 6600 = 0.303 hp. At speed 0 there is no power / speed to work out, and the torque is
    // shown as 0.
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("0.30"));
    EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("0.00"));
    // A ninth row, then back to wide-open throttle and again to closed throttle: nine rows.
    grid->setTextMatrix(9, 0, "500");
    grid->setTextMatrix(9, 1, "0.5");
    // Leaving a curve stores its rows into the record first; the ninth row would otherwise be lost
    // when the grid is filled with the other curve.
    pressControl(&dialog, CDrivetrainDlg::IDC_WIDE_OPEN);
    ASSERT_EQ(dialog.currentCurve(), 0) << messages.lastText();
    EXPECT_EQ(dialog.record().engine.table[1].tableLen, 9);
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("124.1"));
    pressControl(&dialog, CDrivetrainDlg::IDC_CLOSED);
    EXPECT_EQ(grid->textMatrix(9, 0), QStringLiteral("500.0"));
    // Read back from the text 0.30 the power would be 1980, so the unchanged cell must have kept
    // its stored value through two switches.
    EXPECT_FLOAT_EQ(dialog.record().engine.table[1].rows[0][1], 2000) << "the speed-0 row's power kept";
    EXPECT_EQ(dialog.record().engine.table[1].rows[0][2], 0.0f);

    // A row without power: the switch is refused and the curve stays, its button checked.
    messages.clear();
    // A speed alone makes the row incomplete, unlike a row with both cells blank, which is
    // skipped.
    grid->setTextMatrix(10, 0, "600");
    pressControl(&dialog, CDrivetrainDlg::IDC_WIDE_OPEN);
    EXPECT_EQ(messages.lastText(), "Row 10 of table has missing entry(ies).");
    EXPECT_EQ(dialog.currentCurve(), 1);
    // Qt checks the clicked radio button before the slot runs, so a refused switch has to set the
    // check back to the curve still shown.
    EXPECT_TRUE(dialog.control<QRadioButton>(CDrivetrainDlg::IDC_CLOSED)->isChecked());
    EXPECT_FALSE(dialog.control<QRadioButton>(CDrivetrainDlg::IDC_WIDE_OPEN)->isChecked());
    // With the lone speed removed the row is blank again and OK can pass.
    grid->setTextMatrix(10, 0, QString());
    pressControl(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog.record().engine.leading, 1) << "the curve shown at OK";
    EXPECT_EQ(dialog.record().engine.table[1].tableLen, 9);
    EXPECT_TRUE(drivetrainFinite(dialog.record()));
}

TEST_F(DrivetrainDialogsTest, OkChecksTheIdleSpeedAndStoresTheName)
{
    // The record is kept apart from the dialog's copy, for the comparison of the tables at the
    // end.
    const VeDrivetrain record = analystDrivetrain();
    CDrivetrainDlg dialog(record, "Car");
    dialog.show();
    // Qt gives the keyboard focus only to widgets of the active window, and the checks below ask
    // which field a refused OK moved to.
    QApplication::setActiveWindow(&dialog);
    // The stored 83.7758 rad/s in rpm.
    EXPECT_EQ(dialog.control<QLineEdit>(CDrivetrainDlg::IDC_IDLE)->text(), QStringLiteral("800.0"));
    typeIntoField(&dialog, CDrivetrainDlg::IDC_IDLE, QStringLiteral("5000"));
    // The name is longer than the record can take; typing it is no error, and OK stores its first
    // 29 characters.
    typeIntoField(&dialog, CDrivetrainDlg::IDC_NAME, QString(40, 'N'));
    pressControl(&dialog, kIdOk);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.lastText().rfind("Error : Engine idle speed is out of range", 0), 0u) << messages.lastText();
    // The focus goes to the field at fault, so the user can type over it at once.
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CDrivetrainDlg::IDC_IDLE));
    // The inertia is checked before it.
    messages.clear();
    // The idle speed is still 5000, so two fields are now wrong and the message shows which check
    // comes first.
    typeIntoField(&dialog, CDrivetrainDlg::IDC_INERTIA, QStringLiteral("-1"));
    pressControl(&dialog, kIdOk);
    EXPECT_EQ(messages.lastText().rfind("Error : Drivetrain inertia is out of range", 0), 0u) << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CDrivetrainDlg::IDC_INERTIA));
    // Both fields are put right before the next OK, since either one would stop it.
    typeIntoField(&dialog, CDrivetrainDlg::IDC_INERTIA, QStringLiteral("0.75"));
    typeIntoField(&dialog, CDrivetrainDlg::IDC_IDLE, QStringLiteral("750"));
    messages.clear();
    pressControl(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // The 40 letters typed are cut to 29.
    EXPECT_EQ(engine::nameOf(dialog.record().engine), std::string(29, 'N'));
    EXPECT_NEAR(dialog.record().engine.idleSpeed, 750 * 3.14159265 / 30, 1e-4);
    EXPECT_NEAR(dialog.record().inertia, 0.75 * 12, 1e-5) << "lb*sec2*ft shown, lb*sec2*in stored";
    // OK stored a new name, inertia and idle speed, and the curves must not have been converted
    // again on the way.
    EXPECT_EQ(drivetrainBytesOf(&dialog.record().engine.table, sizeof record.engine.table),
              drivetrainBytesOf(&record.engine.table, sizeof record.engine.table));
}

// The layer: the dialog on the vehicle shown; OK stores, modifies the case and marks only the
// events that use the vehicle; Cancel, also after Apply, changes nothing.
TEST_F(DrivetrainDialogsTest, TheLayerMarksTheEventsOfTheVehicleAfterOkOnly)
{
    VehicleManager vehicles;
    CalcManager events;
    // The raw pointer is taken before release() hands the node to the manager, because the test
    // goes on reading the vehicle through it.
    auto node = std::make_unique<VehicleNode>();
    VehicleNode* vehicle = node.get();
    vehicle->setName("Blue car");
    vehicles.addNode(node.release());
    // The layer works on the vehicle that is current, so it must be set before the layer is
    // called.
    vehicles.setCurrentId(vehicle->id());
    // A vehicle id of 0 makes an event without vehicles, the case that must stay unmarked.
    auto addEvent = [&](const char* name, int32_t vehicleId) {
        auto* event = new CalcNode(&events);
        std::strcpy(event->eventName, name);
        event->info.numVehicles = vehicleId ? 1 : 0;
        event->info.vehicleIds[0] = vehicleId;
        events.addEvent(event);
        return event;
    };
    CalcNode* usingIt = addEvent("Crossing", vehicle->id());
    CalcNode* other = addEvent("Other", 0);
    apitest::FakeShellServices shell;
    shell.vehicles = &vehicles;
    shell.events = &events;
    ChassisLayer layer(shell);
    // A copy and not a reference, as it is compared with the vehicle's drivetrain after the dialog
    // has closed.
    const VeDrivetrain before = vehicle->drivetrain;

    // The layer runs the dialog modally and does not return until it closes, so the action has to
    // be set up before the call. The timer fires inside the dialog's own event loop, finds the
    // dialog there and works on it.
    auto whenDialog = [](std::function<void(CDrivetrainDlg*)> action) {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, action] {
            auto* found = qobject_cast<CDrivetrainDlg*>(QApplication::activeModalWidget());
            if (!found || !found->isVisible())
                return;
            // Stopped before the action, so that a timeout during it cannot run it a second time.
            // The timer is deleted later because this code runs in its own signal.
            poll->stop();
            poll->deleteLater();
            action(found);
        });
        poll->start();
    };
    // Apply stores into the dialog's working copy; Cancel then has to leave the vehicle as it was,
    // byte for byte.
    whenDialog([](CDrivetrainDlg* dialog) {
        dialog->grid()->setTextMatrix(3, 1, "0.5");
        dialog->apply();
        pressControl(dialog, kIdCancel);
    });
    // False tells the caller that nothing was stored.
    EXPECT_FALSE(layer.drivetrain(nullptr, vehicle->drivetrain));
    EXPECT_EQ(drivetrainBytesOf(&vehicle->drivetrain, sizeof before), drivetrainBytesOf(&before, sizeof before));
    EXPECT_EQ(usingIt->needsRecalc, 0);

    whenDialog([](CDrivetrainDlg* dialog) {
        dialog->grid()->setTextMatrix(3, 1, "0.5");
        pressControl(dialog, kIdOk);
    });
    EXPECT_TRUE(layer.drivetrain(nullptr, vehicle->drivetrain)) << messages.lastText();
    // Grid row 3 is rows[2], and 0.5 hp is 3300 in-lb/s.
    EXPECT_NEAR(vehicle->drivetrain.engine.table[0].rows[2][1], 0.5 * 6600, 1e-2);
    EXPECT_EQ(usingIt->needsRecalc, 1);
    // The mark must depend on the vehicles an event uses, not fall on the whole list.
    EXPECT_EQ(other->needsRecalc, 0);
    EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "modified"), shell.calls.end());
}
