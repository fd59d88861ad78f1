// The tire's table dialogs on the offscreen platform: lateral force against slip and inclination
// angle, friction and roll-off, each on its copy of the tire; their lists driven through the
// value dialogs, the checks of Apply, OK and a change of pair, the graphs' points, and unchanged
// OKs that hand back the same bytes.
#include "editors/tire/dialogs/CFyVsSlipAngleDlg.h"
#include "editors/tire/dialogs/CSlipVsRollOffDlg.h"
#include "editors/tire/dialogs/CTableValueDlgs.h"
#include "editors/tire/dialogs/CTireFrictionDataDlg.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/TableRecordCopy.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/tests/OffscreenDialogDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace tiretabletest {

using offscreendialog::press;
using offscreendialog::whenShown;

// Fields are found by their control number, which serves as the Qt object name. The old text is
// selected first so the typed keys replace it instead of being added to it. Focus stays in the box
// afterwards, so nothing that depends on leaving the box has run when this returns. A missing box
// fails the test but ends this helper alone; the calling test goes on.
void retype(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A missing box reads as an empty string, so the comparison in the test fails instead of
// dereferencing null.
QString textOf(QWidget* dialog, int id)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    return edit ? edit->text() : QString();
}

// Entries come back in the order shown, which lets a test check sorting and contents in one
// comparison. A missing list gives an empty result, because the loop condition tests the pointer
// before it asks for the count.
QStringList itemsOf(QWidget* dialog, int id)
{
    auto* combo = dialog->findChild<QComboBox*>(QString::number(id));
    QStringList items;
    for (int i = 0; combo && i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// A click on a radio button's circle (the middle of a wide button is beside its text, where a
// click does nothing).
void clickRadio(QRadioButton* radio)
{
    ASSERT_NE(radio, nullptr);
    QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
}

// Setting the index from code emits the change signal as a user's choice would, but only if the
// index differs from the current one. Choosing the entry already on show therefore triggers no
// check in the dialog.
void choose(QWidget* dialog, int id, int item)
{
    auto* combo = dialog->findChild<QComboBox*>(QString::number(id));
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(item);
}

// "Add ..." (or "Edit ...") with a value of the first or second kind typed and OK pressed.
template <typename ValueDlg>
void valueThroughDialog(QWidget* dialog, int buttonId, bool firstKind, const QString& value)
{
    // The action is registered before the button is pressed, because the value dialog opens during
    // that press and the typing has to happen while it is up. The first kind needs no click, since
    // the callers rely on the dialog opening with it selected.
    whenShown<ValueDlg>([firstKind, value](ValueDlg* v) {
        if (!firstKind)
            clickRadio(v->template findChild<QRadioButton*>(QString::number(ValueDlg::IDC_SPEED)));
        retype(v, ValueDlg::IDC_VALUE, value);
        press(v, kIdOk);
        // A refused value leaves the dialog open. Rejecting it here lets the press below return,
        // so a test can go on to look at the message.
        if (v->isVisible())
            v->reject();
    });
    press(dialog, buttonId);
}

// Unlike the add and edit helper, this one clicks the wanted kind in both cases, because the
// delete dialog can open on the speeds. What goes is the entry selected in the table dialog, so
// tests choose it first.
void deleteThroughDialog(QWidget* dialog, bool firstKind)
{
    whenShown<CDeleteFromComboDlg>([firstKind](CDeleteFromComboDlg* v) {
        clickRadio(v->findChild<QRadioButton*>(
            QString::number(firstKind ? CDeleteFromComboDlg::IDC_LOAD : CDeleteFromComboDlg::IDC_SPEED)));
        press(v, kIdOk);
    });
    press(dialog, 1010);
}

// The text goes straight into the cell, with no key events and no focus change, so a wrong value
// stays there until Apply, OK or a change of selection checks the table.
void setCell(CEditGrid* grid, int row, int column, const std::string& text)
{
    grid->setTextMatrix(row, column, text);
}

// These four strings are what the window titles are built from; everything else keeps the defaults
// of VeTireInfo, which the tests count on as their starting curves. strcpy checks no length, so a
// longer text must still fit its field.
VeTireInfo namedTire()
{
    VeTireInfo tire;
    std::strcpy(tire.name, "Front tire");
    std::strcpy(tire.description.manufacturer, "Generic");
    std::strcpy(tire.description.model, "Touring");
    std::strcpy(tire.description.sizeDesignation, "P195/65R15");
    return tire;
}

// Comparing raw memory is stricter than comparing fields: padding counts, and so does a float that
// moved by its last bit. It suits plain records without pointers or owned memory.
template <typename Record>
bool sameBytes(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// GoogleTest builds a new fixture for each test, so a test may damage its tire freely. The
// language is declared first and so outlives the recorder and the tire, and the dialogs, being
// locals of the tests, are gone before any of them.
class TireTableDialogsTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    VeTireInfo tire = namedTire();
};

// The default curve has nine identical points, 1.00 degree and 100.0 lb. Grid row 0 holds no data,
// so the points are in rows 1 to 9, and cells are trimmed because their text may carry spaces.
TEST_F(TireTableDialogsTest, LateralForceShowsTheDefaultCurveAndKeepsItOnAnUnchangedOk)
{
    CFyVsSlipAngleDlg dialog(tire, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(),
              languageText("TireCalfaTableTitle") + "  Front tire  (Generic  Touring  P195/65R15)");
    CEditGrid* grid = dialog.grid();
    for (int r = 1; r <= 9; ++r) {
        EXPECT_EQ(grid->textMatrix(r, 0).trimmed(), QStringLiteral("1.00")) << r;
        EXPECT_EQ(grid->textMatrix(r, 1).trimmed(), QStringLiteral("100.0")) << r;
    }
    // 8594.37 lb/rad is 150 lb/deg.
    EXPECT_EQ(textOf(&dialog, CFyTableDlg::IDC_STIFFNESS), QStringLiteral("150.0"));
    EXPECT_EQ(itemsOf(&dialog, CFyTableDlg::IDC_LOADS), QStringList{"100.0"});
    // Nine equal points at a positive angle: the graph starts at the origin.
    EXPECT_EQ(dialog.graph(0).series(0).count, 10);
    press(&dialog, kIdOk);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // This holds only if untouched fields are not read back from their rounded text. The 150.0 on
    // show would convert to about 8594.367 lb/rad, not the stored 8594.37, and the bytes would
    // differ.
    EXPECT_TRUE(sameBytes(dialog.record(), tire.fyVsSlip));
}

// The grid is filled with distinct rising angles from 1 to 9 degrees and forces from 10 to 90, so
// each refusal comes from the one cell spoiled just before it.
TEST_F(TireTableDialogsTest, LateralForceRefusesEqualAnglesAndStoresAllNinePoints)
{
    CFyVsCamberAngleDlg dialog(tire, true);
    dialog.show();
    CEditGrid* grid = dialog.grid();
    for (int r = 1; r <= 9; ++r) {
        setCell(grid, r, 0, std::to_string(r) + ".00");
        setCell(grid, r, 1, std::to_string(10 * r) + ".0");
    }
    // Row 4 now repeats the angle of row 1, and the message must name both rows, the earlier one
    // first.
    setCell(grid, 4, 0, "1.00");
    press(&dialog, CFyTableDlg::IDC_APPLY);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), formatText(languageText("ErDuplicateRows"), 1, 4));
    setCell(grid, 4, 0, "4.00");
    // An angle with no force: refused at OK with the row.
    setCell(grid, 9, 1, "");
    press(&dialog, kIdOk);
    EXPECT_EQ(messages.lastText(), missingEntriesText(9));
    EXPECT_TRUE(dialog.isVisible());
    setCell(grid, 9, 1, "90.0");
    press(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const VeFyVsCamberAngle record = dialog.record();
    ASSERT_EQ(record.curves[0][0].numPoints, 9);
    // The grid works in degrees and the record in radians: row 9 is point 8, and its 9 degrees
    // become about 0.15708. Element 0 of a point is the angle and element 1 the force, which is
    // stored as typed.
    EXPECT_NEAR(record.curves[0][0].points[8][0], 9 * 0.017453293f, 1e-4);
    EXPECT_FLOAT_EQ(record.curves[0][0].points[8][1], 90.0f);
}

// Curves are indexed by load, then speed. Doubling the stiffness of the second load marks its
// curve, 300.0 against the default 150.0, so the test can follow it while rows are inserted, moved
// and removed.
TEST_F(TireTableDialogsTest, LoadsAddedDeletedAndEditedCarryTheirCurves)
{
    tire.fyVsSlip.numLoads = 2;  // 100, 200
    tire.fyVsSlip.curves[1][0].stiffness = 2 * 8594.37f;
    CFyVsSlipAngleDlg dialog(tire, true);
    dialog.show();
    choose(&dialog, CFyTableDlg::IDC_LOADS, 1);
    EXPECT_EQ(textOf(&dialog, CFyTableDlg::IDC_STIFFNESS), QStringLiteral("300.0"));
    // A load out of range keeps the add dialog open; then 50 is added before 100.
    whenShown<CAddToComboBoxDlg>([this](CAddToComboBoxDlg* v) {
        retype(v, CAddToComboBoxDlg::IDC_VALUE, QStringLiteral("25000"));
        press(v, kIdOk);
        // The refusal must leave this same dialog open, so that the second value can be typed into
        // it without pressing Add again.
        EXPECT_TRUE(v->isVisible());
        EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
        retype(v, CAddToComboBoxDlg::IDC_VALUE, QStringLiteral("50"));
        press(v, kIdOk);
    });
    press(&dialog, CFyTableDlg::IDC_ADD);
    EXPECT_EQ(itemsOf(&dialog, CFyTableDlg::IDC_LOADS), (QStringList{"50.0", "100.0", "200.0"}));
    // The new load is sorted in and becomes the selected one. Its curve is copied from the load on
    // show when Add was pressed, here 200, and not from its new neighbour 100, which would give
    // 150.0.
    EXPECT_EQ(dialog.loadIndex(), 0);
    EXPECT_EQ(textOf(&dialog, CFyTableDlg::IDC_STIFFNESS), QStringLiteral("300.0")) << "a copy of 200's row";
    // A fourth load is refused.
    messages.clear();
    // With 50, 100 and 200 the table is full at three loads, so 400 is refused even though its
    // value is new.
    valueThroughDialog<CAddToComboBoxDlg>(&dialog, CFyTableDlg::IDC_ADD, true, QStringLiteral("400"));
    EXPECT_EQ(messages.lastText(), languageText("ErMorethan3"));
    // Edit 50 to 250: its curve follows it to the end of the list.
    valueThroughDialog<CEditTheComboDlg>(&dialog, CFyTableDlg::IDC_EDIT, true, QStringLiteral("250"));
    EXPECT_EQ(itemsOf(&dialog, CFyTableDlg::IDC_LOADS), (QStringList{"100.0", "200.0", "250.0"}));
    // The selection moves with the edited entry from index 0 to index 2, so the fields keep
    // showing the same curve. If only the load values were sorted, the curves would belong to the
    // wrong loads.
    EXPECT_EQ(dialog.loadIndex(), 2);
    EXPECT_EQ(textOf(&dialog, CFyTableDlg::IDC_STIFFNESS), QStringLiteral("300.0"));
    // Delete the middle one: 250 moves into its place.
    choose(&dialog, CFyTableDlg::IDC_LOADS, 1);
    deleteThroughDialog(&dialog, true);
    EXPECT_EQ(itemsOf(&dialog, CFyTableDlg::IDC_LOADS), (QStringList{"100.0", "250.0"}));
    press(&dialog, kIdOk);
    const VeFyVsSlipAngle record = dialog.record();
    EXPECT_EQ(record.numLoads, 2);
    // After the deletion two loads are in use, and the third place must be cleared in both the
    // load list and the curves, so that no old data remains behind the count.
    EXPECT_EQ(record.loads[2], 0.0f);
    EXPECT_FLOAT_EQ(record.curves[1][0].stiffness, 2 * 8594.37f);
    EXPECT_EQ(record.curves[2][0].numPoints, 0) << "the freed row zeroed";
}

// Leaving a pair stores its table, so the table has to pass the checks first; otherwise a
// half-filled curve would be kept or lost without a word.
TEST_F(TireTableDialogsTest, ASelectionChangeChecksTheTableFirstAndStaysOnFailure)
{
    tire.fyVsSlip.numSpeeds = 2;
    CFyVsSlipAngleDlg dialog(tire, true);
    dialog.show();
    CEditGrid* grid = dialog.grid();
    // Rows 1 and 2 get angles but only row 1 gets a force, so row 2 is the incomplete one. Rows 3
    // to 9 are blank in both columns, which is allowed and just shortens the curve.
    for (int r = 1; r <= 9; ++r)
        setCell(grid, r, 0, r <= 2 ? std::to_string(r) + ".00" : "");
    for (int r = 1; r <= 9; ++r)
        setCell(grid, r, 1, r == 1 ? "50.0" : "");
    choose(&dialog, CFyTableDlg::IDC_SPEEDS, 1);
    EXPECT_EQ(messages.lastText(), missingEntriesText(2));
    EXPECT_EQ(dialog.speedIndex(), 0);
    EXPECT_EQ(itemsOf(&dialog, CFyTableDlg::IDC_SPEEDS).size(), 2);
    // The list itself has to go back to the old entry too, or it would name a speed other than the
    // one in the grid. It also means that the next choice of index 1 is a real change and runs the
    // check again.
    EXPECT_EQ(dialog.findChild<QComboBox*>(QString::number(CFyTableDlg::IDC_SPEEDS))->currentIndex(), 0);
    setCell(grid, 2, 1, "80.0");
    choose(&dialog, CFyTableDlg::IDC_SPEEDS, 1);
    EXPECT_EQ(dialog.speedIndex(), 1);
    choose(&dialog, CFyTableDlg::IDC_SPEEDS, 0);
    // Going to the other speed and back shows that the two-point curve was stored. The unused rows
    // come back empty, not as zeros.
    EXPECT_EQ(grid->textMatrix(2, 1).trimmed(), QStringLiteral("80.0"));
    EXPECT_TRUE(grid->textMatrix(3, 0).trimmed().isEmpty());
}

// There are two lines of defence: a field that is left is pulled to its limit, while a value that
// never went through leaving is refused at OK. The copy taken first shows that neither reaches the
// caller's tire.
TEST_F(TireTableDialogsTest, FrictionClampsALeftFieldAndChecksAtOk)
{
    const VeTireFrictionData before = tire.friction;
    CTireFrictionDataDlg dialog(tire, true);
    dialog.show();
    EXPECT_EQ(textOf(&dialog, CTireFrictionDataDlg::IDC_MUX), QStringLiteral("0.950"));
    // The default curve at load 100.
    const GraphPlot::Series& points = dialog.graph().series(0);
    ASSERT_EQ(points.count, 10);
    EXPECT_NEAR(points.x[4], 0.05633f, 1e-5);
    EXPECT_NEAR(points.y[7], 0.86667f, 1e-5);
    // 3 lies above the upper limit of 2, so leaving the box must turn it into 2.000 without an
    // error box.
    retype(&dialog, CTireFrictionDataDlg::IDC_MUX, QStringLiteral("3"));
    // The box left (the window tests press Tab).
    Q_EMIT dialog.control<QLineEdit>(CTireFrictionDataDlg::IDC_MUX)->editingFinished();
    EXPECT_EQ(textOf(&dialog, CTireFrictionDataDlg::IDC_MUX), QStringLiteral("2.000"));
    // A slide friction out of range set without leaving the box: OK refuses it.
    dialog.findChild<QLineEdit*>(QString::number(CTireFrictionDataDlg::IDC_SLIDE))->setText("5");
    press(&dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // message and leaves the rest of its text open.
    EXPECT_EQ(messages.lastText().rfind("Error : Slide friction is out of range", 0), 0u) << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CTireFrictionDataDlg::IDC_SLIDE));
    dialog.reject();
    EXPECT_TRUE(sameBytes(tire.friction, before));

    // A second dialog is needed, since the first was edited and rejected. Made from the same tire,
    // it must hand back the friction table bit for bit.
    CTireFrictionDataDlg unchanged(tire, true);
    unchanged.show();
    press(&unchanged, kIdOk);
    EXPECT_EQ(unchanged.result(), QDialog::Accepted);
    EXPECT_TRUE(sameBytes(unchanged.record(), before));
}

