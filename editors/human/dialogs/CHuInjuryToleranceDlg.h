#pragma once
// The injury tolerances of a human: head, chest and knee limits and the lap and torso belt
// forces of the left and right belt. Writes into the record only on OK, after every value passed
// its checks.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/HuRecords.h"

#include <string>

class QLineEdit;

class CHuInjuryToleranceDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 243,
        IDC_HIC = 1528, IDC_HEAD_PITCH = 1529, IDC_HEAD_SIDE = 1530, IDC_CHEST_SI = 1531,
        IDC_CHEST_FORCE = 1532, IDC_CHEST_FWD = 1533, IDC_KNEE = 1534,
        IDC_LAP_LEFT = 1535, IDC_LAP_RIGHT = 1536, IDC_TORSO_LEFT = 1537, IDC_TORSO_RIGHT = 1538,
        IDC_HIC_LABEL = 2181, IDC_HEAD_PITCH_LABEL = 2182, IDC_HEAD_SIDE_LABEL = 2183, IDC_CHEST_SI_LABEL = 2184,
        IDC_CHEST_FORCE_LABEL = 2185, IDC_CHEST_FWD_LABEL = 2186, IDC_KNEE_LABEL = 2187,
        IDC_LAP_LABEL = 2188, IDC_TORSO_LABEL = 2189,
    };

    CHuInjuryToleranceDlg(HuInjuryTolerance& tolerance, const std::string& humanName, QWidget* parent = nullptr);

private:
    // Bound to the record's floats; stored all at once on OK.
    HuInjuryTolerance& tolerance_;
};
