/*
 * Edits one wheel's suspension on a work copy and hands the result to the vehicle at OK. Buttons
 * open sub-dialogs that each take a part of the copy and, when accepted, put it back there, so a
 * later sub-dialog sees what an earlier one changed. The chosen type decides which controls are
 * enabled and whether camber and roll steer open a table or a single value. The type, the two load
 * transfer values and the copy choices are kept outside the copy and join it in a SuspensionEdit.
 */
#include "editors/chassis/dialogs/CSuspensionPropertiesDlg.h"

#include "editors/chassis/dialogs/CAntiPitchDlg.h"
#include "editors/chassis/dialogs/CCamberDlg.h"
#include "editors/chassis/dialogs/CJounceReboundDlg.h"
#include "editors/chassis/dialogs/CRollSteerDlg.h"
#include "editors/chassis/dialogs/CSolidAxleDlgs.h"
#include "editors/chassis/dialogs/CSpindleAxisDlg.h"
#include "editors/chassis/dialogs/CSpringsShocksDlg.h"
#include "editors/chassis/dialogs/ChassisHost.h"
#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/TableRecordCopy.h"
#include "foundation/widgets/CQelSlider.h"
#include "model/VehicleNode.h"
#include "model/records/VeFlag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Rows in the order OK checks them.
constexpr int kInterTandemRow = 0;
// These numbers follow the order in which the constructor adds the rows, not their place in the
// grid, where the two are the other way round.
constexpr int kRollCoupleRow = 1;

}  // namespace

