#pragma once
// An air brake's stroke factor at up to six push-rod strokes, the table beside its graph
// (straight lines between the points). Apply checks the table and draws the graph again; OK
// checks, stores into the dialog's copy and closes. Edits a copy: the designer takes brakes()
// back after OK. The table is the record's auxCurveLength, auxCurveX and auxCurveY.
#include "foundation/widgets/TableGraphDialog.h"
#include "model/records/VeChassis.h"

class CVeStrokeFactorDlg : public TableGraphDialog {
    Q_OBJECT
public:
    enum {
        IDD = 533,
        IDC_HEADING = 4207, IDC_GRID = 4206, IDC_APPLY = 3261, IDC_GRAPH = 4205, IDC_PRINT = 4208,
    };

    // The keys the dialog reads; it is not opened when one is missing.
    static std::vector<std::string> languageKeys();

    CVeStrokeFactorDlg(const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);

    const VeBrakes& brakes() const { return work_; }

protected:
    void storeRows(const TableRows& rows) override;
    void setUpGraphs() override;

private:
    VeBrakes work_;
};
