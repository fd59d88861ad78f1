#pragma once
// The graph of the variable output window: its variables over time as one line graph, at most
// six series of one unit; Print... prints it (a PDF file when there is no printer).
#include "calc/PlVariableList.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"

class CalcNode;

class CVariableOutputGraphDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 393, IDC_PLOT = 3392, IDC_PRINT = 1010 };

    CVariableOutputGraphDlg(const PlVariableList& variables, CalcNode* event, float interval,
                            QWidget* parent = nullptr);

    GraphPlot& plot() { return plot_; }
    // The variables drawn.
    const PlVariableList& graphed() const { return graphed_; }
    QWidget* plotWidget() const { return plotWidget_; }

private:
    void buildPlot();

    const PlVariableList& variables_;
    PlVariableList graphed_;
    CalcNode* event_;
    float interval_;
    GraphPlot plot_;
    QWidget* plotWidget_;
};