// An axle outside 0 to 2 is clamped, so 5 becomes 2, and a side other than 1 becomes 0, which
// keeps the wheel lookup in bounds. The copy is initialised from wheel_, so wheel_ has to be
// declared before work_ in the class.
CSuspensionPropertiesDlg::CSuspensionPropertiesDlg(ChassisHost& host, VehicleNode& vehicle, int axle, int side,
                                                   QWidget* parent)
    : CQelDialog(parent), host_(host), vehicle_(vehicle), wheel_ {std::clamp(axle, 0, 2), side == 1 ? 1 : 0},
      work_(vehicle.wheels[wheel_.axle][wheel_.side].suspension), rows_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(suspensionDataTitle(vehicle.getName(), axle, side)));
    // The rows edit these two members, not the copy, which keeps the values the dialog opened
    // with.
    rollCouple_ = work_.latLoadTransfer;
    interTandem_ = work_.interTandemLoad;

    auto* layout = new QVBoxLayout(this);
    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = new QLabel(QStringLiteral("Suspension &Type : "));
    type_ = withControlId(new QComboBox, IDC_TYPE);
    typeLabel->setBuddy(type_);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(type_, 1);
    layout->addLayout(typeRow);
    auto* grid = new QGridLayout;
    // The roll couple is shown first, the inter-tandem transfer checked first.
    rows_->add(grid, 1, "VehSuspLongLoadxfer", &interTandem_, IDC_INTER_TANDEM, IDC_INTER_TANDEM_SLIDER,
               IDC_INTER_TANDEM_LABEL);
    rows_->add(grid, 0, "VehSuspLatLoadxfer", &rollCouple_, IDC_ROLL_COUPLE, IDC_ROLL_COUPLE_SLIDER,
               IDC_ROLL_COUPLE_LABEL);
    layout->addLayout(grid);

    auto* groups = new QHBoxLayout;
    auto* mechanical = new QGroupBox(QStringLiteral("Mechanical"));
    auto* mechanicalButtons = new QVBoxLayout(mechanical);
    auto* geometry = new QGroupBox(QStringLiteral("Geometry"));
    auto* geometryButtons = new QVBoxLayout(geometry);
    const struct {
        int id;
        const char* text;
        QVBoxLayout* group;
    } buttons[] = {
        {IDC_SPRINGS, "&Springs and Shocks ...", mechanicalButtons},
        {IDC_INERTIA, "&Inertia ...", mechanicalButtons},
        {IDC_JOUNCE_REBOUND, "&Jounce/Rebound ...", mechanicalButtons},
        {IDC_SPINDLE, "S&pindle Axis ...", geometryButtons},
        {IDC_CAMBER, "&Camber ...", geometryButtons},
        {IDC_ANTI_PITCH, "&Anti - Pitch ...", geometryButtons},
        {IDC_ROLL_STEER, "&Roll Steer ...", geometryButtons},
    };
    for (const auto& b : buttons) {
        auto* button = withControlId(new QPushButton(QString::fromLatin1(b.text)), b.id);
        // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter
        // could open a sub-dialog instead of pressing OK.
        button->setAutoDefault(false);
        b.group->addWidget(button);
    }
    mechanicalButtons->addStretch(1);
    groups->addWidget(mechanical);
    groups->addWidget(geometry);
    layout->addLayout(groups);

    copySide_ = withControlId(new QCheckBox(QStringLiteral("Copy to Other Side")), IDC_COPY_TO_OTHER_SIDE);
    copyAxles_ = withControlId(new QCheckBox(QStringLiteral("Copy to Other Axles")), IDC_COPY_TO_OTHER_AXLES);
    // The built-in caption stays when the language text is empty.
    if (const std::string text = languageText("VehSuspCopyButn"); !text.empty())
        copySide_->setText(QString::fromStdString(text));
    if (const std::string text = languageText("VehSuspCopyAxlesButn"); !text.empty())
        copyAxles_->setText(QString::fromStdString(text));
    layout->addWidget(copySide_);
    layout->addWidget(copyAxles_);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    rows_->load();
    // Tab goes down the rows as they are shown.
    const SliderRow& rollCouple = rows_->row(kRollCoupleRow);
    const SliderRow& interTandem = rows_->row(kInterTandemRow);
    // Each call continues from the widget where the last one ended, so the calls have to stay in
    // this order to form one chain.
    setTabOrder(type_, rollCouple.slider);
    setTabOrder(rollCouple.slider, rollCouple.edit);
    setTabOrder(rollCouple.edit, interTandem.slider);
    setTabOrder(interTandem.slider, interTandem.edit);
    const std::vector<std::string> types = offeredSuspensionTypes(vehicle_, wheel_.axle);
    for (const std::string& text : types)
        type_->addItem(QString::fromStdString(text));
    // Set before the handler is connected, which is why applyTypeRule is called by hand below.
    type_->setCurrentIndex(shownSuspensionType(work_.type, static_cast<int>(types.size())));
    // Depends on the vehicle, not on the type, so applyTypeRule leaves this row alone.
    if (!rollCoupleEditable(vehicle_))
        rows_->setEnabled(kRollCoupleRow, false);
    // The spindle of a steerable axle only.
    control(IDC_SPINDLE)->setEnabled(veFlagSet(vehicle_.steering.axles[wheel_.axle].isSteerable));
    applyTypeRule();
    connect(type_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyTypeRule(); });

    connect(control<QPushButton>(IDC_SPRINGS), &QPushButton::clicked, this, [this] {
        runSubDialog("Springs and Shocks Dialog", [this] {
            // Passes the type chosen in the list, since work_.type still holds the one from
            // opening. A cancelled sub-dialog leaves the copy as it was; the other buttons follow
            // the same pattern.
            CSpringsShocksDlg dialog(work_.springs, wheel_.axle, wheel_.side, selectedType(), this);
            if (dialog.exec() == QDialog::Accepted)
                work_.springs = dialog.record();
        });
    });
    connect(control<QPushButton>(IDC_INERTIA), &QPushButton::clicked, this, [this] {
        runSubDialog("Inertial Data Dialog", [this] {
            CInertiasDlg dialog(work_.inertias, wheel_.axle, host_.gravity(), this);
            if (dialog.exec() == QDialog::Accepted)
                work_.inertias = dialog.record();
        });
    });
    connect(control<QPushButton>(IDC_JOUNCE_REBOUND), &QPushButton::clicked, this, [this] {
        runSubDialog("Jounce and Rebound Dialog", [this] {
            CJounceReboundDlg dialog(work_.jounceRebound, wheel_.axle, wheel_.side, this);
            if (dialog.exec() == QDialog::Accepted)
                work_.jounceRebound = dialog.record();
        });
    });
    connect(control<QPushButton>(IDC_SPINDLE), &QPushButton::clicked, this, [this] {
        // Missing language texts stop the dialog before it is made, and before the status text
        // changes.
        if (!languageKeysPresent(CSpindleAxisDlg::languageKeys()))
            return;
        runSubDialog("Spindle Axis Dialog", [this] {
            // Gets the whole copy, not just the spindle, because the offset and length calculation
            // needs the static camber, including one changed here a moment ago.
            CSpindleAxisDlg dialog(vehicle_, work_, wheel_.axle, wheel_.side, this);
            if (dialog.exec() == QDialog::Accepted) {
                work_.spindle = dialog.record();
                // Set by every OK of the spindle dialog, even when no value changed; a cancel does
                // not clear it.
                spindleConfirmed_ = true;
            }
        });
    });
    connect(control<QPushButton>(IDC_ANTI_PITCH), &QPushButton::clicked, this, [this] {
        if (!languageKeysPresent(CAntiPitchDlg::languageKeys()))
            return;
        runSubDialog("Anti Pitch Dialog", [this] {
            CAntiPitchDlg dialog(work_.antiPitch, wheel_.axle, wheel_.side, this);
            if (dialog.exec() == QDialog::Accepted)
                work_.antiPitch = dialog.record();
        });
    });
    connect(control<QPushButton>(IDC_CAMBER), &QPushButton::clicked, this, [this] {
        // Read at each click, so changing the type in the list is enough to switch between the
        // table and the single value.
        if (selectedType() == kIndependent) {
            if (!languageKeysPresent(CCamberDlg::languageKeys()))
                return;
            runSubDialog("Camber Dialog", [this] {
                CCamberDlg dialog(work_.camber, wheel_.axle, wheel_.side, this);
                if (dialog.exec() == QDialog::Accepted)
                    work_.camber = dialog.record();
            });
            return;
        }
        runSubDialog("Camber Dialog", [this] {
            CSmallCamberDlg dialog(work_.camber.solidCamber, wheel_.axle, wheel_.side, this);
            // Only the single value is replaced. The camber table stays in the copy, so going back
            // to an independent suspension finds it unchanged.
            if (dialog.exec() == QDialog::Accepted)
                work_.camber.solidCamber = dialog.value();
        });
    });
    connect(control<QPushButton>(IDC_ROLL_STEER), &QPushButton::clicked, this, [this] {
        // The same choice as for camber: the roll steer record for an independent suspension,
        // otherwise its solid coefficient alone.
        if (selectedType() == kIndependent) {
            if (!languageKeysPresent(CRollSteerDlg::languageKeys()))
                return;
            runSubDialog("Roll Steer Dialog", [this] {
                CRollSteerDlg dialog(work_.rollSteer, wheel_.axle, wheel_.side, this);
                if (dialog.exec() == QDialog::Accepted)
                    work_.rollSteer = dialog.record();
            });
            return;
        }
        runSubDialog("Roll Steer Dialog", [this] {
            CSmallRollSteerDlg dialog(work_.rollSteer.solidCoefficient, wheel_.axle, this);
            if (dialog.exec() == QDialog::Accepted)
                work_.rollSteer.solidCoefficient = dialog.value();
        });
    });
}

