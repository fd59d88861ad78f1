#include "editor3d/EditModes.h"

namespace editor3d {

namespace {

// The signal is placed by the press like the shapes: the Signal tool puts the new head where
// the user clicks.
const EditModeRow kModes[kEditModeCount] = {
    {EditMode::Select, CreatedObject::None, false, false, false},
    {EditMode::VertexEditing, CreatedObject::None, false, false, false},
    {EditMode::CreateCone, CreatedObject::Cone, true, false, false},
    {EditMode::CreateSphere, CreatedObject::Sphere, true, false, false},
    {EditMode::CreateSurface, CreatedObject::Surface, false, false, true},
    {EditMode::CreateCylinder, CreatedObject::Cylinder, true, false, false},
    {EditMode::CreateCube, CreatedObject::Cube, true, false, false},
    {EditMode::EditObject, CreatedObject::None, false, false, false},
    {EditMode::CreateText, CreatedObject::Text, true, true, true},
    {EditMode::CreateLight, CreatedObject::Light, true, false, false},
    {EditMode::CreateSignal, CreatedObject::Signal, true, false, true},
};

const InsertRow kInserts[] = {
    {InsertCommand::Box, EditMode::CreateCube, "Box", true},
    {InsertCommand::Cone, EditMode::CreateCone, "Cone", true},
    {InsertCommand::Cylinder, EditMode::CreateCylinder, "Cylinder", true},
    {InsertCommand::Sphere, EditMode::CreateSphere, "Sphere", true},
    {InsertCommand::Light, EditMode::CreateLight, "Light", true},
    {InsertCommand::Signal, EditMode::CreateSignal, "Signal", true},
    {InsertCommand::Text, EditMode::CreateText, "Text", true},
    {InsertCommand::Surface, EditMode::CreateSurface, "Surface", false},
};

struct KeyRow {
    SoKeyboardEvent::Key key;
    bool onPress;
    KeyAction action;
};
// Keys without a row are handled and do nothing.
const KeyRow kKeys[] = {
    {SoKeyboardEvent::M, true, KeyAction::Nothing},
    {SoKeyboardEvent::T, true, KeyAction::Nothing},
    {SoKeyboardEvent::E, true, KeyAction::CloseSurfaceFace},
    {SoKeyboardEvent::D, false, KeyAction::DeleteCurrent},
    {SoKeyboardEvent::P, false, KeyAction::SurfaceVertexMode},
    {SoKeyboardEvent::O, false, KeyAction::SurfaceArrowMode},
    {SoKeyboardEvent::C, false, KeyAction::Nothing},
};

}  // namespace

const EditModeRow* editModeRow(int mode)
{
    return mode >= 0 && mode < kEditModeCount ? &kModes[mode] : nullptr;
}

bool isCreatingMode(int mode)
{
    const EditModeRow* row = editModeRow(mode);
    return row && row->created != CreatedObject::None;
}

const InsertRow& insertRow(InsertCommand command)
{
    for (const InsertRow& row : kInserts)
        if (row.command == command)
            return row;
    return kInserts[0];
}

bool insertCommandOfMode(int mode, InsertCommand& command)
{
    for (const InsertRow& row : kInserts)
        if (static_cast<int>(row.mode) == mode) {
            command = row.command;
            return true;
        }
    return false;
}

KeyAction keyAction(SoKeyboardEvent::Key key, bool press, bool& handled)
{
    if (key == SoKeyboardEvent::ESCAPE) {
        handled = false;
        return KeyAction::PassToViewer;
    }
    handled = true;
    for (const KeyRow& row : kKeys)
        if (row.key == key)
            return row.onPress == press ? row.action : KeyAction::Nothing;
    return KeyAction::Nothing;
}

}  // namespace editor3d
