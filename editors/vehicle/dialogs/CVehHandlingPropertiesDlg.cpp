/*
 * Shows seven steady-state handling figures in read-only boxes. The constructor does all the work:
 * it looks up the resource entries, builds the rows, has the vehicle compute its figures and
 * writes them out in each entry's format. kFields, entries, labels and values are parallel arrays
 * with one index per figure. If an entry is missing, the boxes stay empty and nothing is computed.
 */
#include "editors/vehicle/dialogs/CVehHandlingPropertiesDlg.h"

#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "foundation/widgets/DialogFields.h"
#include "model/VehicleNode.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Label ids cannot be derived from edit ids: most are one higher, but the fourth row has edit 4172
// and label 4171.
const CVehHandlingPropertiesDlg::Field CVehHandlingPropertiesDlg::kFields[7] = {
    {4177, 4178, "VehicleHandlingUndersteer"},  {4179, 4180, "VehicleHandlingSteerSens"},
    {4181, 4182, "VehicleHandlingRollGrad"},    {4172, 4171, "VehicleHandlingRollCplDist"},
    {4173, 4174, "VehicleHandlingWeightDist"},  {4175, 4176, "VehicleHandlingStaticWtFrt"},
    {4183, 4184, "VehicleHandlingStaticWtRear"},
};

// The vehicle is not const because the computation leaves its results in vehicle.handling.
CVehHandlingPropertiesDlg::CVehHandlingPropertiesDlg(VehicleNode& vehicle, QWidget* parent) : CQelDialog(parent)
{
    withControlId(this, IDD);
    const ResourceNode* entries[7] = {};
    for (int i = 0; i < 7; ++i) {
        // The lookup goes on after a missing entry, so a single opening complains of each one.
        entries[i] = vehicledlg::entryOrComplain(kFields[i].key);
        entriesMissing_ = entriesMissing_ || !entries[i];
    }
    setWindowTitle(vehicledlg::text("VehicleHandlingDataTitle") + QString::fromStdString(vehicle.getName()));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(form);
    QLabel* labels[7] = {};
    for (int i = 0; i < 7; ++i) {
        labels[i] = withControlId(new QLabel, kFields[i].label);
        auto* edit = withControlId(new QLineEdit, kFields[i].edit);
        showAsReadOnly(edit);
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 14);
        form->addRow(labels[i], edit);
    }
    layout->addStretch(1);
    auto* buttons = new QDialogButtonBox;
    // The reject role makes the click arrive as the box's rejected signal, which closes the
    // dialog.
    QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::RejectRole);
    setControlId(done, kIdCancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    for (int i = 0; i < 7; ++i)
        connectCaption(labels[i], field(i));
    if (entriesMissing_)
        return;

    vehicle.computeSteadyStateHandling();
    // Must follow the computation above, or the boxes would show figures from an earlier state of
    // the vehicle.
    const VeSteadyStateHandling& h = vehicle.handling;
    // The order must match kFields: values[5] is tireLoad[0], shown under
    // VehicleHandlingStaticWtFrt, and values[6] is tireLoad[1] for the rear.
    const float values[7] = {h.understeer[0], h.latAccelGain, h.rollFlexibility, h.rollCoupleDist,
                             h.weightDist,    h.tireLoad[0],  h.tireLoad[1]};
    for (int i = 0; i < 7; ++i) {
        labels[i]->setText(fieldCaption(*entries[i]));
        field(i)->setText(vehicledlg::programText(*entries[i], values[i]));
    }
    done->setFocus(Qt::OtherFocusReason);
}

// The index is not checked and must be 0 to 6.
QLineEdit* CVehHandlingPropertiesDlg::field(int index) const
{
    return control<QLineEdit>(kFields[index].edit);
}
