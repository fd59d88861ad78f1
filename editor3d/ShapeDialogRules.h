#pragma once
// The rules of the shape and text dialogs of the 3-D editor (box, cone, cylinder, sphere, 3-D
// text), without windows: which language entries give each field its caption, unit, format and
// limits in each mode of the program, how the captions are built, how values are written (a
// negative zero shown as 0 where the dialog does so), the order in which the fields are read and
// checked, and what Apply does to the edited object (placement, orientation, sizes, text).
//
// Positions are in program axes and internal units (in), angles in radians (roll, pitch, yaw
// applied as Rz(yaw) * Ry(pitch) * Rx(roll) on column vectors), sizes in internal units.
#include <Inventor/SbLinear.h>

#include <array>
#include <map>
#include <string>
#include <vector>

class ResourceNode;

namespace editor3d {

class Editor;
class EditorToolController;

// Group: the grouped object's editor, with the placement alone.
enum class ShapeMember { Box, Cone, Cylinder, Sphere, Text, Group };

// A field of a shape dialog.
enum class ShapeField { X, Y, Z, Roll, Pitch, Yaw, Length, Width, Height, Radius, TextHeight };

// The program's mode as the dialogs take it: 0 human, 1 vehicle, 2 environment; any other value
// is answered with the environment's entries and `invalid` set (the dialog says "ErInvalidMode").
int dialogEntryMode(int currentMode, bool& invalid);

// The size fields of a member, in the order Apply checks them (box: Length, Width, Height; cone
// and cylinder: Radius, Length; sphere: Radius; text: its height).
std::vector<ShapeField> sizeFieldsOf(ShapeMember member);
// Every numeric field in the order Apply checks them: X, Y, Z, Roll, Pitch, Yaw, then the sizes.
std::vector<ShapeField> checkOrderOf(ShapeMember member);
// The order in which the dialog reads its fields (a field that holds no number stops there).
std::vector<ShapeField> exchangeOrderOf(ShapeMember member);

// The language entry of a field in a mode (0, 1, 2): its unit, format and limits.
std::string entryOf(ShapeMember member, ShapeField field, int mode);
// The entry whose text and unit make a size field's caption (the box has entries of its own).
std::string captionEntryOf(ShapeMember member, ShapeField field, int mode);
// The component (0, 1, 2) of the position or angle entry a field is; -1 for a size.
int componentOf(ShapeField field);

// How the position and angle captions are built (forms A to D) and the size captions (S, T).
enum class CoordForm { A, B, C, D };
enum class SizeForm { S, T };
CoordForm coordFormOf(ShapeMember member, int mode);
SizeForm sizeFormOf(ShapeMember member, int mode);
// The three captions of a position or angle entry: caption, unit and the components' texts.
std::array<std::string, 3> coordCaptions(CoordForm form, const std::string& caption, const std::string& unit,
                                         const std::array<std::string, 3>& components);
std::string sizeCaption(SizeForm form, const std::string& text, const std::string& unit);
// Every caption of a member's dialog in a mode (0, 1, 2), from the program's language table:
// X to Yaw and the size fields (empty without the table).
std::map<ShapeField, std::string> shapeCaptions(ShapeMember member, int mode);

// Whether a value written into a field shows a negative zero (between -0.01 and 0) as 0: every
// value in environment mode (and the fallback for an invalid mode); in human mode the position
// and angle fields written by Apply of the box and the cylinder.
bool showsNegativeZeroAsZero(ShapeMember member, int mode, bool invalidMode, ShapeField field, bool byApply);
// The text of a value in a field: the entry's format ("%" and its format word), a negative zero
// shown as 0 when asked.
std::string fieldValueText(const std::string& formatWord, float value, bool negativeZeroAsZero);

// The dialog's values, display units, one per field.
struct ShapeValues {
    std::array<float, 11> display{};
    std::string text;
    float& operator[](ShapeField field) { return display[static_cast<size_t>(field)]; }
    float operator[](ShapeField field) const { return display[static_cast<size_t>(field)]; }
};

// The range checks of Apply in their order: the first field outside its valid range (its error
// box shown) is answered and nothing after it is checked; a value outside only its typical range
// shows its warning and passes. Answers false with `refused` when a field was refused.
bool checkShapeValues(ShapeMember member, int mode, const ShapeValues& values, ShapeField& refused);

// Placement in internal units: position (program axes) and roll, pitch, yaw in radians.
struct ShapePlacement {
    float x = 0, y = 0, z = 0;
    float roll = 0, pitch = 0, yaw = 0;
};

// The rotation an orientation (radians) gives an object: Rz(yaw) * Ry(pitch) * Rx(roll) on
// column vectors, roll first.
SbRotation orientationOf(float roll, float pitch, float yaw);

// Puts the placement into the edited object: a pending new object joins the roots, the edited
// transform (or the editor's created-object transform) gets the position, a pickable kit the
// orientation and the position, and a creation under way ends.
void applyShapePlacement(Editor& editor, const ShapePlacement& placement);
// The sizes of the watched shape node, internal units, in sizeFieldsOf order; false when the
// controller watches no shape of the member's kind.
bool readShapeSizes(EditorToolController& controller, ShapeMember member, std::vector<float>& sizes);
// Writes sizes (internal units, sizeFieldsOf order) into the watched shape node.
void writeShapeSizes(EditorToolController& controller, ShapeMember member, const std::vector<float>& sizes);
// The text kit's text and height; false without a text kit.
bool readTextObject(EditorToolController& controller, std::string& text, float& height);
// Apply of the group dialog: the edited transform's translation, and a group kit's orientation
// and position; no pending object joins and no creation ends.
void applyGroupPlacement(Editor& editor, const ShapePlacement& placement);
// Apply of the text dialog: height, placement, text, height again.
void applyTextObject(Editor& editor, const ShapePlacement& placement, const std::string& text, float height);

}  // namespace editor3d
