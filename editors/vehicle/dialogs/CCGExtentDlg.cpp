/*
 * Edits one extent distance of a vehicle and shows the sizes that follow from it, with the side's
 * facts from ExtentRules choosing the control ids, the title and the number of derived rows. The
 * constructor builds and fills the form, and preview() then recomputes the read-only sizes on each
 * edit without touching the vehicle. The stiffness button works on crushCopy_, and the vehicle is
 * written in onOk(). shownText_ ties the steps together: while the box still holds that text, the
 * stored distance is used instead of one parsed back from the display.
 */
#include "editors/vehicle/dialogs/CCGExtentDlg.h"

#include "editors/vehicle/dialogs/CVe3DStiffnessDlg.h"
#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "foundation/widgets/DialogFields.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using vehicledlg::entryOrComplain;

CCGExtentDlg::CCGExtentDlg(ExtentSide side, VehicleNode& vehicle, const BasisOffset& offset, QWidget* parent)
    : CQelDialog(parent), vehicle_(vehicle), rules_(vehicle, side, offset)
{
    const ExtentSideFacts& facts = rules_.facts();
    withControlId(this, facts.templateId);
    setWindowTitle(vehicledlg::text(facts.titleKey));
    // Stiffness edits go to this copy, so Cancel leaves the vehicle's record alone.
    crushCopy_ = vehicle.crushStiffness[facts.crushIndex];

    distanceEntry_ = entryOrComplain(facts.distance.key);
    for (int i = 0; i < facts.derivedCount; ++i)
        derivedEntries_[i] = entryOrComplain(facts.derived[i].key);
    // Entries count as missing only for rows this side has: with derivedCount 1, a null
    // derivedEntries_[1] is ignored. The arrays have two slots, so derivedCount must not exceed 2.
    entriesMissing_ = !distanceEntry_ || (facts.derivedCount > 0 && !derivedEntries_[0]) ||
                      (facts.derivedCount > 1 && !derivedEntries_[1]);

    QFormLayout* form = makeFormWithOkCancel();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* distanceLabel = withControlId(new QLabel, facts.distance.label);
    distance_ = withControlId(new QLineEdit, facts.distance.edit);
    distance_->setMinimumWidth(fontMetrics().averageCharWidth() * 16);
    form->addRow(distanceLabel, distance_);
    QLabel* derivedLabels[2] = {};
    for (int i = 0; i < facts.derivedCount; ++i) {
        derivedLabels[i] = withControlId(new QLabel, facts.derived[i].label);
        derived_[i] = withControlId(new QLineEdit, facts.derived[i].edit);
        showAsReadOnly(derived_[i]);
        form->addRow(derivedLabels[i], derived_[i]);
    }
    // copy_ stays null on a side whose facts give no copyCheck id, so later code tests the pointer
    // before asking whether it is checked.
    if (facts.copyCheck) {
        copy_ = withControlId(new QCheckBox(vehicledlg::text("VehSuspCopyButn")), facts.copyCheck);
        form->addRow(QString(), copy_);
        connect(copy_, &QCheckBox::toggled, this, [this] { preview(false); });
    }
    auto* stiffnessRow = new QHBoxLayout;
    stiffness_ = withControlId(new QPushButton(vehicledlg::text("VehicleStiffnessButn")), facts.stiffnessButton);
    stiffness_->setAutoDefault(false);
    stiffness_->setEnabled(rules_.stiffnessAllowed());
    stiffnessRow->addWidget(stiffness_);
    stiffnessRow->addStretch(1);
    form->addRow(stiffnessRow);
    connectCaption(distanceLabel, distance_);
    for (int i = 0; i < facts.derivedCount; ++i)
        connectCaption(derivedLabels[i], derived_[i]);
    connect(stiffness_, &QPushButton::clicked, this, [this] { onStiffness(); });
    // Everything below dereferences the entries, so with one missing the dialog keeps its controls
    // but gets no captions or values.
    if (entriesMissing_)
        return;

    distanceLabel->setText(fieldCaption(*distanceEntry_));
    for (int i = 0; i < facts.derivedCount; ++i)
        derivedLabels[i]->setText(fieldCaption(*derivedEntries_[i]));
    // Set before preview(true), which compares the box with this text to choose between the stored
    // sizes and newly derived ones.
    shownText_ = vehicledlg::programText(*distanceEntry_, rules_.shownDistance());
    distance_->setText(shownText_);
    preview(true);
    // While typing the clearance shows 0 for a bottom below the ground; OK says why it refuses.
    connect(distance_, &QLineEdit::textEdited, this, [this] { preview(false); });
    distance_->setFocus(Qt::OtherFocusReason);
    distance_->selectAll();
}

