#pragma once
// The lining friction of a brake: its friction coefficient at up to six lining temperatures and
// a friction multiplier at up to six sliding speeds, two tables side by side, and above them the
// friction over temperature, one curve per sliding speed. Apply checks and stores the tables into
// the dialog's copy and draws the curves again; OK checks, stores and closes. Edits a copy: the
// designer takes brakes() back after OK (BrakeTableRules holds the checks and the packing).
#include "editors/brake/BrakeTableRules.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"
#include "model/records/VeChassis.h"

#include <string>

class CEditGrid;

class CLiningFrictionProperties : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 354,
        IDC_GRAPH = 3384, IDC_TEMPERATURES = 3376, IDC_SPEEDS = 1064, IDC_PRINT = 2917, IDC_APPLY = 2918,
    };

    // The keys the dialog reads; it is not opened when one is missing.
    static std::vector<std::string> languageKeys();

    CLiningFrictionProperties(const VeBrakes& brakes, const std::string& typeText, QWidget* parent = nullptr);
    ~CLiningFrictionProperties() override;

    const VeBrakes& brakes() const { return work_; }
    CEditGrid* grid(int table) const { return table == 0 ? temperatures_ : speeds_; }
    GraphPlot& graph() { return graph_; }
    // Apply: false when a check refused (the focus on the table at fault, nothing stored).
    bool apply();

protected:
    bool onOk() override;

private:
    bool checkAndStore();
    void showTables();
    void setUpGraph();

    VeBrakes work_;
    TableRecordCopy temperatureCopy_, speedCopy_;
    CEditGrid* temperatures_ = nullptr;
    CEditGrid* speeds_ = nullptr;
    GraphPlot graph_;
};
