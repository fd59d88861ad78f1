/*
 * Edits the physical data of one tire through rows that each join a field, a slider and a label to
 * one value. The rows point straight into a working copy of the record, except for the weight,
 * which has its own variable because the record holds a mass. The constructor derives the weight
 * from the mass and loads the rows; onOk stores the rows and turns the weight back into a mass.
 */
#include "editors/tire/dialogs/CTirePhysicalDataDlg.h"

#include "editors/chassis/dialogs/SliderRows.h"
#include "editors/tire/TireRules.h"
#include "foundation/AppServices.h"
#include "foundation/Resources.h"

#include <QGridLayout>
#include <QVBoxLayout>

CTirePhysicalDataDlg::CTirePhysicalDataDlg(const VeTireInfo& tire, float gravity, QWidget* parent)
    : CQelDialog(parent), work_(tire.physical), gravity_(gravity),
      weight_(static_cast<float>(tireWeightOfMass(tire.physical.mass, gravity))), rows_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(tirePhysicalDataTitle(tire)));
    // The weight's limits are those of the tire's mass under the case's gravity.
    if (Resources* resources = theResources()) {
        // The case's gravity applies only within this block, which must run before the rows are
        // added so that they find the weight's limits in place.
        const ScopedGravity caseGravity(gravity_);
        resources->setWeightLimitsFromMass("TireWeight", "TireMass");
    }
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    VeTirePhysicalData& p = work_;
    // The order of the rows is their order on screen, and their index is used further down: index
    // 1 must remain the maximum width, the row that is disabled.
    const struct {
        const char* key;
        float* value;
        int edit, slider, label;
    } rows[] = {
        {"TireUnloadedRadius", &p.unloadedRadius, IDC_RADIUS, IDC_RADIUS_SLIDER, IDC_RADIUS_LABEL},
        {"TireMaxWidth", &p.maxWidth, IDC_MAX_WIDTH, IDC_MAX_WIDTH_SLIDER, IDC_MAX_WIDTH_LABEL},
        {"TireTreadWidth", &p.treadWidth, IDC_TREAD_WIDTH, IDC_TREAD_WIDTH_SLIDER, IDC_TREAD_WIDTH_LABEL},
        {"TireTreadDepth", &p.treadDepth, IDC_TREAD_DEPTH, IDC_TREAD_DEPTH_SLIDER, IDC_TREAD_DEPTH_LABEL},
        {"TireNominalPressure", &p.nominalPressure, IDC_PRESSURE, IDC_PRESSURE_SLIDER, IDC_PRESSURE_LABEL},
        {"TireDeflRate1", &p.deflRate1, IDC_DEFL_RATE1, IDC_DEFL_RATE1_SLIDER, IDC_DEFL_RATE1_LABEL},
        {"TireDeflRate2", &p.deflRate2, IDC_DEFL_RATE2, IDC_DEFL_RATE2_SLIDER, IDC_DEFL_RATE2_LABEL},
        {"TireDefl2", &p.defl2, IDC_DEFL2, IDC_DEFL2_SLIDER, IDC_DEFL2_LABEL},
        {"TireDeflMax", &p.deflMax, IDC_DEFL_MAX, IDC_DEFL_MAX_SLIDER, IDC_DEFL_MAX_LABEL},
        {"TirePneumaticTrail", &p.pneumaticTrail, IDC_TRAIL, IDC_TRAIL_SLIDER, IDC_TRAIL_LABEL},
        {"TireTorqueCoef", &p.torqueCoef, IDC_TORQUE, IDC_TORQUE_SLIDER, IDC_TORQUE_LABEL},
        {"TireWeight", &weight_, IDC_WEIGHT, IDC_WEIGHT_SLIDER, IDC_WEIGHT_LABEL},
        {"TirePolarInertia", &p.polarInertia, IDC_SPIN_INERTIA, IDC_SPIN_INERTIA_SLIDER, IDC_SPIN_INERTIA_LABEL},
        {"TireSteerInertia", &p.steerInertia, IDC_STEER_INERTIA, IDC_STEER_INERTIA_SLIDER, IDC_STEER_INERTIA_LABEL},
        {"TireRollConst", &p.rollConst, IDC_ROLL_CONST, IDC_ROLL_CONST_SLIDER, IDC_ROLL_CONST_LABEL},
        {"TireRollLinear", &p.rollLinear, IDC_ROLL_LINEAR, IDC_ROLL_LINEAR_SLIDER, IDC_ROLL_LINEAR_LABEL},
        {"TireMinSkidFz", &p.minSkidFz, IDC_MIN_SKID, IDC_MIN_SKID_SLIDER, IDC_MIN_SKID_LABEL},
    };
    int line = 0;
    for (const auto& row : rows)
        rows_->add(grid, line++, row.key, row.value, row.edit, row.slider, row.label);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    // Loading comes after all rows are added, so that each one gets its value.
    rows_->load();
    // The maximum width follows the size designation: shown, neither checked nor stored.
    rows_->setEnabled(1, false);
    control(IDC_RADIUS)->setFocus();
}

// Defined here, where SliderRows is a complete type, as the unique_ptr needs to delete it.
CTirePhysicalDataDlg::~CTirePhysicalDataDlg() = default;

bool CTirePhysicalDataDlg::onOk()
{
    // A refused value ends OK before the mass is touched.
    if (!rows_->store())
        return false;
    // The weight must be stored from its row first, or the mass would be worked out from the old
    // weight.
    work_.mass = tireMassOfWeight(weight_, gravity_, work_.mass);
    return true;
}
