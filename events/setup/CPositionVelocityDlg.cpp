/*
 * Shows and edits the position, attitude and velocity of one vehicle or human segment at one of
 * eight event positions, and keeps the 3D kits in step with the numbers. displayPosVelDlg picks
 * the object, takes hold of its kits and loads its record into shown_, which the edits display in
 * user units. Apply sends the edits back through shown_ to the record and then to the kit, while
 * the drag methods go the other way, from kit to record to edits. Two flags keep these paths
 * apart: filling_ mutes the edits' signals during a fill, and ignoringKitEchoes_ mutes drag calls
 * set off by the window's own kit changes. Kits are held by reference from the prepare methods
 * until detachFromScene.
 */
#include "events/setup/CPositionVelocityDlg.h"

#include "app/api/ShellServices.h"
#include "model/CgBasis.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/setup/GroundFit.h"
#include "events/setup/HumanPlacement.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/WindowFit.h"
#include "kits/runtime/KitHost.h"
#include "kits/scene/HumanKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/SoDB.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Inventor/nodes/SoMaterial.h>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace placing;

namespace {

constexpr int kPositionKeysCount = 8;
// The order matters: the row chosen in the list is used directly as the index into the position
// records, so row 3 is the impact entry and position 3.
const char* const kPositionListKeys[kPositionKeysCount] = {"EPVInitial",   "EPVBegPerception", "EPVBegBraking",
                                                          "EPVImpact",    "EPVSeparation",    "EPVPointOnCurve",
                                                          "EPVEndOfRot",  "EPVRest"};

// The controls of the fields in Field order.
const int kEditIds[kFieldCount] = {1194, 1195, 1196, 1197, 1198, 1199, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209};
// Their labels: the position group 2253..2258, the velocity group 2259..2266 (total, U, V, W,
// sideslip, roll rate, pitch rate, yaw rate).
const int kLabelIds[kFieldCount] = {2253, 2254, 2255, 2256, 2257, 2258, 2259, 2260, 2261, 2262, 2263, 2264, 2265, 2266};

// The order of the range checks on Apply.
const Field kCheckOrder[] = {X, Y, Z, Roll, Pitch, Yaw, Total, Sideslip, W, RollRate, PitchRate, YawRate};

// The entry depends on the kind of object as well as the field, so one field can have another
// caption, format or unit for an occupant than for a vehicle. Callers must test the result for
// null.
const ResourceNode* entryFor(ObjectKind kind, Field field)
{
    Resources* table = theResources();
    return table ? table->findNode(fieldEntry(kind, field)) : nullptr;
}

// Reads the leading number as strtod does: empty or non-numeric text gives 0 and "12abc" gives 12.
// The result is still in the units shown, so callers convert it where they need program units.
double textNumber(const QLineEdit* edit)
{
    const QByteArray bytes = edit->text().trimmed().toLatin1();
    return std::strtod(bytes.constData(), nullptr);
}

// Without a configuration this is false, and positions are then shown just as they are stored, on
// the sprung-mass basis.
bool totalMassReference()
{
    const Configuration* configuration = theConfiguration();
    return configuration && configuration->totalMassDimensions != 0;
}

// The Autoposition option is on while the stored word is 0.
bool autopositionOn()
{
    const Configuration* configuration = theConfiguration();
    return configuration && configuration->autopositionIsOn == 0;
}

// Declared ahead because the prepare methods pass its address to the kits; the definition stands
// at the end.
void dragFinishCallback(void*, SoDragger*);

// Kit changes made by the window itself: the draggers' field sensors that they set off run
// while the window listens to none of them, so that an echo is never taken for a drag.
class KitEchoGuard {
public:
    // The former value is kept so that guards can nest: an inner guard puts back true, and the
    // window goes on ignoring echoes until the outermost one ends.
    explicit KitEchoGuard(bool& ignoring) : ignoring_(ignoring), was_(ignoring) { ignoring_ = true; }
    ~KitEchoGuard()
    {
        // The waiting sensors are run here, while the flag is still set. If the flag were restored
        // first, they would fire later and be handled as if the user had dragged the kit.
        SoDB::getSensorManager()->processDelayQueue(FALSE);
        ignoring_ = was_;
    }

private:
    bool& ignoring_;
    bool was_;
};

}  // namespace

// Builds the controls once and checks the resource entries; no object is chosen yet. The window is
// modeless, so the user can go on working in the view while it is open.
CPositionVelocityDlg::CPositionVelocityDlg(ShellServices& shell, QWidget* parent) : CQelDialog(parent), shell_(shell)
{
    setObjectName(QString::number(IDD));
    setModal(false);
    build();
    // Every entry the window needs must exist; the first missing one is named and nothing shows.
    entriesFound_ = true;
    for (const char* key : windowEntries()) {
        if (!theResources() || !theResources()->findNode(key)) {
            showMessage(std::string("Unable to find resource for \"") + key + "\"!", MsgButtons::Ok, MsgIcon::Error);
            // With this flag false, displayPosVelDlg and apply return at once, so the window stays
            // hidden and stores nothing.
            entriesFound_ = false;
            break;
        }
    }
    // Room for the widest caption each field has for any kind of object (a vehicle's, a
    // pedestrian's, an occupant's), so that the window opens at its final size and keeps it as
    // the objects change.
    for (int f = 0; f < kFieldCount; ++f) {
        int widest = 0;
        for (ObjectKind k : {ObjectKind::Vehicle, ObjectKind::Pedestrian, ObjectKind::Occupant})
            if (const ResourceNode* entry = entryFor(k, Field(f)))
                widest = std::max(widest, labels_[size_t(f)]->fontMetrics().horizontalAdvance(fieldCaption(*entry)));
        labels_[size_t(f)]->setMinimumWidth(widest);
    }
}

