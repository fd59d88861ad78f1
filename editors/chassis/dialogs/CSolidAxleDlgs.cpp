/*
 * Small dialogs for a solid axle, built from slider rows bound to members and stored on OK.
 * CInertiasDlg shows the axle's mass as a weight under the given gravity and turns an edited
 * weight back into mass. CSolidAxleValueDlg handles a single number, and its two subclasses only
 * supply title, resource key and control ids.
 */
#include "editors/chassis/dialogs/CSolidAxleDlgs.h"

#include "editors/chassis/SuspensionRules.h"
#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/AppServices.h"
#include "foundation/Resources.h"

#include <QGridLayout>
#include <QVBoxLayout>

// The weight shown is worked out from the mass, not read from the stored weight: a mass of 100
// under 9.81 shows 981. It uses the parameters, so the order of the members does not matter.
CInertiasDlg::CInertiasDlg(const VeInertias& record, int axle, float gravity, QWidget* parent)
    : CQelDialog(parent), work_(record), gravity_(gravity), weight_(record.mass * gravity),
      rows_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(
        suspensionFieldTitle("VehSuspInertiaTitle", axle, languageText("VehSuspSolidType"))));
    // The weight's limits are those of the axle's mass under the gravity the weight is shown
    // with (the case's).
    if (Resources* resources = theResources()) {
        // Has to be alive while the limits are worked out, and they have to be set before the rows
        // are added and loaded below.
        const ScopedGravity caseGravity(gravity_);
        resources->setWeightLimitsFromMass("VehSuspWeight", "VehSuspMass");
    }
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    rows_->add(grid, 0, "VehSuspWeight", &weight_, IDC_WEIGHT, IDC_WEIGHT_SLIDER, IDC_WEIGHT_LABEL);
    rows_->add(grid, 1, "VehSuspInertia", &work_.inertia, IDC_INERTIA, IDC_INERTIA_SLIDER, IDC_INERTIA_LABEL);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    rows_->load();
}

CInertiasDlg::~CInertiasDlg() = default;

// The inertia row writes straight into work_, so it is already stored when the early return for an
// unchanged weight is taken.
bool CInertiasDlg::onOk()
{
    if (!rows_->store())
        return false;
    // A weight left as shown keeps the stored weight and mass.
    if (!rows_->changed(0))
        return true;
    // Weight and mass change together: 1962 typed under a gravity of 9.81 gives a mass of 200.
    work_.weight = weight_;
    work_.mass = weight_ / gravity_;
    return true;
}

CSolidAxleValueDlg::CSolidAxleValueDlg(float value, const std::string& title, const char* key, int editId,
                                       int sliderId, int labelId, QWidget* parent)
    : CQelDialog(parent), value_(value), rows_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    rows_->add(grid, 0, key, &value_, editId, sliderId, labelId);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    rows_->load();
}

CSolidAxleValueDlg::~CSolidAxleValueDlg() = default;

// store() writes the accepted number into value_ through the row's pointer, so nothing is left to
// copy.
bool CSolidAxleValueDlg::onOk()
{
    return rows_->store();
}

CSmallCamberDlg::CSmallCamberDlg(float solidCamber, int axle, int side, QWidget* parent)
    : CSolidAxleValueDlg(solidCamber,
                         suspensionFieldTitle("VehCamberDataTitle", axle, languageText(sideTextKey(side)) + " Side"),
                         "VehCamber", IDC_CAMBER, IDC_CAMBER_SLIDER, IDC_CAMBER_LABEL, parent)
{
}

// Takes no side, unlike the camber dialog: one coefficient serves the axle, and the title names
// the suspension type instead.
CSmallRollSteerDlg::CSmallRollSteerDlg(float solidCoefficient, int axle, QWidget* parent)
    : CSolidAxleValueDlg(solidCoefficient,
                         suspensionFieldTitle("VehRollSteerSolidTitle", axle, languageText("VehSuspSolidType")),
                         "VehRollSteer", IDC_ROLL_STEER, IDC_ROLL_STEER_SLIDER, IDC_ROLL_STEER_LABEL, parent)
{
}
