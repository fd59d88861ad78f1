/*
 * Builds the camera form for the 3-D and the plane layout and moves values between its widgets,
 * the working copy in editor_ and the camera rig. Typed text goes through the bound floats (eye_,
 * lookAt_, near_ and so on) into the working copy by storeFields, and comes back by refreshFields.
 * The scene's own set-up is written only in onOk, while the rig also changes on Apply and on a
 * Cancel after it. updating_ is set while code fills the widgets, so that handlers which test it
 * ignore those changes.
 */
#include "results/windows/CCameraDlg.h"

#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "kits/display/CameraKit.h"
#include "results/windows/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The result can be null, when no resources are loaded for instance, so callers test it before
// they convert a value.
const ResourceNode* cameraEntry(const char* label)
{
    return theResources() ? theResources()->findNode(label) : nullptr;
}

// An index outside the list, negative ones included, gives null instead of a read past the end:
// with 3 targets, 2 gives the last path and 3 gives null.
SoPath* cameraTargetPath(const CameraTargetList& targets, int32_t index)
{
    return index >= 0 && size_t(index) < targets.size() ? targets[size_t(index)].path : nullptr;
}

}  // namespace

// plane_ and scene_ are set in the initialiser list because build reads both to choose the layout,
// the control ids and the starting camera.
CCameraDlg::CCameraDlg(CameraDialogScene scene, QWidget* parent)
    : CQelDialog(parent), plane_(false), scene_(std::move(scene))
{
    build();
}

CCameraDlg::CCameraDlg(CameraDialogScene scene, PlaneLayout, QWidget* parent)
    : CQelDialog(parent), plane_(true), scene_(std::move(scene))
{
    build();
}

CCameraDlg::~CCameraDlg() = default;

C2DCameraSetUpDialog::C2DCameraSetUpDialog(CameraDialogScene scene, QWidget* parent)
    : CCameraDlg(std::move(scene), PlaneLayout{}, parent)
{
}

// Binds a caption, an edit and a float to one resource entry. The float is held by address, so it
// must live as long as the field table; callers pass members of the dialog. A component of 0 or
// more picks one coordinate of the entry, and -1 means that the entry is a single value.
QLineEdit* CCameraDlg::addField(QWidget* box, const char* entry, int component, int id, float* value)
{
    // The cast is unchecked, so the box must already have a QFormLayout when a field is added to
    // it.
    auto* form = static_cast<QFormLayout*>(box->layout());
    auto* label = new QLabel;
    auto* edit = withControlId(new QLineEdit, id);
    edit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-000000000.0")));
    form->addRow(label, edit);
    if (component >= 0)
        fields().addCoordinate(entry, component, edit, value, label);
    else
        fields().add(entry, edit, value, label);
    return edit;
}