CPositionVelocityDlg::~CPositionVelocityDlg()
{
    // Gives back the kit references and draggers still held, in case the window is destroyed while
    // it shows an object.
    detachFromScene();
}

// Creates the controls and wires their signals. Labels and edits are stored by Field value, the
// same index that kEditIds and kLabelIds use, so those tables and the enum must stay in the same
// order.
void CPositionVelocityDlg::build()
{
    auto* top = new QHBoxLayout;
    positions_ = withControlId(new QListWidget, IDC_POSITIONS);
    positions_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Begin Perception")) + 24);
    top->addWidget(positions_);

    auto* fieldsColumn = new QVBoxLayout;
    auto* positionGroup = withControlId(new QGroupBox(QString::fromStdString(languageText("PosVelPositionGroup"))),
                                        IDC_POSITION_GROUP);
    auto* positionForm = new QFormLayout(positionGroup);
    auto* velocityGroup = withControlId(new QGroupBox(QString::fromStdString(languageText("PosVelVelocityGroup"))),
                                        IDC_VELOCITY_GROUP);
    auto* velocityForm = new QFormLayout(velocityGroup);
    auto addRow = [this](QFormLayout* form, Field field) {
        labels_[field] = withControlId(new QLabel, kLabelIds[field]);
        edits_[field] = withControlId(new QLineEdit, kEditIds[field]);
        edits_[field]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0000000.00")));
        form->addRow(labels_[field], edits_[field]);
    };
    for (Field f : {X, Y, Z, Roll, Pitch, Yaw})
        addRow(positionForm, f);
    assigned_ = withControlId(new QCheckBox(QString::fromStdString(languageText("PosVelAssigned"))), IDC_ASSIGNED);
    for (Field f : {Total, U, V, W, Sideslip, RollRate, PitchRate, YawRate})
        addRow(velocityForm, f);
    // U and V are results: updateHorizontalVelocity derives them from total, W and sideslip, so
    // the user can read but not type them.
    edits_[U]->setReadOnly(true);
    edits_[V]->setReadOnly(true);
    fieldsColumn->addWidget(positionGroup);
    fieldsColumn->addWidget(assigned_);
    fieldsColumn->addWidget(velocityGroup);
    top->addLayout(fieldsColumn);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    applyButton_ = withControlId(new QPushButton(QString::fromStdString(languageText("PosVelApply"))), IDC_APPLY);
    applyButton_->setDefault(true);
    applyButton_->setAutoDefault(true);
    buttons->addWidget(applyButton_);
    outer->addLayout(buttons);

    connect(applyButton_, &QPushButton::clicked, this, [this] { apply(); });
    connect(positions_, &QListWidget::currentRowChanged, this, &CPositionVelocityDlg::onPositionChosen);
    // The clicked signal comes from the user alone. setChecked in refillPositionList does not emit
    // it, so filling the box never writes to a record.
    connect(assigned_, &QCheckBox::clicked, this, &CPositionVelocityDlg::onAssignedClicked);
    // Total and sideslip recompute U and V at each change of text, W only when its editing ends.
    // textChanged also fires on setText, which is why updateHorizontalVelocity returns while
    // filling_ is set.
    connect(edits_[Total], &QLineEdit::textChanged, this, [this] { updateHorizontalVelocity(); });
    connect(edits_[Sideslip], &QLineEdit::textChanged, this, [this] { updateHorizontalVelocity(); });
    connect(edits_[W], &QLineEdit::editingFinished, this, [this] { updateHorizontalVelocity(); });
    for (int p = 0; p < kPositionKeysCount; ++p)
        positions_->addItem(QString::fromStdString(languageText(kPositionListKeys[p])));
}

// A human counts as a pedestrian unless the human manager is there and says otherwise, so without
// a manager the pedestrian captions and entries are used.
ObjectKind CPositionVelocityDlg::kind() const
{
    if (!human_)
        return ObjectKind::Vehicle;
    HumanManager* humans = event() ? event()->caseHumans() : nullptr;
    return humans && !humans->isPedestrian(objectId_) ? ObjectKind::Occupant : ObjectKind::Pedestrian;
}

CalcNode* CPositionVelocityDlg::event() const
{
    return shell_.currentEvent();
}

QLineEdit* CPositionVelocityDlg::edit(Field field) const
{
    return edits_[field];
}

// Finds the record afresh at each call, because the current event can change while the window is
// open. It returns a pointer into the event's own data, so writing through it changes the event.
// Null means no event, a position out of range or an id the event does not hold.
PosVel* CPositionVelocityDlg::shownRecord() const
{
    CalcNode* e = event();
    if (!e || position_ < 0 || position_ >= kNumEventPositions)
        return nullptr;
    if (human_) {
        CaHuDataNode* h = e->humanData.findHuman(objectId_);
        // The clamp makes a segment of -1 read the root segment, and a number past the end the
        // last one.
        return h ? &h->positions.at(position_, std::clamp(segment_, 0, HumanPositions::kSegments - 1)) : nullptr;
    }
    CaVeDataNode* v = e->vehicleData.findVehicle(objectId_);
    return v ? &v->records.positions[position_] : nullptr;
}

// The distance from the stored sprung-mass basis to the total-mass one, in the vehicle's own axes
// and not yet turned by its attitude. It is zero for humans and when the vehicle is not found, so
// callers can add it without a test.
std::array<float, 3> CPositionVelocityDlg::basisOffset() const
{
    std::array<float, 3> d {};
    CalcNode* e = event();
    CaVeDataNode* v = e && !human_ ? e->vehicleData.findVehicle(objectId_) : nullptr;
    if (!v)
        return d;
    for (int axis = 0; axis < 3; ++axis) {
        int32_t status = 0;
        d[size_t(axis)] = convertVehicleCGBasis(v->getVehicleNode(), axis, 1, nullptr, status, e->gravity());
    }
    return d;
}

