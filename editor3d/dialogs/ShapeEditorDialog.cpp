/*
 * Lets a user read and type the placement and size of one edited object. Values are held twice:
 * placement_ in internal units, values_ as the numbers displayed for the current mode. The setters
 * and objectToDialog convert internal values to displayed ones and write the fields; apply goes
 * the other way, from typed text through the checks into both stores and then into the editor. The
 * resource entry found for member, field and mode supplies format and conversion. The second class
 * forwards the controller's calls to the window through a QPointer, which turns null if the
 * window's parent deletes it first.
 */
#include "editor3d/dialogs/ShapeEditorDialog.h"

#include "editor3d/Editor.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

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

using F = ShapeField;

// The controls of one member: edits of X, Y, Z, Roll, Pitch, Yaw, of the sizes, the combo box,
// the three radio buttons (0: none), the title.
struct MemberControls {
    int position[3];
    int angle[3];
    // The order of this list is the order of the rows on the right side of the dialog. An empty
    // list, as for Group, produces no size rows.
    std::vector<std::pair<ShapeField, int>> sizes;
    int combo;
    int radios[3];
    // A label of the language table. Null makes the constructor use a fixed English title instead.
    const char* title;
};

// The tables are function statics, built on the first call and kept to the end of the program, so
// the returned reference stays valid and callers need no copy.
const MemberControls& controlsOf(ShapeMember member)
{
    static const MemberControls box = {{3286, 3287, 3288}, {3289, 3290, 3291},
                                       {{F::Length, 3292}, {F::Width, 3175}, {F::Height, 3279}},
                                       3363, {3354, 3355, 3356}, "EdBoxEditorTitle"};
    static const MemberControls cone = {{3293, 3294, 3295}, {3296, 3297, 3298}, {{F::Radius, 3299}, {F::Length, 3300}},
                                        3364, {3357, 3358, 3359}, "EdConeEditorTitle"};
    static const MemberControls cylinder = {{3301, 3302, 3303}, {3304, 3305, 3306},
                                            {{F::Radius, 3307}, {F::Length, 3174}}, 3365, {3360, 3361, 3362},
                                            "EdCylinderEditorTitle"};
    static const MemberControls sphere = {{3314, 3315, 3316}, {3317, 3318, 3319}, {{F::Radius, 3181}}, 3367,
                                          {3177, 3178, 3179}, "EdSphereEditorTitle"};
    static const MemberControls text = {{3168, 3169, 3170}, {3171, 3172, 3173}, {{F::TextHeight, 3176}}, 3163,
                                        {0, 0, 0}, "EdTextEditorTitle"};
    // The ids run downwards here: X is 3406, Z is 3404, Roll is 3403 and Yaw is 3401. Do not
    // derive one from another by adding an index.
    static const MemberControls group = {{3406, 3405, 3404}, {3403, 3402, 3401}, {}, 3407, {0, 0, 0}, nullptr};
    switch (member) {
    case ShapeMember::Box: return box;
    case ShapeMember::Cone: return cone;
    case ShapeMember::Cylinder: return cylinder;
    case ShapeMember::Sphere: return sphere;
    case ShapeMember::Text: return text;
    case ShapeMember::Group: return group;
    }
    // Reached when the value matches no case above; the box's controls then stand in, so a valid
    // reference is returned.
    return box;
}

// The captions' ids: X, Y, Z, Roll, Pitch, Yaw; the sizes.
int captionIdOf(ShapeField field)
{
    switch (field) {
    case F::X: return 3157;
    case F::Y: return 3158;
    case F::Z: return 3159;
    case F::Roll: return 3160;
    case F::Pitch: return 3161;
    case F::Yaw: return 3162;
    case F::Length: return 3164;
    case F::Width: return 3165;
    // Both heights share one caption id. This causes no clash, since the box lists Height and the
    // text lists TextHeight, and no member lists both.
    case F::Height:
    case F::TextHeight: return 3166;
    case F::Radius: return 3180;
    }
    return 0;
}

QString text(const char* label)
{
    return QString::fromStdString(languageText(label));
}

void sayInvalidMode()
{
    showMessageKey("ErInvalidMode", MsgButtons::Ok, MsgIcon::Error);
}

}  // namespace

