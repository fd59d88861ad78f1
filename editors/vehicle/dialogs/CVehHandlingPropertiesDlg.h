#pragma once
// The steady-state handling figures of a vehicle, worked out afresh each time the dialog opens
// (VehicleNode::computeSteadyStateHandling) and only shown: understeer gradient, steering-wheel
// sensitivity, roll gradient, roll couple and weight distribution, the static weights on the
// front and rear tires. "Done" closes it.
#include "foundation/widgets/CQelDialog.h"

class QLineEdit;
class VehicleNode;

class CVehHandlingPropertiesDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 529 };
    struct Field {
        int edit, label;
        const char* key;
    };
    static const Field kFields[7];

    CVehHandlingPropertiesDlg(VehicleNode& vehicle, QWidget* parent = nullptr);

    bool entriesMissing() const { return entriesMissing_; }
    QLineEdit* field(int index) const;

private:
    bool entriesMissing_ = false;
};