CSuspensionPropertiesDlg::~CSuspensionPropertiesDlg() = default;

// The list position is used as the type number, so the offered types have to be listed in number
// order, with the independent one at kIndependent.
int CSuspensionPropertiesDlg::selectedType() const
{
    return type_->currentIndex();
}

// Runs once at opening and again at each change of type. Values behind a disabled control stay in
// the copy.
void CSuspensionPropertiesDlg::applyTypeRule()
{
    const SuspensionTypeControls controls = controlsOfSuspensionType(selectedType());
    control(IDC_INERTIA)->setEnabled(controls.inertias);
    // Camber and roll steer open the tables of an independent suspension, else a single value.
    control(IDC_ANTI_PITCH)->setEnabled(controls.antiPitch);
    rows_->setEnabled(kInterTandemRow, controls.interTandem);
}

// The sub-dialog's exec() returns only once it is closed, so the earlier status text comes back
// after that, whether it was accepted or cancelled. The body is defined here, so calls have to
// stay in this source file.
template <typename Run>
void CSuspensionPropertiesDlg::runSubDialog(const char* statusText, Run run)
{
    const std::string before = host_.statusText();
    host_.setStatusText(statusText);
    run();
    host_.setStatusText(before);
}

bool CSuspensionPropertiesDlg::onOk()
{
    // The inter-tandem transfer, then the roll couple; a field that cannot be changed is kept as
    // it was, unchecked, and never blocks OK.
    if (!rows_->store())
        return false;
    const SliderRow& rollRow = rows_->row(kRollCoupleRow);
    // Counts as typed only if the row can be edited and its value was changed, so a locked roll
    // couple is never taken for user input.
    const bool typed = rollRow.edit->isEnabled() && rows_->changed(kRollCoupleRow);
    // Decides between three outcomes: Refuse keeps the dialog open, Repair warns and goes on, and
    // anything else goes on silently.
    const RollCoupleStep step = rollCoupleStep(vehicle_, wheel_.axle, rollCouple_, typed);
    if (step == RollCoupleStep::Refuse) {
        showMessageKey("ErVehSuspLatLoadXfer", MsgButtons::Ok, MsgIcon::Error);
        // Returns before storeSuspension, so the user can correct the value with the sub-dialogs'
        // changes still in the copy.
        rollRow.edit->setFocus(Qt::OtherFocusReason);
        rollRow.edit->selectAll();
        return false;
    }
    // The repair call also supplies the text of the warning. It comes before the edit is gathered,
    // and the dialog still closes with OK.
    if (step == RollCoupleStep::Repair)
        showMessage(repairRollCouple(vehicle_, wheel_.axle, wheel_.side, rollCouple_), MsgButtons::Ok,
                    MsgIcon::Warning);
    SuspensionEdit edit;
    // The copy still has the type and both load transfers from opening; the fields set next carry
    // the current ones.
    edit.work = work_;
    edit.type = selectedType();
    edit.interTandem = interTandem_;
    edit.rollCouple = rollCouple_;
    // Passed along so that storing can tell a repaired roll couple from an ordinary one.
    edit.rollCoupleStep = step;
    edit.copyToOtherSide = copySide_->isChecked();
    edit.copyToOtherAxles = copyAxles_->isChecked();
    // Everything goes over in one call, including the choices to copy to the other side and the
    // other axles.
    storeSuspension(vehicle_, wheel_, edit);
    return true;
}
