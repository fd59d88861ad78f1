/*
 * Edits one wheel's suspension type, roll couple share and inter-tandem load transfer directly in
 * the vehicle passed to it. The constructor copies the two transfers into members that the slider
 * rows are bound to by address, so the user works on those members until OK. onOk then reads the
 * rows, lets rollCoupleStep decide how the roll couple is handled, and writes the wheel and its
 * partner on the same axle. A refusal returns before the first write to the vehicle.
 */
#include "editors/chassis/dialogs/C2DSuspensionDataDialog.h"

#include "editors/chassis/SuspensionRules.h"
#include "editors/chassis/WheelRules.h"
#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::vector<std::string> C2DSuspensionDataDialog::languageKeys()
{
    return {"VehSuspDataTitle", "VehSuspType", "VehSuspLatLoadxfer", "VehSuspLongLoadxfer", "VehSuspCopyButn",
            "ErVehSuspLatLoadXfer", "WrVehSuspLatLoadXferShared", "VeAxle1", "VeRightSide", "OKButn", "CancelButn"};
}

C2DSuspensionDataDialog::C2DSuspensionDataDialog(VehicleNode& vehicle, int axle, int side, QWidget* parent)
    : CQelDialog(parent), vehicle_(vehicle), axle_(axle), side_(side), rows_(std::make_unique<SliderRows>())
{
    const VeSuspensionData& suspension = vehicle.wheels[axle][side].suspension;
    setWindowTitle(QString::fromStdString(suspensionDataTitle(vehicle.getName(), axle, side)));
    // Both members must hold the stored values before rows_->load() runs below, because the rows
    // are given the addresses of these members and not the values.
    interTandem_ = suspension.interTandemLoad;
    rollCouple_ = suspension.latLoadTransfer;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* typeLabel = withControlId(new QLabel(QString::fromStdString(languageText("VehSuspType"))), IDC_TYPE_LABEL);
    typeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* type = withControlId(new QComboBox, IDC_TYPE);
    connectCaption(typeLabel, type);
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(type, 0, 1, 1, 2);
    rows_->add(grid, 1, "VehSuspLatLoadxfer", &rollCouple_, IDC_ROLL, IDC_ROLL_SLIDER, IDC_ROLL_LABEL);
    rows_->add(grid, 2, "VehSuspLongLoadxfer", &interTandem_, IDC_TANDEM, IDC_TANDEM_SLIDER, IDC_TANDEM_LABEL);
    layout->addLayout(grid);
    auto* copy = withControlId(new QCheckBox(QString::fromStdString(languageText("VehSuspCopyButn"))), IDC_COPY);
    layout->addWidget(copy);
    layout->addStretch(1);
    QDialogButtonBox* buttons = makeOkCancel();
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
        ok->setText(QString::fromStdString(languageText("OKButn")));
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setText(QString::fromStdString(languageText("CancelButn")));
    layout->addWidget(buttons);
    rows_->load();

    // onOk stores the list position itself as the type, so the offered texts must stay in the
    // order of the type numbers.
    for (const std::string& text : offeredSuspensionTypes(vehicle, axle))
        type->addItem(QString::fromStdString(text));
    type->setCurrentIndex(shownSuspensionType(suspension.type, type->count()));
    // Called by hand because the signal is connected one line further on; without it the
    // inter-tandem row would not follow the type shown at opening.
    typeChosen(type->currentIndex());
    connect(type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) { typeChosen(i); });
    // The roll couple depends on the vehicle and not on the chosen type, so this row is set once
    // here and typeChosen leaves it alone.
    rows_->setEnabled(0, rollCoupleEditable(vehicle));
    type->setFocus();
}

// Defined here, where SliderRows is a complete type; the header merely forward-declares it, and
// unique_ptr needs the full type to delete it.
C2DSuspensionDataDialog::~C2DSuspensionDataDialog() = default;

void C2DSuspensionDataDialog::typeChosen(int index)
{
    // The inter-tandem transfer belongs to the tandem types.
    const SliderRow& row = rows_->row(1);
    // Relies on the tandem types being numbered from kTandemFourSpring upwards. An empty list
    // gives index -1, which counts as no tandem.
    const bool tandem = index >= kTandemFourSpring;
    row.label->setEnabled(tandem);
    row.slider->setEnabled(tandem);
    row.edit->setEnabled(tandem);
}

bool C2DSuspensionDataDialog::onOk()
{
    // The enabled rows checked in their order; a row that cannot be changed (the inter-tandem
    // transfer of a type without tandem, the roll couple of a vehicle without a driver's side)
    // keeps its stored value and never blocks OK.
    if (!rows_->store())
        return false;
    const SliderRow& rollRow = rows_->row(0);
    // An unchanged or disabled box does not count as typed, so rollCoupleStep can tell a new share
    // from one that was merely confirmed.
    const bool typed = rollRow.edit->isEnabled() && rows_->changed(0);
    // The decision is taken before the vehicle is written, so a refusal can return to the dialog
    // with the vehicle as it was.
    const RollCoupleStep step = rollCoupleStep(vehicle_, axle_, rollCouple_, typed);
    if (step == RollCoupleStep::Refuse) {
        // A rear share above one half on three axles leaves the front less than nothing.
        showMessageKey("ErVehSuspLatLoadXfer", MsgButtons::Ok, MsgIcon::Error);
        rollRow.edit->setFocus(Qt::OtherFocusReason);
        rollRow.edit->selectAll();
        return false;
    }
    // A repair returns the text of the warning shown to the user, and OK then carries on; it does
    // not send the user back to the box.
    if (step == RollCoupleStep::Repair)
        showMessage(repairRollCouple(vehicle_, axle_, side_, rollCouple_), MsgButtons::Ok, MsgIcon::Warning);
    else if (step == RollCoupleStep::Distribute)
        distributeRollCouple(vehicle_, axle_, side_, rollCouple_);
    const float t = interTandem_;
    VeSuspensionData& wheel = vehicle_.wheels[axle_][side_].suspension;
    wheel.interTandemLoad = t;
    wheel.type = control<QComboBox>(IDC_TYPE)->currentIndex();
    // Sides are numbered 0 and 1, so 1 - side_ is the other wheel: side 0 gives 1, side 1 gives 0.
    VeSuspensionData& partner = vehicle_.wheels[axle_][1 - side_].suspension;
    // These values are mirrored even when the copy box is clear. The inter-tandem transfer is not
    // among them, so without the copy the partner keeps its own.
    partner.type = wheel.type;
    partner.springs.rollStiffness = wheel.springs.rollStiffness;
    partner.springs.rollCenter = wheel.springs.rollCenter;
    partner.springs.spacing = wheel.springs.spacing;
    partner.inertias = wheel.inertias;
    partner.rollSteer.solidCoefficient = wheel.rollSteer.solidCoefficient;
    if (control<QCheckBox>(IDC_COPY)->isChecked()) {
        // A whole copy, signs as they are; the steer-axis point from the other wheel's location.
        partner = wheel;
        // Must follow the assignment above, which has just overwritten the partner's steer-axis
        // data with this wheel's.
        updateSteerAxis(vehicle_.wheels[axle_][1 - side_], 1 - side_);
    }
    return true;
}
