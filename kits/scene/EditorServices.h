#pragma once
// What the editable kits (the pickable shape kit and its subclasses) need of the 3-D object
// editor, which lives above the kits: its views and their screen mappings, its current object,
// its tool controller, and the dialogs an object is edited in. The editor implements these and
// hands them to a kit with setEditorContext and setRenderArea; tests use fakes
// (kits/scene/tests/FakeEditor.h).
#include "model/records/MaterialProperties.h"

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>

#include <string>

class PickableShapeKit;
class SoCamera;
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