bool CCGExtentDlg::readDistance(float& stored)
{
    // An untouched box returns the stored distance itself, because parsing the displayed text
    // could lose digits. It also skips the range check.
    if (distance_->text() == shownText_) {
        stored = rules_.storedDistance();
        return true;
    }
    double display = 0;
    if (!vehicledlg::readNumber(distance_, *distanceEntry_, display))
        return false;
    // The range is checked on the number as typed, before conversion; a true result means the
    // value was refused.
    if (checkFieldRange(display, *distanceEntry_)) {
        distance_->setFocus();
        distance_->selectAll();
        return false;
    }
    stored = rules_.storedFromShown(distanceEntry_->convert(static_cast<float>(display), 0));
    return true;
}

bool CCGExtentDlg::leftAsStored() const
{
    // A checked copy box asks for a store even when the distance is unchanged.
    return distance_->text() == shownText_ && !(copy_ && copy_->isChecked());
}

void CCGExtentDlg::preview(bool sayBelowGround)
{
    float stored = rules_.storedDistance();
    if (distance_->text() != shownText_) {
        double display = 0;
        // Text that is not yet a number, such as an emptied box, leaves the last sizes on show.
        if (!vehicledlg::parseNumber(distance_->text(), display))
            return;
        stored = rules_.storedFromShown(distanceEntry_->convert(static_cast<float>(display), 0));
    }
    // The distance as stored shows the sizes the records hold; a new one the sizes it gives.
    const ExtentRules::Derived derived =
        leftAsStored() ? rules_.storedDerived() : rules_.derive(stored, copy_ && copy_->isChecked());
    for (int i = 0; i < derived.count; ++i)
        derived_[i]->setText(vehicledlg::programText(*derivedEntries_[i], derived.values[i]));
    // The message is given once per spell below the ground: the flag is cleared as soon as a
    // preview finds the bottom above it.
    if (!derived.belowGround) {
        saidBelowGround_ = false;
    } else if (sayBelowGround && !saidBelowGround_) {
        saidBelowGround_ = true;
        showMessageKey("ErGroundClearance");
    }
}

void CCGExtentDlg::onStiffness()
{
    CVe3DStiffnessDlg dialog(crushCopy_, vehicle_.getName(), this);
    if (dialog.entriesMissing())
        return;
    // Accepting replaces the working copy only; the vehicle still waits for this dialog's own OK.
    if (dialog.exec() == QDialog::Accepted)
        crushCopy_ = dialog.stiffness();
}

bool CCGExtentDlg::onOk()
{
    float stored = 0;
    if (!readDistance(stored))
        return false;
    // The distance left as stored keeps the side's records as they are (their sizes too, as
    // shown); only a stiffness confirmed meanwhile is written.
    if (leftAsStored() && !rules_.storedDerived().belowGround) {
        vehicle_.crushStiffness[rules_.facts().crushIndex] = crushCopy_;
        return true;
    }
    // Also reached with an unchanged distance when the stored one is already below the ground, so
    // that OK does not silently accept it.
    if (!rules_.store(stored, copy_ && copy_->isChecked(), crushCopy_, vehicle_)) {
        // A bottom below the ground: said, and the user enters another distance.
        showMessageKey("ErGroundClearance");
        distance_->setFocus();
        distance_->selectAll();
        return false;
    }
    return true;
}