// How far the payload moves the centre of gravity of the vehicle that carries the shown occupant,
// at kitPosition_. Pedestrians, vehicles and occupants without a carrier give zeros.
std::array<float, 3> CPositionVelocityDlg::containingShift() const
{
    std::array<float, 3> shift {};
    CalcNode* e = event();
    if (!e || !human_ || kind() != ObjectKind::Occupant)
        return shift;
    if (CaVeDataNode* carrier = e->getParentVehicleData(objectId_)) {
        const Vector3 c = carrier->calcPayloadCGAdjust(e->id(), kitPosition_);
        shift = {c.x, c.y, c.z};
    }
    return shift;
}

// ---- showing an object ------------------------------------------------------------------------

void CPositionVelocityDlg::refillPositionList()
{
    // setCurrentRow emits currentRowChanged; with filling_ set, onPositionChosen ignores it and
    // does not start displaying the object again from inside this fill.
    filling_ = true;
    if (CalcNode* e = event())
        e->setCurrentPosition(position_);
    positions_->setCurrentRow(position_);
    PosVel* record = nullptr;
    if (CalcNode* e = event()) {
        if (human_) {
            // A human's assigned mark is read from segment 0 whichever segment is shown, the same
            // place where onAssignedClicked writes it.
            if (CaHuDataNode* h = e->humanData.findHuman(objectId_))
                record = &h->positions.at(position_, 0);
        } else if (CaVeDataNode* v = e->vehicleData.findVehicle(objectId_)) {
            record = &v->records.positions[position_];
        }
    }
    assigned_->setChecked(record && record->flag28 != 0);
    filling_ = false;
}

// Switches the window to an object and position. The order is fixed: release the old kits, store
// the new choice, prepare the new kits, then fill the fields from the record. A negative segment
// means the root, and it has no effect for a vehicle.
void CPositionVelocityDlg::displayPosVelDlg(int position, int32_t objectId, int segment)
{
    CalcNode* e = event();
    if (!e || !entriesFound_)
        return;
    if (position < 0 || position > 7) {
        showMessage("Unreachable Code reached!", MsgButtons::Ok, MsgIcon::Error);
        position = 0;
    }
    // Humans are looked up first, so an id found there is never treated as a vehicle.
    const bool isHuman = e->humanData.findHuman(objectId) != nullptr;
    const bool isVehicle = !isHuman && e->vehicleData.findVehicle(objectId) != nullptr;
    if (!isHuman && !isVehicle) {
        refillPositionList();
        return;
    }
    // Showing is no edit: the event is marked for recalculation only when a value changes.
    if (!e->isPositionCalculated(position))
        if (Configuration* configuration = theConfiguration()) {
            configuration->setShowTargets(1);
            e->updatePathSplineVisibility(1);
        }
    KitEchoGuard guard(ignoringKitEchoes_);
    // Must come before the members below are changed: it removes the old human's draggers by the
    // old value of segment_.
    detachFromScene();
    objectId_ = objectId;
    human_ = isHuman;
    // Both are equal while an object is shown. hideAndReset sets kitPosition_ alone to -1, which
    // stops work on the kits but keeps the chosen row.
    position_ = kitPosition_ = position;
    e->setCurrentPosition(position);
    refillPositionList();
    threeD_ = e->header.word(CALC_HEADER::isThreeDimensional) != 0;
    if (human_) {
        segment_ = segment < 0 ? 0 : std::min(segment, HumanPositions::kSegments - 1);
        HumanManager* humans = e->caseHumans();
        if (!humans || !humans->findNode(objectId)) {
            showMessageKey("ErHumanNotFound");
            return;
        }
        // True for the root segment here and, below, for a vehicle that is not towed. fieldEnabled
        // uses it to decide which fields such an object may edit.
        rootOrLead_ = segment_ == 0;
        prepareHuman(*e, position, segment_);
    } else {
        segment_ = -1;
        VehicleManager* vehicles = e->caseVehicles();
        if (!vehicles || !vehicles->findVehicle(objectId)) {
            showMessageKey("ErVehicleNotFound");
            return;
        }
        rootOrLead_ = e->getParentObject(objectId) <= 0;
        prepareVehicle(*e, position);
    }

    // Title: "Set", the window's title and the name; a human's segment in parentheses.
    std::string name;
    if (CalcManager* events = shell_.caseEvents())
        name = events->getObjectName(objectId);
    std::string title = languageText("Set") + " " + languageText("PosVelTitle") + name;
    if (human_) {
        const std::string segmentKey = std::string("HumanSegment") + std::to_string(segment_);
        title += " ( " + languageText(segmentKey) + " )";
    }
    setWindowTitle(QString::fromStdString(title));

    // Fill: a vehicle's record is brought to the sprung-mass basis once, then shown with the
    // total-mass offset when that is the reference.
    PosVel* record = shownRecord();
    if (!record)
        return;
    if (!human_) {
        // The copy is taken before the conversion so that markChanged can tell whether any value
        // moved.
        const PosVel before = *record;
        if (convertRecordToSprungBasis(*record, basisOffset(), totalMassReference())) {
            // The kit is moved before the ground fit below, so that the fit starts from the
            // converted position.
            if (vehicleKit_)
                vehicleKit_->setPosition(record->xPos, record->yPos, record->zPos);
            doAutoPosition(true);
        }
        // The basis mark alone is bookkeeping, not an edit.
        PosVel marked = before;
        // markChanged compares whole records. Putting the new flag76 into the old copy makes the
        // two equal when nothing else differs, so such a record does not mark the event.
        marked.flag76 = record->flag76;
        markChanged(marked);
    }
    displayPosVelDialogData(true, true, true);
    applyEnabledState();
    if (!isVisible())
        show();
    raise();
    // A human seated for the first time at a position its vehicle uses moves the vehicle's
    // centre of gravity.
    if (human_ && newHumanKit_)
        if (CaVeDataNode* carrier = e->getParentVehicleData(objectId_); carrier && carrier->records.positions[position].isUsed)
            doHumanPayloadCalc();
    newHumanKit_ = false;
    // Updated after doHumanPayloadCalc, which passes the former shift to moveOneCG together with
    // the new one. Updating it earlier would make both the same.
    containingShift_ = containingShift();
    applyButton_->setDefault(true);
}

