// The Video Creator's table by itself, driven through the X server: the rows' check boxes are the
// table's own flags (a row without an event cannot be ticked), and a value typed into a time
// cell meets the table's rules (the refusal names the field and its range, the cell shown before
// comes back, an accepted value reaches the event).
#include "foundation/MessageBox.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "results/windows/CSyncTableGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Drives a sync table inside a dialog with real pointer and key input, then checks what the table
// shows, what it reports and what it refuses. The fixture gives row 1 an event and leaves the
// others without one; its helpers send input through the X server. Because that input only takes
// effect once Qt's event loop has handled it, steps that depend on it poll with syncTableUntil
// before going on. Results are read from the grid's own texts and flags, from RecordingSyncEvents
// and from the recorded messages.
bool syncTableUntil(const std::function<bool()>& condition, int boundMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > boundMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Stands in for the table's event source: it knows a single event, id 77, and keeps what the table
// sends back so that tests can compare it.
class RecordingSyncEvents : public SyncTableEvents {
public:
    // -1 means no call so far; the times typed in these tests are all positive.
    float start = -1;
    float end = -1;
    std::vector<std::pair<int, bool>> checks;
    bool eventEndTime(int32_t id, float& endTime) override
    {
        // For an unknown id, endTime is left as the caller had it and false is the answer.
        if (id != 77)
            return false;
        endTime = 2.0f;
        return true;
    }
    void setEventStartTime(int32_t, float t) override { start = t; }
    void setEventEndTime(int32_t, float t) override { end = t; }
    void rowCheckChanged(int row, bool checked) override { checks.emplace_back(row, checked); }
};

class SyncTableGridX11 : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so tests may rely on an active
    // dialog and a filled row 1.
    void SetUp() override
    {
        ASSERT_TRUE(user.connected());
        auto* layout = new QVBoxLayout(&dialog);
        grid = new CSyncTableGrid;
        // The layout hands the grid to the dialog as its child, so the dialog deletes it and the
        // raw pointer needs no delete.
        layout->addWidget(grid);
        grid->setRows(11);
        grid->setCols(6);
        grid->setFixedRows(1);
        grid->setFixedCols(3);
        grid->columnFormats = {"%s", "%s", "%s", "%7.4f", "%7.4f", "%7.4f"};
        grid->setEvents(&events);
        // Ties row 1 to the event that the recorder knows. Row 2 gets no id, which makes it the
        // row without an event in the check box test.
        grid->eventIds[1] = 77;
        grid->eventRowCount = 1;
        grid->setTextMatrix(1, 1, QStringLiteral("Preview #1"));
        grid->setTextMatrix(1, 2, QStringLiteral("Impact"));
        grid->setTextMatrix(1, 3, QStringLiteral(" 0.5000"));
        grid->setTextMatrix(1, 4, QStringLiteral(" 0.5000"));
        grid->setTextMatrix(1, 5, QStringLiteral(" 2.5000"));
        dialog.resize(760, 360);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
        dialog.activateWindow();
        ASSERT_TRUE(syncTableUntil([&] { return dialog.isActiveWindow(); }));
    }
    void click(QWidget* widget, QPoint at)
    {
        user.click(widget, at);
        user.sync();
    }
    void typeIntoCell(int row, int column, const std::string& text)
    {
        grid->scrollToItem(grid->item(row, column));
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        click(grid->viewport(), cell.center());
        ASSERT_TRUE(syncTableUntil([&] { return grid->row() == row && grid->col() == column; }))
            << grid->row() << "," << grid->col();
        // No window manager hands the focus over: the program does, as it would on the click.
        if (!grid->hasFocus())
            grid->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(syncTableUntil([&] { return grid->hasFocus(); }));
        // This digit only serves to open the cell's editor; it is erased below with the rest of
        // the text.
        user.typeKey(grid, '0');
        user.sync();
        auto* editor = grid->findChild<CEditWnd*>();
        ASSERT_TRUE(editor);
        // Qt delivers keys to the focus widget, so the editor must hold the focus before the
        // erasing starts.
        ASSERT_TRUE(syncTableUntil([&] { return editor->isVisible() && editor->hasFocus(); }));
        // Ten is enough: a cell text such as " 0.5000" has 7 characters, 8 with the opening digit.
        for (int i = 0; i < 10; ++i)
            user.typeKey(editor, 0xff08);  // BackSpace
        for (char c : text)
            user.typeKey(editor, uint32_t(static_cast<unsigned char>(c)));
        user.sync();
        ASSERT_TRUE(syncTableUntil([&] { return editor->text().toStdString() == text; }));
        // Return ends the edit. A hidden editor shows that it closed, not that the value was
        // accepted, so callers check that themselves.
        user.typeKey(editor, XServerInput::kKeyReturn);
        user.sync();
        ASSERT_TRUE(syncTableUntil([&] { return !editor->isVisible(); }));
    }

    XServerInput user;
    MessageRecorder messages;
    // Declared before the dialog and so destroyed after it: the grid holds a pointer to this
    // recorder until the dialog deletes it.
    RecordingSyncEvents events;
    QDialog dialog;
    CSyncTableGrid* grid = nullptr;
};

}  // namespace