// Writes member just in the cases that return true; on false the caller's variable keeps its old
// value and must not be read as a result.
bool shapeMemberOfKind(DialogKind kind, ShapeMember& member)
{
    switch (kind) {
    case DialogKind::Box: member = ShapeMember::Box; return true;
    case DialogKind::Cone: member = ShapeMember::Cone; return true;
    case DialogKind::Cylinder: member = ShapeMember::Cylinder; return true;
    case DialogKind::Sphere: member = ShapeMember::Sphere; return true;
    case DialogKind::Text: member = ShapeMember::Text; return true;
    case DialogKind::Group: member = ShapeMember::Group; return true;
    default: return false;
    }
}

// Creates the controls from the member's table, fills edits_ and captions_ by field, and ends by
// writing zero values and captions. Later methods find controls through these maps and not by
// position, so a member without some field simply has no entry for it.
ShapeEditorDialog::ShapeEditorDialog(ShapeMember member, Editor* editor, QWidget* parent)
    : CQelDialog(parent), member_(member), editor_(editor)
{
    // Modeless, with a title bar and no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    const MemberControls& ids = controlsOf(member);
    setWindowTitle(ids.title ? text(ids.title) : QStringLiteral("Grouped Object Editor"));

    auto* columns = new QHBoxLayout;
    // Left: position and angles above the transform-space choice.
    auto* left = new QGridLayout;
    const ShapeField placed[6] = {F::X, F::Y, F::Z, F::Roll, F::Pitch, F::Yaw};
    for (int i = 0; i < 6; ++i) {
        auto* caption = withControlId(new QLabel, captionIdOf(placed[i]));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The first three rows take position ids and the last three angle ids: row 4 is Pitch and
        // uses ids.angle[4 - 3], that is angle[1].
        auto* field = withControlId(new QLineEdit, i < 3 ? ids.position[i] : ids.angle[i - 3]);
        field->setAlignment(Qt::AlignRight);
        left->addWidget(caption, i, 0);
        left->addWidget(field, i, 1);
        connectCaption(caption, field);
        edits_[placed[i]] = field;
        captions_[placed[i]] = caption;
    }
    space_ = withControlId(new QComboBox, ids.combo);
    QStringList spaces = {text("EdXformGlobal"), text("EdXformLocal")};
    // The group's box stays read-only with Global listed first. For the others the two texts are
    // sorted in their translated form, so which of them lands on index 0 depends on the language.
    if (member != ShapeMember::Group) {
        space_->setEditable(true);
        space_->setInsertPolicy(QComboBox::InsertAlphabetically);
        // Sorted as the list box sorts them.
        spaces.sort();
    }
    space_->addItems(spaces);
    space_->setCurrentIndex(0);
    left->addWidget(space_, 6, 0, 1, 2);
    left->setRowStretch(7, 1);
    columns->addLayout(left);

    // Right: the sizes (or the text above its height) above the bind choice.
    auto* right = new QGridLayout;
    // Counts the rows used on the right. For Text it ends at 3: caption, text field and height.
    // For Group it stays 0, which is how the code below recognises an empty column.
    int row = 0;
    if (member == ShapeMember::Text) {
        auto* caption = withControlId(new QLabel(text("EdTextCaption")), 3198);
        text_ = withControlId(new QLineEdit, IDC_TEXT);
        right->addWidget(caption, row++, 0, 1, 2);
        right->addWidget(text_, row++, 0, 1, 2);
        connectCaption(caption, text_);
    }
    for (const auto& [field, id] : ids.sizes) {
        auto* caption = withControlId(new QLabel, captionIdOf(field));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = withControlId(new QLineEdit, id);
        edit->setAlignment(Qt::AlignRight);
        right->addWidget(caption, row, 0);
        right->addWidget(edit, row++, 1);
        connectCaption(caption, edit);
        edits_[field] = edit;
        captions_[field] = caption;
    }
    // Text and Group have radio ids of 0 in their tables and get no bind choice, so bind_ stays
    // empty for them; check its size before indexing it elsewhere.
    if (member != ShapeMember::Text && member != ShapeMember::Group) {
        auto* bindBox = new QGroupBox;
        auto* bindLayout = new QVBoxLayout(bindBox);
        bindLayout->addWidget(withControlId(new QLabel(text("EdBindTo")), 3167));
        const char* choices[3] = {"EdBindObject", "EdBindFace", "EdBindVertex"};
        for (int i = 0; i < 3; ++i) {
            auto* radio = withControlId(new QRadioButton(text(choices[i])), ids.radios[i]);
            bindLayout->addWidget(radio);
            bind_.push_back(radio);
        }
        bind_[0]->setChecked(true);
        right->addWidget(bindBox, row++, 0, 1, 2);
    }
    right->setRowStretch(row, 1);
    // The grid has no owner until it is added to another layout, so an unused one has to be
    // deleted here or it would leak.
    if (row > 0)
        columns->addLayout(right);
    else
        delete right;

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    apply_ = withControlId(new QPushButton(text("EdApplyButton")), IDC_APPLY);
    // The default button: Enter in any field presses it.
    apply_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addStretch(1);
    whole->addLayout(buttons);
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });

    // Every value 0 until the editor gives the object's.
    bool invalid = false;
    // The mode is worked out here without the message that modeForUse would show; refreshLabels at
    // the end goes through modeForUse and reports an invalid mode. Without a configuration, mode 2
    // is passed in.
    const int mode = dialogEntryMode(theConfiguration() ? theConfiguration()->currentMode : 2, invalid);
    for (const auto& item : edits_)
        writeField(item.first, mode, invalid, false);
    if (text_)
        text_->setText(QString::fromStdString(values_.text));
    refreshLabels();
}

