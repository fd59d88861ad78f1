/*
 * Builds the attributes panel and carries values both ways between its widgets and the editor's
 * current kit. The show methods turn internal numbers into display units, which friction_ and
 * waterDepth_ hold; apply() checks what was typed and converts it back. A new surface type or an
 * accepted material edit reaches the kit at once, while overlay, friction and water wait for
 * apply(). The surface type has to be shown before the friction and the static flag, because
 * showFriction() and showStaticWater() read it back from the type list.
 */
#include "editor3d/dialogs/ObjectAttributesDialog.h"

#include "editor3d/Editor.h"
#include "editor3d/ObjectAttributesRules.h"
#include "editor3d/ObjectFiles.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/OverlayList.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <Inventor/fields/SoSFInt32.h>

#include <cstring>

#include <filesystem>

namespace editor3d {

namespace {

// The parent lends only its style here: the button is created without one and is adopted by the
// dialog when its layout is installed.
QPushButton* pictureButton(const QString& caption, QStyle::StandardPixmap picture, int id, QWidget* parent)
{
    auto* button = withControlId(new QPushButton(parent->style()->standardIcon(picture), caption), id);
    // Inside a QDialog a push button is auto-default, so Enter would press it when it has the
    // focus; switched off, Enter stays with Apply.
    button->setAutoDefault(false);
    return button;
}

// A cancelled file dialog gives an empty string, which load() and save() take as giving up.
std::string defaultChooseFile(QWidget* parent, bool save, const std::string& folder)
{
    const QString start = QString::fromStdString(folder);
    if (save)
        return QFileDialog::getSaveFileName(parent, QString(), start, QStringLiteral("QEL Files (*.q3d)"))
            .toStdString();
    return QFileDialog::getOpenFileName(parent, QString(), start,
                                        QStringLiteral("QEL Files (*.q3d);;Inventor Files (*.iv);;VRML Files "
                                                       "(*.wrl);;DXF Files (*.dxf)"))
        .toStdString();
}

}  // namespace

ObjectAttributesDialog::ObjectAttributesDialog(AttributesServices services, QWidget* parent)
    : CQelDialog(parent), services_(std::move(services))
{
    // CustomizeWindowHint drops the default window decorations, so only the title bar asked for
    // here is left, without a close box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    setWindowTitle(QStringLiteral("Object Attributes"));
    ownRecord_.initAsphalt();
    // Filled in once here, so load() and save() can call chooseFile without testing it.
    if (!services_.chooseFile)
        services_.chooseFile = defaultChooseFile;

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts caption and field on the same grid row and then steps row on; the field spans two
    // columns, as the water rows below do.
    auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
        return label;
    };
    name_ = withControlId(new QLineEdit, IDC_NAME);
    addRow(QStringLiteral("Object Name : "), name_);
    type_ = withControlId(new QComboBox, IDC_TYPE);
    // Each row carries its surface type as item data; chosenSurfaceType() reads that, so the row
    // order is free to differ from the type numbers.
    for (const auto& choice : surfaceTypeChoices())
        type_->addItem(QString::fromUtf8(choice.text), choice.type);
    addRow(QStringLiteral("Type : "), type_);
    overlay_ = withControlId(new QComboBox, IDC_OVERLAY);
    // Editable so that a new overlay can be typed. NoInsert keeps Enter from adding the text by
    // itself: a new name enters the list through apply().
    overlay_->setEditable(true);
    overlay_->setInsertPolicy(QComboBox::NoInsert);
    addRow(QStringLiteral("Overlay : "), overlay_);
    material_ = withControlId(new QLineEdit, IDC_MATERIAL);
    material_->setReadOnly(true);
    addRow(QStringLiteral("Material Name : "), material_);
    friction_Edit_ = withControlId(new QLineEdit, IDC_FRICTION);
    friction_Edit_->setAlignment(Qt::AlignRight);
    addRow(QStringLiteral("Friction Factor : "), friction_Edit_);

    auto* depthLabel = new QLabel(QStringLiteral("Water Depth (in) : "));
    depthLabel_ = depthLabel;
    static_ = withControlId(new QRadioButton, IDC_STATIC);
    depth_ = withControlId(new QLineEdit, IDC_DEPTH);
    depth_->setAlignment(Qt::AlignRight);
    depthLabel->setBuddy(depth_);
    dynamic_ = withControlId(new QRadioButton(QStringLiteral("Dynamic")), IDC_DYNAMIC);
    grid->addWidget(depthLabel, row, 0);
    auto* water = new QHBoxLayout;
    water->addWidget(static_);
    water->addWidget(depth_, 1);
    grid->addLayout(water, row++, 1, 1, 2);
    grid->addWidget(dynamic_, row++, 1, 1, 2);

