/*
 * Drives the editable grid as a user and as an owning dialog would, and checks cell texts, the
 * current cell, focus, messages and painted pixels. Most tests build a TableDialog, send keys or
 * call the grid, then read back through cell(). An edit lives in the grid's one editor until the
 * cell is left, so tests move the current cell or the focus before they read the stored text.
 * Paste tests put a MessageRecorder in place first and look at the message it caught. The last
 * test compares a snapshot of the texts with the live grid.
 */
#include "foundation/MessageBox.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/CQelDialog.h"
#include "GridCellInk.h"
#include "WidgetTestSupport.h"

#include <QDialog>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The using declaration makes makeOkCancel callable from TableDialog, which builds the dialog from
// outside the class.
class GridDialog : public CQelDialog {
public:
    using CQelDialog::makeOkCancel;
};

// A table dialog: a grid with a heading row, then OK and Cancel.
struct TableDialog {
    // The dialog owns the grid and the buttons once they are in its layout, so the pointers below
    // are valid as long as this member lives.
    GridDialog dialog;
    CEditGrid* grid = new CEditGrid;
    QPushButton* ok = nullptr;
    // Rows and columns count the heading row and the fixed columns: TableDialog(5, 3) has data
    // rows 1 to 4. The default format gives three decimals in a field of 8 characters.
    TableDialog(int rows, int cols, int fixedCols = 0, const char* format = "%8.3f")
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(grid);
        layout->addWidget(dialog.makeOkCancel());
        ok = dialog.control<QPushButton>(kIdOk);
        grid->setFixedCols(fixedCols);
        grid->setRows(rows);
        grid->setCols(cols);
        grid->columnFormats.assign(cols, format);
        for (int c = 0; c < cols; ++c)
            grid->setTextMatrix(0, c, QStringLiteral("Col %1").arg(c));
        dialog.resize(500, 400);
        dialog.show();
        grid->setFocus();
        // Tests that choose no cell start here, on the first data row and the first column that is
        // not fixed.
        grid->setRowCol(1, fixedCols);
        processEvents();
    }
    QString cell(int r, int c) const { return grid->textMatrix(r, c); }
};

// The keys go to the grid even after the editor has opened, and still end up in the editor's text.
// Tab stores 2.5 through "%8.3f" as "2.500" with three blanks before it, and goes on to column 2.
TEST(CEditGrid, TypingOpensTheEditorAndLeavingTheCellCommitsWithTheFormat)
{
    TableDialog t(5, 3);
    t.grid->setRowCol(1, 1);
    QTest::keyClick(t.grid, '2');
    ASSERT_TRUE(t.grid->isEditing());
    EXPECT_EQ(t.grid->editor()->text(), QStringLiteral("2"));
    // The caret stands after the digit that opened the editor; at position 0 the next keys would
    // give ".52".
    EXPECT_EQ(t.grid->editor()->cursorPosition(), 1);
    QTest::keyClicks(t.grid, ".5");
    QTest::keyClick(t.grid, Qt::Key_Tab);
    EXPECT_FALSE(t.grid->isEditing());
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("   2.500"));
    EXPECT_TRUE(t.grid->item(1, 1)->textAlignment() & Qt::AlignRight);
    EXPECT_EQ(t.grid->col(), 2);
}

// Moving the current cell is enough to store the edit, without a key. The alignment is compared
// whole, so a value that is on the right but not vertically centred fails too.
TEST(CEditGrid, NegativeValuesSitOnTheRightAsTheOtherNumbers)
{
    TableDialog t(5, 3);
    t.grid->setRowCol(2, 0);
    QTest::keyClicks(t.grid, "-7.25");
    t.grid->setRowCol(3, 0);
    EXPECT_EQ(t.cell(2, 0), QStringLiteral("  -7.250"));
    EXPECT_EQ(t.grid->item(2, 0)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST(CEditGrid, EditorRefusesWhatIsNoNumber)
{
    TableDialog t(5, 3);
    // The spy listens to the editor although the first key goes to the grid: a key that opens no
    // cell is reported by the same signal.
    QSignalSpy refused(t.grid->editor(), &CEditWnd::refused);
    QTest::keyClick(t.grid, 'a');
    EXPECT_FALSE(t.grid->isEditing()) << "a letter opens no cell";
    EXPECT_EQ(refused.count(), 1);
    EXPECT_TRUE(QToolTip::isVisible()) << "a refused key says why";
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("digits")));
    QTest::keyClicks(t.grid, "1");
    QTest::keyClick(t.grid->editor(), ',');
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("decimal point"))) << "a comma gets its own reason";
    t.grid->editor()->clear();
    // The letter and the comma have been counted by now; emptying the spy lets the 4 below stand
    // for the next string alone.
    refused.clear();

    QTest::keyClicks(t.grid, "12");
    CEditWnd* editor = t.grid->editor();
    QTest::keyClicks(editor, "a-.5.x");  // a refused, - not at the start, . once, x refused
    EXPECT_EQ(editor->text(), QStringLiteral("12.5"));
    EXPECT_EQ(refused.count(), 4);

    // After a double-click, "-" replaces the whole text.
    QTest::mouseDClick(editor, Qt::LeftButton);
    // replaceFlag belongs to the class and not to one editor, so a value left at 1 would carry
    // over to the editors of later tests.
    EXPECT_EQ(CEditWnd::replaceFlag, 1);
    QTest::keyClick(editor, '-');
    EXPECT_EQ(editor->text(), QStringLiteral("-"));
    // The digit is added after the minus sign and does not replace it: the replacing set up by the
    // double-click holds for one key.
    QTest::keyClicks(editor, "3");
    EXPECT_EQ(editor->text(), QStringLiteral("-3"));
    EXPECT_EQ(CEditWnd::replaceFlag, 0);
}

// A sign or a point typed over selected text replaces it: selecting a negative value and typing
// another keeps its minus sign.
TEST(CEditGrid, SignAndPointTypedOverASelectionReplaceIt)
{
    // selectFrom counts characters from 0. For "12.5", 1 and 3 select "2.5"; 3 and 1 select just
    // the "5".
    struct Case {
        const char* cell;
        int selectFrom, selectLength;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"-15.977", 0, 7, "-20", "-20"},   // all of a negative value, a new negative one
        {"2.5", 0, 3, ".75", ".75"},       // all of a value with a point, a new point
        {"12.5", 1, 3, ".", "1."},         // the point goes with the selection
        {"-12", 1, 2, "-", "-12"},         // not at the start: a second minus sign is refused
        {"12.5", 3, 1, ".", "12.5"},       // the point stays outside the selection: refused
    };
    for (const Case& c : cases) {
        // A text column takes the same sign and point rules as the number columns of the test
        // before.
        TableDialog t(4, 2, 0, "%s");
        t.grid->setTextMatrix(1, 1, QString::fromLatin1(c.cell));
        t.grid->setRowCol(1, 1);
        t.grid->beginEdit();
        CEditWnd* editor = t.grid->editor();
        ASSERT_EQ(editor->text(), QString::fromLatin1(c.cell));
        // A key is judged by the text that is left without the selection: "1" has no point and
        // takes one, "12." has one and refuses a second.
        editor->setSelection(c.selectFrom, c.selectLength);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.expected)) << c.cell << " typed " << c.typed;
    }
}