// With reload the values come from the record; without it shown_ is displayed as it stands.
// applyBasis has an effect only with reload, for a vehicle and when total mass is the reference.
void CPositionVelocityDlg::displayPosVelDialogData(bool reload, bool convert, bool applyBasis)
{
    const ObjectKind k = kind();
    if (reload) {
        PosVel* record = shownRecord();
        if (!record)
            return;
        shown_ = loadRecord(*record);
        if (!human_ && applyBasis && totalMassReference()) {
            // The offset lies in the vehicle's axes, so it is turned by the record's attitude
            // before it is added to the position. dataEntryCB subtracts the same turned offset
            // when it stores.
            const std::array<float, 3> rd = turnedOffset(basisOffset(), record->roll, record->pitch, record->yaw);
            for (int i = 0; i < 3; ++i)
                shown_[size_t(i)] += rd[size_t(i)];
        }
    }
    // The values are kept in program units and always shown converted; the flag is kept for the
    // units dialog's call.
    (void)convert;
    // Stops the textChanged handlers from computing U and V while some edits still hold the values
    // of the former object.
    filling_ = true;
    bindFields();
    fields().load();
    // U and V are not among the bound fields, so their captions and texts are set by hand.
    for (Field f : {U, V}) {
        if (const ResourceNode* entry = entryFor(k, f)) {
            labels_[f]->setText(fieldCaption(*entry));
            connectCaption(labels_[f], edits_[f]);
            edits_[f]->setText(fieldText(*entry, shown_[f]));
        }
    }
    filling_ = false;
    // Longer captions (an occupant's, other units) widen the window; it never shrinks under the
    // user's hands.
    if (layout())
        layout()->activate();
    const QSize hint = sizeHint();
    if (hint.width() > width() || hint.height() > height()) {
        // Widened leftwards: the window keeps its right edge at the view's corner and stays on
        // the screen.
        const int grow = std::max(0, hint.width() - width());
        // If the window is 300 wide and the hint asks for 340, grow is 40: the width becomes 340
        // and the window moves 40 to the left, so its right edge stays where it was.
        resize(std::max(width(), hint.width()), std::max(height(), hint.height()));
        if (grow > 0)
            move(x() - grow, y());
        keepOnScreen();
    }
    // A vehicle's U and V follow total, W and sideslip; a human's show the stored pair.
    if (!human_)
        updateHorizontalVelocity();
}

void CPositionVelocityDlg::keepOnScreen()
{
    fitWindowToScreen(this);
}

// Rebuilds the link between edits, entries and shown_, since the entries change with the kind of
// object. load and store work through the pointers given here. U and V are left out because they
// are computed, and kCheckOrder sets the order of the checks.
void CPositionVelocityDlg::bindFields()
{
    const ObjectKind k = kind();
    fields() = DialogFields();
    for (Field f : kCheckOrder)
        fields().add(fieldEntry(k, f), edits_[f], &shown_[f], labels_[f]);
}

// Follows the check box and not the record, so it must run again after the box is clicked or
// refilled.
void CPositionVelocityDlg::applyEnabledState()
{
    const bool assigned = assigned_->isChecked();
    for (int f = 0; f < kFieldCount; ++f) {
        const bool on = fieldEnabled(Field(f), rootOrLead_, threeD_, assigned);
        edits_[size_t(f)]->setEnabled(on);
        labels_[size_t(f)]->setEnabled(on);
    }
}

void CPositionVelocityDlg::onPositionChosen(int row)
{
    // A row of -1 means that the list has no current row. Choosing the row already shown does
    // nothing, so edits in progress are kept.
    if (filling_ || row < 0 || row == position_)
        return;
    // Unapplied edits of the position shown before are dropped.
    displayPosVelDlg(row, objectId_, -1);
}

// The assigned mark is stored at once, without waiting for Apply.
void CPositionVelocityDlg::onAssignedClicked()
{
    CalcNode* e = event();
    PosVel* record = nullptr;
    if (e && human_) {
        if (CaHuDataNode* h = e->humanData.findHuman(objectId_))
            record = &h->positions.at(position_, 0);
    } else {
        record = shownRecord();
    }
    if (record) {
        KitEchoGuard guard(ignoringKitEchoes_);
        const PosVel before = *record;
        record->flag28 = assigned_->isChecked() ? 1 : 0;
        markChanged(before);
        // The default arrow for a vehicle that has no speed yet.
        if (assigned_->isChecked() && !human_ && record->totalVel == 0.0f && vehicleKit_)
            vehicleKit_->setVelocityVector(880.0f * std::cos(record->sideslip), 880.0f * std::sin(record->sideslip),
                                           0.0f);
    }
    applyEnabledState();
}

// Works from the texts, not from shown_, so U and V follow what is being typed. Each text is
// converted to program units (mode 0), and the results go back through fieldText. An empty field
// counts as 0.
void CPositionVelocityDlg::updateHorizontalVelocity()
{
    if (filling_)
        return;
    const ObjectKind k = kind();
    const ResourceNode* total = entryFor(k, Total);
    const ResourceNode* w = entryFor(k, W);
    const ResourceNode* s = entryFor(k, Sideslip);
    const ResourceNode* u = entryFor(k, U);
    const ResourceNode* v = entryFor(k, V);
    if (!total || !w || !s || !u || !v)
        return;
    double uValue = 0, vValue = 0;
    horizontalVelocity(total->convert(float(textNumber(edits_[Total])), 0), w->convert(float(textNumber(edits_[W])), 0),
                       s->convert(float(textNumber(edits_[Sideslip])), 0), uValue, vValue);
    edits_[U]->setText(fieldText(*u, float(uValue)));
    edits_[V]->setText(fieldText(*v, float(vValue)));
}

