#pragma once
// Options > Units: the unit system (U.S., S.I. or custom). OK switches the settings to it, which
// reloads the display units, and the open windows show their values again in the new units.
#include "foundation/widgets/CQelDialog.h"

class SettingsRefresh;

class CUnitsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 146, IDC_US = 1313, IDC_SI = 1314, IDC_CUSTOM = 2362, IDC_SET_CUSTOM = 1315 };

    explicit CUnitsDlg(SettingsRefresh* refresh, QWidget* parent = nullptr);

protected:
    bool onOk() override;

private:
    SettingsRefresh* refresh_;
};