// "%3d" stores a whole number in three places. 4.6 is rounded to 5 and not cut to 4, which gives "
// 5".
TEST(CEditGrid, CtrlEnterGivesTheFocusBackAndIntegerColumnsRound)
{
    TableDialog t(4, 2);
    t.grid->columnFormats[1] = "%3d";
    t.grid->setRowCol(1, 1);
    QTest::keyClicks(t.grid, "4.6");
    // Ctrl+Enter does not press the dialog's default button as a plain Enter does; it hands the
    // focus to the grid, and that stores the edit.
    QTest::keyClick(t.grid->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(t.grid->hasFocus());
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("  5")) << "committed when the grid takes the focus";
}

// "12.50" would lose its last zero if a text column passed its value through a number. An emptied
// cell must stay empty in a number column too, since "   0.000" would be a value nobody typed.
TEST(CEditGrid, TextColumnsKeepTheTextAndEmptyStaysEmpty)
{
    TableDialog t(4, 2);
    t.grid->columnFormats[1] = "%s";
    t.grid->setRowCol(1, 1);
    QTest::keyClicks(t.grid, "12.50");
    t.grid->setRowCol(1, 0);
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("12.50"));
    t.grid->setTextMatrix(2, 0, QStringLiteral("1.000"));
    t.grid->setRowCol(2, 0);
    t.grid->beginEdit();
    t.grid->editor()->clear();
    t.grid->setRowCol(3, 0);
    EXPECT_EQ(t.cell(2, 0), QString());
}

TEST(CEditGrid, ClickOpensTheEditorWithTheCellText)
{
    TableDialog t(4, 3);
    t.grid->setTextMatrix(2, 1, QStringLiteral("   4.000"));
    // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and not
    // to the grid, whose origin differs by the header.
    QRect rect = t.grid->visualItemRect(t.grid->item(2, 1));
    QTest::mouseClick(t.grid->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(t.grid->isEditing());
    // The blanks that pad the stored text to the format's width are taken off for editing; storing
    // puts them back.
    EXPECT_EQ(t.grid->editor()->text(), QStringLiteral("4.000"));
}

TEST(CEditGrid, OwnerOptionsChooseTheReadOnlyColumns)
{
    TableDialog t(5, 4);
    t.grid->options.readOnlyColumns = {2};
    t.grid->setRowCol(1, 2);
    QTest::keyClick(t.grid, '5');
    EXPECT_FALSE(t.grid->isEditing());
    // column1Editable locks column 1 by itself: the list of read-only columns still holds just
    // column 2.
    t.grid->column1Editable = false;
    t.grid->setRowCol(1, 1);
    QTest::keyClick(t.grid, '5');
    EXPECT_FALSE(t.grid->isEditing());
}

// One key press: the cell it starts from, the key, and the cell it must end on. what names the
// case when it fails.
struct MoveCase {
    const char* what;
    int row, col;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int toRow, toCol;
};

TEST(CEditGrid, KeysMoveBetweenTheCellsOfEveryGrid)
{
    // 12 rows, 4 columns, column 0 fixed; rows 1 to 11 hold data.
    const MoveCase cases[] = {
        {"down", 1, 1, Qt::Key_Down, {}, 2, 1},
        {"up stops at the first data row", 1, 1, Qt::Key_Up, {}, 1, 1},
        {"left stops at the first data column", 3, 1, Qt::Key_Left, {}, 3, 1},
        {"right", 3, 1, Qt::Key_Right, {}, 3, 2},
        {"right stops at the last column", 3, 3, Qt::Key_Right, {}, 3, 3},
        {"down stops at the last row", 11, 2, Qt::Key_Down, {}, 11, 2},
        {"home", 4, 3, Qt::Key_Home, {}, 4, 1},
        {"end", 4, 1, Qt::Key_End, {}, 4, 3},
        {"ctrl+home", 7, 3, Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {"ctrl+end", 2, 1, Qt::Key_End, Qt::ControlModifier, 11, 3},
        {"page down stops at the last row", 9, 2, Qt::Key_PageDown, {}, 11, 2},
        {"page up stops at the first data row", 3, 2, Qt::Key_PageUp, {}, 1, 2},
    };
    for (const MoveCase& c : cases) {
        // A new dialog for each case, so that neither a scroll position nor a selection is carried
        // from one key to the next.
        TableDialog t(12, 4, 1);
        t.grid->setRowCol(c.row, c.col);
        QTest::keyClick(t.grid, c.key, c.modifiers);
        EXPECT_EQ(t.grid->row(), c.toRow) << c.what;
        EXPECT_EQ(t.grid->col(), c.toCol) << c.what;
    }
    // In the short table a page runs into the first or last row, so the step itself is tried on 40
    // rows. From row 1 it must end on rows 3 to 38; the exact row depends on the row height.
    TableDialog t(40, 3, 1);
    t.grid->setRowCol(1, 1);
    QTest::keyClick(t.grid, Qt::Key_PageDown);
    EXPECT_GT(t.grid->row(), 2) << "a page is more than one row";
    EXPECT_LT(t.grid->row(), 39);
}

// With arrowKeysMoveCell set, Right in the open editor leaves the cell and stores it, where it
// would otherwise move the caret.
TEST(CEditGrid, DriverTableArrowsMoveAlsoFromTheEditor)
{
    TableDialog t(5, 4);
    t.grid->options.arrowKeysMoveCell = true;
    t.grid->setRowCol(1, 1);
    QTest::keyClicks(t.grid, "7");
    ASSERT_TRUE(t.grid->isEditing());
    QTest::keyClick(t.grid->editor(), Qt::Key_Right);
    EXPECT_EQ(t.grid->col(), 2);
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("   7.000")) << "leaving the cell stores it";
    QTest::keyClick(t.grid, Qt::Key_Left);
    QTest::keyClick(t.grid, Qt::Key_Left);
    // One press more than there are columns to the left: 2 to 1, 1 to 0, and the third stays on 0.
    QTest::keyClick(t.grid, Qt::Key_Left);
    EXPECT_EQ(t.grid->col(), 0) << "down to column 0";
    QTest::keyClick(t.grid, Qt::Key_Up);
    EXPECT_EQ(t.grid->row(), 1) << "not above the first data row";
}

// The counterpart without arrowKeysMoveCell: sideways keys belong to the caret, which goes from 2
// to 1 and then to 0, while Down has no use in a single line and so leaves the cell and stores it.
TEST(CEditGrid, ArrowsInTheEditorMoveTheCaretOrTheRow)
{
    TableDialog t(5, 3);
    t.grid->setRowCol(1, 1);
    QTest::keyClicks(t.grid, "12");
    CEditWnd* editor = t.grid->editor();
    QTest::keyClick(editor, Qt::Key_Left);
    QTest::keyClick(editor, Qt::Key_Home);
    EXPECT_EQ(editor->cursorPosition(), 0) << "left and home stay in the editor";
    EXPECT_EQ(t.grid->col(), 1);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(t.grid->row(), 2);
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("  12.000"));
}