// Returns null for a field this member does not have, such as Radius for a box. The lookup uses
// find, so asking for a missing field adds nothing to the map.
QLineEdit* ShapeEditorDialog::edit(ShapeField field) const
{
    auto found = edits_.find(field);
    return found == edits_.end() ? nullptr : found->second;
}

// Looks up the entry anew at each call, since its name depends on the mode, which can change while
// the dialog lives. Null means that there is no table or no such node; callers then use the value
// unconverted.
ResourceNode* ShapeEditorDialog::entry(ShapeField field, int mode) const
{
    Resources* resources = theResources();
    return resources ? resources->findNode(entryOf(member_, field, mode)) : nullptr;
}

// Gives the mode for choosing entries and shows an error message if it is invalid. The caller
// still gets a mode and goes on with it; invalid is passed on to writeField, where it takes part
// in the rule for showing negative zero.
int ShapeEditorDialog::modeForUse(bool& invalid) const
{
    const int mode = dialogEntryMode(theConfiguration() ? theConfiguration()->currentMode : 2, invalid);
    if (invalid)
        sayInvalidMode();
    return mode;
}

// Formats values_[field], so the caller must store the displayed value there first. If the dialog
// has no such edit or the table no such entry, the text in the field stays as it was.
void ShapeEditorDialog::writeField(ShapeField field, int mode, bool invalidMode, bool byApply)
{
    QLineEdit* target = edit(field);
    ResourceNode* found = entry(field, mode);
    if (!target || !found)
        return;
    const bool zero = showsNegativeZeroAsZero(member_, mode, invalidMode, field, byApply);
    target->setText(QString::fromStdString(fieldValueText(found->format, values_[field], zero)).trimmed());
}

// Rebuilds the captions from the rules for member and mode. Indexing captions_ with a field that
// has no label inserts a null pointer, which is why the label is tested here and why the map may
// hold nulls for other readers.
void ShapeEditorDialog::refreshLabels()
{
    bool invalid = false;
    const int mode = modeForUse(invalid);
    for (const auto& [field, caption] : shapeCaptions(member_, mode))
        if (QLabel* label = captions_[field])
            label->setText(QString::fromStdString(caption));
}

// Takes internal units. They are kept unchanged in placement_, so getPlacement returns exactly
// what was set and not a value rounded by the display format.
void ShapeEditorDialog::setTranslation(float x, float y, float z)
{
    placement_.x = x;
    placement_.y = y;
    placement_.z = z;
    bool invalid = false;
    const int mode = modeForUse(invalid);
    const float internal[3] = {x, y, z};
    const ShapeField fields[3] = {F::X, F::Y, F::Z};
    for (int i = 0; i < 3; ++i) {
        ResourceNode* found = entry(fields[i], mode);
        // Direction 1 converts from internal to displayed units; apply uses 0 for the way back.
        // Without an entry the internal number is stored as it is, and writeField then leaves the
        // field alone.
        values_[fields[i]] = found ? found->convert(internal[i], 1) : internal[i];
        writeField(fields[i], mode, invalid, false);
    }
}