    auto* materialEdit = withControlId(new QPushButton(QStringLiteral("Material Edit...")), IDC_MATERIAL_EDIT);
    materialEdit->setAutoDefault(false);
    auto* applyButton = withControlId(new QPushButton(QStringLiteral("Apply")), IDC_APPLY);
    applyButton->setDefault(true);
    auto* actions = new QHBoxLayout;
    actions->addWidget(materialEdit);
    actions->addStretch(1);
    actions->addWidget(applyButton);

    groupButton_ = pictureButton(QStringLiteral("Group"), QStyle::SP_FileDialogNewFolder, IDC_GROUP, this);
    ungroupButton_ = pictureButton(QStringLiteral("UnGroup"), QStyle::SP_FileDialogListView, IDC_UNGROUP, this);
    auto* loadButton = pictureButton(QStringLiteral("Load"), QStyle::SP_DialogOpenButton, IDC_LOAD, this);
    auto* saveButton = pictureButton(QStringLiteral("Save"), QStyle::SP_DialogSaveButton, IDC_SAVE, this);
    auto* tools = new QHBoxLayout;
    for (QPushButton* button : {groupButton_, ungroupButton_, loadButton, saveButton})
        tools->addWidget(button);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(tools);
    whole->addLayout(grid);
    whole->addLayout(actions);
    whole->addStretch(1);

    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(materialEdit, &QPushButton::clicked, this, [this] { editMaterial(); });
    connect(groupButton_, &QPushButton::clicked, this, [this] { group(); });
    connect(ungroupButton_, &QPushButton::clicked, this, [this] { ungroup(); });
    connect(loadButton, &QPushButton::clicked, this, [this] { load(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    // currentIndexChanged also fires when code sets the row, so showingType_ tells a shown type
    // from a chosen one. Connecting after the rows were added keeps the filling of the list from
    // counting as a choice.
    connect(type_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        if (!showingType_)
            typeChanged();
    });
    // clicked comes from the user and not from setChecked(), so showStaticWater() has to set
    // staticWater_ and the depth field's state itself.
    connect(static_, &QRadioButton::clicked, this, [this] {
        staticWater_ = 1;
        depth_->setEnabled(true);
    });
    connect(dynamic_, &QRadioButton::clicked, this, [this] {
        staticWater_ = 0;
        depth_->setEnabled(false);
    });

    // As it opens: the type word of the controller's kind, Road, the water off, the default
    // overlay, Group and UnGroup off, and the object controls off until an object is chosen.
    showingType_ = true;
    type_->setCurrentIndex(surfaceTypeRow(PickableShapeKit::EdTypeRoad));
    showingType_ = false;
    static_->setChecked(true);
    fillOverlays();
    selectOverlay(std::string());
    groupButton_->setEnabled(false);
    ungroupButton_->setEnabled(false);
    enableWater(false);
    friction_Edit_->setText(QString::fromStdString(attributeText(kFrictionEntry, 1)).trimmed());
    depth_->setText(QString::fromStdString(attributeText(kWaterDepthEntry, 0)).trimmed());
    for (QWidget* control : {static_cast<QWidget*>(type_), static_cast<QWidget*>(overlay_),
                             static_cast<QWidget*>(name_), static_cast<QWidget*>(friction_Edit_)})
        control->setEnabled(false);
}

PickableShapeKit* ObjectAttributesDialog::currentKit() const
{
    // Null before attachEditor() as well as when the editor has no current object, so callers test
    // one pointer for both cases.
    return editor_ ? editor_->currentObject() : nullptr;
}

// Rebuilds the rows from the environment's list, or from nothing when there is none, and puts the
// default overlay on top if the list lacks it. Clearing loses the current row, so a caller must
// select one afterwards, as both do.
void ObjectAttributesDialog::fillOverlays()
{
    overlay_->clear();
    OverlayList* list = services_.overlays ? services_.overlays() : nullptr;
    if (list)
        for (int i = 0; i < list->count(); ++i)
            overlay_->addItem(QString::fromStdString(list->at(i).name));
    if (overlay_->findText(QString::fromStdString(defaultOverlayName())) < 0)
        overlay_->insertItem(0, QString::fromStdString(defaultOverlayName()));
}

// The depth field needs both the water controls on and Static checked: with Dynamic checked,
// enableWater(true) still leaves it disabled. Set the radio buttons before calling this.
void ObjectAttributesDialog::enableWater(bool on)
{
    static_->setEnabled(on);
    dynamic_->setEnabled(on);
    depthLabel_->setEnabled(on);
    depth_->setEnabled(on && static_->isChecked());
}

// --- What the editor and the kits tell ---------------------------------------------------------

void ObjectAttributesDialog::selectOverlay(const std::string& given)
{
    const std::string name = given.empty() ? defaultOverlayName() : given;
    OverlayList* list = services_.overlays ? services_.overlays() : nullptr;
    // A name the environment does not know yet is added to its list, so showing an object can
    // lengthen that list.
    if (list && list->indexOf(name) < 0)
        list->add(name);
    int index = overlay_->findText(QString::fromStdString(name));
    // The rows can lag behind the environment's list, so they are rebuilt once before the name is
    // added by hand. Without an environment the rebuild leaves only the default row; a name such
    // as "Gravel" is still missing, is appended as row 1, and index becomes 2 - 1 = 1.
    if (index < 0) {
        fillOverlays();
        index = overlay_->findText(QString::fromStdString(name));
        if (index < 0) {
            overlay_->addItem(QString::fromStdString(name));
            index = overlay_->count() - 1;
        }
    }
    overlay_->setCurrentIndex(index);
    for (QWidget* control : {static_cast<QWidget*>(type_), static_cast<QWidget*>(overlay_),
                             static_cast<QWidget*>(name_), static_cast<QWidget*>(friction_Edit_)})
        control->setEnabled(currentKit() != nullptr);
}

// Shows a type without setting it on the object. As the flag holds typeChanged() back, the water
// and friction controls are brought into line here.
void ObjectAttributesDialog::showSurfaceType(int type)
{
    showingType_ = true;
    type_->setCurrentIndex(surfaceTypeRow(type));
    showingType_ = false;
    enableWater(waterControlsEnabled(type));
    if (currentKit())
        friction_Edit_->setEnabled(frictionEnabled(type));
}

void ObjectAttributesDialog::showSurfaceRecord(const MaterialProperties& record)
{
    // The name is a fixed-size array that may be filled to its end without a terminator; strnlen()
    // stops at the array's size.
    material_->setText(QString::fromLatin1(record.name, static_cast<int>(strnlen(record.name, sizeof record.name))));
}

void ObjectAttributesDialog::showFriction(float friction)
{
    for (QWidget* control : {static_cast<QWidget*>(type_), static_cast<QWidget*>(overlay_),
                             static_cast<QWidget*>(name_), static_cast<QWidget*>(friction_Edit_)})
        control->setEnabled(true);
    // The value arrives in internal units and is kept in display units; apply() converts it back.
    friction_ = attributeToDisplay(kFrictionEntry, friction);
    friction_Edit_->setText(QString::fromStdString(attributeText(kFrictionEntry, friction_)).trimmed());
    // Comes after the loop, which has just enabled the field whatever the type. The type is read
    // from the list, so an earlier type still showing there would decide wrongly.
    friction_Edit_->setEnabled(frictionEnabled(chosenSurfaceType()));
}

void ObjectAttributesDialog::showWaterDepth(float depth)
{
    waterDepth_ = attributeToDisplay(kWaterDepthEntry, depth);
    depth_->setText(QString::fromStdString(attributeText(kWaterDepthEntry, waterDepth_)).trimmed());
}

void ObjectAttributesDialog::showStaticWater(int staticFlag)
{
    // The flag counts only for types that have water controls; for the others the radio buttons
    // keep their state.
    if (!waterControlsEnabled(chosenSurfaceType()))
        return;
    static_->setChecked(staticFlag != 0);
    dynamic_->setChecked(staticFlag == 0);
    staticWater_ = staticFlag != 0 ? 1 : 0;
    // Last, because enableWater() looks at the Static button to decide on the depth field: flag 1
    // enables it, flag 0 leaves it off.
    enableWater(true);
}

void ObjectAttributesDialog::setTypeWord(const std::string& word)
{
    name_->setText(QString::fromStdString(word));
    if (word.empty()) {
        // Nothing chosen: the object controls rest.
        for (QWidget* control : {static_cast<QWidget*>(type_), static_cast<QWidget*>(overlay_),
                                 static_cast<QWidget*>(friction_Edit_)})
            control->setEnabled(false);
    }
}

std::string ObjectAttributesDialog::typeWord() const
{
    return name_->text().toStdString();
}

void ObjectAttributesDialog::setSelectionCount(int count)
{
    // One object cannot form a group: a count of 1 turns the button off, 2 turns it on.
    groupButton_->setEnabled(count >= 2);
}

void ObjectAttributesDialog::setGroupEnabled(bool on)
{
    groupButton_->setEnabled(on);
}

void ObjectAttributesDialog::setUngroupEnabled(bool on)
{
    ungroupButton_->setEnabled(on);
}

void ObjectAttributesDialog::setOverlayListEnabled(bool on)
{
    overlay_->setEnabled(on);
}

std::string ObjectAttributesDialog::chosenOverlay() const
{
    // The text may be a typed name that is in no row yet; a blank one stands for the default
    // overlay.
    const std::string name = overlay_->currentText().toStdString();
    return name.empty() ? defaultOverlayName() : name;
}

int ObjectAttributesDialog::chosenSurfaceType() const
{
    const QVariant data = type_->currentData();
    // With no current row the item data is invalid, and Road is taken.
    return data.isValid() ? data.toInt() : PickableShapeKit::EdTypeRoad;
}

// --- The buttons ---------------------------------------------------------------------------------

void ObjectAttributesDialog::apply()
{
    // Start from the last accepted values, in display units. The depth is read only while its
    // field is enabled; otherwise the stored depth is carried along.
    double frictionTyped = friction_;
    double depthTyped = waterDepth_;
    // Both fields are read before the kit is touched, so a refused number leaves the object as it
    // was.
    if (!takeFieldNumber(friction_Edit_, QStringLiteral("Friction Factor"), frictionTyped))
        return;
    if (depth_->isEnabled() && !takeFieldNumber(depth_, QStringLiteral("Water Depth"), depthTyped))
        return;
    PickableShapeKit* kit = currentKit();
    if (!kit)
        return;

    // The numbers checked first, in the order of their fields: one outside its valid range has
    // shown its error, gets the focus, and nothing is applied; one outside only its usual range
    // has shown its warning and goes in.
    const bool water = static_->isChecked() && chosenSurfaceType() == PickableShapeKit::EdTypeWater;
    // A disabled friction field is not checked, since the user could not go into it to correct the
    // number.
    if (friction_Edit_->isEnabled() && attributeOutOfRange(kFrictionEntry, frictionTyped)) {
        friction_Edit_->setFocus(Qt::OtherFocusReason);
        friction_Edit_->selectAll();
        return;
    }
    if (water && attributeOutOfRange(kWaterDepthEntry, depthTyped)) {
        depth_->setFocus(Qt::OtherFocusReason);
        depth_->selectAll();
        return;
    }

    // The overlay: a new name joins the list.
    const std::string overlayName = chosenOverlay();
    if (overlay_->findText(QString::fromStdString(overlayName)) < 0)
        overlay_->addItem(QString::fromStdString(overlayName));
    // The row added above exists only in the combo box; selectOverlay() also enters the name in
    // the environment's list, if there is one, and makes the row current.
    selectOverlay(overlayName);
    // When no show field comes back, the kit's draw switch stays connected as it was.
    if (SoSFInt32* shown = showOverlayField(overlayName))
        kit->connectDrawSwitch(shown);
    kit->setLabel(overlayName.c_str());

    friction_ = static_cast<float>(frictionTyped);
    // Rewritten from the stored float, so the field shows the value that was taken and not the
    // text as typed.
    friction_Edit_->setText(QString::fromStdString(attributeText(kFrictionEntry, friction_)).trimmed());
    // Works on a copy of the kit's whole record and replaces only entry 5, the friction, so the
    // other material values survive.
    MaterialProperties record = kit->surfaceRecord();
    record.value[5] = attributeToInternal(kFrictionEntry, friction_);
    kit->setSurfaceProperties(record);
    kit->updateSurfaceRecord();

    if (water) {
        waterDepth_ = static_cast<float>(depthTyped);
        depth_->setText(QString::fromStdString(attributeText(kWaterDepthEntry, waterDepth_)).trimmed());
        kit->setWaterProperties(1, attributeToInternal(kWaterDepthEntry, waterDepth_));
    } else {
        // Reached for Dynamic water and for every type but water. The kit gets depth 0, but
        // waterDepth_ and the field keep their number for a return to Static.
        kit->setWaterProperties(0, 0);
    }
}

// Passes the chosen type to the kit straight away, without waiting for Apply, then enables the
// controls that go with it.
void ObjectAttributesDialog::typeChanged()
{
    const int type = chosenSurfaceType();
    if (PickableShapeKit* kit = currentKit())
        kit->setSurfaceType(type);
    enableWater(waterControlsEnabled(type));
    friction_Edit_->setEnabled(frictionEnabled(type));
}

void ObjectAttributesDialog::editMaterial()
{
    PickableShapeKit* kit = currentKit();
    // Edits a copy, so cancelling changes nothing. With no current object the panel's own record
    // is used, which starts as asphalt and keeps an accepted edit for the next time.
    MaterialProperties record = kit ? kit->surfaceRecord() : ownRecord_;
    if (!services_.editMaterial || !services_.editMaterial(this, record))
        return;
    if (kit) {
        kit->setSurfaceProperties(record);
        kit->updateSurfaceRecord();
    } else {
        ownRecord_ = record;
    }
    showSurfaceRecord(record);
    // Entry 5 is in internal units, which is what showFriction() expects; this also refreshes
    // friction_, so a later apply() does not put the old friction back.
    showFriction(record.value[5]);
}

void ObjectAttributesDialog::group()
{
    if (!editor_)
        return;
    editor_->groupSelection();
    // The tool controller is switched to the group kind after the grouping, and the two buttons
    // change over: the new group can be taken apart but not grouped again at once.
    editor_->toolController().setKind(DialogKind::Group);
    ungroupButton_->setEnabled(true);
    groupButton_->setEnabled(false);
}

void ObjectAttributesDialog::ungroup()
{
    if (editor_)
        editor_->ungroupSelection();
}

void ObjectAttributesDialog::load()
{
    if (!editor_)
        return;
    // A name that is too long or not a file brings the chooser back after its message; cancelling,
    // a failed translation or an attempt to read ends the loop.
    for (;;) {
        const std::string path = services_.chooseFile(this, false, services_.libraryFolder);
        if (path.empty())
            return;
        if (objectFileNameTooLong(path)) {
            showMessageKey("ErNameTooLong", MsgButtons::Ok, MsgIcon::Error);
            continue;
        }
        std::error_code error;
        // The error_code form does not throw: a path that cannot be examined gives false and is
        // reported as missing.
        if (!std::filesystem::is_regular_file(path, error)) {
            showMessage(languageText("ErFileDoesNotExist") + "\n" + path, MsgButtons::Ok, MsgIcon::Error);
            continue;
        }
        std::string scene = path;
        const std::string extension = std::filesystem::path(path).extension().string();
        // Case is ignored, so "plan.DXF" is translated too; a path with any other extension goes
        // to the reader unchanged.
        if (extension.size() == 4 && QString::fromStdString(extension).compare(".dxf", Qt::CaseInsensitive) == 0) {
            // The drawing goes through the translator; no scene means nothing is loaded.
            scene = services_.convertDrawing ? services_.convertDrawing(path) : std::string();
            if (scene.empty())
                return;
        }
        std::string problem;
        // A failed read shows the reader's own reason, or a general text when it gave none, and
        // does not ask for another file.
        if (!editor_->readObjectFile(scene, false, -1, problem))
            showMessage(problem.empty() ? "Problem reading file" : problem, MsgButtons::Ok, MsgIcon::Error);
        return;
    }
}

void ObjectAttributesDialog::save()
{
    if (!editor_)
        return;
    for (;;) {
        std::string path = services_.chooseFile(this, true, services_.libraryFolder);
        if (path.empty())
            return;
        // Only a name without an extension gets one: "ramp" becomes "ramp.q3d", "ramp.iv" stays.
        // Done before the length check, so that the check sees the path that will be written.
        if (std::filesystem::path(path).extension().empty())
            path += ".q3d";
        if (objectFileNameTooLong(path)) {
            showMessageKey("ErNameTooLong", MsgButtons::Ok, MsgIcon::Error);
            continue;
        }
        // Unlike a name that is too long, a failed write ends the command after its message; the
        // user has to press Save again.
        if (!editor_->writeCurrentObject(path))
            showMessage("Cannot write " + path, MsgButtons::Ok, MsgIcon::Error);
        return;
    }
}

}  // namespace editor3d