TEST(CEditGrid, TabMovesCellByCellAndLeavesAfterTheLastCell)
{
    // Column 0 is fixed, so the data cells run from (1, 1) to (3, 2). Tab goes along them row by
    // row and steps over the fixed column.
    TableDialog t(4, 3, 1);
    auto* before = new QLineEdit;
    t.dialog.layout()->addWidget(before);
    // The dialog is already shown, so the added field is shown by hand at once; Tab passes over a
    // hidden widget.
    before->show();
    // The field was added last and would come after the buttons. These two calls make the chain
    // field, grid, OK, so that each way out of the grid has a known neighbour.
    QWidget::setTabOrder(before, t.grid);
    QWidget::setTabOrder(t.grid, t.ok);
    t.dialog.activateWindow();
    t.grid->setFocus();
    t.grid->setRowCol(1, 2);
    QTest::keyClick(t.grid, Qt::Key_Tab);
    EXPECT_EQ(t.grid->row(), 2) << "the end of a row goes on to the next row";
    EXPECT_EQ(t.grid->col(), 1);
    QTest::keyClick(t.grid, Qt::Key_Backtab);
    EXPECT_EQ(t.grid->row(), 1);
    EXPECT_EQ(t.grid->col(), 2);

    t.grid->setRowCol(3, 2);
    QTest::keyClicks(t.grid, "4");
    QTest::keyClick(t.grid->editor(), Qt::Key_Tab);
    EXPECT_EQ(t.cell(3, 2), QStringLiteral("   4.000")) << "the edit is stored";
    // focusWidget is the dialog's own record of its focus child, so the check does not depend on
    // the window being the active one.
    EXPECT_EQ(t.dialog.focusWidget(), t.ok) << "Tab after the last cell leaves the grid";

    t.grid->setFocus();
    t.grid->setRowCol(1, 1);
    QTest::keyClick(t.grid, Qt::Key_Backtab);
    EXPECT_EQ(t.dialog.focusWidget(), before) << "Shift+Tab before the first cell leaves it backwards";

    t.grid->setFocus();
    t.grid->setRowCol(2, 1);
    // (2, 1) is in the middle of the table, where a plain Tab would go on to (2, 2).
    QTest::keyClick(t.grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(t.dialog.focusWidget(), t.ok) << "Ctrl+Tab leaves from any cell";
}

// In a plain dialog Ctrl+Tab goes to the next control; inside a tab widget the same key has to
// turn the page, here from index 0 to 1. The grid must let the tab widget have it.
TEST(CEditGrid, CtrlTabInAPropertySheetTurnsThePage)
{
    QDialog sheet;
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    auto* grid = new CEditGrid;
    (new QVBoxLayout(page))->addWidget(grid);
    tabs->addTab(page, QStringLiteral("Table"));
    tabs->addTab(new QWidget, QStringLiteral("Other"));
    (new QVBoxLayout(&sheet))->addWidget(tabs);
    grid->setRows(3);
    grid->setCols(2);
    sheet.show();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST(CEditGrid, EnterAndEscapeReachTheDialog)
{
    {
        // Each part has its own dialog, because Enter and the last Escape close it.
        TableDialog t(4, 2);
        t.grid->setRowCol(1, 1);
        QTest::keyClicks(t.grid, "2.5");
        // Key_Enter with the keypad modifier is the number pad's key. The main keyboard sends
        // Key_Return, which the next part uses.
        QTest::keyClick(t.grid->editor(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(t.cell(1, 1), QStringLiteral("   2.500")) << "Enter stores the edit";
        EXPECT_EQ(t.dialog.result(), QDialog::Accepted) << "and reaches the default button";
        EXPECT_FALSE(t.dialog.isVisible());
    }
    {
        TableDialog t(4, 2);
        t.grid->setRowCol(1, 1);
        QTest::keyClick(t.grid, Qt::Key_Return);
        EXPECT_EQ(t.dialog.result(), QDialog::Accepted) << "Enter without an edit";
    }
    {
        TableDialog t(4, 2);
        t.grid->setTextMatrix(1, 1, QStringLiteral("   1.000"));
        t.grid->setRowCol(1, 1);
        // The typed 9 opens the editor in place of the old value, but the cell keeps "   1.000"
        // until the edit is stored, so Escape has nothing to restore.
        QTest::keyClicks(t.grid, "9");
        QTest::keyClick(t.grid->editor(), Qt::Key_Escape);
        EXPECT_FALSE(t.grid->isEditing());
        EXPECT_TRUE(t.dialog.isVisible()) << "the first Escape only drops the edit";
        EXPECT_EQ(t.cell(1, 1), QStringLiteral("   1.000"));
        EXPECT_TRUE(t.grid->hasFocus());
        QTest::keyClick(t.grid, Qt::Key_Escape);
        EXPECT_FALSE(t.dialog.isVisible());
        // Rejected is 0, which is also the result of a dialog that was never closed; the
        // visibility check before it is what shows that Escape closed it.
        EXPECT_EQ(t.dialog.result(), QDialog::Rejected);
        EXPECT_EQ(t.cell(1, 1), QStringLiteral("   1.000"));
    }
}

TEST(CEditGrid, DeleteEmptiesASelectionOfSeveralCells)
{
    // The selection made by the owner, or by Shift and the arrows.
    for (bool byKeys : {false, true}) {
        // Both ways select the same block, rows 1 and 2 by columns 0 and 1. The checks look at two
        // of its corners and at one cell just outside on the right and one below.
        TableDialog t(4, 3);
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                t.grid->setTextMatrix(r, c, QStringLiteral("1"));
        if (byKeys) {
            t.grid->setRowCol(1, 0);
            QTest::keyClick(t.grid, Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(t.grid, Qt::Key_Right, Qt::ShiftModifier);
        } else {
            t.grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
            // NoUpdate moves the current cell without touching the selection; the plain call would
            // reduce the range to that one cell.
            t.grid->setCurrentCell(1, 0, QItemSelectionModel::NoUpdate);
        }
        QTest::keyClick(t.grid, Qt::Key_Delete);
        EXPECT_EQ(t.cell(1, 0), QString()) << byKeys;
        EXPECT_EQ(t.cell(2, 1), QString()) << byKeys;
        EXPECT_EQ(t.cell(1, 2), QStringLiteral("1")) << byKeys;
        EXPECT_EQ(t.cell(3, 0), QStringLiteral("1")) << byKeys;
    }
}

// The focus alone moves here and the current cell stays, so it is the editor's loss of focus that
// has to store the value.
TEST(CEditGrid, LeavingTheGridForAButtonKeepsTheTypedValue)
{
    TableDialog t(4, 2);
    t.grid->setRowCol(1, 0);
    QTest::keyClicks(t.grid, "3");
    t.ok->setFocus();
    processEvents();
    EXPECT_EQ(t.cell(1, 0), QStringLiteral("   3.000"));
}

TEST(CEditGrid, ClosingWhileEditingIsSafe)
{
    // The counter lives outside the inner block, so it can be read after the dialog and its grid
    // have been destroyed.
    int callbacks = 0;
    {
        TableDialog t(4, 2);
        t.grid->setKillFocusCallback([&callbacks] { ++callbacks; });
        t.grid->setRowCol(1, 0);
        QTest::keyClicks(t.grid, "5");
        ASSERT_TRUE(t.grid->editor()->hasFocus());
        // Calls made while the editor was opening do not matter. From here to the closing brace
        // the count covers just the destruction, with the editor still open and focused.
        callbacks = 0;
    }
    EXPECT_EQ(callbacks, 0) << "no callback into an owner that is going away";
}

// ------------------------------------------------------------ paste

const std::map<std::string, std::string> kPasteTexts = {
    {"ErPasteTooManyCols", "too many columns %d %d"},
    {"ErPasteTooFewCols", "too few columns %d %d"},
    {"ErPasteTooManyRows", "too many rows %d %d"},
    {"ErPasteTooMuchData", "too much data %d %d"},
};

// row and col are the current cell when the paste starts. In text, tabs separate columns and
// newlines separate rows. The two numbers in message are what the text has and what there is room
// for.
struct PasteCase {
    const char* what;
    int rows, cols, fixedCols, row, col;
    const char* text;
    const char* message;
};

TEST(CEditGrid, PasteErrorsWithTheirNumbers)
{
    // Must outlive the loop: while it exists the messages are looked up here, with "%d %d" in
    // them, and not taken from the fixed texts.
    TestLanguageTable language(TestLanguageTable::errorEntries(kPasteTexts));
    // Five lines pasted from heading row 0 still fit the 5 rows counted from there, so the check
    // below the current row passes and the one against the table's 4 data rows is heard. From row
    // 1, 6 lines fail both, and the later check replaces the message with "6 4".
    const PasteCase cases[] = {
        {"more columns than usable", 6, 3, 1, 1, 1, "1\t2\t3\n4\t5\t6\n", "too many columns 3 2"},
        {"fewer columns than usable", 6, 3, 1, 1, 1, "1\n2\n", "too few columns 1 2"},
        // Too many rows for the table are also too many below the current row: the later check speaks.
        {"more rows than the table", 5, 2, 0, 1, 0, "1\t1\n2\t2\n3\t3\n4\t4\n5\t5\n6\t6\n", "too much data 6 4"},
        {"more rows than the table, from the heading row", 5, 2, 0, 0, 0, "1\t1\n2\t2\n3\t3\n4\t4\n5\t5\n",
         "too many rows 5 4"},
        {"one line beyond the last column", 5, 4, 0, 1, 2, "1\t2\t3", "too much data 3 2"},
        {"one line beyond the last column after a fixed column", 5, 4, 1, 1, 2, "1\t2\t3", "too much data 3 2"},
        {"more lines than rows below", 6, 2, 0, 3, 0, "1\t1\n2\t2\n3\t3\n4\t4\n", "too much data 4 3"},
        {"ragged lines", 6, 2, 0, 1, 0, "1\t2\n3\n4\t5\n", "too few columns 1 2"},
        {"a line longer than the first", 6, 3, 0, 1, 0, "1\t2\n3\t4\t5\n", "too many columns 3 2"},
        {"the last failing check wins", 3, 3, 1, 1, 1, "1\t2\t3\n4\t5\t6\n7\t8\t9\n", "too much data 3 2"},
    };
    for (const PasteCase& c : cases) {
        TableDialog t(c.rows, c.cols, c.fixedCols);
        t.grid->setRowCol(c.row, c.col);
        // Made anew for each case, so a count of 1 also shows that two failed checks still lead to
        // one message.
        MessageRecorder recorder;
        t.grid->pasteText(c.text);
        ASSERT_EQ(recorder.shown().size(), 1u) << c.what;
        EXPECT_EQ(recorder.lastText(), c.message) << c.what;
        for (int r = 1; r < c.rows; ++r)
            for (int k = 0; k < c.cols; ++k)
                EXPECT_EQ(t.cell(r, k), QString()) << c.what << ": nothing is pasted";
    }
}

TEST(CEditGrid, ANewGridStartsOnItsFirstDataRow)
{
    // The owner fills the grid and gives it the focus without choosing a cell.
    for (int fixedCols : {0, 1}) {
        // Built by hand, since TableDialog chooses a cell itself and would hide where a new grid
        // starts.
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* grid = new CEditGrid;
        layout->addWidget(grid);
        grid->setFixedCols(fixedCols);
        grid->setRows(5);
        grid->setCols(3);
        grid->columnFormats.assign(3, "%8.3f");
        for (int c = 0; c < 3; ++c)
            grid->setTextMatrix(0, c, QStringLiteral("Col %1").arg(c));
        dialog.show();
        grid->setFocus();
        processEvents();
        EXPECT_EQ(grid->row(), 1) << fixedCols;
        MessageRecorder recorder;
        // The text is as wide as the usable columns: three, or two after a fixed one. Its two
        // lines fill rows 1 and 2, so the last value is in (2, 2) either way. Starting from row 0
        // would have overwritten the headings.
        grid->pasteText(fixedCols ? "1\t2\n3\t4\n" : "1\t2\t3\n4\t5\t6\n");
        EXPECT_TRUE(recorder.shown().empty()) << fixedCols;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid->textMatrix(0, c), QStringLiteral("Col %1").arg(c)) << "the headings stay";
        EXPECT_EQ(grid->textMatrix(2, 2).trimmed(), fixedCols ? QStringLiteral("4.000") : QStringLiteral("6.000"));
    }
}

TEST(CEditGrid, PasteMessageWithoutLanguageKeyIsTheFixedText)
{
    // No language table is set up in this test, so the message key is not found. The fixed text
    // carries no numbers, although 3 columns against 2 are the cause here too.
    TableDialog t(6, 3, 1);
    MessageRecorder recorder;
    t.grid->pasteText("1\t2\t3\n4\t5\t6");
    EXPECT_EQ(recorder.lastText(), "Unable to paste data from clipboard - reason: too many columns to be pasted.");
}

// A single line may be narrower than the table: 3 values against 5 usable columns are no error,
// while several lines have to match the width.
TEST(CEditGrid, OneLinePasteFillsTheEditorAndTheCellsAfterIt)
{
    TableDialog t(4, 6, 1, "%5.1f");
    t.grid->setRowCol(1, 1);
    MessageRecorder recorder;
    t.grid->pasteText("1\t2\t3\n");
    EXPECT_TRUE(recorder.shown().empty());
    ASSERT_TRUE(t.grid->isEditing());
    // The first value waits in the editor, formatted but without its leading blank places; the
    // others are written to their cells at once. It reaches (1, 1) when the current cell moves to
    // row 2.
    EXPECT_EQ(t.grid->editor()->text(), QStringLiteral("1.0"));
    EXPECT_EQ(t.cell(1, 2), QStringLiteral("  2.0"));
    EXPECT_EQ(t.cell(1, 3), QStringLiteral("  3.0"));
    t.grid->setRowCol(2, 1);
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("  1.0"));
}

TEST(CEditGrid, OneLinePasteFillsARowFromItsFirstDataColumn)
{
    // A row label in the fixed column 0 leaves the values columns 1 and 2.
    TableDialog t(4, 3, 1, "%5.1f");
    // Two values from column 1 just fill columns 1 and 2. Counting the fixed column as used would
    // refuse the line as too long.
    t.grid->setRowCol(1, 1);
    MessageRecorder recorder;
    t.grid->pasteText("1\t2");
    EXPECT_TRUE(recorder.shown().empty()) << recorder.lastText();
    EXPECT_EQ(t.cell(1, 2), QStringLiteral("  2.0"));
}

TEST(CEditGrid, SeveralLinesPasteFromTheCurrentRow)
{
    TableDialog t(6, 3, 1);
    t.grid->columnFormats[2] = "%s";
    // The current column is 2, yet the lines are laid from column 1, the first data column: with
    // several lines just the current row counts.
    t.grid->setRowCol(2, 2);
    MessageRecorder recorder;
    // Line ends of carriage return and newline, as Windows programs put them on the clipboard. A
    // carriage return left on the last value of a line would make it no number.
    QApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n"));
    QTest::keyClick(t.grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(recorder.shown().empty());
    EXPECT_EQ(t.cell(2, 1), QStringLiteral("   1.000"));
    EXPECT_EQ(t.cell(2, 2), QStringLiteral(" 2.0000")) << "text columns take %7.4f";
    EXPECT_EQ(t.cell(3, 1), QStringLiteral("   3.000"));
    EXPECT_EQ(t.cell(3, 2), QStringLiteral(" 4.0000"));
}

TEST(CEditGrid, PastableNumbers)
{
    // "0x10", "inf" and "nan" are listed because the C library's strtod would accept them. "1e999"
    // is well formed but beyond a double, whose largest value is about 1.8e308. Blanks are allowed
    // around a number, not inside it.
    const std::pair<const char*, bool> cases[] = {
        {"1.5", true},   {"-2", true},    {"+3.", true},   {".5", true},     {" 4.25 ", true}, {"1e-3", true},
        {"2.5E+4", true}, {"1,5", false}, {"0,8", false},  {"abc", false},   {"", false},      {"0x10", false},
        {"inf", false},  {"nan", false},  {"1.5.2", false}, {"1 000", false}, {"-", false},     {"1e", false},
        {"1e999", false}, {"-1e400", false}, {".", false},   {"+", false},     {"e5", false},    {"1.e5", true},
        {".e1", false},  {"1e+", false},  {"--1", false},  {"1 e5", false},  {"\v1.5\f", true}, {"1.5x", false},
    };
    for (auto [text, pastable] : cases)
        EXPECT_EQ(CEditGrid::isPastableNumber(text), pastable) << '"' << text << '"';
    // The length is given so that the NUL stays in the string; built from the plain literal it
    // would be "1", which is a number.
    EXPECT_FALSE(CEditGrid::isPastableNumber(std::string("1\0", 2))) << "a NUL byte is no blank";
}

// message names the place of the first value that is no number, and the value itself.
struct RefusedPaste {
    const char* text;
    int row, col;
    const char* message;
};

TEST(CEditGrid, APasteThatIsNoNumberIsRefusedWhole)
{
    TestLanguageTable language(TestLanguageTable::errorEntries({{"ErPasteNotANumber", "row %d column %d: %s"}}));
    // The row in the message is the grid's own row, the heading being 0; the column counts from 1,
    // so index 0 is reported as column 1. With row 2 current, the second line's bad value is in
    // row 3. A long value is cut to 37 characters and three points, 40 in all.
    const RefusedPaste cases[] = {
        {"1,5\t0,8\n", 2, 0, "row 2 column 1: 1,5"},
        {"1.5\t0,8\n", 2, 0, "row 2 column 2: 0,8"},
        {"abc", 2, 1, "row 2 column 2: abc"},
        {"1\t2\n3\tx y\n", 2, 0, "row 3 column 2: x y"},
        {"1\t2\n3\t0123456789012345678901234567890123456789xyz\n", 1, 1,
         "row 2 column 2: 0123456789012345678901234567890123456..."},
    };
    for (const RefusedPaste& c : cases) {
        TableDialog t(6, 2);
        t.grid->setRowCol(c.row, c.col);
        MessageRecorder recorder;
        t.grid->pasteText(c.text);
        ASSERT_EQ(recorder.shown().size(), 1u) << c.text;
        EXPECT_EQ(recorder.lastText(), c.message);
        EXPECT_FALSE(t.grid->isEditing()) << c.text;
        // In some cases good values come before the bad one, so the empty cells show that the
        // whole text is examined before the first value is stored.
        for (int r = 1; r < 6; ++r)
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(t.cell(r, k), QString()) << c.text << ": nothing is stored";
    }
}

TEST(CEditGrid, PastedBlanksLeaveTheirCellsEmpty)
{
    TableDialog t(6, 3, 0, "%5.1f");
    t.grid->setRowCol(1, 0);
    MessageRecorder recorder;
    // isPastableNumber refuses an empty text, yet an empty field or a lone blank is no error here:
    // its cell is left empty. The other fields show that a blank does not shift its neighbours, as
    // "2e1" still lands in column 1.
    t.grid->pasteText("1\t\t-.5\n\t2e1\t \n");
    EXPECT_TRUE(recorder.shown().empty());
    EXPECT_EQ(t.cell(1, 0), QStringLiteral("  1.0"));
    EXPECT_EQ(t.cell(1, 1), QString());
    EXPECT_EQ(t.cell(1, 2), QStringLiteral(" -0.5"));
    EXPECT_EQ(t.cell(2, 0), QString());
    EXPECT_EQ(t.cell(2, 1), QStringLiteral(" 20.0"));
    EXPECT_EQ(t.cell(2, 2), QString());
}

TEST(CEditGrid, HeadingsStayInViewAsTheHeader)
{
    // Forty rows do not fit the dialog's height, so the last one can be reached just by scrolling.
    TableDialog t(40, 3, 1);
    // A heading is written to row 0 as any other text; the checks below find it both in that
    // hidden row and in the header.
    t.grid->setTextMatrix(0, 1, QStringLiteral("Slip angle (deg)"));
    QHeaderView* header = t.grid->horizontalHeader();
    EXPECT_TRUE(header->isVisible());
    EXPECT_TRUE(t.grid->isRowHidden(0)) << "the heading row is not an ordinary row";
    EXPECT_EQ(t.grid->horizontalHeaderItem(1)->text(), QStringLiteral("Slip angle (deg)"));
    EXPECT_EQ(t.grid->textMatrix(0, 1), QStringLiteral("Slip angle (deg)")) << "owners still read row 0";
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive) << "columns can be resized";

    t.grid->setRowCol(39, 1);
    QTest::keyClick(t.grid, Qt::Key_Tab);
    QTest::keyClick(t.grid, Qt::Key_Backtab);
    // rowAt(0) is the row at the top edge of the viewport; unscrolled it would be row 1, as row 0
    // is hidden.
    EXPECT_GT(t.grid->rowAt(0), 1) << "scrolled down";
    EXPECT_TRUE(header->isVisible()) << "the headings are still shown";
    EXPECT_EQ(header->geometry().top(), t.grid->horizontalHeader()->geometry().top());
    // Compared with the text's measured width, since the font differs from one system to another.
    EXPECT_GE(t.grid->columnWidth(1), t.grid->fontMetrics().horizontalAdvance(QStringLiteral("Slip angle (deg)")))
        << "a column is as wide as its heading";
    EXPECT_FALSE(t.grid->accessibleName().isEmpty());
}

// An owner that makes room before a paste, and counts how often it is asked.
class GrowToLines : public PasteGrowHook {
public:
    int calls = 0;
    void growTableForPaste(CEditGrid& grid, const std::string& text) override
    {
        ++calls;
        int lines = 0;
        for (char c : text)
            lines += c == '\n';
        // Four lines give 55 rows: the heading, the four lines and 50 more. A last line without a
        // newline is not counted but still finds room in the extra rows.
        grid.setRows(lines + 51);
    }
};

TEST(CEditGrid, OwnerGrowsTheTableBeforeAPaste)
{
    // Two data rows for four lines: without the hook this paste would be refused as too long.
    TableDialog t(3, 2);
    GrowToLines hook;
    t.grid->setPasteGrowHook(&hook);
    MessageRecorder recorder;
    t.grid->pasteText("0\t1\n1\t2\n2\t3\n3\t4\n");
    EXPECT_EQ(hook.calls, 1);
    EXPECT_TRUE(recorder.shown().empty());
    EXPECT_EQ(t.grid->rows(), 55);
    EXPECT_EQ(t.cell(4, 1), QStringLiteral("   4.000"));
    t.grid->pasteText("5\t6\n");
    // The table has 55 rows by now, so one more line fits and the hook's count stays at 1.
    EXPECT_EQ(hook.calls, 1) << "asked only when the table is too short";
}

TEST(CEditGrid, ALongPasteGrowsStyledCellsAndTellsTheListenersOnce)
{
    TableDialog t(3, 3, 1);
    GrowToLines hook;
    t.grid->setPasteGrowHook(&hook);
    QSignalSpy changed(t.grid, &QTableWidget::itemChanged);
    MessageRecorder recorder;
    std::string text;
    // Line i goes to row i + 1, so row 2000 holds 1999.5 and -1999. The table grows to 2000 + 51 =
    // 2051 rows.
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i) + ".5\t" + std::to_string(-i) + "\n";
    t.grid->pasteText(text);
    EXPECT_TRUE(recorder.shown().empty()) << recorder.lastText();
    ASSERT_EQ(t.grid->rows(), 2051);
    EXPECT_EQ(t.cell(2000, 1), QStringLiteral("1999.500"));
    // "-1999.000" has 9 characters and "%8.3f" asks for at least 8; the field widens and nothing
    // is cut off.
    EXPECT_EQ(t.cell(2000, 2), QStringLiteral("-1999.000"));
    // The listeners hear of the change (a page that checked its table checks it again), without
    // a signal per cell.
    EXPECT_GE(changed.count(), 1);
    // The paste writes 4000 values, so a bound of 100 rules out a signal for each cell without
    // fixing the exact number.
    EXPECT_LT(changed.count(), 100);
    // The grown cells are as every other cell: fixed column 0 shaded and not selectable, the
    // others selectable, right-aligned and on the base colour.
    for (int r : {1, 2000, 2050}) {
        const QTableWidgetItem* fixed = t.grid->item(r, 0);
        ASSERT_NE(fixed, nullptr) << r;
        EXPECT_EQ(fixed->flags(), Qt::ItemIsEnabled) << r;
        EXPECT_EQ(fixed->background(), t.grid->palette().button()) << r;
        for (int c : {1, 2}) {
            const QTableWidgetItem* cell = t.grid->item(r, c);
            ASSERT_NE(cell, nullptr) << r;
            EXPECT_EQ(cell->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable) << r;
            EXPECT_EQ(cell->background(), t.grid->palette().base()) << r;
            EXPECT_TRUE(cell->textAlignment() & Qt::AlignRight) << r;
        }
    }
    EXPECT_EQ(t.cell(2050, 1), QString());
    // A cell written later still signals on its own.
    changed.clear();
    // Shows that the quiet during the paste has ended: signals left blocked would give 0 here.
    t.grid->setTextMatrix(2050, 1, QStringLiteral("1.0"));
    EXPECT_EQ(changed.count(), 1);
}

TEST(CEditGrid, DuplicateValuesReportTheFirstRowWithAnEqualValueBelow)
{
    struct Case {
        std::vector<const char*> column;  // rows 1 and on
        int found, first, second;
    };
    // The first row that has an equal one below it wins, not the closest pair: "3", "5", "5", "3"
    // gives rows 1 and 4 and not 2 and 3. Values are compared as numbers, so "7" equals " 7.000"
    // and 0 equals -0. Empty cells never match each other, and nan is not equal to itself.
    const Case cases[] = {
        {{"5", "3", "5", "3"}, 1, 1, 3},
        {{"3", "5", "5", "3"}, 1, 1, 4},
        {{"1", "2", "3", "2", "1"}, 1, 1, 5},
        {{"1", "2", "2", "2"}, 1, 2, 3},
        {{"", "7", "", " 7.000"}, 1, 2, 4},
        {{"0", "-0"}, 1, 1, 2},
        {{"nan", "nan", "1"}, 0, -1, -1},
        {{"1", "", "2", "", "3"}, 0, -1, -1},
        {{"", "", ""}, 0, -1, -1},
        {{"0.10", "0.1", "0.2"}, 1, 1, 2},
    };
    for (const Case& k : cases) {
        // One row more than the values, for the heading in row 0.
        TableDialog t(static_cast<int>(k.column.size()) + 1, 2);
        for (size_t i = 0; i < k.column.size(); ++i)
            t.grid->setTextMatrix(static_cast<int>(i) + 1, 0, QString::fromLatin1(k.column[i]));
        int a = -1, b = -1;
        EXPECT_EQ(t.grid->findDuplicateValue(0, a, b), k.found) << k.column.size();
        // Without a duplicate the two rows are not looked at, so the -1 pairs in the table are not
        // a promise about a and b.
        if (k.found) {
            EXPECT_EQ(a, k.first) << k.column[0];
            EXPECT_EQ(b, k.second) << k.column[0];
        }
    }
}

// ------------------------------------------------------------ rows

TEST(CEditGrid, CompactAndSortRows)
{
    // The filled rows 1, 3 and 5 hold 3, 1 and 2. Afterwards 1, 2 and 3 stand in rows 1 to 3 and
    // the empty rows come last.
    TableDialog t(7, 2, 0, "%4.1f");
    const char* keys[] = {"3", "", "1", "", "2", ""};
    for (int r = 1; r <= 6; ++r) {
        t.grid->setTextMatrix(r, 0, QString::fromLatin1(keys[r - 1]));
        // The second column is ten times the row a key started in, so it shows whether rows move
        // whole: key 1 came from row 3 and must bring 30 along. The texts come back in the
        // column's format, "30" as "30.0".
        t.grid->setTextMatrix(r, 1, *keys[r - 1] ? QStringLiteral("%1").arg(r * 10) : QString());
    }
    EXPECT_EQ(t.grid->countFilledRows(), 3);
    t.grid->compactAndSortRows();
    EXPECT_EQ(t.cell(1, 0), QStringLiteral(" 1.0"));
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("30.0"));
    EXPECT_EQ(t.cell(2, 0), QStringLiteral(" 2.0"));
    EXPECT_EQ(t.cell(3, 0), QStringLiteral(" 3.0"));
    EXPECT_EQ(t.cell(3, 1), QStringLiteral("10.0"));
    for (int r = 4; r <= 6; ++r)
        EXPECT_EQ(t.cell(r, 0), QString());
}

TEST(CEditGrid, DuplicateValuesAndRowOperations)
{
    TableDialog t(6, 3);
    t.grid->setTextMatrix(1, 0, QStringLiteral("1.0"));
    t.grid->setTextMatrix(2, 0, QStringLiteral("2.0"));
    // "2.0" and " 2" differ as texts but are the same number, so rows 2 and 4 are reported. The
    // empty column 1 has no duplicates.
    t.grid->setTextMatrix(4, 0, QStringLiteral(" 2"));
    int a = -1, b = -1;
    EXPECT_EQ(t.grid->findDuplicateValue(0, a, b), 1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(t.grid->findDuplicateValue(1, a, b), 0);

    t.grid->setTextMatrix(1, 1, QStringLiteral("x"));
    // The new empty row becomes row 1, and what was there moves down with all its columns: 1.0 to
    // row 2, 2.0 to row 3.
    t.grid->insertRow(0, 5);
    EXPECT_EQ(t.cell(1, 0), QString());
    EXPECT_EQ(t.cell(2, 0), QStringLiteral("1.0"));
    EXPECT_EQ(t.cell(2, 1), QStringLiteral("x"));
    // Source first, then target: the "x" of row 2 appears in row 1.
    t.grid->copyRow(2, 1);
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("x"));
    EXPECT_EQ(t.cell(1, 0), QString()) << "column 0 is not copied";

    t.grid->setTextMatrix(3, 2, QStringLiteral("7.000"));
    // fillRowFromCell takes the current cell as its source, so the cell has to be chosen first.
    // Column 0 is left alone although this table has no fixed columns.
    t.grid->setRowCol(3, 2);
    t.grid->fillRowFromCell();
    EXPECT_EQ(t.cell(3, 1), QStringLiteral("7.000"));
    EXPECT_EQ(t.cell(3, 0), QStringLiteral("2.0")) << "column 0 keeps its value";
}

TEST(CEditGrid, WidthFactorAndColumnWidths)
{
    {
        // The table holds for this block alone; the 1.40 checked after it is the value used when
        // no language table is there.
        TestLanguageTable language("Label\tLargeFontWidthMultiplier\n\t\"1.5\"\n");
        // Pairs on both sides of the two steps, at 120 and 144 dpi. The language table's 1.5
        // applies from 144 on; 1.15 holds from 120 to 143.
        const std::pair<int, float> cases[] = {{96, 1.0f}, {119, 1.0f}, {120, 1.15f}, {143, 1.15f}, {144, 1.5f}};
        for (auto [dpi, factor] : cases)
            EXPECT_FLOAT_EQ(CEditGrid::fontWidthMultiplierFor(dpi), factor) << dpi;
    }
    EXPECT_FLOAT_EQ(CEditGrid::fontWidthMultiplierFor(200), 1.40f) << "no language table";
    TableDialog t(3, 4);
    // 400 pixels shared by 4 columns make 100 each.
    t.grid->setEqualColumnWidths(400);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(t.grid->columnWidth(c), 100);
}

TEST(CEditGrid, ReportTableHasNoEditorButClearsAndTabs)
{
    TableDialog t(4, 3);
    t.grid->options.withoutEditor = true;
    t.grid->setTextMatrix(1, 1, QStringLiteral("5"));
    QTest::keyClick(t.grid, '1');
    EXPECT_FALSE(t.grid->isEditing());
    // Asking for the editor directly is turned down as well, not just a typed key.
    t.grid->beginEdit();
    EXPECT_FALSE(t.grid->isEditing());
    QTest::keyClick(t.grid, Qt::Key_Tab);
    // The dialog started on column 0, so the cell keys still work without an editor.
    EXPECT_EQ(t.grid->col(), 1);
}

// How the texts of a case reach the grid's three columns: numbers, texts, numbers.
struct ArrivalCase {
    const char* what;
    // Writes row 2 and perhaps more rows of a table that already holds texts. It may leave the
    // editor open; the test then stores the edit itself.
    std::function<void(TableDialog&)> write;
};

// A value typed into each of the three cells of a row, each stored by Tab.
void typeRow(TableDialog& t, int row, const char* a, const char* b, const char* c)
{
    t.grid->setRowCol(row, 0);
    for (const char* text : {a, b, c}) {
        QTest::keyClicks(t.grid, text);
        // Tab goes where a user's key would: to the editor if the typing opened it, else to the
        // grid. The cast gives both branches of the choice one pointer type. Tab also moves to the
        // next column for the next text.
        QTest::keyClick(t.grid->isEditing() ? static_cast<QWidget*>(t.grid->editor()) : t.grid, Qt::Key_Tab);
    }
}

// setTextMatrix keeps a text as it is given, so callers write the padding of a number column
// themselves.
void setRow(TableDialog& t, int row, const char* a, const char* b, const char* c)
{
    t.grid->setTextMatrix(row, 0, a);
    t.grid->setTextMatrix(row, 1, b);
    t.grid->setTextMatrix(row, 2, c);
}

// Every cell of a column sits alike whichever way its text arrived, and beside texts that
// arrived another way: numbers on the right, texts on the left, all vertically centred. The
// rule is checked in the cells' data and in the pixels the grid paints.
TEST(CEditGrid, EveryCellOfAColumnSitsAlikeHoweverItsTextArrived)
{
    const ArrivalCase cases[] = {
        {"set by the dialog", [](TableDialog& t) { setRow(t, 2, "   1.000", "Impact", "   2.000"); }},
        {"typed", [](TableDialog& t) { typeRow(t, 2, "2.5", "12.5", "3"); }},
        {"typed negative", [](TableDialog& t) { typeRow(t, 2, "-7.25", "-1", "-3"); }},
        {"pasted on one line",
         [](TableDialog& t) {
             t.grid->setRowCol(2, 0);
             t.grid->pasteText("1.5\t2.5\t3.5\n");
             t.grid->setRowCol(3, 0);  // stores the value the paste left in the editor
         }},
        {"pasted on several lines",
         [](TableDialog& t) {
             t.grid->setRowCol(2, 0);
             t.grid->pasteText("1.5\t2.5\t3.5\n-4\t5\t6\n");
         }},
        {"pasted into grown rows",
         [](TableDialog& t) {
             // Static, so it outlives this call while the grid holds its pointer; the pointer is
             // taken away again at the end.
             static GrowToLines hook;
             t.grid->setPasteGrowHook(&hook);
             t.grid->setRowCol(1, 0);
             std::string text;
             // Twelve lines are too many for 8 rows, so the table grows to 63. Pasting from row 1
             // overwrites the rows the test prepared.
             for (int i = 0; i < 12; ++i)
                 text += std::to_string(i) + ".25\t" + std::to_string(-i) + "\t0.5\n";
             t.grid->pasteText(text);
             t.grid->setPasteGrowHook(nullptr);
         }},
        {"stored back from the editor by a scroll",
         [](TableDialog& t) {
             t.grid->setRowCol(2, 0);
             t.grid->beginEdit();
             t.grid->editor()->setText(QStringLiteral("4.5"));
             // Called directly, without moving the view: what matters is that the text goes back
             // to the cell on this path, not by leaving the cell.
             t.grid->onScroll();
         }},
        {"rewritten by sorting the rows",
         [](TableDialog& t) {
             setRow(t, 4, "3.0", "Last", "-1");
             // -2.0 sorts ahead of the 10.000 in row 1, so rows that arrived in different ways are
             // all rewritten.
             setRow(t, 5, "-2.0", "First", "2");
             t.grid->compactAndSortRows();
         }},
        {"set after the owner cleared the grid",
         [](TableDialog& t) {
             // In QTableWidget this deletes the items together with their alignment, so the writes
             // after it start from nothing. Two rows are set, because the test wants at least two
             // texts in each column.
             t.grid->clearContents();
             setRow(t, 1, "   0.000", "Start", "   1.000");
             setRow(t, 2, "   0.100", "Impact", "  -1.000");
         }},
        {"set before the columns had formats",
         [](TableDialog& t) {
             const std::vector<std::string> formats = t.grid->columnFormats;
             // While the row is written no column has a format, so its cells cannot take their
             // side from one at that moment.
             t.grid->columnFormats.clear();
             setRow(t, 2, "   1.000", "Impact", "   2.000");
             t.grid->columnFormats = formats;
         }},
        {"a cell the view made",
         [](TableDialog& t) {
             for (int c = 0; c < 3; ++c) {
                 // takeItem gives up ownership, hence the delete. Writing through the model then
                 // makes the view create the item, past setTextMatrix and whatever that sets on a
                 // cell.
                 delete t.grid->takeItem(2, c);
                 t.grid->model()->setData(t.grid->model()->index(2, c), c == 1 ? "Impact" : "   1.000");
             }
         }},
    };
    const int right = Qt::AlignRight | Qt::AlignVCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
    const int expected[] = {right, left, right};
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        TableDialog t(8, 3);
        t.grid->columnFormats[1] = "%s";
        // Three columns of 140 make 420 pixels, which leaves them in view in the 500 wide dialog;
        // cells cut off by the edge are not compared below.
        for (int k = 0; k < 3; ++k)
            t.grid->setColumnWidth(k, 140);
        // Texts that arrived another way beside the case's: set by the dialog, typed, pasted.
        setRow(t, 1, "  10.000", "Two vehicles", "  20.000");
        typeRow(t, 6, "6.5", "6.25", "-6");
        t.grid->setRowCol(7, 0);
        t.grid->pasteText("7.5\t7.25\t-7\n");
        // Leaving row 7 stores the 7.5 that the one-line paste left in the editor, and gives each
        // case the same starting cell.
        t.grid->setRowCol(1, 0);
        c.write(t);
        // An open editor would lie over its cell in the picture, and its text would be missing
        // from the cell's data.
        if (t.grid->isEditing())
            t.grid->commitEdit();
        // Selected cells are painted in other colours, which would disturb the comparison of
        // pixels.
        t.grid->clearSelection();
        processEvents();
        ASSERT_FALSE(t.grid->isEditing());

        for (int k = 0; k < 3; ++k) {
            // Counts the cells that show a text, so that a case which wrote nothing cannot pass on
            // empty cells.
            int written = 0;
            for (int r = 1; r < t.grid->rows(); ++r) {
                const QTableWidgetItem* cell = t.grid->item(r, k);
                // The alignment is kept in the item; a cell without one has nothing to check.
                if (!cell)
                    continue;
                written += !cell->text().trimmed().isEmpty();
                EXPECT_EQ(cell->textAlignment(), expected[k])
                    << "row " << r << ", column " << k << ": " << cell->text().toStdString();
            }
            EXPECT_GE(written, 2) << "column " << k;
        }
        EXPECT_EQ(int(t.grid->cellAlignment(0, 1)), int(Qt::AlignCenter)) << "the heading row";

        // The painted texts: each column's cells keep one distance from the side their texts
        // sit on, and the same distance from the top.
        const QImage picture = t.grid->viewport()->grab().toImage();
        for (int k = 0; k < 3; ++k) {
            // The row goes with each rectangle so that a difference can be traced to its cell. The
            // rectangles are in the viewport's coordinates, which are also those of the picture.
            std::vector<std::pair<int, QRect>> cells;
            for (int r = 1; r < t.grid->rows(); ++r) {
                const QTableWidgetItem* cell = t.grid->item(r, k);
                // Cells partly scrolled out are left out, as in the table grown to 63 rows: their
                // text may be cut and would measure differently.
                if (cell && !cell->text().trimmed().isEmpty() &&
                    t.grid->viewport()->rect().contains(t.grid->visualItemRect(cell)))
                    cells.emplace_back(r, t.grid->visualItemRect(cell));
            }
            ASSERT_GE(cells.size(), 2u) << "column " << k;
            // An empty result means that the cells sit alike. The last argument is non-zero for
            // columns 0 and 2, which are measured from the right side, and zero for the text
            // column.
            EXPECT_EQ(columnInkDifference(picture, cells, expected[k] & Qt::AlignRight), "") << "column " << k;
        }
    }
}

}  // namespace

