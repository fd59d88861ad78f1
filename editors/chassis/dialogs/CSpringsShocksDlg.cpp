/*
 * Edits a wheel's spring and shock absorber values on a copy, each row bound to one field of it.
 * The constructor adds and loads the rows and then locks the two that do not apply to an
 * independent suspension; OK stores the rows into the copy.
 */
#include "editors/chassis/dialogs/CSpringsShocksDlg.h"

#include "editors/chassis/SuspensionRules.h"
#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/Resources.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

CSpringsShocksDlg::CSpringsShocksDlg(const VeSpringsShocks& record, int axle, int side, int suspensionType,
                                     QWidget* parent)
    : CQelDialog(parent), work_(record), rows_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(
        suspensionFieldTitle("VehSpringsDataTitle", axle, languageText(sideTextKey(side)))));
    auto* layout = new QVBoxLayout(this);
    auto* springs = new QGroupBox(QStringLiteral("Springs"));
    auto* springRows = new QGridLayout(springs);
    auto* shocks = new QGroupBox(QStringLiteral("Shock Absorbers"));
    auto* shockRows = new QGridLayout(shocks);
    // SliderRows numbers its rows in the order they are added, not by grid position. The shock
    // rows restart at grid row 0 but are rows 4 to 6, so a row inserted among the springs shifts
    // the numbers passed to setEnabled below.
    rows_->add(springRows, 0, "VehSuspRideRate", &work_.ride, IDC_RIDE, IDC_RIDE_SLIDER, IDC_RIDE_LABEL);
    rows_->add(springRows, 1, "VehSuspAuxRollStiff", &work_.rollStiffness, IDC_ROLL_STIFFNESS,
               IDC_ROLL_STIFFNESS_SLIDER, IDC_ROLL_STIFFNESS_LABEL);
    rows_->add(springRows, 2, "VehRollCtrHt", &work_.rollCenter, IDC_ROLL_CENTER, IDC_ROLL_CENTER_SLIDER,
               IDC_ROLL_CENTER_LABEL);
    rows_->add(springRows, 3, "VehSuspLatSpringSpace", &work_.spacing, IDC_SPACING, IDC_SPACING_SLIDER,
               IDC_SPACING_LABEL);
    rows_->add(shockRows, 0, "VehSuspDamping", &work_.damping, IDC_DAMPING, IDC_DAMPING_SLIDER, IDC_DAMPING_LABEL);
    rows_->add(shockRows, 1, "VehSuspFriction", &work_.friction, IDC_FRICTION, IDC_FRICTION_SLIDER,
               IDC_FRICTION_LABEL);
    rows_->add(shockRows, 2, "VehSuspFrictionNullBand", &work_.nullBand, IDC_NULL_BAND, IDC_NULL_BAND_SLIDER,
               IDC_NULL_BAND_LABEL);
    layout->addWidget(springs);
    layout->addWidget(shocks);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    rows_->load();
    // An independent suspension has no axle-wide roll centre or spring spacing: shown, kept.
    if (suspensionType == kIndependent) {
        // Row 2 is the roll centre height and row 3 the spring spacing.
        rows_->setEnabled(2, false);
        rows_->setEnabled(3, false);
    }
}

CSpringsShocksDlg::~CSpringsShocksDlg() = default;

// A refused field returns false, which keeps the dialog open.
bool CSpringsShocksDlg::onOk()
{
    return rows_->store();
}
