#pragma once
// The anti-pitch table of one wheel's suspension: the anti-pitch against the deflection, the
// deflections fixed (shown like headings, never edited), with its graph. The table-and-graph
// base does the checks and Apply. The caller takes record() after OK.
#include "foundation/widgets/TableGraphDialog.h"
#include "model/records/VeChassis.h"

#include <string>
#include <vector>

class CAntiPitchDlg : public TableGraphDialog {
    Q_OBJECT
public:
    enum { IDD = 277, IDC_GRID = 3283, IDC_APPLY = 2016, IDC_PRINT = 1923, IDC_GRAPH = 3336 };

    CAntiPitchDlg(const VeAntiPitch& record, int axle, int side, QWidget* parent = nullptr);

    const VeAntiPitch& record() const { return work_; }
    static std::vector<std::string> languageKeys();

protected:
    void storeRows(const TableRows& rows) override;
    void setUpGraphs() override;

private:
    VeAntiPitch work_;
};
