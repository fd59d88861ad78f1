#include "editor3d/SurfaceDialogRules.h"

#include "editor3d/Editor.h"
#include "editor3d/EditorGeometry.h"
#include "editor3d/EditorToolController.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/nodes/SoTransform.h>

#include <algorithm>

namespace editor3d {

const PickModeControls& pickModeControls(SurfacePickMode mode)
{
    using E = Enabling;
    static const PickModeControls object = {PickableSurfaceKit::EditOff, E::Unchanged, E::Unchanged, E::Off, E::On,
                                            E::On};
    static const PickModeControls face = {PickableSurfaceKit::FacePicking, E::Off, E::Off, E::On, E::Off, E::Off};
    static const PickModeControls vertex = {PickableSurfaceKit::VertexEditing, E::Off, E::Unchanged, E::Off, E::On,
                                            E::Off};
    switch (mode) {
    case SurfacePickMode::Face: return face;
    case SurfacePickMode::Vertex: return vertex;
    case SurfacePickMode::Object: break;
    }
    return object;
}

bool endAvailableAtVertex(int editedVertex)
{
    return editedVertex >= 2;
}

bool isGlobalFrame(int spaceIndex)
{
    return spaceIndex != 1;
}

std::array<std::string, 2> sortedSpaceTexts(const std::string& global, const std::string& local)
{
    std::array<std::string, 2> texts = {global, local};
    std::sort(texts.begin(), texts.end());
    return texts;
}

SbVec3f programPointOfWorld(const SbVec3f& world)
{
    return viewerToProgram(world);
}

std::array<std::string, 3> surfaceCoordCaptions(int mode, const std::string& caption, const std::string& unit,
                                                const std::array<std::string, 3>& components)
{
    bool invalid = false;
    const int used = dialogEntryMode(mode, invalid);
    return coordCaptions(used == 2 ? CoordForm::A : CoordForm::B, caption, unit, components);
}

SbVec3f surfaceTargetPoint(Editor& editor, bool globalFrame, const SbVec3f& typed)
{
    PickableSurfaceKit* surface = editor.toolController().currentSurfaceKit();
    if (globalFrame || !surface)
        return typed;
    return programPointOfWorld(surface->objectPointToWorld(typed));
}

SurfaceApplied applySurfaceDialog(Editor& editor, SurfacePickMode mode, bool globalFrame,
                                  const ShapePlacement& placement)
{
    if (mode == SurfacePickMode::Face)
        return SurfaceApplied::FaceMode;
    EditorToolController& controller = editor.toolController();
    PickableSurfaceKit* surface = controller.currentSurfaceKit();
    const SbVec3f typed(placement.x, placement.y, placement.z);
    const SbVec3f target = surfaceTargetPoint(editor, globalFrame, typed);
    // A face being drawn while the object is picked: the typed point is its next vertex. (In the
    // vertex mode the vertex is placed below, once.)
    if (mode == SurfacePickMode::Object && editor.editMode() != 0 && surface)
        surface->addOrMoveVertex(target, controller.editedVertex());
    if (controller.watchedNode())
        editor.addPendingObject();
    if (mode == SurfacePickMode::Vertex) {
        if (!surface)
            return SurfaceApplied::Nothing;
        surface->addOrMoveVertex(target, controller.editedVertex());
        editor.setLastPoint(typed);
        return SurfaceApplied::VertexPlaced;
    }
    if (surface) {
        surface->setEditMode(PickableSurfaceKit::EditOff);
        SoNode* transform = controller.editedTransform();
        if (editor.editMode() == 0 && transform && transform->isOfType(SoTransform::getClassTypeId()))
            static_cast<SoTransform*>(transform)->translation.setValue(typed);
    }
    PickableShapeKit* kit = controller.currentKit();
    if (kit && editor.editMode() == 0) {
        kit->setOrientation(placement.roll, placement.pitch, placement.yaw);
        kit->setPosition(target[0], target[1], target[2]);
    }
    return SurfaceApplied::ObjectPlaced;
}

}  // namespace editor3d
