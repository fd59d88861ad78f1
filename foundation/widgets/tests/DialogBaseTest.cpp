/*
 * Tests dialogs and property sheets whose edits are bound to float values by the name of a table
 * entry, and ends with a check of the row tests for grids. An entry supplies the caption, unit,
 * limits and number format; the value is shown in display units, and OK or leaving a page checks
 * the text and writes it back in program units. Tests that use the entries install them through
 * TestLanguageTable before they build a dialog or sheet. A refused field is reported as a message,
 * which MessageRecorder captures, and receives the focus.
 */
#include "foundation/MessageBox.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/CQelPropertySheet.h"
#include "WidgetTestSupport.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Tab-separated entries. A Numeric line gives the name, type, units, limits and number format of a
// field, and the quoted line below it the caption. The Convert factor turns radians into degrees
// for display. In the error text the first %s becomes the caption and the second the text typed.
const char* const kEntries =
    "Convert\trad\tdeg\t57.29578\n"
    "Numeric\tTestLen\tfloat\tUNIT_LENGTH\tin\t0\t10\t0\t10\t5.1f\n"
    "\t\"Test length\"\n"
    "Numeric\tTestAngle\tfloat\tUNIT_ANGLE\trad\t-3.1415927\t3.1415927\t-3.1415927\t3.1415927\t6.1f\n"
    "\t\"Steer angle\"\n"
    "Numeric\tTestCount\tint\tUNIT_NONE\t*\t1\t9\t1\t9\t3.0f\n"
    "\t\"Count\"\n"
    "Error\tErFieldNotANumber\tE\n"
    "\t\"%s : '%s' is not a number.\"\n";

// Values in program units, so the angle is in radians. The count is a float although its entry
// says int, because addField binds float pointers.
struct Record {
    float length = 4.5f;
    float angle = 0.5f;
    float count = 3;
};

// A dialog of the program in the toolkit's pattern: controls with resource ids, fields bound to
// the record copy, OK checked by the base.
class CSampleDlg : public CQelDialog {
public:
    enum { IDC_LENGTH = 1001, IDC_LENGTH_LABEL = 1002, IDC_ANGLE = 1003, IDC_ANGLE_LABEL = 1004, IDC_COUNT = 1005 };

    explicit CSampleDlg(const Record& record) : record(record)
    {
        auto* form = new QFormLayout(this);
        // Here this-> selects the dialog's own copy, as the bare name means the const parameter.
        // The bound addresses stay valid for the life of the dialog, and the caller's record is
        // never written.
        addField(form, "TestLen", IDC_LENGTH, IDC_LENGTH_LABEL, &this->record.length);
        addField(form, "TestAngle", IDC_ANGLE, IDC_ANGLE_LABEL, &this->record.angle);
        addField(form, "TestCount", IDC_COUNT, 0, &this->record.count);
        form->addRow(makeOkCancel());
        // Loading comes last because it fills the edits that were bound above.
        fields().load();
    }
    Record record;
    // Counts the calls of onOk, which stays at 0 while a field is refused.
    int okRuns = 0;

protected:
    bool onOk() override
    {
        ++okRuns;
        return true;
    }

private:
    void addField(QFormLayout* form, const char* entry, int editId, int labelId, float* value)
    {
        // A labelId of 0 gives a label without a control id. The label starts empty and gets its
        // caption and unit from the entry when the field is bound.
        auto* label = labelId ? withControlId(new QLabel, labelId) : new QLabel;
        auto* edit = withControlId(new QLineEdit, editId);
        form->addRow(label, edit);
        fields().add(entry, edit, value, label);
    }
};

