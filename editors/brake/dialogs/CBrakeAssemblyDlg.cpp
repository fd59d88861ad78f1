/*
 * Builds the dialog for one wheel's brake, keeps its rows and check boxes in step, and writes the
 * result at OK. The slider rows are bound to fields of the private copy work_. A change of type
 * runs the torque model and keeps its two results aside in designPushOut_ and designTorque_, which
 * onOk moves into work_ after the typed rows. applyBrakeAssembly then takes the finished copy to
 * the vehicle, so it has to come after the writes to work_.
 */
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"

#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeFieldRows.h"
#include "editors/brake/dialogs/BrakeHost.h"
#include "editors/brake/dialogs/CABSDesignerDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString brakeText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

// No designer has been brought into the program for a type yet: "Edit ..." stays off.
bool brakeDesignerAvailable(int)
{
    return false;
}

}  // namespace

CBrakeAssemblyDlg::CBrakeAssemblyDlg(BrakeHost& host, const VeBrakes& brakes, VehicleNode& vehicle, int axle,
                                     int side, QWidget* parent)
    : CQelDialog(parent), host_(host), work_(brakes), vehicle_(vehicle), axle_(axle), side_(side),
      rows_(std::make_unique<BrakeFieldRows>())
{
    setWindowTitle(QString::fromStdString(brakeAssemblyTitle(vehicle.getName(), axle, side)));
    auto* layout = new QVBoxLayout(this);

    auto* timing = new QGroupBox(brakeText("BrakeTimingGroup"));
    auto* timingRows = new QGridLayout(timing);
    // Each row gets the address of its field in work_, which is declared before rows_ and so
    // outlives it. add() is given no row number, yet later calls address rows by their kRow
    // constants, so the adding order has to agree with them.
    rows_->add(timingRows, 0, brakeRowKey(kRowLag), &work_.lag, IDC_LAG, IDC_LAG_SLIDER, IDC_LAG_LABEL);
    rows_->add(timingRows, 1, brakeRowKey(kRowRise), &work_.rise, IDC_RISE, IDC_RISE_SLIDER, IDC_RISE_LABEL);
    layout->addWidget(timing);

    auto* typeBox = new QGroupBox(brakeText("BrakeTypeGroup"));
    auto* typeRows = new QGridLayout(typeBox);
    auto* typeLabel = withControlId(new QLabel(brakeText("BrakeTypeLabel").trimmed()), IDC_TYPE_LABEL);
    typeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    type_ = withControlId(new QComboBox, IDC_TYPE);
    // Items go in by type number, so the combo index serves directly as the type.
    for (int t = 0; t < kBrakeTypeCount; ++t)
        type_->addItem(brakeText(brakeTypeKey(t)));
    edit_ = withControlId(new QPushButton(brakeText("BrakeEditButn")), IDC_EDIT);
    auto* typeLine = new QHBoxLayout;
    typeLine->addWidget(type_, 1);
    typeLine->addWidget(edit_);
    typeRows->addWidget(typeLabel, 0, 0);
    typeRows->addLayout(typeLine, 0, 1, 1, 2);
    connectCaption(typeLabel, type_);
    rows_->add(typeRows, 1, brakeRowKey(kRowPushOut), &work_.pressure, IDC_PUSHOUT, IDC_PUSHOUT_SLIDER,
               IDC_PUSHOUT_LABEL);
    rows_->add(typeRows, 2, brakeRowKey(kRowTorque), &work_.torque, IDC_TORQUE, IDC_TORQUE_SLIDER, IDC_TORQUE_LABEL);
    layout->addWidget(typeBox);

    auto* proportioning = new QGroupBox(brakeText("BrakeProportionGroup"));
    auto* proportionRows = new QGridLayout(proportioning);
    proportionOn_ = withControlId(new QCheckBox(brakeText("BrakeProportionOnLabel")), IDC_PROPORTION_ON);
    proportionRows->addWidget(proportionOn_, 0, 0, 1, 3, Qt::AlignLeft);
    rows_->add(proportionRows, 1, brakeRowKey(kRowPStart), &work_.pStart, IDC_PSTART, IDC_PSTART_SLIDER,
               IDC_PSTART_LABEL);
    rows_->add(proportionRows, 2, brakeRowKey(kRowRatio), &work_.ratio, IDC_RATIO, IDC_RATIO_SLIDER, IDC_RATIO_LABEL);
    layout->addWidget(proportioning);

    auto* antilock = new QGroupBox(brakeText("BrakeAntilockGroup"));
    auto* antilockRows = new QGridLayout(antilock);
    antilockOn_ = withControlId(new QCheckBox(brakeText("BrakeAntilockOnLabel")), IDC_ANTILOCK_ON);
    antilockRows->addWidget(antilockOn_, 0, 0, 1, 3, Qt::AlignLeft);
    rows_->add(antilockRows, 1, brakeRowKey(kRowEffectiveness), &work_.effectiveness, IDC_EFFECT, IDC_EFFECT_SLIDER,
               IDC_EFFECT_LABEL);
    absDesigner_ = withControlId(new QPushButton(brakeText("BrakeAbsDesignerButn")), IDC_ABS_DESIGNER);
    antilockRows->addWidget(absDesigner_, 2, 2);
    layout->addWidget(antilock);

    copySide_ = withControlId(new QCheckBox, IDC_COPY_SIDE);
    copyAxles_ = withControlId(new QCheckBox, IDC_COPY_AXLES);
    if (!languageText("VehSuspCopyButn").empty())
        copySide_->setText(brakeText("VehSuspCopyButn"));
    if (!languageText("VehSuspCopyAxlesButn").empty())
        copyAxles_->setText(brakeText("VehSuspCopyAxlesButn"));
    auto* copies = new QHBoxLayout;
    copies->addWidget(copySide_);
    copies->addWidget(copyAxles_);
    copies->addStretch(1);
    layout->addLayout(copies);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // A designer type opens with the model's push-out pressure and the stored torque ratio.
    designPushOut_ = work_.pressure;
    designTorque_ = work_.torque;
    const int type = work_.currentType;
    if (type != kBrakeGeneric) {
        const BrakeModelResult result = evaluateBrake(work_, host_.caseTemperature(), work_.pressure);
        designPushOut_ = result.pushOut;
    }
    rows_->load();
    // load() fills the boxes from work_, whose pressure may differ from the model's, so the two
    // designer values are shown after it; the other way round they would be overwritten.
    if (type != kBrakeGeneric) {
        rows_->show(kRowPushOut, designPushOut_);
        rows_->show(kRowTorque, designTorque_);
    }
    proportionOn_->setChecked(work_.proportioningOn != 0);
    antilockOn_->setChecked(work_.antilockOn != 0);
    {
        const QSignalBlocker block(type_);
        // A type outside 0 to kBrakeTypeCount - 1 selects item 0. work_.currentType keeps the odd
        // number until another type is picked or OK writes the shown one: a stored -1 becomes 0 at
        // OK.
        type_->setCurrentIndex(type >= 0 && type < kBrakeTypeCount ? type : 0);
    }
    // Connected after the opening values are in place, so loading runs no handler. onTypeChange at
    // that point would replace the stored torque ratio in designTorque_ with the model's.
    connect(type_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CBrakeAssemblyDlg::onTypeChange);
    connect(proportionOn_, &QCheckBox::toggled, this, &CBrakeAssemblyDlg::updateRows);
    connect(antilockOn_, &QCheckBox::toggled, this, &CBrakeAssemblyDlg::updateRows);
    connect(edit_, &QPushButton::clicked, this, &CBrakeAssemblyDlg::onEdit);
    connect(absDesigner_, &QPushButton::clicked, this, &CBrakeAssemblyDlg::onAbsDesigner);
    updateRows();
}

