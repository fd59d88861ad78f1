/*
 * Lets the user edit a private copy of the vehicle's brake system record. The constructor lays out
 * the controls, fills them from the copy and only then connects the signals, so filling them runs
 * none of the slots. A disc or drum choice goes into the copy at once, for the axle the copy marks
 * as current. The system type, the pedal ratio and the anti-lock flag stay in their controls until
 * onOk reads them. A refused ratio stops onOk before it writes any of these three.
 */
#include "editors/brake/dialogs/CBrakeSystemPreasureDlg.h"

#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeSystemRules.h"
#include "editors/brake/dialogs/CABSSystemDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/DialogFields.h"
#include "model/VehicleNode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString systemText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

QString systemCaption(const char* key)
{
    return QString::fromStdString(languageText(key) + " :");
}

// The constructor formats the ratio with this entry and onOk checks the typed text with the same
// one, so text and value agree on units and limits.
const char* const kRatioKey = "BrakeSystemPressRatio";

}  // namespace

CBrakeSystemPreasureDlg::CBrakeSystemPreasureDlg(const VeBrakeSystem& system, const VehicleNode& vehicle,
                                                 QWidget* parent)
    : CQelDialog(parent), work_(system), vehicle_(vehicle)
{
    setWindowTitle(QString::fromStdString(languageText("BrakeSystemPressTitle") + vehicle.getName()));
    auto* layout = new QVBoxLayout(this);
    auto* typeLine = new QHBoxLayout;
    auto* typeLabel = withControlId(new QLabel(systemCaption("BrakeSystemTypeLbl")), IDC_TYPE_LABEL);
    hydraulic_ = withControlId(new QRadioButton(systemText("BrakeSystemTypeLblHydraulic")), IDC_HYDRAULIC);
    air_ = withControlId(new QRadioButton(systemText("BrakeSystemTypeLblAir")), IDC_AIR);
    auto* types = new QButtonGroup(this);
    types->addButton(hydraulic_);
    types->addButton(air_);
    typeLine->addWidget(typeLabel);
    typeLine->addWidget(hydraulic_);
    typeLine->addWidget(air_);
    typeLine->addStretch(1);
    layout->addLayout(typeLine);

    auto* group = withControlId(new QGroupBox(systemText("BrakeWheelAssyGroupLbl").trimmed()), IDC_ASSEMBLY_GROUP);
    auto* grid = new QGridLayout(group);
    auto* axleLabel = withControlId(new QLabel(systemCaption("BrakeWheelAxleNumLbl")), IDC_AXLE_LABEL);
    axle_ = withControlId(new QComboBox, IDC_AXLE);
    // Items are added in axle order, so an item's position, its data and the axle number are the
    // same, counted from 0. The opening code relies on this when it passes an axle to
    // setCurrentIndex.
    const int axleCount = brakeAxleCount(vehicle);
    // Unsorted, each item's data its axle.
    const std::vector<std::string> axleKeys = brakeSystemAxleKeys(axleCount);
    for (size_t i = 0; i < axleKeys.size(); ++i)
        axle_->addItem(QString::fromStdString(languageText(axleKeys[i])), static_cast<int>(i));
    auto* assemblyLabel = withControlId(new QLabel(systemCaption("BrakeWheelBrkAssyTypeLbl")), IDC_ASSEMBLY_LABEL);
    disc_ = withControlId(new QRadioButton(systemText("BrakeWheelBrkTypeDiscLbl")), IDC_DISC);
    drum_ = withControlId(new QRadioButton(systemText("BrakeWheelBrkTypeDrumLbl")), IDC_DRUM);
    auto* assemblies = new QButtonGroup(this);
    assemblies->addButton(disc_);
    assemblies->addButton(drum_);
    grid->addWidget(axleLabel, 0, 0);
    grid->addWidget(axle_, 0, 1, 1, 2);
    grid->addWidget(assemblyLabel, 1, 0);
    grid->addWidget(disc_, 1, 1);
    grid->addWidget(drum_, 1, 2);
    connectCaption(axleLabel, axle_);
    layout->addWidget(group);

    auto* absLine = new QHBoxLayout;
    hasAbs_ = withControlId(new QCheckBox(systemText("BrakeSystemHasAbsLabel")), IDC_HAS_ABS);
    edit_ = withControlId(new QPushButton(systemText("EditBtn")), IDC_EDIT);
    absLine->addWidget(hasAbs_);
    absLine->addWidget(edit_);
    absLine->addStretch(1);
    layout->addLayout(absLine);

    auto* ratioLine = new QHBoxLayout;
    auto* ratioLabel = withControlId(new QLabel, IDC_RATIO_LABEL);
    ratioSlider_ = withControlId(new CQelSlider, IDC_RATIO_SLIDER);
    ratioSlider_->setOrientation(Qt::Horizontal);
    ratioSlider_->setTickPosition(QSlider::NoTicks);
    ratioSlider_->setMinimumWidth(ratioSlider_->fontMetrics().averageCharWidth() * 18);
    ratioEdit_ = withControlId(new QLineEdit, IDC_RATIO);
    ratioEdit_->setAlignment(Qt::AlignRight);
    ratioLine->addWidget(ratioLabel);
    ratioLine->addWidget(ratioSlider_, 1);
    ratioLine->addWidget(ratioEdit_);
    layout->addLayout(ratioLine);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    (work_.brakeSystemType != 0 ? air_ : hydraulic_)->setChecked(true);
    const int shownAxle = brakeSystemOpeningAxle(work_, axleCount);
    // The copy's current axle is set by hand here, because the axle list is not connected yet and
    // onAxleChange will not run for the opening selection.
    brakeSystemCurrentAxle(work_) = shownAxle;
    axle_->setCurrentIndex(shownAxle);
    (brakeSystemAssemblyType(work_, shownAxle) != 0 ? drum_ : disc_)->setChecked(true);
    ratio_ = work_.data[0].ratio;
    // Without the resource entry the ratio box stays empty and the slider is left unattached.
    // ratio_ still holds the stored value, so an OK with the box untouched writes it back
    // unchanged.
    if (const ResourceNode* entry = theResources() ? theResources()->findNode(kRatioKey) : nullptr) {
        DialogFields fields;
        fields.add(kRatioKey, ratioEdit_, &ratio_, ratioLabel);
        fields.load();
        ratioEdit_->setText(ratioEdit_->text().trimmed());
        // The pedal ratio's slider runs in whole display units.
        ratioSlider_->attachEdit(ratioEdit_, 1, fieldFormat(*entry));
        // The field's range comes in slider steps, and dividing by the field's scale turns it into
        // whole units: a maximum of 100 steps at a scale of 10 becomes 10.
        const FieldSliderRange range = fieldSliderRange(*entry, entry->convert(ratio_, 1));
        const int scale = sliderScaleForField(*entry);
        ratioSlider_->setRange(range.minimum / scale, range.maximum / scale);
        // The fraction is cut off for the slider only. A ratio of 4.7 puts the slider at 4, while
        // ratio_ keeps 4.7.
        ratioSlider_->setValue(static_cast<int>(std::trunc(entry->convert(ratio_, 1))));
    }
    // Taken after the slider is set, so whatever the set-up left in the box counts as unedited.
    // onOk compares with this text and keeps the stored ratio to its last digit when nothing was
    // typed.
    ratioShown_ = ratioEdit_->text();
    hasAbs_->setChecked(work_.hasABS != 0);
    // Set once by hand, since the check box is connected to this button only further down.
    edit_->setEnabled(work_.hasABS != 0);
    // onOk skips the check of a disabled ratio box, so such a vehicle gets back the ratio it came
    // with.
    if (vehicle.info.DriverSide == 0) {
        ratioEdit_->setEnabled(false);
        ratioSlider_->setEnabled(false);
    }
    connect(axle_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CBrakeSystemPreasureDlg::onAxleChange);
    // clicked is sent for the user's action and not for setChecked, so onAxleChange can switch the
    // buttons without this slot running halfway through.
    connect(disc_, &QRadioButton::clicked, this, &CBrakeSystemPreasureDlg::onAssemblyType);
    connect(drum_, &QRadioButton::clicked, this, &CBrakeSystemPreasureDlg::onAssemblyType);
    connect(hasAbs_, &QCheckBox::toggled, edit_, &QPushButton::setEnabled);
    connect(edit_, &QPushButton::clicked, this, &CBrakeSystemPreasureDlg::onEdit);
    // The two sides of an axle with different brake types: said once, over the dialog.
    if (axleWithDifferentBrakeTypes(vehicle) >= 0)
        QTimer::singleShot(0, this, [] { showMessageKey("ErDifferentRtLtBrakeTypes"); });
}