// The arguments come as yaw, pitch, roll, while the fields run Roll, Pitch, Yaw. With
// setRotation(0.1, 0.2, 0.3) the array becomes {0.3, 0.2, 0.1}, so Roll receives 0.3 and Yaw 0.1.
// Swapping either list alone would mix up the angles.
void ShapeEditorDialog::setRotation(float yaw, float pitch, float roll)
{
    placement_.yaw = yaw;
    placement_.pitch = pitch;
    placement_.roll = roll;
    bool invalid = false;
    const int mode = modeForUse(invalid);
    const float internal[3] = {roll, pitch, yaw};
    const ShapeField fields[3] = {F::Roll, F::Pitch, F::Yaw};
    for (int i = 0; i < 3; ++i) {
        ResourceNode* found = entry(fields[i], mode);
        values_[fields[i]] = found ? found->convert(internal[i], 1) : internal[i];
        writeField(fields[i], mode, invalid, false);
    }
}

// Returns the placement last set or applied, not what is being typed. The angles come out as roll,
// pitch, yaw, the reverse of the order that setRotation takes.
void ShapeEditorDialog::getPlacement(float& x, float& y, float& z, float& roll, float& pitch, float& yaw) const
{
    x = placement_.x;
    y = placement_.y;
    z = placement_.z;
    roll = placement_.roll;
    pitch = placement_.pitch;
    yaw = placement_.yaw;
}

// Reads text or sizes from the edited object through the tool controller. Without an editor, or
// when the read fails, fields and stored values stay as they were. The placement is not touched
// here; it arrives through setTranslation and setRotation.
void ShapeEditorDialog::objectToDialog()
{
    if (!editor_)
        return;
    EditorToolController& controller = editor_->toolController();
    if (member_ == ShapeMember::Text) {
        std::string kitText;
        float height = 0;
        if (!readTextObject(controller, kitText, height))
            return;
        values_.text = kitText;
        text_->setText(QString::fromStdString(kitText));
        bool invalid = false;
        const int mode = dialogEntryMode(theConfiguration() ? theConfiguration()->currentMode : 2, invalid);
        // Another mode leaves the height as it stands, without a message.
        if (invalid)
            return;
        ResourceNode* found = entry(F::TextHeight, mode);
        values_[F::TextHeight] = found ? found->convert(height, 1) : height;
        writeField(F::TextHeight, mode, false, false);
        return;
    }
    std::vector<float> sizes;
    if (!readShapeSizes(controller, member_, sizes))
        return;
    bool invalid = false;
    const int mode = modeForUse(invalid);
    const std::vector<ShapeField> fields = sizeFieldsOf(member_);
    // Values and fields are paired by position, so sizeFieldsOf must list the fields in the order
    // in which readShapeSizes returns the sizes. The shorter list ends the loop.
    for (size_t i = 0; i < fields.size() && i < sizes.size(); ++i) {
        ResourceNode* found = entry(fields[i], mode);
        values_[fields[i]] = found ? found->convert(sizes[i], 1) : sizes[i];
        writeField(fields[i], mode, invalid, false);
    }
}

// Sends the stored placement_ to the object without reading the fields, so text typed but not yet
// applied has no effect.
void ShapeEditorDialog::applyPlacement()
{
    if (!editor_)
        return;
    if (member_ == ShapeMember::Group)
        applyGroupPlacement(*editor_, placement_);
    else
        applyShapePlacement(*editor_, placement_);
}