// Sends key events instead of calling setText, because QLineEdit clears its modified flag on
// setText but sets it on typing. Typing the text that is already shown therefore still counts as
// an edit.
void retype(QLineEdit* edit, const char* text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST(CQelDialog, FieldsShowCaptionsWithUnitsAndDisplayValues)
{
    TestLanguageTable language(kEntries);
    CSampleDlg dlg(Record{});
    EXPECT_EQ(plainCaption(dlg.control<QLabel>(CSampleDlg::IDC_LENGTH_LABEL)->text()), QStringLiteral("Test length (in)"));
    EXPECT_EQ(plainCaption(dlg.control<QLabel>(CSampleDlg::IDC_ANGLE_LABEL)->text()), QStringLiteral("Steer angle (deg)"));
    // The numbers alone, without the padding of the formats' widths.
    EXPECT_EQ(dlg.control<QLineEdit>(CSampleDlg::IDC_LENGTH)->text(), QStringLiteral("4.5"));
    // 0.5 rad * 57.29578 = 28.648 degrees, shown with one decimal.
    EXPECT_EQ(dlg.control<QLineEdit>(CSampleDlg::IDC_ANGLE)->text(), QStringLiteral("28.6"));
    EXPECT_EQ(dlg.control<QLineEdit>(CSampleDlg::IDC_COUNT)->text(), QStringLiteral("3"));
    EXPECT_NE(dlg.control<QPushButton>(kIdOk), nullptr);
}

// A box left as it was shown stores the record's value exactly: an angle shown in degrees with
// one decimal comes back as the same float, not as 28.6 degrees.
TEST(CQelDialog, AnUntouchedFieldKeepsItsValueExactly)
{
    TestLanguageTable language(kEntries);
    Record record;
    // Shown as 28.6, since 0.4999 * 57.29578 = 28.642. Reading that text back would give about
    // 0.49916, so an exact match proves that the text was not used.
    record.angle = 0.4999f;
    CSampleDlg dlg(record);
    dlg.show();
    QTest::mouseClick(dlg.control<QPushButton>(kIdOk), Qt::LeftButton);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.record.angle, 0.4999f);
    CSampleDlg typed(record);
    typed.show();
    retype(typed.control<QLineEdit>(CSampleDlg::IDC_ANGLE), "28.6");  // the same text, typed again
    QTest::mouseClick(typed.control<QPushButton>(kIdOk), Qt::LeftButton);
    ASSERT_EQ(typed.result(), QDialog::Accepted);
    EXPECT_NEAR(typed.record.angle, 28.6 * 3.14159265 / 180, 1e-6) << "a text typed is read as typed";
    CSampleDlg third(record);
    third.show();
    retype(third.control<QLineEdit>(CSampleDlg::IDC_ANGLE), "30");
    QTest::mouseClick(third.control<QPushButton>(kIdOk), Qt::LeftButton);
    ASSERT_EQ(third.result(), QDialog::Accepted);
    EXPECT_NEAR(third.record.angle, 30 * 3.14159265 / 180, 1e-6);
}

// A dialog narrower than its title (a menu of buttons) is made wide enough for it, beside the
// icon and buttons of a title bar.
TEST(CQelDialog, TheWindowIsWideEnoughForItsTitle)
{
    CQelDialog menu;
    auto* column = new QVBoxLayout(&menu);
    // So short a button asks for far less width than the title, so the layout alone would leave
    // the window too narrow.
    column->addWidget(new QPushButton(QStringLiteral("Go")));
    menu.setWindowTitle(QStringLiteral("Sprung Mass of the striking vehicle"));
    menu.show();
    const QFontMetrics metrics(menu.font());
    EXPECT_GE(menu.width(), metrics.horizontalAdvance(menu.windowTitle()) + 3 * metrics.height());
}

