#pragma once
// The five options of a collision pulse: the acceleration threshold and the start time (each an
// edit with a slider) and the impulse centre, enabled for impulse pulses only but always
// checked and kept. Works on its own copy; OK writes the record's options.
#include "foundation/widgets/CQelDialog.h"

#include <string>

class CaCollisionPulse;

class CColPulseOptions : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 337,
        IDC_THRESHOLD_SLIDER = 2459,
        IDC_START_SLIDER = 2460,
        IDC_THRESHOLD_LABEL = 2461,
        IDC_START_LABEL = 2462,
        IDC_CENTER_X_LABEL = 2463,
        IDC_THRESHOLD = 2466,
        IDC_START = 2467,
        IDC_CENTER_X = 2468,
    };

    CColPulseOptions(CaCollisionPulse& pulse, int kind, const std::string& vehicleName, QWidget* parent = nullptr);

protected:
    bool onOk() override;

private:
    CaCollisionPulse& pulse_;
    float values_[5];
};