// Works in stages: read all numbers, check them, store them, convert them, rewrite the fields and
// only then change the object. A refusal in the first two stages returns before the object is
// touched.
bool ShapeEditorDialog::apply()
{
    // Read in the dialog's order: a field that holds no number is named, gets the focus, and
    // nothing is applied.
    if (text_)
        values_.text = text_->text().toStdString();
    // Numbers are collected in a copy, so a refusal halfway leaves the numbers in values_, and
    // what writeField would show, unchanged.
    ShapeValues typed = values_;
    for (ShapeField field : exchangeOrderOf(member_)) {
        QLineEdit* source = edit(field);
        if (!source)
            continue;
        double number = 0;
        const QString name = plainCaption(captions_[field] ? captions_[field]->text() : QString());
        if (!takeFieldNumber(source, name, number))
            return false;
        typed[field] = static_cast<float>(number);
    }
    bool invalid = false;
    int mode = modeForUse(invalid);
    ShapeField refused = F::X;
    if (!checkShapeValues(member_, mode, typed, refused)) {
        // The refused field gets the focus with its text selected, so that the next typing
        // replaces the bad value.
        if (QLineEdit* bad = edit(refused)) {
            bad->setFocus(Qt::OtherFocusReason);
            bad->selectAll();
        }
        return false;
    }
    values_ = typed;
    mode = modeForUse(invalid);
    // Converts a displayed value back to internal units with direction 0. It reads values_ and
    // mode by reference, so values_ must already hold the typed numbers when it is called.
    auto internal = [&](ShapeField field) {
        ResourceNode* found = entry(field, mode);
        return found ? found->convert(values_[field], 0) : values_[field];
    };
    placement_.x = internal(F::X);
    placement_.y = internal(F::Y);
    placement_.z = internal(F::Z);
    placement_.roll = internal(F::Roll);
    placement_.pitch = internal(F::Pitch);
    placement_.yaw = internal(F::Yaw);
    std::vector<float> sizes;
    for (ShapeField size : sizeFieldsOf(member_))
        sizes.push_back(internal(size));
    // The fields are rewritten from the stored numbers, so typed text takes on the entry's format.
    // The last argument tells the negative zero rule that this comes from Apply.
    for (const auto& item : edits_)
        writeField(item.first, mode, invalid, true);
    // Without an editor the values are still kept in the dialog and the call counts as a success.
    if (!editor_)
        return true;
    // Copies: the object's sensors refresh this dialog while the values go in.
    const ShapePlacement placement = placement_;
    if (member_ == ShapeMember::Text) {
        const std::string typedText = values_.text;
        applyTextObject(*editor_, placement, typedText, sizes.empty() ? 0 : sizes[0]);
        return true;
    }
    if (member_ == ShapeMember::Group) {
        applyGroupPlacement(*editor_, placement);
        return true;
    }
    // The group and the text have returned by now, so this part serves the four shapes: placement
    // first, then the sizes in the order of sizeFieldsOf.
    applyShapePlacement(*editor_, placement);
    writeShapeSizes(editor_->toolController(), member_, sizes);
    return true;
}

// Leaves out the base class call, which would close the dialog; a refused value is dealt with
// inside apply, so its result is not needed here.
void ShapeEditorDialog::accept()
{
    apply();
}

// ActivationChange arrives when the window gains activation and also when it loses it, so the
// captions are rebuilt both times.
void ShapeEditorDialog::changeEvent(QEvent* event)
{
    CQelDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        refreshLabels();
}

// --- The controller's side ----------------------------------------------------------------------

ShapeObjectDialog::ShapeObjectDialog(ShapeMember member, Editor* editor, QWidget* parent)
    : dialog_(new ShapeEditorDialog(member, editor, parent))
{
}

// If the parent has deleted the window already, the QPointer is null and the delete does nothing;
// otherwise the window goes here.
ShapeObjectDialog::~ShapeObjectDialog()
{
    delete dialog_.data();
}

void ShapeObjectDialog::setTranslation(float x, float y, float z)
{
    if (dialog_)
        dialog_->setTranslation(x, y, z);
}

void ShapeObjectDialog::setRotation(float yaw, float pitch, float roll)
{
    if (dialog_)
        dialog_->setRotation(yaw, pitch, roll);
}

// Passes the last three arguments on as roll, pitch, yaw. If the window is gone the six variables
// keep the caller's values, so they should be initialised before the call.
void ShapeObjectDialog::getPlacement(float& x, float& y, float& z, float& a, float& b, float& c)
{
    if (dialog_)
        dialog_->getPlacement(x, y, z, a, b, c);
}

void ShapeObjectDialog::objectToDialog()
{
    if (dialog_)
        dialog_->objectToDialog();
}

void ShapeObjectDialog::applyPlacement()
{
    if (dialog_)
        dialog_->applyPlacement();
}

void ShapeObjectDialog::showDialog()
{
    if (!dialog_)
        return;
    dialog_->show();
    // Placed once, when first shown; from then on it comes back where the user left it (a
    // dialog shown again is otherwise centred over its owner anew).
    dialog_->setAttribute(Qt::WA_Moved);
    dialog_->raise();
}

void ShapeObjectDialog::hideDialog()
{
    if (dialog_)
        dialog_->hide();
}

// False also when the window no longer exists. A window merely covered by others counts as shown.
bool ShapeObjectDialog::isDialogShown() const
{
    return dialog_ && dialog_->isVisible();
}

}  // namespace editor3d
