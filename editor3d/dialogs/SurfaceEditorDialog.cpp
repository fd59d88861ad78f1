/*
 * Edits the placement of a surface, or of one of its vertices, and drives the drawing of its
 * faces. The typed numbers follow one path, from the fields through the range checks into display_
 * and placement_ and on to the editor, while the setters fill the same stores from outside. The
 * pick mode decides what Apply acts on: choosing one sets the surface kit's edit mode and enables
 * or disables controls from a table row. The buttons act directly on the controller's current
 * surface, which is fetched at each use because it can be null. The last class forwards the
 * controller's calls while the window exists.
 */
#include "editor3d/dialogs/SurfaceEditorDialog.h"

#include "editor3d/Editor.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/nodes/SoSelection.h>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace editor3d {

namespace {

// The entries by mode: human, vehicle, environment.
const char* const kSurfacePosition[3] = {"EdHuPosCoord", "EdVePosCoord", "EdEnPosCoord"};
// One entry serves three fields: Roll, Pitch and Yaw share the angle entry of the mode and differ
// by component, 0 to 2.
const char* const kSurfaceAngle[3] = {"EdHuPosAngle", "EdVePosAngle", "EdEnPosAngle"};

// Indexed by Field, like the caption ids, edits_, captions_ and display_. A change in the order of
// Field has to be carried through all of them.
const int kSurfaceEditIds[6] = {SurfaceEditorDialog::IDC_X,    SurfaceEditorDialog::IDC_Y,     SurfaceEditorDialog::IDC_Z,
                         SurfaceEditorDialog::IDC_ROLL, SurfaceEditorDialog::IDC_PITCH, SurfaceEditorDialog::IDC_YAW};
const int kSurfaceCaptionIds[6] = {4042, 4044, 4046, 4048, 4050, 4052};

QString surfaceText(const char* label)
{
    return QString::fromStdString(languageText(label));
}

// Null when there is no resource table or no node of that name; callers check for it and then
// leave the value unconverted or the text as it is.
ResourceNode* findSurfaceEntry(const char* label)
{
    Resources* resources = theResources();
    return resources ? resources->findNode(label) : nullptr;
}

// Turns a table cell into a widget state. Unchanged leaves the widget as earlier calls set it, so
// the state after a mode change can depend on what came before.
void setSurfaceEnabling(QWidget* widget, Enabling enabling)
{
    if (enabling != Enabling::Unchanged)
        widget->setEnabled(enabling == Enabling::On);
}

}  // namespace

