#pragma once
// The roll-off table of one tire: for each pair of longitudinal slip and slip angle the
// longitudinal and lateral roll-off factors, with both lines against longitudinal slip at the
// selected slip angle. With the two-dimensional vehicle model (the reduced form) only the
// longitudinal factors at the first slip angle are edited and drawn. The caller takes record()
// after OK; the record's kept factor passes through unchanged.
#include "editors/tire/TireTables.h"
#include "editors/tire/dialogs/TirePairFieldsDlg.h"
#include "model/records/VeTireInfo.h"

#include <string>
#include <vector>

class CSlipVsRollOffDlg : public TirePairFieldsDlg {
    Q_OBJECT
public:
    enum { IDD = 288, IDC_GRAPH = 3337, IDC_SLIP_LABEL = 2373, IDC_SLIPS = 1693, IDC_ANGLE_LABEL = 2374,
           IDC_ANGLES = 1694, IDC_LONG_LABEL = 2290, IDC_LONG_SLIDER = 1695, IDC_LONG = 1696, IDC_LAT_LABEL = 2291,
           IDC_LAT_SLIDER = 1697, IDC_LAT = 1698, IDC_PRINT = 1929, IDC_APPLY = 1997 };

    // titleTire names the tire in the title (an empty tire for the two-dimensional tire page).
    CSlipVsRollOffDlg(const VeSlipVsRollOff& record, const VeTireInfo& titleTire, bool threeD,
                      QWidget* parent = nullptr);

    const VeSlipVsRollOff& record() const { return work_; }
    static std::vector<std::string> languageKeys();
    bool countsClamped() const { return clamped_; }

protected:
    void pairToShown() override;
    void shownToPair() override;
    void setUpGraph() override;

private:
    VeSlipVsRollOff work_;
    RollOffLists lists_;
    bool threeD_;
    bool clamped_ = false;
};