TEST(CQelDialog, CaptionsAreTheBuddiesOfTheirFieldsWithFreeMnemonics)
{
    TestLanguageTable language(kEntries);
    CSampleDlg dlg(Record{});
    QString letters;
    for (int id : {CSampleDlg::IDC_LENGTH, CSampleDlg::IDC_ANGLE, CSampleDlg::IDC_COUNT}) {
        auto* edit = dlg.control<QLineEdit>(id);
        QLabel* caption = nullptr;
        for (QLabel* label : dlg.findChildren<QLabel*>())
            if (label->buddy() == edit)
                caption = label;
        ASSERT_NE(caption, nullptr) << id;
        EXPECT_EQ(edit->accessibleName(), plainCaption(caption->text())) << id;
        // The letter after the ampersand is the mnemonic. indexOf gives -1 when there is none, so
        // the assertion has to come before the access at amp + 1.
        const int amp = caption->text().indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << caption->text().toStdString();
        letters += caption->text()[amp + 1].toLower();
    }
    // "Test length" gets t and "Steer angle" gets s; the letter for "Count" just has to differ
    // from both.
    EXPECT_EQ(letters.left(2), QStringLiteral("ts")) << "the first letter of a word first";
    EXPECT_NE(letters[2], letters[0]);
    EXPECT_NE(letters[2], letters[1]);
    for (QPushButton* button : dlg.findChildren<QPushButton*>()) {
        const int amp = button->text().indexOf(QLatin1Char('&'));
        if (amp >= 0)
            EXPECT_FALSE(letters.contains(button->text()[amp + 1].toLower())) << "the buttons keep theirs";
    }
    EXPECT_EQ(dlg.control<QLineEdit>(CSampleDlg::IDC_ANGLE)->accessibleName(), QStringLiteral("Steer angle (deg)"));

    // Alt and the letter puts the focus into the field.
    dlg.show();
    // Qt delivers shortcuts and reports hasFocus in the active window, so the dialog is activated
    // and the events are processed before the key is sent.
    dlg.activateWindow();
    processEvents();
    QTest::keyClick(&dlg, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(dlg.control<QLineEdit>(CSampleDlg::IDC_ANGLE)->hasFocus());
}

TEST(CQelDialog, ButtonRowStaysAtTheBottomOfAResizedForm)
{
    class FormDlg : public CQelDialog {
    public:
        FormDlg()
        {
            QFormLayout* form = makeFormWithOkCancel();
            form->addRow(new QLabel(QStringLiteral("Name :")), new QLineEdit);
        }
    } dlg;
    dlg.resize(300, 200);
    dlg.show();
    processEvents();
    // The form grows by 300 pixels that its single row does not need, so a button row placed
    // directly under the fields would end far above the bottom.
    dlg.resize(300, 500);
    processEvents();
    QPushButton* ok = dlg.control<QPushButton>(kIdOk);
    ASSERT_NE(ok, nullptr);
    // Maps the lower edge of the button into dialog coordinates; it has to lie below 460 of the
    // 500 pixels.
    EXPECT_GT(ok->mapTo(&dlg, QPoint(0, ok->height())).y(), 500 - 40) << "OK sits at the bottom edge";
}

TEST(CQelDialog, OutOfRangeFieldKeepsTheDialogOpenWithFocusOnIt)
{
    TestLanguageTable language(kEntries);
    CSampleDlg dlg(Record{});
    dlg.show();
    dlg.activateWindow();
    processEvents();
    // A valid 7 goes into the first field and a bad 200 into the second. The length must still be
    // 4.5 afterwards, which shows that all fields are checked before one is stored.
    retype(dlg.control<QLineEdit>(CSampleDlg::IDC_LENGTH), "7");
    retype(dlg.control<QLineEdit>(CSampleDlg::IDC_ANGLE), "200");
    MessageRecorder recorder;
    QTest::mouseClick(dlg.control<QPushButton>(kIdOk), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.okRuns, 0);
    ASSERT_EQ(recorder.shown().size(), 1u);
    // The limits are stored in radians and appear in display units: 3.1415927 * 57.29578 = 180.0.
    EXPECT_EQ(recorder.lastText(), "Error : Steer angle is out of range\n\n(Valid Range : min = -180.0 deg , max = 180.0 deg)"
                                   "\n\nValue entered : 200.0 deg");
    EXPECT_TRUE(dlg.control<QLineEdit>(CSampleDlg::IDC_ANGLE)->hasFocus());
    EXPECT_FLOAT_EQ(dlg.record.length, 4.5f) << "nothing is stored while a field is refused";

    retype(dlg.control<QLineEdit>(CSampleDlg::IDC_ANGLE), "-90");
    QTest::mouseClick(dlg.control<QPushButton>(kIdOk), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.okRuns, 1);
    EXPECT_FLOAT_EQ(dlg.record.length, 7.0f);
    EXPECT_NEAR(dlg.record.angle, -M_PI / 2, 1e-5) << "converted back to program units";
}

TEST(CQelDialog, TextThatIsNoNumberIsRefused)
{
    TestLanguageTable language(kEntries);
    CSampleDlg dlg(Record{});
    dlg.show();
    dlg.activateWindow();
    processEvents();
    retype(dlg.control<QLineEdit>(CSampleDlg::IDC_COUNT), "x");
    MessageRecorder recorder;
    // Calling accept directly takes the same checks as a click on OK.
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(recorder.lastText(), "Count : 'x' is not a number.") << "the message names the field";
    EXPECT_TRUE(dlg.control<QLineEdit>(CSampleDlg::IDC_COUNT)->hasFocus());
}

// A field the user left keeps its exact value (its text shows it rounded); a retyped one takes
// the typed value, even when the text typed is the one shown.
TEST(CQelDialog, AnUntouchedFieldKeepsItsExactValue)
{
    TestLanguageTable language(kEntries);
    Record exact;
    exact.length = 4.5678f;  // shown "4.6"
    exact.angle = 0.123456f;
    CSampleDlg dlg(exact);
    EXPECT_EQ(dlg.control<QLineEdit>(CSampleDlg::IDC_LENGTH)->text(), QStringLiteral("4.6"));
    // Typing in one field must not cause the other two to be read back from their rounded texts.
    retype(dlg.control<QLineEdit>(CSampleDlg::IDC_COUNT), "5");
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.record.length, 4.5678f);
    EXPECT_EQ(dlg.record.angle, 0.123456f);
    EXPECT_EQ(dlg.record.count, 5.0f);

    CSampleDlg retyped(exact);
    retype(retyped.control<QLineEdit>(CSampleDlg::IDC_LENGTH), "4.6");
    retyped.accept();
    EXPECT_FLOAT_EQ(retyped.record.length, 4.6f) << "a text typed is read as typed";

}

