#pragma once
// What the editable kits (the pickable shape kit and its subclasses) need of the 3-D object
// editor, which lives above the kits: its views and their screen mappings, its current object,
// its tool controller, and the dialogs an object is edited in. The editor implements these and
// hands them to a kit with setEditorContext and setRenderArea; tests use fakes
// (kits/scene/tests/FakeEditor.h).
#include "model/records/MaterialProperties.h"

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/nodes/SoCamera.h>

#include <string>

class PickableShapeKit;
class SoMFVec3f;
class SoMaterial;
class SoNode;
class SoPath;
class SoTexture2;
class SoTexture2Transform;

// One of the editor's four views.
class EditorView {
public:
    enum Kind { RightView = 0, TopView = 1, FrontView = 2, PerspectiveView = 3 };
    virtual ~EditorView() = default;
    virtual Kind kind() const = 0;
    // The root of what the view shows (its selection root).
    virtual SoNode* sceneRoot() const = 0;
    virtual SbViewportRegion viewportRegion() const = 0;
    // From now on the editor reports mouse moves in this view to
    // PickableShapeKit::mouseMovedInView, beside whatever else the view does with its events.
    // Asking twice changes nothing.
    virtual void watchMouseMoves() = 0;
    // The view's camera; null when it has none.
    virtual SoCamera* camera() const { return nullptr; }
};

class ObjectEditor {
public:
    virtual ~ObjectEditor() = default;
    // The object being edited, or null.
    virtual PickableShapeKit* currentObject() const = 0;
    // The view whose scene root the path contains (top, front, right, perspective tried in
    // that order), or null.
    virtual EditorView* viewFromPath(const SoPath* path) const = 0;
    // The world point under the pixel on the plane through `reference` that faces the view;
    // false when the ray misses it.
    virtual bool screenToWorld(EditorView* view, int x, int y, SbVec3f& world, const SbVec3f& reference) const = 0;
    // In a plane view, the point under the mouse on that view's plane; false when none is
    // accepted there (more than 10 pixels off, or not a plane view).
    virtual bool planePointUnderMouse(EditorView* view, int x, int y, SbVec3f& world) const = 0;

    // The reference point of the screen-to-plane mapping: the last point drawn or placed.
    virtual SbVec3f lastPoint() const { return lastPoint_; }
    virtual void setLastPoint(const SbVec3f& point) { lastPoint_ = point; }
    // The view in which mouse button 1 is held (recorded on the press, cleared on the release);
    // null when none.
    virtual EditorView* viewWithButtonHeld() const { return nullptr; }
    // The editor's mode (0 select, 2 cone, 3 sphere, 4 surface, 5 cylinder, 6 cube, 7 edit the
    // current object, 8 text, 9 directional light, 10 signal).
    virtual void setEditMode(int /*mode*/) {}
    // The pixel of a world point in the view (origin bottom left), through the view's camera;
    // false without one.
    virtual bool projectToScreen(EditorView* view, const SbVec3f& world, SbVec2s& pixel) const
    {
        SoCamera* camera = view ? view->camera() : nullptr;
        if (!camera)
            return false;
        const SbVec2s size = view->viewportRegion().getViewportSizePixels();
        if (size[0] <= 0 || size[1] <= 0)
            return false;
        SbVec3f normalized;
        camera->getViewVolume(static_cast<float>(size[0]) / static_cast<float>(size[1])).projectToScreen(world, normalized);
        pixel.setValue(static_cast<short>(normalized[0] * size[0]), static_cast<short>(normalized[1] * size[1]));
        return true;
    }

private:
    SbVec3f lastPoint_{0, 0, 0};
};

// The object attributes dialog: what it shows of the edited object.
class ObjectAttributesView {
public:
    virtual ~ObjectAttributesView() = default;
    // Selects the overlay (an empty name: the default overlay's), adding it to the list first
    // when it is new.
    virtual void selectOverlay(const std::string& name) = 0;
    virtual void showSurfaceType(int type) = 0;
    virtual void showSurfaceRecord(const MaterialProperties& record) = 0;
    virtual void showFriction(float friction) = 0;
    virtual void showWaterDepth(float depth) = 0;
    virtual void showStaticWater(int staticFlag) = 0;
};

// The editor's tool controller: which node the position tools move.
class EditorToolControl {
public:
    virtual ~EditorToolControl() = default;
    // The transform (or its manipulator) of the object, with the object's kit.
    virtual void setCurrentObject(SoNode* transform, PickableShapeKit* kit) = 0;
    virtual void clearCurrentObject() = 0;

    // What the surface tools need. Positions are world points of the scene (the editor shows
    // them in its own display axes).
    // Sets the edit mode (0 off, 1 face picking, 2 vertex editing) of the current surface kit;
    // its result, or 0 without a current surface kit.
    virtual int surfacePointCommand(int /*mode*/) { return 0; }
    // Shows a position in the current dialog and the status bar.
    virtual void showPosition(const SbVec3f& /*world*/) {}
    // Shows the picked point when the surface dialog picks vertices, else the object point.
    virtual void showPickPosition(const SbVec3f& /*picked*/, const SbVec3f& /*objectPoint*/) {}
    // Watches point `index` of a point list: its changes are shown and become the last point.
    virtual void attachPointSensor(SoMFVec3f* /*points*/, int /*index*/) {}
    // Enables the surface dialog's close-face button when the current surface can close its face.
    virtual void updateSurfaceDialog() {}
};

// A material editor bound to an object's material.
class MaterialEditorView {
public:
    virtual ~MaterialEditorView() = default;
    virtual void setMaterial(const SoMaterial& values) = 0;
    virtual void attach(SoMaterial* material) = 0;
};

// The texture editor dialog of an object.
class TextureEditorView {
public:
    virtual ~TextureEditorView() = default;
    virtual void edit(PickableShapeKit* kit, SoTexture2* texture, SoTexture2Transform* transform) = 0;
};

// Something that works on an object's transform (attachTransform hands it over).
class TransformHandler {
public:
    virtual ~TransformHandler() = default;
    virtual int attach(SoNode* transform) = 0;
};
