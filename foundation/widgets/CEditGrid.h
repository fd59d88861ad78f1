#pragma once
// The editable table of the table dialogs: a grid with fixed heading rows and columns, an
// in-cell numeric editor laid over the current cell, per-column display formats, keyboard
// navigation, clipboard paste with checks and row operations. A table with rules of its own
// derives from it and hears of every stored edit and every entered cell (the Video Creator's
// table, results/windows/CSyncTableGrid).
//
// The owning dialog fills the column formats, sets rows, columns, widths and headings, reads
// the cells back with textMatrix, and chooses the grid's behaviour through its options.
//
// Keyboard: Tab and Shift+Tab move cell by cell and leave the grid after its last cell (before
// its first); Ctrl+Tab leaves it at once (in a property sheet it turns the page). Arrows, Home,
// End and Page Up/Down move between the cells (Shift extends the selection). Enter stores an
// open edit and goes on to the dialog's default button; Escape drops an open edit, else goes
// on to the dialog. The heading rows (the fixed rows) stay in view as the table's header, and
// the columns can be resized there; no column is narrower than its heading and its values.
#include "foundation/NumericChecks.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class CEditGrid;

// The in-cell editor: digits, one leading minus and one decimal point; everything else beeps
// and says briefly, in a tooltip by the cell, what can be typed.
class CEditWnd : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditWnd(CEditGrid* grid);

    // Set by a double-click into the editor: the next "-" or "." replaces the whole text.
    static int replaceFlag;

Q_SIGNALS:
    // A refused character (the beep).
    void refused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CEditGrid;
    // The beep, with the reason shown by the editor (or by the cell when the editor is closed).
    void refuse(QChar character, const QRect& near = QRect());
    CEditGrid* grid_;
};

// What a table dialog does when a paste brings more lines than its table has rows: it adds
// rows for them (the pulse table makes lines + 51 rows, the driver-control tables one per line).
class PasteGrowHook {
public:
    virtual ~PasteGrowHook() = default;
    virtual void growTableForPaste(CEditGrid& grid, const std::string& clipboardText) = 0;
};

// How a particular dialog wants the grid to behave; set by the owner.
struct EditGridOptions {
    // Columns the editor never opens on and never stores into (a computed column).
    std::set<int> readOnlyColumns;
    // Usable columns of a paste; 0: every non-fixed column.
    int pasteColumnLimit = 0;
    // The driver-control tables' arrow rules: the arrows move the cell also while the editor is
    // open, and stop at column 0 and at row 1. Without it the arrows, Home, End and Page Up/Down
    // move within the non-fixed cells, and Left, Right, Home and End move the caret in the editor.
    bool arrowKeysMoveCell = false;
    // A report table: cells are shown, selected, cleared and pasted, never typed into.
    bool withoutEditor = false;
};

class CEditGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit CEditGrid(QWidget* parent = nullptr);
    ~CEditGrid() override;

    // Grid shape and cells, as the owning dialogs use them.
    int rows() const { return rowCount(); }
    int cols() const { return columnCount(); }
    void setRows(int rows);
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);
    int row() const { return currentRow(); }
    int col() const { return currentColumn(); }
    void setRowCol(int row, int col) { setCurrentCell(row, col); }
    int rowSel() const;
    int colSel() const;
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    void setTextMatrix(int row, int col, const std::string& text) { setTextMatrix(row, col, QString::fromStdString(text)); }
    void setTextMatrix(int row, int col, const char* text) { setTextMatrix(row, col, QString::fromUtf8(text)); }

    // The display format of each column ("%8.3f"; "%s" for a column of texts). It also decides
    // how the cells sit (cellAlignment).
    std::vector<std::string> columnFormats;
    // How a cell's text sits: the heading rows centred; below them all cells of a column alike,
    // vertically centred, on the left in a column of texts and on the right in a column of
    // numbers (one without a format too). Asked each time a cell is shown, so it holds however
    // the text arrived (typed, pasted, in grown rows, sorted, set by the dialog).
    Qt::Alignment cellAlignment(int row, int column) const;
    EditGridOptions options;
    void setPasteGrowHook(PasteGrowHook* hook) { growHook_ = hook; }

    // Editing.
    void commitEdit();
    void beginEdit();
    void beginEditWithKey(QChar character);
    void onEnterCell();
    void onScroll();
    void endEdit();
    void enableEditing();
    void disableEditing();
    bool editingEnabled() const { return editingEnabled_; }
    bool column1Editable = true;
    void setKillFocusCallback(std::function<void()> callback) { killFocus_ = std::move(callback); }
    CEditWnd* editor() const { return editor_; }
    bool isEditing() const { return editor_->isVisible(); }

    // Rows.
    void copyRow(int source, int target);
    void insertRow(int row, int end);
    void fillRowFromCell();
    int countFilledRows() const;
    void compactAndSortRows();
    // Whether any two non-empty cells of the column hold the same number; the rows of the first pair.
    int findDuplicateValue(int column, int& firstRow, int& secondRow) const;

    // Layout. No column is made narrower than its heading and its formatted values need in the
    // grid's font (fitColumnWidths, also run when the grid is shown or its font changes).
    void setEqualColumnWidths(int totalWidth);
    void fitColumnWidths();
    // The width the heading and the column format's values need in the grid's font.
    int contentWidth(int column) const;
    float fontWidthMultiplier() const;
    // The factor at a screen resolution in pixels per inch.
    static float fontWidthMultiplierFor(int pixelsPerInch);

    // Clipboard. Every pasted value must be a number written with a decimal point (a blank
    // value leaves its cell empty); otherwise the whole paste is refused with a message that
    // names the row, the column and the text.
    void paste();
    // The paste of a given text; what paste() does with the clipboard's.
    void pasteText(const std::string& text);
    // Whether a pasted value reads as a number written with a decimal point ("-1.5", "2",
    // ".5", "1e-3"); "1,5", "abc", "0x10" and "inf" do not.
    static bool isPastableNumber(const std::string& text);

    // Cells below the heading rows written in a block (rows top to bottom, columns left to
    // right): the model's change signals are held while it lasts, then one change for the whole
    // block is sent and the view repaints once. For writes of thousands of cells.
    class QuietCellWrite {
    public:
        QuietCellWrite(CEditGrid& grid, int top, int left, int bottom, int right);
        ~QuietCellWrite();
        QuietCellWrite(const QuietCellWrite&) = delete;
        QuietCellWrite& operator=(const QuietCellWrite&) = delete;

    private:
        CEditGrid& grid_;
        int top_, left_, bottom_, right_;
        QSignalBlocker blocker_;
    };

    // Moves for Tab (forward) or Shift+Tab, as the keyboard does; false at the end of the
    // table (after the last cell, before the first), where Tab leaves the grid.
    bool tabMove(bool backward);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool focusNextPrevChild(bool next) override;
    // A table with rules of its own (a subclass): a cell's edit was stored (commitEdit), a cell
    // was entered (onEnterCell).
    virtual void cellCommitted(int /*row*/, int /*column*/) {}
    virtual void cellEntered(int /*row*/, int /*column*/) {}

private:
    friend class CEditWnd;
    // An empty cell, fixed or not, as styleFixedCells leaves it.
    QTableWidgetItem* newCell(bool isFixed) const;
    void openEditor(const QString& text);
    void placeEditor();
    void styleFixedCells();
    void startOnFirstDataRow();
    QString columnFormat(int column) const;
    QString formatCellValue(const QString& format, double value) const;
    void clearSelectedCells();
    bool handleGridKey(QKeyEvent* event);
    void moveByArrow(int key);
    bool navigate(QKeyEvent* event);
    void leaveGrid(bool forward);
    bool insideTabWidget() const;
    void cancelEdit();
    void updateHeadings(int column);
    void hideFixedRows();
    void onCurrentCellChanged(int row, int column, int previousRow, int previousColumn);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    bool editingEnabled_ = true;
    CEditWnd* editor_;
    int editRow_ = -1, editCol_ = -1;
    std::function<void()> killFocus_;
    PasteGrowHook* growHook_ = nullptr;
};

// The cell texts of a grid, for the row tests of the numeric checks
// (isGridRowBlank, firstIncompleteGridRow and the others).
inline GridCellText cellTextOf(const CEditGrid& grid)
{
    return [&grid](int row, int column) { return grid.textMatrix(row, column).toStdString(); };
}

// Every cell text of a grid read once, for rules that go over a table of thousands of rows
// several times (the checks, the removal of blank rows and the store of a table dialog): a
// cell read from the grid costs far more than a string. It holds the texts as they were read;
// a writer of the grid keeps it up to date with setText.
class GridTextSnapshot {
public:
    explicit GridTextSnapshot(const CEditGrid& grid);
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // The cell's text; empty outside the grid and for a cell the grid holds no item for.
    const std::string& text(int row, int column) const;
    // Whether the grid holds the cell with exactly that text (writing it would change nothing).
    bool holds(int row, int column, const std::string& text) const;
    // The cell was written with that text.
    void setText(int row, int column, std::string text);
    // The cell written with that text in the grid, unless it holds it already; the snapshot follows.
    void write(CEditGrid& grid, int row, int column, std::string text);
    // The texts for the numeric checks, as cellTextOf gives them.
    GridCellText cells() const
    {
        return [this](int row, int column) { return text(row, column); };
    }

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<std::string> texts_;  // row by row
    std::vector<bool> present_;       // the grid holds an item for the cell
};