// ---- Apply ---------------------------------------------------------------------------------------

bool CPositionVelocityDlg::apply()
{
    // Checks the edits and, if they pass, hands them to dataEntryCB. False means that nothing was
    // stored: there was no record, an entry was missing or a check failed.
    PosVel* record = shownRecord();
    if (!record || !entriesFound_)
        return false;
    warningPending_ = false;
    bindFields();
    // store writes into shown_ through the bound pointers and may have replaced some values before
    // a check fails. The copy puts shown_ back as a whole, so that it matches the last accepted
    // values.
    const Values kept = shown_;
    if (!fields().store()) {
        warningPending_ = true;
        shown_ = kept;
        return false;
    }
    // W is a part of the total velocity, so a W too big for the total leaves nothing real for U
    // and V. The W field is selected so that the user can type over it.
    if (!isVerticalVelocityValid(textNumber(edits_[Total]), textNumber(edits_[W]))) {
        warningPending_ = true;
        shown_ = kept;
        edits_[W]->setFocus(Qt::OtherFocusReason);
        edits_[W]->selectAll();
        showMessageKey("ErWVelTooBig");
        return false;
    }
    // U and V as the read-only edits show them.
    const ObjectKind k = kind();
    for (Field f : {U, V})
        if (const ResourceNode* entry = entryFor(k, f))
            shown_[f] = entry->convert(float(textNumber(edits_[f])), 0);
    dataEntryCB();
    return true;
}

// Carries the accepted values from shown_ to the record and the kits. The guard covers the whole
// method, so the kit changes made here do not come back as drags.
void CPositionVelocityDlg::dataEntryCB()
{
    CalcNode* e = event();
    PosVel* record = shownRecord();
    if (!e || !record)
        return;
    KitEchoGuard guard(ignoringKitEchoes_);
    const PosVel before = *record;
    // Stored as shown: rounded to the precision of each field.
    const ObjectKind k = kind();
    // Rounding first makes the record equal to what the user sees, so applying again without an
    // edit does not shift the values by hidden digits.
    shown_ = roundToShown(shown_, k);
    // The mark belongs to the check box; it is saved around storeRecord so that Apply leaves it as
    // it was.
    const uint8_t assigned = record->flag28;
    storeRecord(shown_, *record);
    record->flag28 = assigned;
    if (human_) {
        if (humanKit_) {
            if (segment_ == 0) {
                containingShift_ = containingShift();
                // The record holds the occupant's position with the carrier's shift included,
                // while the kit is placed without it. dragTranslation adds the same shift back.
                humanKit_->setTranslation(record->xPos - containingShift_[0], record->yPos - containingShift_[1],
                                          record->zPos - containingShift_[2]);
                humanKit_->setRotation(record->roll, record->pitch, record->yaw);
            } else {
                // Segments other than the root get a rotation only; their place follows from the
                // body.
                humanKit_->setSegmentRotation(segment_, record->roll, record->pitch, record->yaw);
            }
        }
        doHumanPayloadCalc();
    } else {
        if (totalMassReference()) {
            // The typed position refers to the total mass, but the record is kept on the
            // sprung-mass basis. With a turned offset of (2, 0, 0), a typed X of 100 is stored as
            // 98, and the next load shows 98 + 2 = 100. The attitude used is the one just stored.
            const std::array<float, 3> rd = turnedOffset(basisOffset(), record->roll, record->pitch, record->yaw);
            record->xPos -= rd[0];
            record->yPos -= rd[1];
            record->zPos -= rd[2];
        }
        if (vehicleKit_) {
            vehicleKit_->setPosition(record->xPos, record->yPos, record->zPos);
            vehicleKit_->setOrientation(record->roll, record->pitch, record->yaw);
        }
        // In a two-dimensional event the user cannot switch the ground fit off; in a
        // three-dimensional one it follows the Autoposition option.
        if (!threeD_ || autopositionOn())
            doAutoPosition(true);
        if (record->flag28)
            setVelocityArrow();
    }
    // The record is not read again: shown_ already holds the rounded values in the reference the
    // user typed them in.
    displayPosVelDialogData(false, true, false);
    // Called after the kit and ground-fit steps, so that changes these make to the record count as
    // well.
    markChanged(before);
    containingShift_ = containingShift();
}

// Takes the components from the edits, so U and V must be up to date before the call.
void CPositionVelocityDlg::setVelocityArrow()
{
    const ObjectKind k = kind();
    const ResourceNode* u = entryFor(k, U);
    const ResourceNode* v = entryFor(k, V);
    const ResourceNode* w = entryFor(k, W);
    const ResourceNode* s = entryFor(k, Sideslip);
    if (!vehicleKit_ || !u || !v || !w || !s)
        return;
    const float uValue = u->convert(float(textNumber(edits_[U])), 0);
    const float vValue = v->convert(float(textNumber(edits_[V])), 0);
    const float wValue = w->convert(float(textNumber(edits_[W])), 0);
    if (uValue == 0.0f && vValue == 0.0f && wValue == 0.0f) {
        const float side = s->convert(float(textNumber(edits_[Sideslip])), 0);
        // With no speed the arrow would have no direction, so a short one of 0.18 points along the
        // sideslip angle. At an angle of 0 it is (0.18, 0, 0).
        vehicleKit_->setVelocityVector(0.18f * std::cos(side), 0.18f * std::sin(side), wValue);
    } else {
        vehicleKit_->setVelocityVector(uValue, vValue, wValue);
    }
}

