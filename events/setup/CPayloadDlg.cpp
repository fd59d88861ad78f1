/*
 * Loads a vehicle's first payload entry into values_, lets bound fields edit it, and on OK stores
 * it and moves the vehicle's centres of gravity by the change in offset. The gravity, axis basis
 * and total-mass setting are fixed in the constructor and used for both loading and storing, so
 * the two conversions match. The mass is derived from the weight as it is typed. Without both an
 * event and a vehicle the dialog still opens, but OK is refused.
 */
#include "events/setup/CPayloadDlg.h"

#include "model/CgBasis.h"
#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdlib>

using namespace placing;

namespace {

// The method's payload inputs: x, y, z of the centre of gravity, then roll, pitch, yaw inertia.
constexpr int kPayloadFlagsOffset = 64;

// The flags lie 4 bytes apart: input 4, the pitch inertia, is read at 64 + 4 * 4 = 80. Without an
// event no input is taken.
bool methodTakes(const CalcNode* event, int input)
{
    return event && event->header.word(kPayloadFlagsOffset + 4 * input) != 0;
}

}  // namespace

CPayloadDlg::CPayloadDlg(CalcNode* event, CaVeDataNode* vehicle, QWidget* parent)
    : CQelDialog(parent), event_(event), vehicle_(vehicle)
{
    setObjectName(QString::number(IDD));
    filling_ = true;
    auto* outer = new QVBoxLayout(this);
    exists_ = withControlId(new QCheckBox(QString::fromStdString(languageText("PayloadExists"))), IDC_EXISTS);
    outer->addWidget(exists_);
    coordsGroup_ =
        withControlId(new QGroupBox(QString::fromStdString(languageText("PayloadCoordsGroup"))), IDC_COORDS_GROUP);
    auto* coords = new QFormLayout(coordsGroup_);
    for (int i = 0; i < 3; ++i) {
        cgLabels_[size_t(i)] = withControlId(new QLabel, 2244 + i);
        cg_[size_t(i)] = withControlId(new QLineEdit, IDC_X + i);
        coords->addRow(cgLabels_[size_t(i)], cg_[size_t(i)]);
        // The field is bound to the address of a member of values_, so the later assignment to
        // values_ fills the bound members in place and load() must follow it.
        fields().addCoordinate("EventPayloadCoords", i, cg_[size_t(i)], &values_.cg[size_t(i)], cgLabels_[size_t(i)]);
    }
    outer->addWidget(coordsGroup_);
    auto* massForm = new QFormLayout;
    weightLabel_ = withControlId(new QLabel, 2247);
    weight_ = withControlId(new QLineEdit, IDC_WEIGHT);
    massForm->addRow(weightLabel_, weight_);
    fields().add("EventPayloadWgt", weight_, &values_.weight, weightLabel_);
    massLabel_ = withControlId(new QLabel, 2248);
    mass_ = withControlId(new QLineEdit, IDC_MASS);
    // Read-only because the mass is always worked out from the weight by showMass().
    mass_->setReadOnly(true);
    massForm->addRow(massLabel_, mass_);
    outer->addLayout(massForm);
    inertiaGroup_ =
        withControlId(new QGroupBox(QString::fromStdString(languageText("PayloadInertiaGroup"))), IDC_INERTIA_GROUP);
    auto* inertia = new QFormLayout(inertiaGroup_);
    for (int i = 0; i < 3; ++i) {
        inertiaLabels_[size_t(i)] = withControlId(new QLabel, 2249 + i);
        inertia_[size_t(i)] = withControlId(new QLineEdit, IDC_ROLL_INERTIA + i);
        inertia->addRow(inertiaLabels_[size_t(i)], inertia_[size_t(i)]);
        fields().addCoordinate("EventPayloadInertia", i, inertia_[size_t(i)], &values_.inertia[size_t(i)],
                               inertiaLabels_[size_t(i)]);
    }
    outer->addWidget(inertiaGroup_);
    outer->addStretch();
    outer->addWidget(makeOkCancel());

    const Configuration* configuration = theConfiguration();
    // Without a configuration the setting counts as off.
    totalMass_ = configuration && configuration->totalMassDimensions != 0;
    if (event_ && vehicle_) {
        // Gravity is read first because both the basis conversion and loadPayload() take it.
        gravity_ = event_->gravity();
        for (int axis = 0; axis < 3; ++axis) {
            int32_t status = 0;
            basis_[size_t(axis)] = convertVehicleCGBasis(vehicle_->getVehicleNode(), axis, 1, nullptr, status, gravity_);
        }
        values_ = loadPayload(vehicle_->records.payload.payloads[0], gravity_, basis_, totalMass_);
        setWindowTitle(QString::fromStdString(languageText("EventPayloadTitle") + vehicle_->getName()));
    } else {
        setWindowTitle(QString::fromStdString(languageText("EventPayloadTitle")));
    }
    // Done before toggled() is connected, so the enabled state is set by the explicit call below.
    exists_->setChecked(values_.exists);
    fields().load();
    // The mass is not among the bound fields, so its caption has to be set by hand.
    if (const ResourceNode* mass = theResources() ? theResources()->findNode("EventPayloadMass") : nullptr) {
        massLabel_->setText(fieldCaption(*mass));
        connectCaption(massLabel_, mass_);
    }
    // Needs the weight text that load() has just put into the field.
    showMass();
    applyEnabledState();
    connect(exists_, &QCheckBox::toggled, this, [this] { applyEnabledState(); });
    connect(weight_, &QLineEdit::textChanged, this, [this] { showMass(); });
    filling_ = false;
}

