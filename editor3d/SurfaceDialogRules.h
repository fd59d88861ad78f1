#pragma once
// The surface editor's rules without windows: the pick modes (object, face, vertex) with the
// surface kit's edit mode each sets and the controls each enables, when End may close a face,
// the transform-space choice, the local point of a typed position, the position and angle
// captions, and what Apply does to the edited surface.
//
// Positions are in program axes and internal units, angles in radians.
#include "editor3d/ShapeDialogRules.h"

#include <Inventor/SbLinear.h>

#include <array>
#include <string>

namespace editor3d {

class Editor;

enum class SurfacePickMode { Object = 0, Face = 1, Vertex = 2 };

// What choosing a pick mode does to a control: nothing, enables it, disables it.
enum class Enabling { Unchanged, On, Off };

struct PickModeControls {
    // The surface kit's edit mode: 0 off, 1 face picking with the direction arrow, 2 vertices.
    int kitEditMode;
    Enabling add, end, reverseNormal, position, angles;
};
const PickModeControls& pickModeControls(SurfacePickMode mode);

// End may close the face being drawn once its third vertex (index 2) is the edited one.
bool endAvailableAtVertex(int editedVertex);

// The transform-space choice: the entry at index 1 of the sorted list is the local space; any
// other selection is the global frame.
bool isGlobalFrame(int spaceIndex);
// The space texts ("EdXformGlobal", "EdXformLocal") in the order the sorted list shows them.
std::array<std::string, 2> sortedSpaceTexts(const std::string& global, const std::string& local);

// A point of the viewers' space in program axes: (x, z, -y).
SbVec3f programPointOfWorld(const SbVec3f& world);

// The position and angle captions: in the human and vehicle modes every component names the
// unit, in the environment mode only the first.
std::array<std::string, 3> surfaceCoordCaptions(int mode, const std::string& caption, const std::string& unit,
                                                const std::array<std::string, 3>& components);

// What Apply did.
enum class SurfaceApplied { Nothing, FaceMode, VertexPlaced, ObjectPlaced };

// Apply of the surface editor with the values read and checked: the typed point placed as the
// edited vertex (while a face is drawn: its next vertex, once) or the surface (the edited object)
// moved and turned. In the local space the point is taken in the surface's own coordinates.
// FaceMode: nothing changes (the dialog says so).
SurfaceApplied applySurfaceDialog(Editor& editor, SurfacePickMode mode, bool globalFrame,
                                  const ShapePlacement& placement);

// The typed point as the surface kit takes it: in the global frame as typed, in the local space
// carried through the surface's placement into program axes.
SbVec3f surfaceTargetPoint(Editor& editor, bool globalFrame, const SbVec3f& typed);

}  // namespace editor3d
