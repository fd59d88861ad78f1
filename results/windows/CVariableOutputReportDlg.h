#pragma once
// The variable output window (result window kind 16): a table of chosen output variables of one
// calculated event over time, one row per playback output interval, values in display units.
// Select... chooses the variables, Graph... draws them, Edit... overwrites values of those that
// can be edited; Ctrl+C copies the selected block as tab-separated text. The table's cells are
// worked out when they are shown.
#include "results/VariableOutputRules.h"
#include "results/windows/CResultWindow.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <memory>

class CPlVariableSelectionDlg;
class QPushButton;

// The table as Qt asks for it: row 0 of the rules is the header.
class VariableOutputModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit VariableOutputModel(const varout::OutputTable& table, QObject* parent = nullptr)
        : QAbstractTableModel(parent), table_(table)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const varout::OutputTable& table_;
};

// The table view: the copy key copies the block, not just the current cell.
class VariableOutputView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
Q_SIGNALS:
    void copyRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CVariableOutputReportDlg : public CResultWindow {
    Q_OBJECT
public:
    enum { IDD = 391, IDC_SELECT = 1010, IDC_GRAPH = 1011, IDC_EDIT = 1051, IDC_GRID = 1063 };

    CVariableOutputReportDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                             const std::string& title, bool restoring);
    ~CVariableOutputReportDlg() override;

    // Rebuilds the table from the variables (after a change of units, too).
    void fillGrid();
    const PlVariableList* variables() const override { return &variables_; }
    const varout::OutputTable& table() const { return table_; }
    VariableOutputView* view() const { return view_; }
    // The selected block's text, as the copy puts it on the clipboard.
    std::string selectionText() const;
    void copySelectionToClipboard();

    void onSelect();
    void onGraph();
    void onEdit();

private:
    ResultWindowHost& host_;
    CalcNode* event_;
    PlVariableList variables_;
    varout::OutputTable table_;
    std::unique_ptr<VariableOutputModel> model_;
    std::unique_ptr<CPlVariableSelectionDlg> selection_;
    VariableOutputView* view_ = nullptr;
    int32_t lastObject_ = 0;
    int lastGroup_ = 0;
};

// The maker of kind 16 for the view's makers.
bool makeVariableOutputWindow(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                              const std::string& title, bool restoring);