// Builds the controls, connects them, and then sets the opening state: vertex mode, position
// fields enabled, angles and the three face buttons disabled. The order matters for the pick
// buttons, whose handlers are connected before one is checked.
SurfaceEditorDialog::SurfaceEditorDialog(Editor* editor, QWidget* parent) : CQelDialog(parent), editor_(editor)
{
    // Modeless, with a title bar and no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    setWindowTitle(surfaceText("EdSurfaceEditorTitle"));

    auto* columns = new QHBoxLayout;
    // Left: position and angles above the transform-space choice.
    auto* left = new QGridLayout;
    for (int i = 0; i < FieldCount; ++i) {
        captions_[i] = withControlId(new QLabel, kSurfaceCaptionIds[i]);
        captions_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edits_[i] = withControlId(new QLineEdit, kSurfaceEditIds[i]);
        edits_[i]->setAlignment(Qt::AlignRight);
        left->addWidget(captions_[i], i, 0);
        left->addWidget(edits_[i], i, 1);
        connectCaption(captions_[i], edits_[i]);
    }
    space_ = withControlId(new QComboBox, IDC_SPACE);
    for (const std::string& shown : sortedSpaceTexts(languageText("EdXformGlobal"), languageText("EdXformLocal")))
        space_->addItem(QString::fromStdString(shown));
    space_->setCurrentIndex(0);
    // Connected after the list is filled and its first item chosen, so building the box does not
    // run this handler. The texts are sorted, so isGlobalFrame has to work out which index means
    // global.
    connect(space_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { globalFrame_ = isGlobalFrame(index); });
    left->addWidget(space_, FieldCount, 0, 1, 2);
    left->setRowStretch(FieldCount + 1, 1);
    columns->addLayout(left);

    // Right: the pick mode, the bind choice (shown, never available), the face buttons.
    auto* right = new QVBoxLayout;
    auto* pickBox = new QGroupBox;
    auto* pickLayout = new QVBoxLayout(pickBox);
    pickCaption_ = withControlId(new QLabel, IDC_PICK_CAPTION);
    pickLayout->addWidget(pickCaption_);
    const int pickIds[3] = {IDC_PICK_OBJECT, IDC_PICK_FACE, IDC_PICK_VERTEX};
    const char* choices[3] = {"EdBindObject", "EdBindFace", "EdBindVertex"};
    for (int i = 0; i < 3; ++i) {
        pick_[i] = withControlId(new QRadioButton(surfaceText(choices[i])), pickIds[i]);
        pickLayout->addWidget(pick_[i]);
        // The loop index is also the mode's value, so pick_[0] is Object, pick_[1] Face and
        // pick_[2] Vertex; pickMode relies on the same order. The handler below captures its own
        // copy of the mode.
        const auto mode = static_cast<SurfacePickMode>(i);
        // A change of choice makes two buttons emit toggled, one going off and one going on.
        // Acting on the second alone runs the mode change once.
        connect(pick_[i], &QRadioButton::toggled, this, [this, mode](bool on) {
            if (on)
                choosePickMode(mode);
        });
    }
    right->addWidget(pickBox);
    auto* bindBox = new QGroupBox;
    auto* bindLayout = new QVBoxLayout(bindBox);
    bindCaption_ = withControlId(new QLabel, IDC_BIND_CAPTION);
    bindLayout->addWidget(bindCaption_);
    const int bindIds[3] = {IDC_BIND_OBJECT, IDC_BIND_FACE, IDC_BIND_VERTEX};
    for (int i = 0; i < 3; ++i) {
        bind_[i] = withControlId(new QRadioButton(surfaceText(choices[i])), bindIds[i]);
        bindLayout->addWidget(bind_[i]);
    }
    right->addWidget(bindBox);
    auto* faceButtons = new QHBoxLayout;
    add_ = withControlId(new QPushButton, IDC_ADD);
    end_ = withControlId(new QPushButton, IDC_END);
    reverse_ = withControlId(new QPushButton, IDC_REVERSE);
    for (QPushButton* button : {add_, end_, reverse_}) {
        // Push buttons in a dialog are auto-default, so one that has the focus would take over
        // Enter. Turning this off leaves Enter to Apply.
        button->setAutoDefault(false);
        faceButtons->addWidget(button);
    }
    right->addLayout(faceButtons);
    right->addStretch(1);
    columns->addLayout(right);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    apply_ = withControlId(new QPushButton(surfaceText("EdApplyButton")), IDC_APPLY);
    // The default button: Enter in any field presses it.
    apply_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addStretch(1);
    whole->addLayout(buttons);
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
    connect(add_, &QPushButton::clicked, this, [this] { addPoints(); });
    connect(end_, &QPushButton::clicked, this, [this] { endFace(); });
    connect(reverse_, &QPushButton::clicked, this, [this] { reverseNormal(); });

    // As it opens: the vertex of a face being drawn is typed; the object and face modes wait for
    // a surface to be selected.
    {
        // Blocks toggled while the button is checked, since its handler would set the edit mode of
        // a surface that may already be current. The block ends with the braces.
        const QSignalBlocker quiet(pick_[2]);
        pick_[2]->setChecked(true);
    }
    pick_[0]->setEnabled(false);
    pick_[1]->setEnabled(false);
    // Three fields from Roll on, so Roll, Pitch and Yaw are greyed while X, Y and Z stay open for
    // typing a vertex.
    enableGroup(Roll, false);
    reverse_->setEnabled(false);
    end_->setEnabled(false);
    add_->setEnabled(false);
    bind_[0]->setChecked(true);
    for (QRadioButton* radio : bind_)
        radio->setEnabled(false);
    bindCaption_->setEnabled(false);
    bool invalid = false;
    // Taken without the message of modeForUse; refreshLabels below goes through that method and
    // reports an invalid mode.
    const int mode = dialogEntryMode(theConfiguration() ? theConfiguration()->currentMode : 2, invalid);
    for (int i = 0; i < FieldCount; ++i)
        writeField(static_cast<Field>(i), mode);
    refreshLabels();
}

