// The edit grid in a dialog on a real X server, driven as a keyboard user does: keys go to
// whatever has the focus, and the clipboard text comes from another X client.
#include "X11TestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/CQelDialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A table dialog: a name field, the grid, then OK and Cancel.
class TableDlg : public CQelDialog {
public:
    TableDlg()
    {
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        auto* caption = new QLabel(QStringLiteral("&Name :"));
        caption->setBuddy(name);
        form->addRow(caption, name);
        layout->addLayout(form);
        layout->addWidget(grid);
        layout->addWidget(makeOkCancel());
        grid->setFixedCols(1);
        grid->setRows(6);
        grid->setCols(3);
        grid->columnFormats = {"%s", "%8.3f", "%8.3f"};
        grid->setTextMatrix(0, 1, QStringLiteral("Slip (deg)"));
        grid->setTextMatrix(0, 2, QStringLiteral("Force (lb)"));
        for (int r = 1; r < 6; ++r)
            grid->setTextMatrix(r, 0, QString::number(r));
        setGeometry(80, 80, 420, 320);
    }
    QLineEdit* name = new QLineEdit;
    CEditGrid* grid = new CEditGrid;
    QPushButton* ok() const { return control<QPushButton>(kIdOk); }
    QPushButton* cancel() const { return control<QPushButton>(kIdCancel); }
};

// A key as the user presses it: to the widget that has the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

void type(const char* text)
{
    for (const char* c = text; *c; ++c)
        press(*c);
}

TEST(EditGridX11, AKeyboardUserReachesOkAndCancelFromTheGrid)
{
    {
        TableDlg dlg;
        ASSERT_TRUE(showAndWait(&dlg));
        dlg.name->setFocus();
        ASSERT_TRUE(dlg.name->hasFocus());
        press(Qt::Key_Tab);
        EXPECT_TRUE(dlg.grid->hasFocus()) << "Tab goes from the field into the grid";
        EXPECT_EQ(dlg.grid->row(), 1);
        EXPECT_EQ(dlg.grid->col(), 1);
        type("2.5");
        press(Qt::Key_Tab);
        EXPECT_EQ(dlg.grid->textMatrix(1, 1), QStringLiteral("   2.500"));
        EXPECT_EQ(dlg.grid->col(), 2);
        press(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), dlg.ok()) << "Ctrl+Tab leaves the grid for OK";
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dlg.cancel());
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(dlg.grid->hasFocus()) << "Shift+Tab comes back into the grid";
        type("7");
        press(Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << "Enter stores the edit and presses OK";
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.grid->textMatrix(1, 2), QStringLiteral("   7.000"));
    }
    {
        TableDlg dlg;
        ASSERT_TRUE(showAndWait(&dlg));
        dlg.grid->setFocus();
        dlg.grid->setRowCol(5, 1);
        press(Qt::Key_Tab);
        type("1");
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dlg.ok()) << "Tab after the last cell leaves the grid";
        EXPECT_EQ(dlg.grid->textMatrix(5, 2), QStringLiteral("   1.000"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        type("3");
        press(Qt::Key_Escape);
        EXPECT_TRUE(dlg.isVisible()) << "the first Escape drops the edit";
        EXPECT_EQ(dlg.grid->textMatrix(5, 2), QStringLiteral("   1.000"));
        press(Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
}

struct ClipboardCase {
    const char* text;
    bool refused;
};

TEST(EditGridX11, PasteFromAnotherProgramRefusesWhatIsNoNumber)
{
    const ClipboardCase cases[] = {
        {"1,5", true}, {"abc", true}, {"0,8\t1,5", true}, {"1.5\t-2", false},
    };
    for (const ClipboardCase& c : cases) {
        SCOPED_TRACE(c.text);
        TableDlg dlg;
        ASSERT_TRUE(showAndWait(&dlg));
        XClipboardOwner spreadsheet(c.text);
        ASSERT_TRUE(spreadsheet.owns());
        ASSERT_TRUE(pumpUntil([] { QCoreApplication::processEvents(); },
                              [] { return !QApplication::clipboard()->ownsClipboard(); }));
        ASSERT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(c.text)) << "read through the X server";
        dlg.grid->setFocus();
        dlg.grid->setRowCol(2, 1);
        MessageRecorder recorder;
        press(Qt::Key_V, Qt::ControlModifier);
        if (c.refused) {
            ASSERT_EQ(recorder.shown().size(), 1u);
            EXPECT_NE(recorder.lastText().find("row 2, column 2"), std::string::npos) << recorder.lastText();
            for (int r = 1; r < 6; ++r)
                for (int k = 1; k < 3; ++k)
                    EXPECT_EQ(dlg.grid->textMatrix(r, k), QString()) << "nothing is stored";
            EXPECT_FALSE(dlg.grid->isEditing());
        } else {
            EXPECT_TRUE(recorder.shown().empty());
            press(Qt::Key_Tab);
            EXPECT_EQ(dlg.grid->textMatrix(2, 1), QStringLiteral("   1.500"));
            EXPECT_EQ(dlg.grid->textMatrix(2, 2), QStringLiteral("  -2.000"));
        }
    }
}

}  // namespace
