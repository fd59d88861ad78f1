#pragma once
// The six in-use factors of a collision pulse (forward, lateral, vertical, roll, pitch, yaw),
// each an edit paired with a slider. Works on its own copy; OK writes the record's factors.
#include "foundation/widgets/CQelDialog.h"

#include <string>

class CaCollisionPulse;
class CQelSlider;
class QGridLayout;

// An edit bound to the entry and its slider in one row of a grid layout (the pulse dialogs' rows).
void addPulseSliderRow(QGridLayout* grid, int row, DialogFields& fields, const char* entryKey, int labelId, int editId,
                       int sliderId, float* value);

class CColPulseFactorsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 336, IDC_FIRST_SLIDER = 2441, IDC_FIRST_LABEL = 2447, IDC_FIRST_EDIT = 2453 };

    CColPulseFactorsDlg(CaCollisionPulse& pulse, const std::string& vehicleName, QWidget* parent = nullptr);

protected:
    bool onOk() override;

private:
    CaCollisionPulse& pulse_;
    float values_[6];
};