// A value typed but not yet stored must survive every change of pair. The 0.8 is copied to the new
// speed, 0.7 is then typed for the speed of 10, and going back must still show 0.800 for the first
// speed.
TEST_F(TireTableDialogsTest, FrictionSpeedsAddedAndDeletedKeepThePairsOnShow)
{
    CTireFrictionDataDlg dialog(tire, true);
    dialog.show();
    retype(&dialog, CTireFrictionDataDlg::IDC_MUY, QStringLiteral("0.8"));
    valueThroughDialog<CAddToComboBoxDlg>(&dialog, 3197, false, QStringLiteral("10"));
    EXPECT_EQ(itemsOf(&dialog, CTireFrictionDataDlg::IDC_SPEEDS).size(), 2);
    EXPECT_EQ(dialog.secondIndex(), 1);
    EXPECT_EQ(textOf(&dialog, CTireFrictionDataDlg::IDC_MUY), QStringLiteral("0.800"));
    // An equal speed is refused.
    messages.clear();
    valueThroughDialog<CAddToComboBoxDlg>(&dialog, 3197, false, QStringLiteral("10"));
    EXPECT_EQ(messages.lastText(), languageText("ErTireValueExists"));
    retype(&dialog, CTireFrictionDataDlg::IDC_MUY, QStringLiteral("0.7"));
    choose(&dialog, CTireFrictionDataDlg::IDC_SPEEDS, 0);
    EXPECT_EQ(textOf(&dialog, CTireFrictionDataDlg::IDC_MUY), QStringLiteral("0.800"));
    // The delete dialog with one load opens on the speeds; the load kind is refused.
    whenShown<CDeleteFromComboDlg>([this](CDeleteFromComboDlg* v) {
        EXPECT_TRUE(v->findChild<QRadioButton*>(QString::number(CDeleteFromComboDlg::IDC_SPEED))->isChecked());
        // With a single load there is nothing to delete on that side, so the click is refused and
        // both the flag and the radio button return to the speeds. OK then deletes the speed
        // selected in the table dialog, which is the first.
        clickRadio(v->findChild<QRadioButton*>(QString::number(CDeleteFromComboDlg::IDC_LOAD)));
        EXPECT_EQ(messages.lastText(), formatText(languageText("ErInDeleteLastItem"), "Load"));
        EXPECT_TRUE(v->isSpeed);
        EXPECT_TRUE(v->findChild<QRadioButton*>(QString::number(CDeleteFromComboDlg::IDC_SPEED))->isChecked());
        press(v, kIdOk);
    });
    press(&dialog, 1010);
    press(&dialog, kIdOk);
    const VeTireFrictionData& record = dialog.record();
    EXPECT_EQ(record.numSpeeds, 1);
    EXPECT_FLOAT_EQ(record.entries[0][0].muyPeak, 0.7f) << "the speed of 10 took the first place";
    // The place freed by the move must be zero in all its fields, so the entry is compared as a
    // whole with a zeroed one.
    const VeTireFrictionEntry zero{0, 0, 0, 0, 0};
    EXPECT_TRUE(sameBytes(record.entries[0][1], zero));
}

