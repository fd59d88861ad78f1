#pragma once
// The roll steer of one wheel's independent suspension: the constant, linear, quadratic and
// cubic coefficients of the steer angle against the deflection, as fields with sliders, and the
// curve they give (RollSteerCurve). Apply checks and keeps the coefficients in the dialog's copy
// and draws the curve again; OK checks them too. The caller takes record() after OK.
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"
#include "model/records/VeChassis.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class SliderRows;

class CRollSteerDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 279,
        IDC_GRAPH = 3335, IDC_PRINT = 1928, IDC_APPLY = 1995,
        IDC_CONSTANT = 1686, IDC_CONSTANT_SLIDER = 1685, IDC_CONSTANT_LABEL = 2272,
        IDC_LINEAR = 1688, IDC_LINEAR_SLIDER = 1687, IDC_LINEAR_LABEL = 2273,
        IDC_QUADRATIC = 1690, IDC_QUADRATIC_SLIDER = 1689, IDC_QUADRATIC_LABEL = 2274,
        IDC_CUBIC = 1692, IDC_CUBIC_SLIDER = 1691, IDC_CUBIC_LABEL = 2275,
    };

    CRollSteerDlg(const VeRollSteer& record, int axle, int side, QWidget* parent = nullptr);
    ~CRollSteerDlg() override;

    const VeRollSteer& record() const { return work_; }
    GraphPlot& graph() { return graph_; }
    static std::vector<std::string> languageKeys();

    // The coefficients checked and kept, the curve drawn again; false when one was refused.
    bool apply();

protected:
    bool onOk() override;

private:
    void setUpGraph();

    VeRollSteer work_;
    std::unique_ptr<SliderRows> rows_;
    GraphPlot graph_;
};