// Defined here because destroying the unique_ptr needs the full BrakeFieldRows type, which the
// header only declares.
CBrakeAssemblyDlg::~CBrakeAssemblyDlg() = default;

int CBrakeAssemblyDlg::chosenType() const
{
    // A combo with nothing selected has index -1, which counts as generic.
    return type_->currentIndex() < 0 ? kBrakeGeneric : type_->currentIndex();
}

// Works from the boxes as they stand, not from work_, whose check-box flags are written only at
// OK. onOk builds the same BrakeRowState, so the two must change together; otherwise a row could
// be open to typing but not stored.
void CBrakeAssemblyDlg::updateRows()
{
    const bool hasAbs = vehicle_.brakeSystem.hasABS != 0;
    BrakeRowState state;
    state.type = chosenType();
    state.proportioningOn = proportionOn_->isChecked();
    state.antilockOn = antilockOn_->isChecked();
    state.vehicleHasAbs = hasAbs;
    for (int row = 0; row < kBrakeRowCount; ++row)
        rows_->setEnabled(row, brakeRowEnabled(row, state));
    antilockOn_->setEnabled(!hasAbs);
    absDesigner_->setEnabled(hasAbs);
    edit_->setEnabled(state.type != kBrakeGeneric && brakeDesignerAvailable(state.type));
}