TEST_F(SyncTableGridX11, TheRowsCheckBoxesAreTheTablesOwnFlags)
{
    QCheckBox* first = grid->rowCheckBox(1);
    QCheckBox* second = grid->rowCheckBox(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("1001"));
    EXPECT_EQ(grid->rowFlag(1), 0) << "the rows start unticked";
    QStyleOptionButton option;
    option.initFrom(first);
    // Aims at the box itself rather than the widget's centre. The same rectangle serves for the
    // second check box as well.
    const QRect indicator = first->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, first);
    click(first, indicator.center());
    ASSERT_TRUE(syncTableUntil([&] { return first->isChecked(); }));
    EXPECT_EQ(grid->rowFlag(1), 1);
    // Another table keeps flags of its own.
    CSyncTableGrid other;
    other.setRows(11);
    other.setCols(6);
    EXPECT_EQ(other.rowFlag(1), 0);
    click(second, indicator.center());
    // A pass runs out the 500 ms: the first click left one entry, and a second would mean that row
    // 2 reported a change. The result is ignored because the checks below decide.
    syncTableUntil([&] { return !events.checks.empty() && events.checks.size() > 1; }, 500);
    EXPECT_FALSE(second->isChecked()) << "a row without an event cannot be switched on";
    EXPECT_EQ(grid->rowFlag(2), 0);
    click(first, indicator.center());
    ASSERT_TRUE(syncTableUntil([&] { return !first->isChecked(); }));
    EXPECT_EQ(grid->rowFlag(1), 0);
    // Comparing the whole list also proves that row 2 reported nothing and that each click on row
    // 1 was reported once.
    EXPECT_EQ(events.checks, (std::vector<std::pair<int, bool>> {{1, true}, {1, false}}));
}

TEST_F(SyncTableGridX11, ATypedTimeMeetsTheTablesRules)
{
    // 0.2 lies below the 0.5 in column 3, which the message gives as the minimum.
    typeIntoCell(1, 4, "0.2");
    ASSERT_TRUE(syncTableUntil([&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.shown()[0].caption, "Error");
    EXPECT_EQ(messages.lastText(), "Error : Start Time is out of range \n\nValid Range : min =  0.5000, max =  2.5000");
    EXPECT_EQ(grid->textMatrix(1, 4), QStringLiteral(" 0.5000")) << "the start shown before comes back";
    EXPECT_NE(events.start, 0.2f);
    // Drops the expected refusal so that the next check sees only messages from the second edit.
    messages.clear();

    typeIntoCell(1, 5, "1.5");
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_FLOAT_EQ(events.end, 1.5f);
    // Moving column 3 from 0.5 to 1 leaves the old start of 0.5 too early, so it is raised to 1,
    // while the end of 1.5 still lies after it.
    typeIntoCell(1, 3, "1");
    EXPECT_EQ(grid->textMatrix(1, 4), QStringLiteral(" 1.0000")) << "the start follows the shift";
    EXPECT_EQ(grid->textMatrix(1, 5), QStringLiteral(" 1.5000")) << "the end inside the shifted event stays";
    EXPECT_FLOAT_EQ(events.start, 1.0f);
    EXPECT_FLOAT_EQ(events.end, 1.5f);
}