// Marks the case and the event as changed only if the shown record differs from the copy. The
// caller must take that copy of the same record before its first change. The comparison is by
// bytes, so 0.0 and -0.0 count as different.
void CPositionVelocityDlg::markChanged(const PosVel& before)
{
    const PosVel* record = shownRecord();
    CalcNode* e = event();
    if (!record || !e || std::memcmp(record, &before, sizeof before) == 0)
        return;
    shell_.setCaseModified();
    e->markDirty(languageText("DirtyEventSetupPosVel"));
}

// ---- the scene --------------------------------------------------------------------------------

void CPositionVelocityDlg::prepareVehicle(CalcNode& e, int position)
{
    // Asked before the kits are ensured, since afterwards the answer would be yes in either case.
    // A new kit needs the payload shift and a forced ground fit; an existing one has its place
    // already.
    const bool existed = e.getVehicleKit(objectId_, position) != nullptr;
    const int32_t lead = leadUnit(e, objectId_);
    // A missing kit is built from the lead unit, so that the whole tow chain stands in the scene;
    // an existing one needs only its own part ensured.
    e.ensureVehicleKitAndChildren(existed ? objectId_ : lead, position);
    if (!existed)
        e.setKitTransparencyChain(lead, position);
    vehicleKit_ = e.getVehicleKit(objectId_, position);
    if (!vehicleKit_)
        return;
    vehicleKit_->ref();
    if (!e.isPositionCalculated(position))
        vehicleKit_->setTransparency(0.5f);
    // A new kit of a unit with a payload shows its centre of gravity moved by it.
    if (!existed)
        for (int32_t unit : towChain(e, lead))
            if (CaVeDataNode* node = e.vehicleData.findVehicle(unit); node && node->records.payload.payloads[0].payloadExists)
                node->moveOneCG(e.id(), node->calcPayloadCGAdjust(e.id(), position), Vector3(), position, 0, 0);
    vehicleKit_->attachDraggers(&dragFinishCallback);
    // For a vehicle that is not towed this can be the same kit as vehicleKit_. It gets a reference
    // of its own because detachFromScene releases the two separately.
    groundFitKit_ = e.getVehicleKit(lead, position);
    if (groundFitKit_)
        groundFitKit_->ref();
    doAutoPosition(!existed);
    e.buildPathSplines();
}

void CPositionVelocityDlg::prepareHuman(CalcNode& e, int position, int segment)
{
    const bool existed = e.getHumanKit(objectId_, position) != nullptr;
    e.ensureHumanKit(objectId_, position);
    humanKit_ = e.getHumanKit(objectId_, position);
    if (!humanKit_)
        return;
    // The matching unref is in detachFromScene, which must run before another kit is stored in
    // this member.
    humanKit_->ref();
    // FALSE asks for the part without creating it, so a kit that has no such material is left as
    // it is.
    if (auto* material = static_cast<SoMaterial*>(humanKit_->getPart("humMaterial", FALSE)))
        material->transparency.setValue(e.isPositionCalculated(position) ? 0.0f : 0.2f);
    // Only the root segment reports the end of a drag, because that is what starts the new payload
    // calculation for the carrier.
    humanKit_->addSegmentDraggers(segment, segment == 0 ? &dragFinishCallback : nullptr);
    CaHuDataNode* node = e.humanData.findHuman(objectId_);
    HumanManager* humans = e.caseHumans();
    auto* human = humans ? static_cast<HumanNode*>(humans->findNode(objectId_)) : nullptr;
    if (!node || !human)
        return;
    const bool pedestrian = human->isPedestrian();
    const int32_t carrierId = e.getParentObject(objectId_);
    if (!pedestrian && carrierId > 0 && e.vehicleData.findVehicle(carrierId)) {
        containingKit_ = e.getVehicleKit(carrierId, position);
        if (containingKit_) {
            // The carrier is made half transparent and its body unpickable while the occupant is
            // edited. detachFromScene undoes both, so a change here needs its counterpart there.
            containingKit_->ref();
            containingKit_->setTransparency(0.5f);
            containingKit_->setBodyUnpickable();
            e.kitAttached = 1;
        }
        // The seat gives the starting place only when the kit is new. Doing it again would
        // overwrite a position the user has typed or dragged.
        if (!existed) {
            placeInSeat(node->positions.at(position, 0), human->info.location);
            const PosVel& root = node->positions.at(position, 0);
            humanKit_->setTranslation(root.xPos, root.yPos, root.zPos);
            humanKit_->setRotation(root.roll, root.pitch, root.yaw);
        }
    }
    if (!existed)
        applyPosture(node->positions, position, pedestrian, [this](int s, const SegmentAngles& a) {
            humanKit_->setSegmentRotation(s, a.roll, a.pitch, a.yaw);
        });
    // Read by displayPosVelDlg after the fill, where it leads to the first payload calculation for
    // a seated human.
    newHumanKit_ = !existed;
    // The belts of the seat, on the event's first vehicle; a pedestrian sits in no seat.
    if (isSeatLocation(human->info.location) && e.getNumVehicles() > 0)
        if (CaVeDataNode* first = e.vehicleData.findVehicle(e.getCalcVehicleId(0))) {
            const int seat = human->info.location;
            const BeltSegment* seatBelts = first->records.belts.belts[seat];
            if (seatBelts[0].inUse || seatBelts[1].inUse)
                if (VehicleKit* kit = e.getVehicleKit(first->id(), 0))
                    kit->refreshBelt(seat);
        }
}