// Picks the table by field and the name by mode: mode 1 with Pitch gives "EdVePosAngle". A mode
// outside 0 to 2 is treated as 2, so 5 with X gives "EdEnPosCoord", and the arrays are not read
// past their ends.
ResourceNode* SurfaceEditorDialog::entry(Field field, int mode) const
{
    const int m = mode >= 0 && mode <= 2 ? mode : 2;
    return findSurfaceEntry(field < Roll ? kSurfacePosition[m] : kSurfaceAngle[m]);
}

// Shows the error message if the mode is invalid, yet still returns a mode for the caller to go on
// with. With no configuration it starts from mode 2.
int SurfaceEditorDialog::modeForUse(bool& invalid) const
{
    const int mode = dialogEntryMode(theConfiguration() ? theConfiguration()->currentMode : 2, invalid);
    if (invalid)
        showMessageKey("ErInvalidMode", MsgButtons::Ok, MsgIcon::Error);
    return mode;
}

// Shows display_[field], which must hold the value in displayed units before the call. Without an
// entry there is no format, and the old text stays.
void SurfaceEditorDialog::writeField(Field field, int mode)
{
    ResourceNode* found = entry(field, mode);
    if (!found)
        return;
    // Values as they are, except that a value shown as zero has no sign.
    edits_[field]->setText(
        QString::fromStdString(withoutNegativeZero(fieldValueText(found->format, display_[field], false))).trimmed());
}

// Pass X for the position or Roll for the angles; three consecutive fields are switched together
// with their captions.
void SurfaceEditorDialog::enableGroup(int first, bool on)
{
    for (int i = first; i < first + 3; ++i) {
        edits_[i]->setEnabled(on);
        captions_[i]->setEnabled(on);
    }
}

// Reads the texts again on each activation, so captions and units follow a mode changed elsewhere.
// The button texts are set here too; the constructor creates those buttons empty.
void SurfaceEditorDialog::refreshLabels()
{
    pickCaption_->setText(surfaceText("SurfacePickMode") + QStringLiteral(" :"));
    bindCaption_->setText(surfaceText("SurfaceBindMode") + QStringLiteral(" :"));
    add_->setText(surfaceText("SurfaceAddPoint"));
    end_->setText(surfaceText("EdClosePolyBtn"));
    reverse_->setText(surfaceText("SurfaceReverseNormal"));
    bool invalid = false;
    const int mode = modeForUse(invalid);
    // Two rounds, one for each entry. The second starts at Roll, so its texts 0, 1 and 2 go to the
    // captions of Roll, Pitch and Yaw. A missing entry leaves its three captions as they were.
    for (int first : {static_cast<int>(X), static_cast<int>(Roll)}) {
        ResourceNode* found = entry(static_cast<Field>(first), mode);
        if (!found)
            continue;
        const std::array<std::string, 3> names = {found->componentNames[0], found->componentNames[1],
                                                  found->componentNames[2]};
        const auto texts = surfaceCoordCaptions(mode, found->text, found->unitName().value_or(""), names);
        for (int i = 0; i < 3; ++i)
            captions_[first + i]->setText(QString::fromStdString(texts[i]));
    }
}

