#pragma once
// The camber table of one wheel's independent suspension: deflection (jounce and rebound),
// wheel camber and half-track change, with the graphs of camber and half-track change against
// deflection. The table-and-graph base does the checks, the sorting and Apply; this dialog
// fills the table from its copy of the record and writes the copy. The caller takes record()
// after OK; Cancel, also after Apply, leaves the caller's record as it was.
#include "foundation/widgets/TableGraphDialog.h"
#include "model/records/VeChassis.h"

#include <string>
#include <vector>

class CCamberDlg : public TableGraphDialog {
    Q_OBJECT
public:
    enum { IDD = 275, IDC_GRID = 3370, IDC_APPLY = 1011, IDC_PRINT = 1924, IDC_CAMBER_GRAPH = 3081,
           IDC_HALF_TRACK_GRAPH = 3082 };

    CCamberDlg(const VeCamber& record, int axle, int side, QWidget* parent = nullptr);

    const VeCamber& record() const { return work_; }
    static std::vector<std::string> languageKeys();

protected:
    void storeRows(const TableRows& rows) override;
    void setUpGraphs() override;

private:
    VeCamber work_;
};
