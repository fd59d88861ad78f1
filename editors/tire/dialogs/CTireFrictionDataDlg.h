#pragma once
// The friction data of one tire per load and speed: peak longitudinal and lateral friction,
// slide friction, the slip at the peak and the longitudinal stiffness of the selected pair, the
// in-use factor of the record, and the longitudinal friction curve they describe. The caller
// takes record() after OK.
#include "editors/tire/TireTables.h"
#include "editors/tire/dialogs/TirePairFieldsDlg.h"
#include "model/records/VeTireInfo.h"

#include <string>
#include <vector>

class CTireFrictionDataDlg : public TirePairFieldsDlg {
    Q_OBJECT
public:
    enum { IDD = 283, IDC_GRAPH = 3385, IDC_LOAD_LABEL = 3387, IDC_LOADS = 1740, IDC_SPEED_LABEL = 2368,
           IDC_SPEEDS = 1741, IDC_MUX = 1743, IDC_MUY = 1745, IDC_SLIDE = 1747, IDC_SLIP = 1749,
           IDC_STIFFNESS = 1751, IDC_IN_USE = 1753, IDC_PRINT = 1930, IDC_APPLY = 2004 };

    CTireFrictionDataDlg(const VeTireInfo& tire, bool threeD, QWidget* parent = nullptr);

    const VeTireFrictionData& record() const { return work_; }
    static std::vector<std::string> languageKeys();
    bool countsClamped() const { return clamped_; }

protected:
    void pairToShown() override;
    void shownToPair() override;
    void setUpGraph() override;

private:
    VeTireFrictionData work_;
    FrictionLists lists_;
    bool clamped_ = false;
};