// Keeps the internal values in placement_ unchanged and their converted form in display_. Each
// display_ value is set before writeField, which reads it.
void SurfaceEditorDialog::setTranslation(float x, float y, float z)
{
    placement_.x = x;
    placement_.y = y;
    placement_.z = z;
    bool invalid = false;
    const int mode = modeForUse(invalid);
    const float internal[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        ResourceNode* found = entry(static_cast<Field>(X + i), mode);
        display_[X + i] = found ? found->convert(internal[i], 1) : internal[i];
        writeField(static_cast<Field>(X + i), mode);
    }
}

void SurfaceEditorDialog::setRotation(float yaw, float pitch, float roll)
{
    placement_.roll = roll;
    placement_.pitch = pitch;
    placement_.yaw = yaw;
    bool invalid = false;
    const int mode = modeForUse(invalid);
    // Reordered from the argument order yaw, pitch, roll to the field order, so that index i
    // matches Roll + i.
    const float internal[3] = {roll, pitch, yaw};
    for (int i = 0; i < 3; ++i) {
        ResourceNode* found = entry(static_cast<Field>(Roll + i), mode);
        display_[Roll + i] = found ? found->convert(internal[i], 1) : internal[i];
        writeField(static_cast<Field>(Roll + i), mode);
    }
}

// Gives the placement last set or applied; text typed since then is not included. The angles come
// out as roll, pitch, yaw, the reverse of setRotation.
void SurfaceEditorDialog::getPlacement(float& x, float& y, float& z, float& roll, float& pitch, float& yaw) const
{
    x = placement_.x;
    y = placement_.y;
    z = placement_.z;
    roll = placement_.roll;
    pitch = placement_.pitch;
    yaw = placement_.yaw;
}

// Object is the fallback, returned also when no button is checked.
SurfacePickMode SurfaceEditorDialog::pickMode() const
{
    if (pick_[2]->isChecked())
        return SurfacePickMode::Vertex;
    if (pick_[1]->isChecked())
        return SurfacePickMode::Face;
    return SurfacePickMode::Object;
}

// Reads, checks and stores all six numbers before the surface is changed; the first refusal
// returns false with display_ and placement_ as they were. True means that the values were taken,
// not that the surface moved: it is also returned without an editor and after the ErPickFace
// message.
bool SurfaceEditorDialog::apply()
{
    // In face mode Apply stops before reading anything, so typed text stays in the fields and no
    // message appears.
    if (pick_[1]->isChecked())
        return false;
    // The numbers go into a copy first. The loop covers all six fields, including a group that is
    // disabled at the moment.
    std::array<float, FieldCount> typed = display_;
    for (int i = 0; i < FieldCount; ++i) {
        double number = 0;
        if (!takeFieldNumber(edits_[i], plainCaption(captions_[i]->text()), number))
            return false;
        typed[i] = static_cast<float>(number);
    }
    bool invalid = false;
    int mode = modeForUse(invalid);
    // The range checks in the order X, Y, Z, Roll, Pitch, Yaw: the first value outside its valid
    // range stops Apply with the focus in its field.
    for (int i = 0; i < FieldCount; ++i) {
        ResourceNode* found = entry(static_cast<Field>(i), mode);
        // A true result means out of range. The component is i % 3: for Pitch, i is 4 and 4 % 3 is
        // 1, the second component of the angle entry. A field without an entry is not checked.
        if (found && checkCoordRange(typed[i], *found, i % 3)) {
            edits_[i]->setFocus(Qt::OtherFocusReason);
            edits_[i]->selectAll();
            return false;
        }
    }
    display_ = typed;
    mode = modeForUse(invalid);
    float internal[FieldCount];
    for (int i = 0; i < FieldCount; ++i) {
        ResourceNode* found = entry(static_cast<Field>(i), mode);
        // Direction 0 converts displayed values to internal ones, the reverse of the setters'
        // direction 1.
        internal[i] = found ? found->convert(display_[i], 0) : display_[i];
    }
    placement_.x = internal[X];
    placement_.y = internal[Y];
    placement_.z = internal[Z];
    placement_.roll = internal[Roll];
    placement_.pitch = internal[Pitch];
    placement_.yaw = internal[Yaw];
    for (int i = 0; i < FieldCount; ++i)
        writeField(static_cast<Field>(i), mode);
    // Read from the box once more, so the frame passed on below matches what the user sees at this
    // moment.
    globalFrame_ = isGlobalFrame(space_->currentIndex());
    if (!editor_)
        return true;
    // Remembered before the values go in, so that the same mode can be handed to choosePickMode
    // afterwards.
    const SurfacePickMode chosen = pickMode();
    // A copy: the surface's sensors refresh this dialog while the values go in.
    const ShapePlacement placement = placement_;
    if (applySurfaceDialog(*editor_, chosen, globalFrame_, placement) == SurfaceApplied::FaceMode)
        showMessageKey("ErPickFace", MsgButtons::Ok, MsgIcon::Error);
    // Sets the kit's edit mode and the controls for the chosen mode again after the surface has
    // been changed. It has no effect if another pick button has been checked in the meantime.
    choosePickMode(chosen);
    return true;
}