// Undoes what the prepare methods did and clears each pointer after its release, so it can be
// called again without harm. It reads segment_, which must still be that of the attached human.
void CPositionVelocityDlg::detachFromScene()
{
    // The kits are held while the window shows them: the event may drop its scene meanwhile.
    if (humanKit_) {
        humanKit_->removeSegmentDraggers(std::max(segment_, 0));
        humanKit_->unref();
        humanKit_ = nullptr;
    }
    if (containingKit_) {
        // The look and picking are restored before unref, since the kit may be gone once the
        // reference is given back.
        containingKit_->setTransparency(0.0f);
        containingKit_->connectBodyPickSwitch();
        containingKit_->unref();
        containingKit_ = nullptr;
    }
    if (vehicleKit_) {
        vehicleKit_->removeDraggers();
        vehicleKit_->unref();
        vehicleKit_ = nullptr;
    }
    if (groundFitKit_) {
        groundFitKit_->unref();
        groundFitKit_ = nullptr;
    }
}

// Sets the whole tow chain on the ground at kitPosition_. With force it runs whatever the option
// says; without force a three-dimensional event is fitted only when Autoposition is on. Humans are
// not fitted.
void CPositionVelocityDlg::doAutoPosition(bool force)
{
    CalcNode* e = event();
    if (!e || human_)
        return;
    if (!force && threeD_ && !autopositionOn())
        return;
    if (kitPosition_ < 0 || kitPosition_ >= kNumEventPositions)
        return;
    VehicleKit* kit = groundFitKit_;
    if (!kit || kit->isTrailer())
        return;
    CaVeDataNode* lead = nullptr;
    // Looks for the vehicle that owns the held kit, and stops at the first match. If the event no
    // longer has such a vehicle, nothing is fitted.
    for (int32_t i = 0; i < e->vehicleData.count() && !lead; ++i)
        if (e->vehicleData.vehicleAt(i)->getVehicleKit(kitPosition_) == kit)
            lead = e->vehicleData.vehicleAt(i);
    if (!lead)
        return;
    std::vector<ChainUnit> chain;
    for (int32_t unit : towChain(*e, lead->id())) {
        CaVeDataNode* node = e->vehicleData.findVehicle(unit);
        VehicleKit* unitKit = node ? node->getVehicleKit(kitPosition_) : nullptr;
        // The chain ends at the first unit without a kit, as the units behind it have nothing to
        // be coupled to.
        if (!unitKit)
            break;
        chain.push_back({unitKit, &node->records.positions[kitPosition_]});
    }
    fitChainToGround(chain);
}

// Reads each text back after writing it, so shown_ holds the rounded value. If an entry prints two
// decimals without a unit change, 12.346 becomes 12.35 in both places.
void CPositionVelocityDlg::showXYZ()
{
    const ObjectKind k = kind();
    for (Field f : {X, Y, Z})
        if (const ResourceNode* entry = entryFor(k, f)) {
            edits_[f]->setText(fieldText(*entry, shown_[f]));
            shown_[f] = entry->convert(float(textNumber(edits_[f])), 0);
        }
}

// Takes a kit position from a drag into the record and the edits. Calls that come while the window
// is hidden or changing the kits itself are dropped, as is a call without a record.
void CPositionVelocityDlg::dragTranslation(float x, float y, float z)
{
    PosVel* record = shownRecord();
    CalcNode* e = event();
    if (!record || !e || !isVisible() || ignoringKitEchoes_)
        return;
    KitEchoGuard guard(ignoringKitEchoes_);
    const PosVel before = *record;
    if (human_) {
        // The stored shift is used, not a new one, so that the occupant does not jump during a
        // drag; it is brought up to date when the drag ends.
        const std::array<float, 3> shift =
            e->getParentVehicleData(objectId_) ? containingShift_ : std::array<float, 3> {};
        record->xPos = x + shift[0];
        record->yPos = y + shift[1];
        record->zPos = z + shift[2];
        record->isUsed = 1;
        shown_[X] = record->xPos;
        shown_[Y] = record->yPos;
        shown_[Z] = record->zPos;
    } else {
        record->xPos = x;
        record->yPos = y;
        record->zPos = z;
        record->isUsed = 1;
        // The record keeps the kit's own position. Only the displayed values get the total-mass
        // offset, turned by the current attitude.
        std::array<float, 3> rd {};
        if (totalMassReference())
            rd = turnedOffset(basisOffset(), record->roll, record->pitch, record->yaw);
        shown_[X] = x + rd[0];
        shown_[Y] = y + rd[1];
        shown_[Z] = z + rd[2];
    }
    showXYZ();
    if (!human_) {
        doAutoPosition(false);
        e->buildPathSplines();
    }
    markChanged(before);
}

// The index selects roll, pitch, yaw or sideslip, from 0 to 3; a human has no sideslip here. The
// angle goes straight to the record, and its text is set to match.
void CPositionVelocityDlg::dragAngle(int which, float angle, bool unwrap)
{
    PosVel* record = shownRecord();
    if (!record || !isVisible() || which < 0 || which > 3 || ignoringKitEchoes_)
        return;
    if (which == 3 && human_)
        return;
    const PosVel before = *record;
    float* stored[4] = {&record->roll, &record->pitch, &record->yaw, &record->sideslip};
    const Field fields[4] = {Roll, Pitch, Yaw, Sideslip};
    // The angle is brought near the stored one, so that a dragger passing its end of range does
    // not make the value jump by a turn.
    if (unwrap)
        angle = wrapAngleNear(angle, *stored[which]);
    // An infinite or undefined angle is dropped before anything in the record changes.
    if (!std::isfinite(angle))
        return;
    record->isUsed = 1;
    *stored[which] = angle;
    if (const ResourceNode* entry = entryFor(kind(), fields[which]))
        edits_[fields[which]]->setText(fieldText(*entry, angle));
    markChanged(before);
}

void CPositionVelocityDlg::dragFinished()
{
    if (!isVisible() || ignoringKitEchoes_)
        return;
    KitEchoGuard guard(ignoringKitEchoes_);
    if (human_) {
        // The root segment's draggers were left: the occupants' share of the vehicle's mass.
        doHumanPayloadCalc();
        // Follows the calculation, which still needs the shift from before the drag.
        containingShift_ = containingShift();
        return;
    }
    doAutoPosition(false);
    if (CalcNode* e = event())
        e->buildPathSplines();
}

