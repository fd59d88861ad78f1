#pragma once
// The thermal properties of a brake's rotor or drum and of its lining (density, specific heat,
// conduction, convection and its velocity dependence), each a slider row. The values live in
// parameter set 0 entries 18 to 27 whatever the brake type; the torque model does not read them,
// the calculation methods do. Edits a copy: the designer takes brakes() back after OK.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

#include <memory>
#include <string>

class BrakeFieldRows;

class CBrakeDesignMaterialProperties : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 351,
        IDC_ROTOR_GROUP = 4466, IDC_LINING_GROUP = 4465,
    };
    // The rows in dialog order: the record entry of each (set 0) and its edit, slider and label.
    struct Row {
        const char* key;
        int entry;
        int edit, slider, label;
    };
    static const Row kRows[10];

    CBrakeDesignMaterialProperties(const VeBrakes& brakes, const std::string& typeText, QWidget* parent = nullptr);
    ~CBrakeDesignMaterialProperties() override;

    const VeBrakes& brakes() const { return work_; }

protected:
    bool onOk() override;

private:
    VeBrakes work_;
    std::unique_ptr<BrakeFieldRows> rows_;
};