// The cell texts read once give what the grid's cells give, a cell without an item reads empty
// and is not held with any text, and a write kept with setText reads back.
TEST(CEditGrid, TextSnapshotReadsWhatTheCellsHold)
{
    // The grid needs no dialog here and is never shown: reading texts does not depend on painting.
    CEditGrid grid;
    grid.setFixedCols(0);
    grid.setRows(4);
    grid.setCols(3);
    grid.setTextMatrix(0, 0, "Time");
    grid.setTextMatrix(1, 0, "  1.250");
    grid.setTextMatrix(2, 2, "-3");
    grid.setRowCount(5);  // a row whose cells hold no item
    const GridTextSnapshot texts(grid);
    ASSERT_EQ(texts.rows(), 5);
    ASSERT_EQ(texts.cols(), 3);
    // read asks the grid itself while cells asks the snapshot; comparing the two over all 15 cells
    // covers filled, empty and item-less ones.
    const GridCellText read = cellTextOf(grid);
    const GridCellText cells = texts.cells();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(texts.text(r, c), read(r, c)) << r << "," << c;
            EXPECT_EQ(cells(r, c), read(r, c)) << r << "," << c;
        }
    EXPECT_TRUE(texts.holds(1, 0, "  1.250"));
    // holds compares the exact text, padding included, so the same number without its blanks does
    // not count as held.
    EXPECT_FALSE(texts.holds(1, 0, "1.250"));
    EXPECT_TRUE(texts.holds(3, 1, "")) << "an empty cell";
    EXPECT_FALSE(texts.holds(4, 1, "")) << "no item: writing even an empty text makes one";
    // Places outside the table read as empty, in rows below 0 as well as past the end, and hold no
    // text at all, not even an empty one.
    EXPECT_EQ(texts.text(9, 0), "");
    EXPECT_EQ(texts.text(-1, 0), "");
    EXPECT_FALSE(texts.holds(9, 0, ""));

    GridTextSnapshot written(grid);
    // The cell had no item, so it held nothing before; after setText the snapshot counts it as
    // holding "7".
    written.setText(4, 1, "7");
    EXPECT_TRUE(written.holds(4, 1, "7"));
    written.setText(9, 9, "out");  // ignored
    EXPECT_EQ(written.text(9, 9), "");
}