// The type goes into work_ first because the model is passed the whole record. work_.pressure is
// left alone here, so each evaluation starts from the record's pressure and not from an earlier
// model result.
void CBrakeAssemblyDlg::onTypeChange(int type)
{
    work_.currentType = type < 0 ? kBrakeGeneric : type;
    // For the generic type the model gives the record's own values, not what the boxes held.
    const BrakeModelResult result = evaluateBrake(work_, host_.caseTemperature(), work_.pressure);
    designPushOut_ = result.pushOut;
    designTorque_ = result.torque;
    rows_->show(kRowPushOut, designPushOut_);
    rows_->show(kRowTorque, designTorque_);
    updateRows();
}

void CBrakeAssemblyDlg::onEdit()
{
    // The designers come with their own dialogs; until then "Edit ..." stays disabled.
}

void CBrakeAssemblyDlg::onAbsDesigner()
{
    CABSDesignerDlg designer(work_, vehicle_, axle_, side_, this);
    designer.exec();
}

bool CBrakeAssemblyDlg::onOk()
{
    BrakeRowState state;
    state.type = chosenType();
    state.proportioningOn = proportionOn_->isChecked();
    state.antilockOn = antilockOn_->isChecked();
    state.vehicleHasAbs = vehicle_.brakeSystem.hasABS != 0;
    std::vector<int> open;
    for (int row : brakeRowCheckOrder())
        if (brakeRowEnabled(row, state))
            open.push_back(row);
    // Closed rows are left out, so a box greyed by the type or a flag cannot block OK, and this
    // step leaves its field as it was.
    if (!rows_->store(open))
        return false;
    work_.currentType = state.type;
    // Each result is tested on its own: with an undefined push-out and a defined torque ratio,
    // work_.pressure keeps its value and only work_.torque changes.
    if (state.type != kBrakeGeneric) {
        // A designer's results; an undefined one is never stored.
        if (brakeResultDefined(designPushOut_))
            work_.pressure = designPushOut_;
        if (brakeResultDefined(designTorque_))
            work_.torque = designTorque_;
    }
    // With hasABS set the box is disabled, so the stored flag is kept, not rewritten.
    if (!state.vehicleHasAbs)
        work_.antilockOn = antilockOn_->isChecked() ? 1 : 0;
    work_.proportioningOn = proportionOn_->isChecked() ? 1 : 0;
    // A true return only brings up the message about differing types; the dialog closes with OK
    // either way.
    if (applyBrakeAssembly(vehicle_, axle_, side_, work_, copySide_->isChecked(), copyAxles_->isChecked()))
        showMessageKey("ErDifferentRtLtBrakeTypes");
    return true;
}