// A value the user cannot change never blocks OK, even outside its range (a disabled or a
// read-only box left as it was loaded); an editable one does, and is kept.
TEST(CQelDialog, AnUntouchedValueOutOfRangeBlocksOkOnlyWhereItCanBeChanged)
{
    TestLanguageTable language(kEntries);
    // The three rows hold the same value outside the limits and differ in whether the user could
    // correct it.
    const struct {
        const char* what;
        bool enabled;
        bool readOnly;
        bool accepted;
    } cases[] = {
        {"disabled", false, false, true},
        {"read-only", true, true, true},
        {"editable", true, false, false},
    };
    for (const auto& c : cases) {
        Record outside;
        outside.length = 12.0f;  // valid 0 to 10
        CSampleDlg dlg(outside);
        auto* edit = dlg.control<QLineEdit>(CSampleDlg::IDC_LENGTH);
        edit->setEnabled(c.enabled);
        edit->setReadOnly(c.readOnly);
        dlg.show();
        processEvents();
        MessageRecorder recorder;
        QTest::mouseClick(dlg.control<QPushButton>(kIdOk), Qt::LeftButton);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.what;
        // A message is expected exactly where OK is refused, and none where the dialog closes.
        EXPECT_EQ(recorder.shown().empty(), c.accepted) << c.what;
        EXPECT_FLOAT_EQ(dlg.record.length, 12.0f) << c.what;
    }
}

TEST(CQelDialog, CancelStoresNothing)
{
    TestLanguageTable language(kEntries);
    CSampleDlg dlg(Record{});
    dlg.show();
    // The typed 2 is within the limits, so it would be stored if Cancel ran the same path as OK.
    retype(dlg.control<QLineEdit>(CSampleDlg::IDC_LENGTH), "2");
    QTest::mouseClick(dlg.control<QPushButton>(kIdCancel), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FLOAT_EQ(dlg.record.length, 4.5f);
}

TEST(DialogFields, SliderSetUpFromTheEntry)
{
    TestLanguageTable language(kEntries);
    QSlider slider(Qt::Horizontal);
    // The entry's 0 to 10 is spread over 100 positions, so 2.34 lies at 23.4 and becomes 23.
    setupFieldSlider(language.entry("TestLen"), &slider, 2.34);
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 100);
    EXPECT_EQ(slider.value(), 23);
}

