#pragma once
// The base of the table dialogs with graphs: an editable table whose columns are language
// entries (CEditGrid), graphs drawn from what the table stores (GraphPlot), Apply, Print, OK and
// Cancel. Apply and OK run the table's checks (TableRecordCopy: equal keys, rows partly filled,
// cells out of range; the first fault shown, the focus on the grid at its cell), then sort the
// rows by the key column, show them again with the column formats and hand them to the dialog
// (storeRows), which writes its copy of the record; Apply then draws the graphs again. Cancel,
// also after Apply, leaves the caller's record as it was: the dialog works on its own copy.
//
// The grid has one row per record row and one spare row after them, so a full table is shown
// and stored whole; a table that grows past the record's rows is refused at Apply and OK.
//
// A dialog derives from it, passes its Setup, shows its record (showRows), sets its graphs up in
// setUpGraphs and stores in storeRows. editors/chassis/dialogs/CCamberDlg is the example.
#include "foundation/TableRecordCopy.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"

#include <QString>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CEditGrid;
class QPushButton;
class QVBoxLayout;

class TableGraphDialog : public CQelDialog {
    Q_OBJECT
public:
    struct Setup {
        // Control ids: the grid, Apply and Print.
        int gridId = 0, applyId = 0, printId = 0;
        // The language entry (a Column entry) of each column, the key column first.
        std::vector<std::string> columnKeys;
        // The heading of each column.
        std::vector<std::string> headings;
        // Rows of the record's table.
        int recordRows = 15;
        // The key column is shown like a heading and never edited (a table of fixed keys).
        bool fixedKeyColumn = false;
        // Two rows with the same key are refused (not with a fixed key column).
        bool duplicateKeys = true;
        // The control ids of the graphs' areas, one per graph, top to bottom.
        std::vector<int> graphIds;
        // Apply and OK of a table whose cells all still show what showRows wrote store nothing
        // and check nothing: the record keeps its rows as they were (a record's default table
        // may not pass the checks).
        bool keepUnchangedTable = false;
        // The leading columns the checks cover (0: all); the others are read-only and worked
        // out by the dialog from these when it stores.
        int checkedColumns = 0;
    };

    TableGraphDialog(const Setup& setup, QWidget* parent = nullptr);
    ~TableGraphDialog() override;

    CEditGrid* grid() const { return grid_; }
    GraphPlot& graph(int index) { return *graphs_.at(static_cast<size_t>(index)); }
    int graphCount() const { return static_cast<int>(graphs_.size()); }
    TableRecordCopy& copy() { return copy_; }

    // Apply: checks, sorts and stores; the graphs drawn again. False when a check refused.
    bool apply();
    // Every graph printed, one after the other (each asks for its printer).
    void printGraphs();

protected:
    // Rows of the record written into the grid from row 1 on; the rows after them emptied.
    void showRows(const TableRows& rows);
    // The table checked, sorted and handed to storeRows (Apply without the graphs); false when
    // a check refused.
    bool checkAndStore();
    // The column beside the grid: a dialog adds its own controls above or below the grid.
    QVBoxLayout* tableColumn() const { return tableColumn_; }
    // Checks of the dialog's other fields that Apply and OK run after the table's, before
    // anything is stored; false keeps the dialog as it is.
    virtual bool checkBeforeStore() { return true; }
    // The checked rows, ascending by key, in program units: the dialog writes its copy.
    virtual void storeRows(const TableRows& rows) = 0;
    // The graphs set up again from the dialog's copy (their points, titles and formats).
    virtual void setUpGraphs() = 0;
    bool onOk() override;

private:
    bool tableAsShown() const;

    Setup setup_;
    std::vector<std::vector<QString>> shown_;
    TableRecordCopy copy_;
    CEditGrid* grid_ = nullptr;
    QVBoxLayout* tableColumn_ = nullptr;
    std::vector<std::unique_ptr<GraphPlot>> graphs_;
};