// Reached from the pick buttons, from apply and from resetPickMode. It needs both a checked button
// for the mode and a current surface; otherwise kit and controls stay as they are. A button can
// thus be chosen without a surface, and its table row is then not applied.
void SurfaceEditorDialog::choosePickMode(SurfacePickMode mode)
{
    PickableSurfaceKit* surface = editor_ ? editor_->toolController().currentSurfaceKit() : nullptr;
    if (!pickRadio(mode)->isChecked() || !surface)
        return;
    const PickModeControls& row = pickModeControls(mode);
    surface->setEditMode(row.kitEditMode);
    setSurfaceEnabling(add_, row.add);
    setSurfaceEnabling(end_, row.end);
    setSurfaceEnabling(reverse_, row.reverseNormal);
    if (row.position != Enabling::Unchanged)
        enableGroup(X, row.position == Enabling::On);
    if (row.angles != Enabling::Unchanged)
        enableGroup(Roll, row.angles == Enabling::On);
}

// Makes the object and face modes available and returns to Object, the counterpart of the opening
// state in which both are disabled.
void SurfaceEditorDialog::resetPickMode()
{
    pick_[0]->setEnabled(true);
    pick_[1]->setEnabled(true);
    {
        // With the handlers silenced, the mode change runs once, through the explicit call below,
        // and not from the buttons as well.
        const QSignalBlocker quiet0(pick_[0]);
        const QSignalBlocker quiet1(pick_[1]);
        const QSignalBlocker quiet2(pick_[2]);
        // Checked before the others are cleared, because Qt does not let the checked button of an
        // exclusive set be unchecked directly.
        pick_[0]->setChecked(true);
        pick_[1]->setChecked(false);
        pick_[2]->setChecked(false);
    }
    choosePickMode(SurfacePickMode::Object);
    // Comes after choosePickMode so that Add ends up enabled whatever the Object row says about
    // it.
    add_->setEnabled(true);
}

void SurfaceEditorDialog::enableAddButton(bool on)
{
    add_->setEnabled(on);
}

// A request to enable is granted if the current surface can close its face, or if there is no
// surface to ask. A request to disable takes effect at once.
void SurfaceEditorDialog::enableEnd(bool on)
{
    PickableSurfaceKit* surface = editor_ ? editor_->toolController().currentSurfaceKit() : nullptr;
    end_->setEnabled(on && (!surface || surface->canCloseFace()));
}

