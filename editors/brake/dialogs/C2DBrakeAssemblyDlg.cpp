/*
 * Edits the antilock setting of one wheel's brake on a private record, work_. The constructor
 * fills the widgets from work_, and the antilock switch opens or greys the effectiveness row
 * through updateRows(). onDesigner() lends work_ to the S-cam designer and takes the whole record
 * back when that dialog is accepted. onOk() checks the effectiveness, completes work_ and then
 * hands it on to the other wheels that the two check boxes ask for.
 */
#include "editors/brake/dialogs/C2DBrakeAssemblyDlg.h"

#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeSystemRules.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeFieldRows.h"
#include "editors/brake/dialogs/BrakeHost.h"
#include "editors/brake/dialogs/C2DBrakeDesigner.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kEffectivenessKey = "BrakeAntilockEffect";

QString twoDText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

// A stored effectiveness outside the entry's valid range opens at the nearer limit.
float clampedEffectiveness(float value)
{
    // Without resources, or without an entry for the key, there are no limits to apply and the
    // value passes unchanged. So does a NaN, the one value that differs from itself: both
    // comparisons below would be false for it.
    const ResourceNode* entry = theResources() ? theResources()->findNode(kEffectivenessKey) : nullptr;
    if (!entry || !(value == value))
        return value;
    const ResourceLimits& limits = entry->limits[0];
    if (value < limits.validMin)
        return limits.validMin;
    if (value > limits.validMax)
        return limits.validMax;
    return value;
}

}  // namespace

C2DBrakeAssemblyDlg::C2DBrakeAssemblyDlg(BrakeHost& host, const VeBrakes& brakes, VehicleNode& vehicle, int axle,
                                         int side, QWidget* parent)
    : CQelDialog(parent), host_(host), work_(brakes), vehicle_(vehicle), axle_(axle), side_(side),
      rows_(std::make_unique<BrakeFieldRows>())
{
    setWindowTitle(QString::fromStdString(brakeAssemblyTitle(vehicle.getName(), axle, side)));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    antilockOn_ = withControlId(new QCheckBox(twoDText("BrakeAntilockOnLabel")), IDC_ANTILOCK_ON);
    grid->addWidget(antilockOn_, 0, 0, 1, 3, Qt::AlignLeft);
    // The row is given the address of effectiveness_, so the member must be filled before load()
    // shows it. A value moved to a limit here reaches work_ at OK.
    effectiveness_ = clampedEffectiveness(work_.effectiveness);
    rows_->add(grid, 1, kEffectivenessKey, &effectiveness_, IDC_EFFECT, IDC_EFFECT_SLIDER, IDC_EFFECT_LABEL);
    designer_ = withControlId(new QPushButton(twoDText("AirBrakeButtonTitle")), IDC_DESIGNER);
    grid->addWidget(designer_, 2, 0, 1, 3, Qt::AlignLeft);
    layout->addWidget(group);

    copySide_ = withControlId(new QCheckBox(twoDText("VehSuspCopyButn")), IDC_COPY_SIDE);
    copyAxles_ = withControlId(new QCheckBox(twoDText("VehSuspCopyAxlesButn")), IDC_COPY_AXLES);
    auto* copies = new QHBoxLayout;
    copies->addWidget(copySide_);
    copies->addWidget(copyAxles_);
    copies->addStretch(1);
    layout->addLayout(copies);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    rows_->load();
    copySide_->setChecked(true);
    copyAxles_->setChecked(false);
    antilockOn_->setChecked(work_.antilockOn != 0);
    designer_->setEnabled(twoDBrakeDesignerAllowed(vehicle.info.description.Type));
    // Connected after the box has its stored state, so the constructor has to call updateRows()
    // itself for the first state of the row.
    connect(antilockOn_, &QCheckBox::toggled, this, &C2DBrakeAssemblyDlg::updateRows);
    connect(designer_, &QPushButton::clicked, this, &C2DBrakeAssemblyDlg::onDesigner);
    updateRows();
}

// Defined here, where BrakeFieldRows is a complete type, because the unique_ptr must be able to
// delete it.
C2DBrakeAssemblyDlg::~C2DBrakeAssemblyDlg() = default;

void C2DBrakeAssemblyDlg::updateRows()
{
    rows_->setEnabled(0, antilockOn_->isChecked());
}

void C2DBrakeAssemblyDlg::onDesigner()
{
    const std::string kept = host_.statusText();
    host_.setStatusText("2D Brake Designer Dialog");
    // The designer starts from work_, so a second opening shows the geometry accepted in the
    // first. Replacing the whole record loses nothing set in this dialog: the switch and the
    // effectiveness enter work_ at OK.
    C2DBrakeDesigner designer(host_, work_, kBrakeSCam, this);
    if (designer.exec() == QDialog::Accepted)
        work_ = designer.brakes();
    host_.setStatusText(kept);
}

bool C2DBrakeAssemblyDlg::onOk()
{
    // The effectiveness is checked even while the antilock is off: its box holds what OK stores.
    if (!rows_->store({0}))
        return false;
    work_.effectiveness = effectiveness_;
    work_.antilockOn = antilockOn_->isChecked() ? 1 : 0;
    // Must follow the two assignments above, since the copies are made from work_.
    copyTwoDBrakes(vehicle_, axle_, side_, work_, copySide_->isChecked(), copyAxles_->isChecked());
    return true;
}