// The order matters: the editor comes first because the floats are read from it, then the widgets
// are bound to the floats, then lists and fields are filled, and the signals are connected last so
// that the first filling reaches no handler.
void CCameraDlg::build()
{
    setWindowTitle(qtText(languageText("CameraSetupTitle")));
    // The working copy takes the rig's present camera as its current camera.
    CameraSetup start = scene_.setup ? *scene_.setup : CameraSetup();
    if (scene_.kit && scene_.setup)
        scene_.kit->getCameraRecord(start);
    editor_ = std::make_unique<CameraSetupEditor>(start, scene_.viewEdited, !plane_ && scene_.damageStudio);

    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);

    // The cameras and their commands.
    auto* cameras = new QGroupBox(qtText(languageText("CameraLabel")));
    auto* cameraColumn = new QVBoxLayout(cameras);
    cameraList_ = withControlId(new QListWidget, IDC_CAMERA_LIST);
    cameraList_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("M")) * 16);
    cameraColumn->addWidget(cameraList_, 1);
    saveButton_ = withControlId(
        new QPushButton(qtText(languageText(plane_ ? "Camera2DAddButtonLabel" : "AddCameraButtonLabel"))), IDC_SAVE);
    deleteButton_ = withControlId(
        new QPushButton(qtText(languageText(plane_ ? "Camera2DDeleteButtonLabel" : "DeleteCameraButtonLabel"))),
        IDC_DELETE);
    auto* rename = withControlId(new QPushButton(qtText(languageText("RenameCameraButtonLabel"))), IDC_RENAME);
    rename->hide();
    cameraColumn->addWidget(saveButton_);
    cameraColumn->addWidget(deleteButton_);
    cameraColumn->addWidget(rename);
    columns->addWidget(cameras);

    auto* values = new QVBoxLayout;
    columns->addLayout(values, 1);
    const CameraFieldValues current = editor_->fields();
    for (int i = 0; i < 3; ++i) {
        eye_[i] = current.eye[i];
        lookAt_[i] = current.lookAt[i];
    }
    near_ = current.nearDistance;
    far_ = current.farDistance;
    focal_ = current.focalLength;

    // The eye and the object it follows.
    auto* viewFrom = withControlId(new QGroupBox(qtText(languageText("ViewFrom"))),
                                   plane_ ? int(C2DCameraSetUpDialog::IDC_VIEW_FROM_LABEL) : int(IDC_VIEW_FROM_GROUP));
    auto* viewFromForm = new QFormLayout(viewFrom);
    auto* objectLabel = new QLabel(qtText(languageText("ObjectNameLabel") + " :"));
    QLabel* lookAtCaption = nullptr;
    viewFromList_ = withControlId(new QComboBox,
                                  plane_ ? int(C2DCameraSetUpDialog::IDC_VIEW_FROM_LIST) : int(IDC_VIEW_FROM_LIST));
    viewFromForm->addRow(objectLabel, viewFromList_);
    addField(viewFrom, "EnvCameraPos", 0, plane_ ? int(C2DCameraSetUpDialog::IDC_X) : int(IDC_EYE_X), &eye_[0]);
    addField(viewFrom, "EnvCameraPos", 1, plane_ ? int(C2DCameraSetUpDialog::IDC_Y) : int(IDC_EYE_Y), &eye_[1]);
    zEdit_ = addField(viewFrom, "EnvCameraPos", 2, plane_ ? int(C2DCameraSetUpDialog::IDC_Z) : int(IDC_EYE_Z), &eye_[2]);
    values->addWidget(viewFrom);

    if (!plane_) {
        auto* lookAt = withControlId(new QGroupBox(qtText(languageText("LookAt"))), IDC_LOOK_AT_GROUP);
        auto* lookAtForm = new QFormLayout(lookAt);
        auto* lookAtLabel = new QLabel(qtText(languageText("LookAtObjectNameLabel") + " :"));
        lookAtList_ = withControlId(new QComboBox, IDC_LOOK_AT_LIST);
        lookAtForm->addRow(lookAtLabel, lookAtList_);
        lookAtCaption = lookAtLabel;
        addField(lookAt, "EnvPictureCenter", 0, IDC_LOOK_AT_X, &lookAt_[0]);
        addField(lookAt, "EnvPictureCenter", 1, IDC_LOOK_AT_Y, &lookAt_[1]);
        addField(lookAt, "EnvPictureCenter", 2, IDC_LOOK_AT_Z, &lookAt_[2]);
        values->addWidget(lookAt);
        // The environment's cameras look at a point, never at an object.
        lookAtList_->setEnabled(scene_.mode != CameraDialogScene::Environment);
    }

    auto* lens = new QGroupBox(qtText(languageText("GraphicSize")));
    lens->setLayout(new QFormLayout);
    addField(lens, "EnvClipPlanes", 0, plane_ ? int(C2DCameraSetUpDialog::IDC_NEAR) : int(IDC_NEAR), &near_);
    addField(lens, "EnvClipPlanes", 1, plane_ ? int(C2DCameraSetUpDialog::IDC_FAR) : int(IDC_FAR), &far_);
    addField(lens, "EnvCameraLens", -1, plane_ ? int(C2DCameraSetUpDialog::IDC_FOCAL) : int(IDC_FOCAL), &focal_);
    // scaleEdit_ stays null in the 3-D dialog, and showScale and onHeightEdited take that as a
    // sign that there is no scale to show.
    if (plane_)
        scaleEdit_ = addField(lens, "EnScaleToZ", -1, C2DCameraSetUpDialog::IDC_SCALE, &scale_);
    values->addWidget(lens);
    values->addStretch(1);

    QDialogButtonBox* buttons = makeOkCancel();
    auto* apply = withControlId(new QPushButton(qtText(languageText("ApplyButn"))),
                                plane_ ? int(C2DCameraSetUpDialog::IDC_APPLY) : int(IDC_APPLY));
    buttons->addButton(apply, QDialogButtonBox::ApplyRole);
    if (plane_) {
        if (auto* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(qtText(languageText("OKButn")));
        if (auto* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(qtText(languageText("CancelButn")));
    }
    top->addWidget(buttons);

    // Captions take their mnemonic letters once every control is in the window.
    fields().load();
    connectCaption(objectLabel, viewFromList_);
    if (lookAtCaption)
        connectCaption(lookAtCaption, lookAtList_);
    fillCameraList();
    refreshFields();

    connect(cameraList_, &QListWidget::currentRowChanged, this, &CCameraDlg::onCameraRowChanged);
    connect(saveButton_, &QPushButton::clicked, this, &CCameraDlg::onSave);
    connect(deleteButton_, &QPushButton::clicked, this, &CCameraDlg::onDelete);
    connect(apply, &QPushButton::clicked, this, &CCameraDlg::onApply);
    // The height and the scale depend on each other in the plane dialog, so each gets a handler
    // that rewrites the other. zEdit_ exists in both layouts, hence the extra test of plane_.
    // textEdited comes only from the user's typing, not from setText, so the two handlers cannot
    // call each other in a loop.
    for (const DialogFields::Field& field : fields().fields()) {
        if (field.edit == scaleEdit_)
            connect(field.edit, &QLineEdit::textEdited, this, &CCameraDlg::onScaleEdited);
        else if (plane_ && field.edit == zEdit_)
            connect(field.edit, &QLineEdit::textEdited, this, &CCameraDlg::onHeightEdited);
        else
            connect(field.edit, &QLineEdit::textEdited, this, &CCameraDlg::onEdited);
    }
    // activated fires only on a choice by the user, so refilling the list in refreshFields does
    // not mark the camera as edited.
    connect(viewFromList_, QOverload<int>::of(&QComboBox::activated), this, &CCameraDlg::onEdited);
    if (lookAtList_)
        connect(lookAtList_, QOverload<int>::of(&QComboBox::activated), this, &CCameraDlg::onEdited);
    cameraList_->setFocus();
}

// The earlier value of updating_ is put back rather than false, because refreshFields calls this
// while it holds the flag itself. Without the flag, clearing the list and setting the row would
// reach onCameraRowChanged as if the user had picked a camera.
void CCameraDlg::fillCameraList()
{
    const bool was = updating_;
    updating_ = true;
    cameraList_->clear();
    for (const std::string& name : editor_->listEntries(languageText("EditedViewLabel")))
        cameraList_->addItem(qtText(name));
    cameraList_->setCurrentRow(editor_->selectedRow());
    saveButton_->setEnabled(editor_->canSave());
    deleteButton_->setEnabled(editor_->canDelete());
    updating_ = was;
}

// Shows a value held in program units: convert with 1 turns it into the units of the display, and
// the edit handlers use convert with 0 for the way back. Without a resource entry the plain number
// is shown, and a null edit is ignored.
void CCameraDlg::setEditText(QLineEdit* edit, const char* entry, int component, float value)
{
    (void)component;
    const ResourceNode* node = cameraEntry(entry);
    if (!edit)
        return;
    if (!node) {
        edit->setText(QString::number(double(value)));
        return;
    }
    edit->setText(qtText(camerarules::fieldText(fieldFormat(*node), node->convert(value, 1))));
}

// Carries the working copy's current camera into the floats and from there into the widgets. Text
// that was typed but not stored is overwritten, so callers store or drop it first.
void CCameraDlg::refreshFields()
{
    const bool was = updating_;
    updating_ = true;
    const CameraFieldValues current = editor_->fields();
    for (int i = 0; i < 3; ++i) {
        eye_[i] = current.eye[i];
        lookAt_[i] = current.lookAt[i];
    }
    near_ = current.nearDistance;
    far_ = current.farDistance;
    focal_ = current.focalLength;

    // The objects a camera can follow; the camera's own choices selected.
    for (QComboBox* list : {viewFromList_, lookAtList_}) {
        if (!list)
            continue;
        list->clear();
        for (const CameraTarget& target : scene_.targets)
            list->addItem(qtText(target.name));
    }
    // An index outside the list leaves the combo box at the entry it took when it was filled.
    if (current.viewFrom >= 0 && current.viewFrom < viewFromList_->count())
        viewFromList_->setCurrentIndex(current.viewFrom);
    if (lookAtList_) {
        // The look-at object is found by name, not by index. An empty or unknown name leaves the
        // first entry chosen, an empty list gives -1, and if two targets share the name the later
        // one wins.
        int chosen = lookAtList_->count() > 0 ? 0 : -1;
        for (size_t i = 0; i < scene_.targets.size(); ++i)
            if (!current.lookAtName.empty() && scene_.targets[i].name == current.lookAtName)
                chosen = int(i);
        lookAtList_->setCurrentIndex(chosen);
    }

    // The scale is left out here because it is no part of the camera record; showScale derives it
    // afterwards from the distance and the lens.
    for (const DialogFields::Field& field : fields().fields())
        if (field.edit && field.value && field.edit != scaleEdit_)
            setEditText(field.edit, field.entryLabel.c_str(), field.component, *field.value);
    if (plane_)
        showScale();
    fillCameraList();
    updating_ = was;
}

// A refused field ends this before takeFieldValues, so the working copy keeps its earlier values.
bool CCameraDlg::storeFields()
{
    if (!fields().store())
        return false;
    takeFieldValues();
    return true;
}

// Reads the floats, not the edits, so the field table must have stored the typed text first:
// storeFields sees to that itself, and onOk relies on accept.
void CCameraDlg::takeFieldValues()
{
    CameraFieldValues values;
    for (int i = 0; i < 3; ++i) {
        values.eye[i] = eye_[i];
        values.lookAt[i] = lookAt_[i];
    }
    values.nearDistance = near_;
    values.farDistance = far_;
    values.focalLength = focal_;
    // currentIndex is -1 for an empty list; it is raised to 0, the environment.
    values.viewFrom = std::max(viewFromList_->currentIndex(), 0);
    // An eye at (10, 20, 50) therefore gives the look-at point (10, 20, 0), and a distance of 50
    // for the scale.
    if (plane_) {
        // The plane view looks straight down at the ground below the eye, following its object.
        values.lookAt[0] = eye_[0];
        values.lookAt[1] = eye_[1];
        values.lookAt[2] = 0;
        values.lookAtObject = values.viewFrom;
    } else {
        values.lookAtObject = std::max(lookAtList_->currentIndex(), 0);
        values.lookAtName = lookAtList_->currentIndex() >= 0 ? lookAtList_->currentText().left(30).toStdString() : "";
    }
    editor_->storeFields(values);
}

// The typed values belong to the camera being left, so they are stored before selectRow changes
// the current one. If a field is refused, the list is filled again, which moves the highlight back
// to the editor's row. A row of -1, as sent for a cleared list, is ignored.
void CCameraDlg::onCameraRowChanged(int row)
{
    if (updating_ || row < 0)
        return;
    if (!storeFields()) {
        fillCameraList();
        return;
    }
    editor_->selectRow(row);
    refreshFields();
}

// The fields are stored before the name is asked for, so the callback sees the present values, and
// they stay in the working copy even if the user cancels. Without a callback nothing is saved. A
// negative result from save leaves the form as it is.
void CCameraDlg::onSave()
{
    if (!storeFields())
        return;
    std::string name = languageText("UnnamedCamera");
    if (!scene_.askCameraName || !scene_.askCameraName(this, editor_->working(), name))
        return;
    const CameraFieldValues values = editor_->fields();
    if (editor_->save(name, values) < 0)
        return;
    refreshFields();
}

void CCameraDlg::onDelete()
{
    if (!editor_->deleteCurrent()) {
        // The last camera stays: a scene always keeps one.
        if (!editor_->canDelete())
            showMessageKey("ErCameraLastCamera");
        return;
    }
    refreshFields();
}

// Only marks the camera and refills the list, whose entries and buttons depend on the mark; the
// typed text stays in the edits until storeFields reads it.
void CCameraDlg::onEdited()
{
    if (updating_)
        return;
    editor_->markEdited();
    fillCameraList();
}

// Apply and OK differ in when the camera has no target. With viewValue 0 and selectedView 2, Apply
// sets a null target, while OK uses the path of target 0; with both at 0, neither sets one. The
// plane view follows the eye's object, and an environment camera has no target path.
void CCameraDlg::attachAndApply(CameraSetup& setup, bool whenOk)
{
    CameraKit* kit = scene_.kit;
    if (!kit)
        return;
    const CameraEntry& camera = setup.currentCamera();
    kit->setEyePath(cameraTargetPath(scene_.targets, camera.selectedView));
    SoPath* target = nullptr;
    if (plane_) {
        target = cameraTargetPath(scene_.targets, camera.selectedView);
    } else if (scene_.mode != CameraDialogScene::Environment) {
        const bool none = whenOk ? camera.viewValue < 1 && camera.selectedView < 1 : camera.viewValue < 1;
        target = none ? nullptr : cameraTargetPath(scene_.targets, camera.viewValue);
    }
    kit->setTargetPath(target);
    kit->setCameraRecord(setup);
}

void CCameraDlg::onApply()
{
    // Set before the fields are checked, so Cancel restores the rig even if this Apply was
    // refused.
    applied_ = true;
    if (!storeFields())
        return;
    attachAndApply(editor_->working(), false);
}

bool CCameraDlg::onOk()
{
    // The fields passed their checks (CQelDialog::accept stored them); the camera takes them.
    takeFieldValues();
    if (!scene_.setup) {
        showMessageKey("ErCameraSetupNoScene");
        return false;
    }
    *scene_.setup = editor_->working();
    // Keeps the look-at object's name beside its index, under the same test that attachAndApply
    // uses for OK. With viewValue 0 and selectedView 0 the text stays as it was; with 0 and 2 it
    // takes the name of target 0.
    if (!plane_) {
        CameraEntry& camera = scene_.setup->currentCamera();
        if (!(camera.viewValue < 1 && camera.selectedView < 1) && camera.viewValue >= 0 &&
            size_t(camera.viewValue) < scene_.targets.size()) {
            // strncpy adds no terminator when the name fills the space, so the buffer is zeroed
            // first and its last byte is left alone.
            std::memset(camera.text, 0, sizeof camera.text);
            std::strncpy(camera.text, scene_.targets[size_t(camera.viewValue)].name.c_str(), sizeof camera.text - 1);
        }
    }
    attachAndApply(*scene_.setup, true);
    // Called after the set-up has been stored, so that a list refilled from it shows the new
    // cameras.
    if (scene_.fillCameraCombo)
        scene_.fillCameraCombo(editor_->edited());
    return true;
}

// Apply writes to the rig but not to the scene's set-up, so the paths can still be taken from that
// set-up, while the camera values come from the editor's backup. If Apply was never pressed, the
// rig is left alone.
void CCameraDlg::reject()
{
    // The view returns to the camera it had when the dialog opened.
    if (applied_ && scene_.setup && scene_.kit) {
        CameraSetup backup = editor_->backup();
        CameraSetup& sceneSetup = *scene_.setup;
        const CameraEntry& camera = sceneSetup.currentCamera();
        scene_.kit->setEyePath(cameraTargetPath(scene_.targets, camera.selectedView));
        SoPath* target = plane_ ? cameraTargetPath(scene_.targets, camera.selectedView)
                         : scene_.mode == CameraDialogScene::Environment || camera.viewValue < 1
                             ? nullptr
                             : cameraTargetPath(scene_.targets, camera.viewValue);
        scene_.kit->setTargetPath(target);
        scene_.kit->setCameraRecord(backup);
    }
    CQelDialog::reject();
}

// The height of the viewport on the screen: at 96 pixels per inch, 960 pixels make 10 inches.
double CCameraDlg::viewportInches() const
{
    return double(scene_.viewportHeightPixels) /
           camerarules::pixelsPerInch(scene_.screenWidthPixels, scene_.screenInches);
}

// The scale follows from the distance between the eye and the look-at point: (10, 20, 50) and (10,
// 20, 0) give 50. It is worked out from the working copy, so typed values count only once they are
// stored.
void CCameraDlg::showScale()
{
    if (!scaleEdit_)
        return;
    const CameraSetup copy(editor_->working());
    const CameraEntry& camera = const_cast<CameraSetup&>(copy).currentCamera();
    double d = 0;
    for (int i = 0; i < 3; ++i)
        d += double(camera.position[i] - camera.orientation[i]) * double(camera.position[i] - camera.orientation[i]);
    scale_ = float(camerarules::planeScale(std::sqrt(d), camera.heightAngle, viewportInches()));
    setEditText(scaleEdit_, "EnScaleToZ", -1, scale_);
}

// Turns the typed scale into an eye height and writes that into the height field, which is what
// reaches the camera. Text that is not a number, such as a lone minus sign, changes nothing. The
// lens angle is the working copy's, so a focal length typed but not yet stored has no effect.
void CCameraDlg::onScaleEdited()
{
    const ResourceNode* scale = cameraEntry("EnScaleToZ");
    bool ok = false;
    const double typed = scaleEdit_->text().trimmed().toDouble(&ok);
    if (!ok || !scale)
        return;
    const double programScale = scale->convert(float(typed), 0);
    CameraSetup copy(editor_->working());
    const double z = camerarules::planeHeightForScale(programScale, copy.currentCamera().heightAngle, viewportInches());
    const bool was = updating_;
    updating_ = true;
    setEditText(zEdit_, "EnvCameraPos", 2, float(z));
    updating_ = was;
    // Comes after updating_ is restored, since onEdited does nothing while the flag is set.
    onEdited();
}

// The reverse of onScaleEdited. The distance is the height without its sign, so -50 and 50 give
// the same scale. Text that is not a number leaves the scale alone but still marks the camera as
// edited.
void CCameraDlg::onHeightEdited()
{
    const ResourceNode* position = cameraEntry("EnvCameraPos");
    bool ok = false;
    const double typed = zEdit_->text().trimmed().toDouble(&ok);
    if (ok && position && scaleEdit_) {
        const double d = std::fabs(double(position->convert(float(typed), 0)));
        CameraSetup copy(editor_->working());
        scale_ = float(camerarules::planeScale(d, copy.currentCamera().heightAngle, viewportInches()));
        const bool was = updating_;
        updating_ = true;
        setEditText(scaleEdit_, "EnScaleToZ", -1, scale_);
        updating_ = was;
    }
    onEdited();
}
