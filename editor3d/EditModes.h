#pragma once
// The 3-D editor's tables: its edit modes with the object each creating mode makes, the insert
// commands of the editor toolbar, the keys of its viewers and the manipulators.
#include <Inventor/events/SoKeyboardEvent.h>

namespace editor3d {

// The editor's mode (the stored values are those of the toolbar's commands).
enum class EditMode {
    Select = 0,        // select and manipulate
    VertexEditing = 1, // surface vertex editing (the P key)
    CreateCone = 2,
    CreateSphere = 3,
    CreateSurface = 4,
    CreateCylinder = 5,
    CreateCube = 6,
    EditObject = 7,    // the current object becomes the pending one
    CreateText = 8,
    CreateLight = 9,
    CreateSignal = 10,
};
constexpr int kEditModeCount = 11;

// What a creating mode makes.
enum class CreatedObject { None, Cone, Sphere, Surface, Cylinder, Cube, Text, Light, Signal };

struct EditModeRow {
    EditMode mode;
    CreatedObject created;
    // A press of button 1 in a viewer places the new object there and starts dragging it.
    bool placedByPress;
    // Placing ends (the mode returns to Select) on the release rather than on the press.
    bool endsOnRelease;
    // Entering the mode counts the new object as placed at once (surfaces, texts, signals).
    bool placedOnEntry;
};
// The row of a mode; null for a value outside 0..10.
const EditModeRow* editModeRow(int mode);
bool isCreatingMode(int mode);

// The editor toolbar's insert commands.
enum class InsertCommand { Box, Cone, Cylinder, Sphere, Light, Signal, Text, Surface };
struct InsertRow {
    InsertCommand command;
    EditMode mode;
    // The attributes panel's name field.
    const char* typeWord;
    // The new object goes into the four roots at once (the surface is added when drawing starts).
    bool addedAtOnce;
};
const InsertRow& insertRow(InsertCommand command);
// The insert command that starts a creating mode; false for another mode.
bool insertCommandOfMode(int mode, InsertCommand& command);

// What a key does in a viewer.
enum class KeyAction { Nothing, CloseSurfaceFace, DeleteCurrent, SurfaceVertexMode, SurfaceArrowMode, PassToViewer };
// The action of a key going down (press) or up (release); handled: whether the event is marked
// handled (every key but Esc).
KeyAction keyAction(SoKeyboardEvent::Key key, bool press, bool& handled);

// The manipulator modes: 0 none (the kit's own pick-and-drag), 1 Trackball, 2 HandleBox, 3 Jack,
// 4 Centerball, 5 TransformBox, 6 TabBox.
constexpr int kManipulatorDirect = 0;
constexpr int kManipulatorLast = 6;

}  // namespace editor3d