// Two slips and two angles are set so that a full table would draw two lateral points. Without the
// three-dimensional model that series must be empty, while the hidden lateral factors still come
// back unchanged from OK.
TEST_F(TireTableDialogsTest, RollOffInTheTwoDimensionalModelEditsTheLongitudinalFactorsAlone)
{
    tire.rollOff.numLongSlips = 2;
    tire.rollOff.numSlipAngles = 2;
    const VeSlipVsRollOff before = tire.rollOff;
    CSlipVsRollOffDlg dialog(tire.rollOff, VeTireInfo(), false);
    dialog.show();
    // The title joins its parts with two spaces and puts the last three in brackets. With all four
    // texts empty, four spaces are left before the bracket and four inside it.
    EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("TireRolloffTableTitle") + "    (    )");
    EXPECT_FALSE(dialog.control(CSlipVsRollOffDlg::IDC_ANGLES)->isEnabled());
    EXPECT_FALSE(dialog.control(CSlipVsRollOffDlg::IDC_LAT)->isEnabled());
    EXPECT_FALSE(dialog.control(CSlipVsRollOffDlg::IDC_LAT_SLIDER)->isEnabled());
    EXPECT_EQ(dialog.graph().series(0).count, 0);
    EXPECT_EQ(dialog.graph().series(1).count, 2);
    whenShown<CAddToComboBoxDlg>([](CAddToComboBoxDlg* v) {
        EXPECT_FALSE(v->findChild<QRadioButton*>(QString::number(CAddToComboBoxDlg::IDC_SPEED))->isEnabled());
        v->reject();
    });
    press(&dialog, 3197);
    press(&dialog, kIdOk);
    EXPECT_TRUE(sameBytes(dialog.record(), before));

    CSlipVsRollOffDlg full(tire.rollOff, tire, true);
    full.show();
    EXPECT_EQ(full.graph().series(0).count, 2);
    EXPECT_EQ(full.graph().series(0).name, "Lat");
    choose(&full, CSlipVsRollOffDlg::IDC_SLIPS, 1);
    retype(&full, CSlipVsRollOffDlg::IDC_LONG, QStringLiteral("0.8"));
    press(&full, CSlipVsRollOffDlg::IDC_APPLY);
    // Series 1 is the longitudinal factor over the slips, so the second slip, 0.2, is point 1. In
    // the record the same value is found by slip, then angle, then 0 for longitudinal.
    EXPECT_FLOAT_EQ(full.graph().series(1).y[1], 0.8f);
    EXPECT_FLOAT_EQ(full.graph().series(1).x[1], 0.2f);
    press(&full, kIdOk);
    EXPECT_FLOAT_EQ(full.record().entries[1][0][0], 0.8f);
    EXPECT_EQ(full.record().extraValue, before.extraValue);
}