// A coordinate or inertia field needs both the checked box and a method that takes that input;
// weight and mass need only the box. Enabling a group does not undo this, as Qt keeps a child
// disabled that was disabled explicitly.
void CPayloadDlg::applyEnabledState()
{
    const bool on = exists_->isChecked();
    for (int i = 0; i < 3; ++i) {
        const bool cg = on && methodTakes(event_, i);
        cg_[size_t(i)]->setEnabled(cg);
        cgLabels_[size_t(i)]->setEnabled(cg);
        const bool inertia = on && methodTakes(event_, 3 + i);
        inertia_[size_t(i)]->setEnabled(inertia);
        inertiaLabels_[size_t(i)]->setEnabled(inertia);
    }
    weight_->setEnabled(on);
    weightLabel_->setEnabled(on);
    mass_->setEnabled(on);
    massLabel_->setEnabled(on);
    coordsGroup_->setEnabled(on);
    inertiaGroup_->setEnabled(on);
}

// Works from the text on screen, not values_.weight, so the mass follows each keystroke.
void CPayloadDlg::showMass()
{
    Resources* table = theResources();
    const ResourceNode* weight = table ? table->findNode("EventPayloadWgt") : nullptr;
    const ResourceNode* mass = table ? table->findNode("EventPayloadMass") : nullptr;
    if (!weight || !mass)
        return;
    const QByteArray typed = weight_->text().trimmed().toLatin1();
    // strtod() reads as far as it can: an empty field gives 0 and "12x" gives 12, so half-typed
    // input still yields a mass.
    const float w = weight->convert(float(std::strtod(typed.constData(), nullptr)), 0);
    // gravity_ was filled only if both event and vehicle were given; otherwise the event's own
    // gravity is used, or 0 without an event.
    mass_->setText(fieldText(*mass, payloadMass(w, gravity_ != 0 ? gravity_ : (event_ ? event_->gravity() : 0))));
}

bool CPayloadDlg::onOk()
{
    // The fields were checked and read (whether the box is checked or not: whatever is stored
    // is checked). Without the event's vehicle nothing can be stored.
    if (!event_ || !vehicle_) {
        showMessageKey("ErPayloadNoEvent");
        return false;
    }
    values_.exists = exists_->isChecked();
    PayloadEntry& entry = vehicle_->records.payload.payloads[0];
    // The old flag and the old offset must both be read before storePayload() overwrites the
    // entry.
    const bool existedBefore = entry.payloadExists != 0;
    const Vector3 before = vehicle_->getCGAdjust(event_->id(), 0);
    storePayload(values_, entry, gravity_, basis_, totalMass_);
    // No payload before and none now means there is no offset to apply, so the centres of gravity
    // stay put.
    if (!values_.exists && !existedBefore) {
        if (!event_->calculated)
            event_->buildSceneGraph();
        return true;
    }
    // Calculated from the entry just stored, to be compared with the offset from before. A payload
    // whose offset is exactly unchanged, say after an inertia edit that leaves it alone, moves
    // nothing.
    const Vector3 after = vehicle_->calcPayloadCGAdjust(event_->id(), 0);
    if (values_.exists && after.x == before.x && after.y == before.y && after.z == before.z)
        return true;
    // Every position's centre of gravity moves from the old offset to the new one.
    vehicle_->moveAllCGs(event_->id(), after, before, 1);
    // Comes after the move so that the scene is built from the shifted positions; a calculated
    // event is not rebuilt here.
    if (!event_->calculated)
        event_->buildSceneGraph();
    return true;
}
