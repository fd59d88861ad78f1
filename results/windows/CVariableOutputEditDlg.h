#pragma once
// The value editor of the variable output window: the editable variables over time, one row per
// tenth of a second up to their event's end, values in display units. OK writes every cell into
// the output track of its variable (the step nearest to the row's time); a cell that holds no
// number keeps the dialog open on it, an empty cell stores 0.
#include "calc/PlVariableList.h"
#include "foundation/widgets/CQelDialog.h"
#include "results/VariableOutputRules.h"

class CEditGrid;
class CalcNode;

class CVariableOutputEditDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 394, IDC_GRID = 1063 };

    // interval: the case's playback interval (it only decides the grid's last row).
    CVariableOutputEditDlg(const PlVariableList& variables, float interval, QWidget* parent = nullptr);

    // Copies of the variables, filled on OK.
    const PlVariableList& edited() const { return edited_; }
    CEditGrid* grid() const { return grid_; }
    // The event the rows follow: the variables' own.
    CalcNode* event() const { return event_; }

protected:
    bool onOk() override;

private:
    const PlVariableList& variables_;
    PlVariableList edited_;
    CalcNode* event_ = nullptr;
    varout::EditorRows rows_;
    CEditGrid* grid_;
};
