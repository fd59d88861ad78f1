#include "editor3d/ShapeDialogRules.h"

#include "editor3d/Editor.h"
#include "editor3d/EditorToolController.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/Rotation.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableTextKit.h"

#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstdio>

namespace editor3d {

namespace {

using F = ShapeField;

// The entries by mode: human, vehicle, environment.
using ByMode = std::array<const char*, 3>;

const ByMode kPosition = {"EdHuPosCoord", "EdVePosCoord", "EdEnPosCoord"};
const ByMode kAngle = {"EdHuPosAngle", "EdVePosAngle", "EdEnPosAngle"};

ByMode valueEntries(ShapeMember member, ShapeField field)
{
    switch (field) {
    case F::Height:
        return {"EdHumHeight", "EdVehHeight", "EdEnvHeight"};
    case F::Width:
        return {"EdHumWidth", "EdVehWidth", "EdEnvWidth"};
    case F::Radius:
        return {"EdHumRadius", "EdVehRadius", "EdEnvRadius"};
    case F::TextHeight:
        return {"EdHumHeight", "EdVehHeight", "EdEnvTextHeight"};
    case F::Length:
        if (member == ShapeMember::Cone)
            return {"EdHumLength", "EdVehLength", "EdEnvConeHeight"};
        if (member == ShapeMember::Cylinder)
            return {"EdHumLength", "EdVehLength", "EdEnvCylinderHeight"};
        return {"EdHumLength", "EdVehLength", "EdEnvLength"};
    default:
        return {"", "", ""};
    }
}

int clampMode(int mode)
{
    return mode >= 0 && mode <= 2 ? mode : 2;
}

ResourceNode* entryNode(const std::string& label)
{
    Resources* resources = theResources();
    return resources ? resources->findNode(label) : nullptr;
}

}  // namespace

int dialogEntryMode(int currentMode, bool& invalid)
{
    invalid = currentMode < 0 || currentMode > 2;
    return invalid ? 2 : currentMode;
}

std::vector<ShapeField> sizeFieldsOf(ShapeMember member)
{
    switch (member) {
    case ShapeMember::Box: return {F::Length, F::Width, F::Height};
    case ShapeMember::Cone:
    case ShapeMember::Cylinder: return {F::Radius, F::Length};
    case ShapeMember::Sphere: return {F::Radius};
    case ShapeMember::Text: return {F::TextHeight};
    case ShapeMember::Group: return {};
    }
    return {};
}

std::vector<ShapeField> checkOrderOf(ShapeMember member)
{
    std::vector<ShapeField> order = {F::X, F::Y, F::Z, F::Roll, F::Pitch, F::Yaw};
    for (ShapeField size : sizeFieldsOf(member))
        order.push_back(size);
    return order;
}

std::vector<ShapeField> exchangeOrderOf(ShapeMember member)
{
    switch (member) {
    case ShapeMember::Box: return {F::X, F::Y, F::Z, F::Height, F::Length, F::Width, F::Pitch, F::Roll, F::Yaw};
    case ShapeMember::Cone: return {F::Pitch, F::Roll, F::Yaw, F::X, F::Z, F::Y, F::Length, F::Radius};
    case ShapeMember::Cylinder: return {F::Pitch, F::Roll, F::Yaw, F::X, F::Y, F::Z, F::Length, F::Radius};
    case ShapeMember::Sphere: return {F::Pitch, F::Roll, F::Yaw, F::X, F::Y, F::Z, F::Radius};
    case ShapeMember::Text: return {F::Pitch, F::Roll, F::Yaw, F::X, F::Y, F::Z, F::TextHeight};
    case ShapeMember::Group: return {F::X, F::Y, F::Z, F::Roll, F::Pitch, F::Yaw};
    }
    return {};
}

int componentOf(ShapeField field)
{
    switch (field) {
    case F::X:
    case F::Roll: return 0;
    case F::Y:
    case F::Pitch: return 1;
    case F::Z:
    case F::Yaw: return 2;
    default: return -1;
    }
}

std::string entryOf(ShapeMember member, ShapeField field, int mode)
{
    const int m = clampMode(mode);
    switch (field) {
    case F::X:
    case F::Y:
    case F::Z: return kPosition[m];
    case F::Roll:
    case F::Pitch:
    case F::Yaw: return kAngle[m];
    default: return valueEntries(member, field)[m];
    }
}

std::string captionEntryOf(ShapeMember member, ShapeField field, int mode)
{
    const int m = clampMode(mode);
    if (member == ShapeMember::Box && m != 2) {
        static const ByMode length = {"EdHumLengthNode", "EdVehLengthNode", ""};
        static const ByMode width = {"EdHumWidthNode", "EdVehWidthNode", ""};
        static const ByMode height = {"EdHumHeightNode", "EdVehHeightNode", ""};
        if (field == F::Length)
            return length[m];
        if (field == F::Width)
            return width[m];
        if (field == F::Height)
            return height[m];
    }
    return entryOf(member, field, mode);
}

CoordForm coordFormOf(ShapeMember member, int mode)
{
    const int m = clampMode(mode);
    if (member == ShapeMember::Group)
        return m == 2 ? CoordForm::D : CoordForm::C;
    if (m == 2 || member == ShapeMember::Text)
        return CoordForm::A;
    switch (member) {
    case ShapeMember::Box: return m == 0 ? CoordForm::B : CoordForm::A;
    case ShapeMember::Cone: return m == 0 ? CoordForm::D : CoordForm::C;
    default: return CoordForm::B;
    }
}

SizeForm sizeFormOf(ShapeMember member, int mode)
{
    const int m = clampMode(mode);
    if (m == 2)
        return SizeForm::T;
    if (member == ShapeMember::Cone && m == 0)
        return SizeForm::T;
    return SizeForm::S;
}

std::array<std::string, 3> coordCaptions(CoordForm form, const std::string& caption, const std::string& unit,
                                         const std::array<std::string, 3>& components)
{
    std::array<std::string, 3> texts;
    switch (form) {
    case CoordForm::A:
        texts[0] = caption + " (" + unit + ") - " + components[0] + " : ";
        for (int i = 1; i < 3; ++i)
            texts[i] = components[i] + " : ";
        break;
    case CoordForm::B:
        texts[0] = caption + " (" + unit + ") - " + components[0] + " : ";
        for (int i = 1; i < 3; ++i)
            texts[i] = components[i] + "(" + unit + ") : ";
        break;
    case CoordForm::C:
        texts[0] = caption + " - " + components[0] + "(" + unit + ") : ";
        for (int i = 1; i < 3; ++i)
            texts[i] = components[i] + "(" + unit + ") : ";
        break;
    case CoordForm::D:
        texts[0] = caption + " - " + components[0] + " (" + unit + ") : ";
        for (int i = 1; i < 3; ++i)
            texts[i] = components[i] + " (" + unit + ") : ";
        break;
    }
    return texts;
}

std::string sizeCaption(SizeForm form, const std::string& text, const std::string& unit)
{
    return form == SizeForm::S ? text + "(" + unit + ") : " : text + " (" + unit + ") : ";
}

std::map<ShapeField, std::string> shapeCaptions(ShapeMember member, int mode)
{
    std::map<ShapeField, std::string> captions;
    if (!theResources())
        return captions;
    const CoordForm form = coordFormOf(member, mode);
    for (ShapeField first : {F::X, F::Roll}) {
        ResourceNode* coord = entryNode(entryOf(member, first, mode));
        if (!coord)
            continue;
        const std::array<std::string, 3> names = {coord->componentNames[0], coord->componentNames[1],
                                                  coord->componentNames[2]};
        const auto texts = coordCaptions(form, coord->text, coord->unitName().value_or(""), names);
        const ShapeField fields[3] = {first, first == F::X ? F::Y : F::Pitch, first == F::X ? F::Z : F::Yaw};
        for (int i = 0; i < 3; ++i)
            captions[fields[i]] = texts[i];
    }
    const SizeForm sizes = sizeFormOf(member, mode);
    for (ShapeField size : sizeFieldsOf(member))
        if (ResourceNode* node = entryNode(captionEntryOf(member, size, mode)))
            captions[size] = sizeCaption(sizes, node->text, node->unitName().value_or(""));
    return captions;
}

bool showsNegativeZeroAsZero(ShapeMember member, int mode, bool invalidMode, ShapeField field, bool byApply)
{
    if (invalidMode || mode == 2)
        return true;
    // The group dialog in human mode: Apply's values and the angles.
    if (member == ShapeMember::Group)
        return mode == 0 && (byApply || field == F::Roll || field == F::Pitch || field == F::Yaw);
    if (mode != 0 || !byApply || componentOf(field) < 0)
        return false;
    return member == ShapeMember::Box || member == ShapeMember::Cylinder;
}

std::string fieldValueText(const std::string& formatWord, float value, bool negativeZeroAsZero)
{
    // The value shown as 0 is the value itself set to 0 (a field of width 7 keeps its width); a
    // zero with its sign set counts as negative.
    const float shown = negativeZeroAsZero && value > -0.01f && value <= 0 ? 0.0f : value;
    return formatNumber(lowerCaseFormat(formatWord), shown);
}

bool checkShapeValues(ShapeMember member, int mode, const ShapeValues& values, ShapeField& refused)
{
    for (ShapeField field : checkOrderOf(member)) {
        ResourceNode* entry = entryNode(entryOf(member, field, mode));
        if (!entry)
            continue;
        const int component = componentOf(field);
        const int outside = component >= 0 ? checkCoordRange(values[field], *entry, component)
                                           : checkFieldRange(values[field], *entry);
        if (outside) {
            refused = field;
            return false;
        }
    }
    return true;
}

SbRotation orientationOf(float roll, float pitch, float yaw)
{
    SbVec3f translation, scale;
    SbRotation rotation, orientation;
    sbMatrixFromEulerAngles(roll, pitch, yaw).getTransform(translation, rotation, scale, orientation);
    return rotation;
}

void applyShapePlacement(Editor& editor, const ShapePlacement& placement)
{
    EditorToolController& controller = editor.toolController();
    const int pending = controller.watchedNode() ? editor.addPendingObject() : 1;
    SoNode* target = controller.editedTransform() ? controller.editedTransform() : editor.createdTransform();
    if (target && target->isOfType(SoTransform::getClassTypeId()))
        static_cast<SoTransform*>(target)->translation.setValue(placement.x, placement.y, placement.z);
    if (PickableShapeKit* kit = controller.currentKit()) {
        kit->setOrientation(placement.roll, placement.pitch, placement.yaw);
        kit->setPosition(placement.x, placement.y, placement.z);
    }
    if (pending == 1)
        editor.endCreateMode();
}

void applyGroupPlacement(Editor& editor, const ShapePlacement& placement)
{
    EditorToolController& controller = editor.toolController();
    SoNode* target = controller.editedTransform() ? controller.editedTransform() : editor.createdTransform();
    if (target && target->isOfType(SoTransform::getClassTypeId()))
        static_cast<SoTransform*>(target)->translation.setValue(placement.x, placement.y, placement.z);
    PickableShapeKit* kit = controller.currentKit();
    if (kit && kit->isGroup()) {
        kit->setOrientation(placement.roll, placement.pitch, placement.yaw);
        kit->setPosition(placement.x, placement.y, placement.z);
    }
}

bool readShapeSizes(EditorToolController& controller, ShapeMember member, std::vector<float>& sizes)
{
    SoNode* shape = controller.watchedNode();
    sizes.clear();
    if (!shape)
        return false;
    switch (member) {
    case ShapeMember::Box:
        if (!shape->isOfType(SoCube::getClassTypeId()))
            return false;
        sizes = {static_cast<SoCube*>(shape)->depth.getValue(), static_cast<SoCube*>(shape)->width.getValue(),
                 static_cast<SoCube*>(shape)->height.getValue()};
        return true;
    case ShapeMember::Cone:
        if (!shape->isOfType(SoCone::getClassTypeId()))
            return false;
        sizes = {static_cast<SoCone*>(shape)->bottomRadius.getValue(), static_cast<SoCone*>(shape)->height.getValue()};
        return true;
    case ShapeMember::Cylinder:
        if (!shape->isOfType(SoCylinder::getClassTypeId()))
            return false;
        sizes = {static_cast<SoCylinder*>(shape)->radius.getValue(), static_cast<SoCylinder*>(shape)->height.getValue()};
        return true;
    case ShapeMember::Sphere:
        if (!shape->isOfType(SoSphere::getClassTypeId()))
            return false;
        sizes = {static_cast<SoSphere*>(shape)->radius.getValue()};
        return true;
    case ShapeMember::Text:
    case ShapeMember::Group: return false;
    }
    return false;
}

void writeShapeSizes(EditorToolController& controller, ShapeMember member, const std::vector<float>& sizes)
{
    SoNode* shape = controller.watchedNode();
    if (!shape || sizes.size() != sizeFieldsOf(member).size())
        return;
    switch (member) {
    case ShapeMember::Box:
        if (shape->isOfType(SoCube::getClassTypeId())) {
            auto* cube = static_cast<SoCube*>(shape);
            cube->width = sizes[1];
            cube->height = sizes[2];
            cube->depth = sizes[0];
        }
        break;
    case ShapeMember::Cone:
        if (shape->isOfType(SoCone::getClassTypeId())) {
            static_cast<SoCone*>(shape)->bottomRadius = sizes[0];
            static_cast<SoCone*>(shape)->height = sizes[1];
        }
        break;
    case ShapeMember::Cylinder:
        if (shape->isOfType(SoCylinder::getClassTypeId())) {
            static_cast<SoCylinder*>(shape)->radius = sizes[0];
            static_cast<SoCylinder*>(shape)->height = sizes[1];
        }
        break;
    case ShapeMember::Sphere:
        if (shape->isOfType(SoSphere::getClassTypeId()))
            static_cast<SoSphere*>(shape)->radius = sizes[0];
        break;
    case ShapeMember::Text:
    case ShapeMember::Group: break;
    }
}

bool readTextObject(EditorToolController& controller, std::string& text, float& height)
{
    PickableShapeKit* kit = controller.currentKit();
    if (!kit || !kit->isOfType(PickableTextKit::getClassTypeId()))
        return false;
    auto* textKit = static_cast<PickableTextKit*>(kit);
    text = textKit->getText();
    height = textKit->getTextHeight();
    return true;
}

void applyTextObject(Editor& editor, const ShapePlacement& placement, const std::string& text, float height)
{
    PickableShapeKit* kit = editor.toolController().currentKit();
    if (!kit)
        return;
    auto* textKit = kit->isOfType(PickableTextKit::getClassTypeId()) ? static_cast<PickableTextKit*>(kit) : nullptr;
    if (textKit)
        textKit->setTextHeight(height);
    applyShapePlacement(editor, placement);
    if (textKit) {
        textKit->setText(text.c_str());
        textKit->setTextHeight(height);
    }
}

}  // namespace editor3d