// Recomputes the carrier's centre of gravity after its occupant was placed or moved. It does
// nothing for a vehicle, for an event type that carries no humans or for a human without a
// carrier.
void CPositionVelocityDlg::doHumanPayloadCalc()
{
    CalcNode* e = event();
    if (!e || !human_ || e->header.word(CALC_HEADER::carriesHumans) == 0)
        return;
    if (kitPosition_ < 0 || kitPosition_ >= kNumEventPositions)
        return;
    const int32_t carrierId = e->getParentObject(objectId_);
    CaVeDataNode* carrier = carrierId > 0 ? e->vehicleData.findVehicle(carrierId) : nullptr;
    if (!carrier)
        return;
    PosVel& carried = carrier->records.positions[kitPosition_];
    carried.vector64[0] = carried.vector64[1] = carried.vector64[2] = 0.0f;
    // The new shift, rounded as the vehicle's position fields print (no unit conversion).
    const Vector3 shift = carrier->calcPayloadCGAdjust(e->id(), kitPosition_);
    // Indexed by field like the rounded values, which relies on X, Y and Z being 0, 1 and 2. A
    // field without an entry keeps its unrounded shift and an empty format.
    std::string formats[3];
    float rounded[3] = {shift.x, shift.y, shift.z};
    for (Field f : {X, Y, Z})
        if (const ResourceNode* entry = entryFor(ObjectKind::Vehicle, f)) {
            formats[f] = fieldFormat(*entry);
            rounded[f] = float(roundByFormat(formats[f], rounded[f]));
        }
    // Gets the new shift and the one applied before, so containingShift_ must still hold the old
    // value here. Callers refresh it afterwards.
    carrier->moveOneCG(e->id(), Vector3(rounded[0], rounded[1], rounded[2]),
                       Vector3(containingShift_[0], containingShift_[1], containingShift_[2]), kitPosition_, 1, 1,
                       formats[0], formats[1], formats[2]);
    if (CalcManager* events = shell_.caseEvents())
        events->markMeshDirty(carrier->id());
    if (VehicleKit* kit = carrier->getVehicleKit(0)) {
        kit->setTransparency(0.2f);
        kit->setBodyUnpickable();
        // The new kit is referenced before the former one is restored and released. If it is the
        // kit already held, the single reference is kept, which matches the single unref in
        // detachFromScene.
        if (kit != containingKit_) {
            kit->ref();
            if (containingKit_) {
                containingKit_->setTransparency(0.0f);
                containingKit_->connectBodyPickSwitch();
                containingKit_->unref();
            }
            containingKit_ = kit;
        }
    }
    // The window goes on showing the occupant's own record, which the recomputation left alone.
    displayPosVelDialogData(true, true, false);
}

// ---- the view's calls -------------------------------------------------------------------------

void CPositionVelocityDlg::currentAttitude(float& roll, float& pitch, float& yaw) const
{
    roll = shown_[Roll];
    pitch = shown_[Pitch];
    yaw = shown_[Yaw];
    // The record is preferred because dragAngle writes the angle there and to the edit but does
    // not update shown_.
    if (const PosVel* record = shownRecord()) {
        roll = record->roll;
        pitch = record->pitch;
        yaw = record->yaw;
    }
}

// Moves the displayed position by an offset without touching the record or shown_. Mode 1 converts
// from program units to shown units.
void CPositionVelocityDlg::shiftShownPosition(float x, float y, float z)
{
    const float offset[3] = {x, y, z};
    const ObjectKind k = kind();
    for (Field f : {X, Y, Z}) {
        const ResourceNode* entry = entryFor(k, f);
        if (!entry)
            continue;
        const double shown = textNumber(edits_[f]);
        // The offset is rounded like the field itself. With two decimals and no unit change,
        // 100.00 less an offset of 2.004 gives 98.00.
        const double delta = roundByFormat(fieldFormat(*entry), entry->convert(offset[f], 1));
        edits_[f]->setText(QString::fromStdString(formatNumber(fieldFormat(*entry), shown - delta)));
    }
}

// Loads the record again, so edits not yet applied are lost.
void CPositionVelocityDlg::redisplay()
{
    if (objectId_ != 0 && shownRecord())
        displayPosVelDialogData(true, true, true);
}

void CPositionVelocityDlg::hideAndReset()
{
    detachFromScene();
    // At -1, doAutoPosition and doHumanPayloadCalc return early until displayPosVelDlg sets a
    // position again.
    kitPosition_ = -1;
    hide();
}

// Hides the window without storing the edits. The guard outlives the release of the kits, so
// sensors set off by that run while drags are ignored.
void CPositionVelocityDlg::reject()
{
    KitEchoGuard guard(ignoringKitEchoes_);
    detachFromScene();
    hide();
}

void CPositionVelocityDlg::closeEvent(QCloseEvent* event)
{
    detachFromScene();
    // The parameter hides the method of the same name, hence the explicit this.
    if (CalcNode* e = this->event())
        e->setCurrentPosition(-1);
    shell_.setStatusText("");
    shell_.redraw();
    hide();
    // The window is already hidden, so the close itself is refused and the object stays ready to
    // be shown again.
    event->ignore();
}

void CPositionVelocityDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter applies (the default button); Esc hides.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handled here and not passed on; otherwise the dialog would also press the default button
        // and apply twice.
        apply();
        return;
    }
    CQelDialog::keyPressEvent(event);
}

namespace {

// A plain function, because the draggers take a function pointer. It uses neither argument and
// reaches the program through the kit host.
void dragFinishCallback(void*, SoDragger*)
{
    kitHost().notifyPosVelDragFinished();
}

}  // namespace