// Disables Add first, so a second click cannot start the same step again, then selects the
// surface, switches the editor's mode and reopens the last face, in that order.
void SurfaceEditorDialog::addPoints()
{
    add_->setEnabled(false);
    PickableSurfaceKit* surface = editor_ ? editor_->toolController().currentSurfaceKit() : nullptr;
    if (!surface)
        return;
    // Skipped when the surface is already the current object, which avoids selecting it a second
    // time.
    if (editor_->currentObject() != surface)
        editor_->root(ViewerSlot::Perspective)->select(surface);
    editor_->setEditMode(7);
    surface->reopenLastFace();
}

// Disables End, closes the face and then looks at the editor's mode. The mode has to be read after
// closeFace, since closing can end the editing and so decide whether Add becomes available.
void SurfaceEditorDialog::endFace()
{
    enableEnd(false);
    PickableSurfaceKit* surface = editor_ ? editor_->toolController().currentSurfaceKit() : nullptr;
    if (surface)
        surface->closeFace();
    // Back in the select mode (a face added with Add ends its editing): more may be added.
    if (editor_ && editor_->editMode() == 0)
        add_->setEnabled(true);
}

void SurfaceEditorDialog::reverseNormal()
{
    PickableSurfaceKit* surface = editor_ ? editor_->toolController().currentSurfaceKit() : nullptr;
    if (surface)
        surface->reverseFaceNormal();
}

void SurfaceEditorDialog::changeEvent(QEvent* event)
{
    CQelDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        refreshLabels();
}

// --- The controller's side ----------------------------------------------------------------------

SurfaceObjectDialog::SurfaceObjectDialog(Editor* editor, QWidget* parent)
    : dialog_(new SurfaceEditorDialog(editor, parent))
{
}

// The QPointer is null if the parent has already deleted the window, and deleting null does
// nothing.
SurfaceObjectDialog::~SurfaceObjectDialog()
{
    delete dialog_.data();
}

void SurfaceObjectDialog::setTranslation(float x, float y, float z)
{
    if (dialog_)
        dialog_->setTranslation(x, y, z);
}

void SurfaceObjectDialog::setRotation(float yaw, float pitch, float roll)
{
    if (dialog_)
        dialog_->setRotation(yaw, pitch, roll);
}

// Leaves the six variables untouched when the window is gone, so the caller should give them
// values beforehand. The last three are filled as roll, pitch, yaw.
void SurfaceObjectDialog::getPlacement(float& x, float& y, float& z, float& a, float& b, float& c)
{
    if (dialog_)
        dialog_->getPlacement(x, y, z, a, b, c);
}

void SurfaceObjectDialog::showDialog()
{
    if (!dialog_)
        return;
    dialog_->show();
    // Placed once, when first shown; from then on it comes back where the user left it (a
    // dialog shown again is otherwise centred over its owner anew).
    dialog_->setAttribute(Qt::WA_Moved);
    dialog_->raise();
}

void SurfaceObjectDialog::hideDialog()
{
    if (dialog_)
        dialog_->hide();
}

// Also false when the window has been deleted, so callers need no separate test for that.
bool SurfaceObjectDialog::isDialogShown() const
{
    return dialog_ && dialog_->isVisible();
}

void SurfaceObjectDialog::setEditedVertex(int index)
{
    if (dialog_)
        dialog_->setEditedVertex(index);
}

// Without a window the answer is true, meaning the global frame.
bool SurfaceObjectDialog::globalFrame() const
{
    return !dialog_ || dialog_->globalFrame();
}

void SurfaceObjectDialog::enableEnd(bool on)
{
    if (dialog_)
        dialog_->enableEnd(on);
}

void SurfaceObjectDialog::enableAdd(bool on)
{
    if (dialog_)
        dialog_->enableAddButton(on);
}

void SurfaceObjectDialog::resetPickMode()
{
    if (dialog_)
        dialog_->resetPickMode();
}

}  // namespace editor3d