void CBrakeSystemPreasureDlg::onAxleChange(int index)
{
    const int axle = axle_->itemData(index).toInt();
    // Must come before onAssemblyType below, which writes to the copy's current axle. With the
    // former axle still there, the new axle's type would be stored on it.
    brakeSystemCurrentAxle(work_) = axle;
    const int type = brakeSystemAssemblyType(work_, axle);
    if (type == 0)
        disc_->setChecked(true);
    else if (type == 1)
        drum_->setChecked(true);
    onAssemblyType();
}

// Stores the pressed button for the current axle, drum as true and disc as false. With neither
// button down the axle keeps its type.
void CBrakeSystemPreasureDlg::onAssemblyType()
{
    const int axle = brakeSystemCurrentAxle(work_);
    if (disc_->isChecked() || drum_->isChecked())
        setBrakeSystemAssemblyType(work_, axle, drum_->isChecked());
}

void CBrakeSystemPreasureDlg::onEdit()
{
    // The result of exec is not needed: the anti-lock dialog works on this dialog's copy, and its
    // changes reach the vehicle only when the caller takes system() after OK.
    CABSSystemDlg abs(work_, vehicle_, this);
    abs.exec();
}

bool CBrakeSystemPreasureDlg::onOk()
{
    if (ratioEdit_->isEnabled() && ratioEdit_->text() != ratioShown_) {
        // A local value takes the typed ratio, so a refused store leaves ratio_ as it was and the
        // dialog stays open.
        float typed = ratio_;
        DialogFields fields;
        fields.add(kRatioKey, ratioEdit_, &typed, control<QLabel>(IDC_RATIO_LABEL));
        if (!fields.store())
            return false;
        ratio_ = typed;
    }
    work_.brakeSystemType = air_->isChecked() ? 1 : 0;
    work_.data[0].ratio = ratio_;
    work_.hasABS = hasAbs_->isChecked() ? 1 : 0;
    return true;
}
