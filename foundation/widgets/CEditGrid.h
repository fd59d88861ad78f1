#pragma once
// The editable table of the table dialogs: a grid with fixed heading rows and columns, an
// in-cell numeric editor laid over the current cell, per-column display formats, keyboard
// navigation, clipboard paste with checks and row operations. In the result-window dialog it
// also keeps the time columns of its event table consistent.
//
// The owning dialog fills the column formats, sets rows, columns, widths and headings, reads
// the cells back with textMatrix, and chooses the grid's behaviour through its options.
#include "foundation/NumericChecks.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class CEditGrid;

// The in-cell editor: digits, one leading minus and one decimal point; everything else beeps.
class CEditWnd : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditWnd(CEditGrid* grid);

    // Set by a double-click into the editor: the next "-" or "." replaces the whole text.
    static int replaceFlag;

signals:
    // A refused character (the beep).
    void refused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CEditGrid;
    void refuse();
    CEditGrid* grid_;
};

// What a table dialog does when a paste brings more lines than its table has rows: it adds
// rows for them (the pulse table makes lines + 51 rows, the driver-control tables one per line).
class PasteGrowHook {
public:
    virtual ~PasteGrowHook() = default;
    virtual void growTableForPaste(CEditGrid& grid, const std::string& clipboardText) = 0;
};

// The result-window dialog's events, as the time rules of its table need them.
class ResultWindowEvents {
public:
    virtual ~ResultWindowEvents() = default;
    // The end time of the event with the id; false when there is none (the lookup reports it).
    virtual bool eventEndTime(int32_t eventId, float& endTime) = 0;
    virtual void setEventStartTime(int32_t eventId, float startTime) = 0;
    virtual void setEventEndTime(int32_t eventId, float endTime) = 0;
    // The check box of a row was set or cleared by the user (clearing stops the camera
    // following the objects of the result window).
    virtual void rowCheckChanged(int /*row*/, bool /*checked*/) {}
};

// How a particular dialog wants the grid to behave; set by the owner.
struct EditGridOptions {
    // Columns the editor never opens on and never stores into (a computed column).
    std::set<int> readOnlyColumns;
    // Usable columns of a paste; 0: every non-fixed column.
    int pasteColumnLimit = 0;
    // The arrow keys move the current cell (the driver-control tables).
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

    std::vector<std::string> columnFormats;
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

    // Layout.
    void setEqualColumnWidths(int totalWidth);
    void alignColumnsLeft();
    float fontWidthMultiplier() const;
    // The factor at a screen resolution in pixels per inch.
    static float fontWidthMultiplierFor(int pixelsPerInch);

    // Clipboard.
    void paste();
    // The paste of a given text; what paste() does with the clipboard's.
    void pasteText(const std::string& text);

    // The result-window table: event ids of rows 1 to 10 and how many rows hold events.
    // Setting the events makes this grid that table: column 0 of rows 1 to 10 gets a check box
    // (ids 1001 and up) whose state is the row's flag.
    void setResultWindowEvents(ResultWindowEvents* events);
    std::array<int32_t, 11> eventIds{};
    int eventRowCount = 0;
    // The row flags of the result-window table, shared by every grid of the process.
    static int32_t rowFlag(int row);
    static void setRowFlag(int row, int32_t value);
    QCheckBox* rowCheckBox(int row) const;

    // Moves for Tab (forward) or Shift+Tab, as the keyboard does.
    void tabMove(bool backward);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class CEditWnd;
    void openEditor(const QString& text);
    void placeEditor();
    void styleFixedCells();
    void startOnFirstDataRow();
    QString columnFormat(int column) const;
    QString formatCellValue(const QString& format, double value) const;
    void applyResultWindowRules(int row, int column);
    void clearSelectedCells();
    bool handleGridKey(QKeyEvent* event);
    void moveByArrow(int key);
    void onCurrentCellChanged(int row, int column, int previousRow, int previousColumn);
    void createRowCheckBoxes();

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    bool editingEnabled_ = true;
    CEditWnd* editor_;
    int editRow_ = -1, editCol_ = -1;
    float startTime0_ = 0, endTime0_ = 0;
    std::function<void()> killFocus_;
    PasteGrowHook* growHook_ = nullptr;
    ResultWindowEvents* resultEvents_ = nullptr;
    std::array<QCheckBox*, 11> rowBoxes_{};
};

// The cell texts of a grid, for the row tests of the numeric checks
// (isGridRowBlank, firstIncompleteGridRow and the others).
inline GridCellText cellTextOf(const CEditGrid& grid)
{
    return [&grid](int row, int column) { return grid.textMatrix(row, column).toStdString(); };
}