// ------------------------------------------------------------ property sheets

class LengthPage : public CQelPropertyPage {
public:
    LengthPage(const QString& title, float* value) : CQelPropertyPage(title)
    {
        auto* form = new QFormLayout(this);
        edit = withControlId(new QLineEdit, 2001);
        form->addRow(new QLabel, edit);
        // Binds the edit without a label and does not call load, unlike the sample dialog: a page
        // is filled when the sheet first shows it.
        fields().add("TestLen", edit, value);
    }
    bool onApply() override
    {
        ++applied;
        return applyAnswer;
    }
    void onReset() override { ++reset; }
    QLineEdit* edit;
    // Counters for the calls of onApply and onReset, which tell the tests which pages the sheet
    // reached.
    int applied = 0, reset = 0;
    // Set to false by a test to make this page refuse an apply although its field is valid.
    bool applyAnswer = true;
};

struct Sheet {
    // Declared before the sheet and the pages, which take these addresses. Members are destroyed
    // in reverse order, so the floats outlive the sheet bound to them.
    float first = 1, second = 2, third = 3;
    CQelPropertySheet sheet{QStringLiteral("Wheels")};
    LengthPage* page1 = new LengthPage(QStringLiteral("One"), &first);
    LengthPage* page2 = new LengthPage(QStringLiteral("Two"), &second);
    LengthPage* page3 = new LengthPage(QStringLiteral("Three"), &third);
    Sheet()
    {
        sheet.addPage(page1);
        sheet.addPage(page2);
        sheet.addPage(page3);
        sheet.show();
        sheet.activateWindow();
        processEvents();
    }
    // Clicks the centre of the tab as a user would, so the active page can refuse to be left.
    void clickTab(int index)
    {
        QTabBar* bar = sheet.tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
};

TEST(CQelPropertySheet, PageThatRefusesToBeLeftKeepsTheSheetOnIt)
{
    TestLanguageTable language(kEntries);
    Sheet s;
    EXPECT_EQ(s.page1->edit->text(), QStringLiteral("1.0"));
    retype(s.page1->edit, "11");
    MessageRecorder recorder;
    s.clickTab(1);
    // The sheet's own index and that of the tab widget are checked separately, since a refused
    // switch has to leave both on the first page.
    EXPECT_EQ(s.sheet.activeIndex(), 0);
    EXPECT_EQ(s.sheet.tabs()->currentIndex(), 0);
    EXPECT_EQ(recorder.shown().size(), 1u);
    EXPECT_TRUE(s.page1->edit->hasFocus());
    EXPECT_FALSE(s.page2->visited());

    retype(s.page1->edit, "6");
    s.clickTab(1);
    EXPECT_EQ(s.sheet.activeIndex(), 1);
    EXPECT_TRUE(s.page2->visited());
    EXPECT_EQ(s.page2->edit->text(), QStringLiteral("2.0")) << "loaded when first shown";
    EXPECT_FLOAT_EQ(s.first, 6.0f) << "stored when left";
}

TEST(CQelPropertySheet, TabRunsThroughThePageBeforeTheButtons)
{
    TestLanguageTable language(kEntries);
    Sheet s;
    EXPECT_EQ(s.sheet.focusWidget(), s.page1->edit) << "the focus starts in the page";
    auto* second = withControlId(new QLineEdit, 2002);
    s.page1->layout()->addWidget(second);
    second->show();
    // The second edit joins a page that is already visible, so the sheet is shown afresh before
    // the tab order is walked.
    s.sheet.hide();
    s.sheet.show();
    std::vector<QWidget*> seen;
    QWidget* w = s.page1->edit;
    // A pass records the current widget and then presses Tab, so five passes collect five stops
    // and the widget reached by the last key is not recorded.
    for (int i = 0; i < 5; ++i) {
        seen.push_back(w);
        QTest::keyClick(w, Qt::Key_Tab);
        w = s.sheet.focusWidget();
    }
    // Apply is missing from the list because no page is modified: the button is disabled, and Tab
    // skips disabled widgets.
    const std::vector<QWidget*> expected = {s.page1->edit,
                                            second,
                                            findControl<QPushButton>(&s.sheet, kIdOk),
                                            findControl<QPushButton>(&s.sheet, kIdCancel),
                                            s.sheet.tabs()->tabBar()};
    EXPECT_EQ(seen, expected) << "fields, OK, Cancel, (Apply when enabled), tabs";
}

TEST(CQelPropertySheet, OkAppliesEveryVisitedPage)
{
    TestLanguageTable language(kEntries);
    Sheet s;
    s.clickTab(1);
    retype(s.page2->edit, "8");
    QTest::mouseClick(findControl<QPushButton>(&s.sheet, kIdOk), Qt::LeftButton);
    EXPECT_EQ(s.sheet.result(), QDialog::Accepted);
    // The first page was never clicked but counts as visited, because the sheet opens on it.
    EXPECT_EQ(s.page1->applied, 1);
    EXPECT_EQ(s.page2->applied, 1);
    EXPECT_EQ(s.page3->applied, 0) << "never shown";
    EXPECT_FLOAT_EQ(s.second, 8.0f);
}

TEST(CQelPropertySheet, OkRefusedByTheActivePageOrAFailingApply)
{
    TestLanguageTable language(kEntries);
    Sheet s;
    s.clickTab(2);
    // Below the minimum of 0, so the active page refuses. No page may be applied before that check
    // has passed, hence the count of 0 for the first page.
    retype(s.page3->edit, "-1");
    MessageRecorder recorder;
    s.sheet.accept();
    EXPECT_TRUE(s.sheet.isVisible());
    EXPECT_EQ(s.page1->applied, 0);

    retype(s.page3->edit, "5");
    // The active page is now valid, and the refusal comes from a page in the background, to which
    // the sheet has to switch.
    s.page1->applyAnswer = false;
    s.sheet.accept();
    EXPECT_TRUE(s.sheet.isVisible());
    EXPECT_EQ(s.sheet.activeIndex(), 0) << "the page whose apply failed is shown";
}

TEST(CQelPropertySheet, ApplyButtonFollowsModifiedAndCancelResets)
{
    TestLanguageTable language(kEntries);
    Sheet s;
    QPushButton* apply = s.sheet.applyButton();
    EXPECT_FALSE(apply->isEnabled());
    s.page1->setModified();
    EXPECT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(s.page1->applied, 1);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(s.sheet.isVisible());

    // Visiting the second page makes it take part in Cancel; the third is never shown and so gets
    // no reset.
    s.clickTab(1);
    QTest::mouseClick(findControl<QPushButton>(&s.sheet, kIdCancel), Qt::LeftButton);
    EXPECT_EQ(s.sheet.result(), QDialog::Rejected);
    EXPECT_EQ(s.page1->reset, 1);
    EXPECT_EQ(s.page2->reset, 1);
    EXPECT_EQ(s.page3->reset, 0);
}

TEST(CEditGrid, RowTestsReadTheGridCells)
{
    CEditGrid grid;
    // Without fixed columns, column 0 holds data and counts in the row tests.
    grid.setFixedCols(0);
    grid.setRows(5);
    grid.setCols(3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.setTextMatrix(r, c, QStringLiteral("1"));
    // Rows 1 to 3 are full and row 4 has one cell of three, so 4 is the first incomplete row. No
    // text is set in row 0, which is not reported.
    grid.setTextMatrix(4, 0, QStringLiteral("2"));
    EXPECT_EQ(firstIncompleteGridRow(cellTextOf(grid), 5, 3), 4);
    EXPECT_EQ(hasIncompleteGridRow(cellTextOf(grid), 5, 3), 1);
}

}  // namespace