// A list that loses the focus has its selected key checked against the list's own entry: a
// stored key outside its valid range gets the error box; the list keeps its items and selection.
// The list's own popup does not count as leaving it.
TEST_F(TireTableDialogsTest, AListThatLosesTheFocusChecksItsSelectedKey)
{
    // These keys are put in the tire before any dialog exists, because each dialog takes its copy
    // when it is made. Typing could not produce them, since the value dialog refuses a load out of
    // range.
    tire.friction.loads[0] = 30000;
    tire.fyVsSlip.loads[0] = 30000;
    tire.fyVsCamber.loads[0] = 30000;
    tire.rollOff.slipAngles[0] = 95;
    // Each case holds a function that makes its dialog, not the dialog itself, so only one is
    // alive at a time and the focus cannot go to another case's window.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> make;
        int list;
        const char* error;
    };
    const Case cases[] = {
        {"lateral force vs slip angle", [this] { return std::make_unique<CFyVsSlipAngleDlg>(tire, true); },
         CFyTableDlg::IDC_LOADS, "Error : Load is out of range"},
        {"lateral force vs inclination", [this] { return std::make_unique<CFyVsCamberAngleDlg>(tire, true); },
         CFyTableDlg::IDC_LOADS, "Error : Load is out of range"},
        {"friction", [this] { return std::make_unique<CTireFrictionDataDlg>(tire, true); },
         CTireFrictionDataDlg::IDC_LOADS, "Error : Load is out of range"},
        {"roll-off", [this] { return std::make_unique<CSlipVsRollOffDlg>(tire.rollOff, tire, true); },
         CSlipVsRollOffDlg::IDC_ANGLES, "Error : Slip angle (deg) is out of range"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        // Qt gives widgets the keyboard focus only in the active window. Without this the list
        // would not truly gain the focus, and leaving it would send no event.
        QApplication::setActiveWindow(dialog.get());
        auto* list = dialog->findChild<QComboBox*>(QString::number(c.list));
        ASSERT_NE(list, nullptr) << c.what;
        const QStringList items = itemsOf(dialog.get(), c.list);
        list->setFocus(Qt::TabFocusReason);
        // Cleared here so that the count below covers only what leaving the list reports, not
        // anything from opening the dialog.
        messages.clear();
        // Its popup, then another window: still in the list.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        // sendEvent delivers the event at once but does not move the focus. The list still has it,
        // so going to Cancel afterwards is a real loss of focus and must give exactly one message.
        QApplication::sendEvent(list, &popup);
        EXPECT_TRUE(messages.shown().empty()) << c.what << ": " << messages.lastText();
        dialog->findChild<QPushButton*>(QString::number(kIdCancel))->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.lastText().rfind(c.error, 0), 0u) << c.what << ": " << messages.lastText();
        EXPECT_EQ(itemsOf(dialog.get(), c.list), items) << c.what;
        EXPECT_EQ(list->currentIndex(), 0) << c.what;
        dialog->reject();
    }
}

// A count of 7 would make the dialog read past the three loads the table can hold. The warning is
// expected from the constructor, before show, and the list is limited to 3 entries.
TEST_F(TireTableDialogsTest, DamagedCountsAreHeldWithAWarning)
{
    tire.friction.numLoads = 7;
    CTireFrictionDataDlg dialog(tire, true);
    EXPECT_EQ(messages.lastText(), languageText("WaTireTableCounts"));
    EXPECT_EQ(itemsOf(&dialog, CTireFrictionDataDlg::IDC_LOADS).size(), 3);
}

// A key missing from the language file would otherwise come to light only when its text is needed.
// The four lists are joined in one loop, so they must share one type, and the key is printed on
// failure.
TEST_F(TireTableDialogsTest, EveryKeyOfTheTableDialogsIsInTheLanguageFile)
{
    for (const auto& keys : {CFyVsSlipAngleDlg::languageKeys(), CFyVsCamberAngleDlg::languageKeys(),
                             CTireFrictionDataDlg::languageKeys(), CSlipVsRollOffDlg::languageKeys()})
        for (const std::string& key : keys)
            EXPECT_NE(theResources()->findNode(key), nullptr) << key;
}

}  // namespace tiretabletest
