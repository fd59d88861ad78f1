/*
 * Test doubles for the editor interfaces that answer view and pixel queries with real camera
 * geometry and note what they are told in public members, which a test sets or reads directly.
 * FakeEditor picks a view from its list and hands pixel questions to it, and the view unprojects
 * them through its camera's view volume. The editor downcasts views to FakeEditorView, so only
 * views of that class may be passed to its pixel methods. Nodes, kits and views are held as plain
 * pointers without a ref, so the test must keep them alive while they are in use.
 */
#pragma once
// Stand-ins for the 3-D object editor, its views and dialogs, for the tests of the editable
// kits: a view maps pixels to the plane through a point facing its camera; the dialogs record
// what they are told.
#include "kits/scene/EditorServices.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoMaterial.h>

#include <string>
#include <vector>

class FakeEditorView : public EditorView {
public:
    FakeEditorView(Kind kind, SoNode* root, SoCamera* camera, SbViewportRegion viewport)
        : kind_(kind), root_(root), camera_(camera), viewport_(viewport)
    {
    }
    Kind kind() const override { return kind_; }
    SoNode* sceneRoot() const override { return root_; }
    SbViewportRegion viewportRegion() const override { return viewport_; }
    void watchMouseMoves() override { ++watchRequests; }
    SoCamera* camera() const override { return camera_; }

    // The point under a pixel on the plane through `reference` facing the camera.
    bool pointOnPlane(int x, int y, const SbVec3f& reference, SbVec3f& world) const
    {
        const SbVec2s size = viewport_.getViewportSizePixels();
        // The cast comes before the division, so 300 by 200 pixels gives an aspect of 1.5 rather
        // than the integer 1. Width and height are divisors here and below, so neither may be
        // zero.
        const SbViewVolume volume = camera_->getViewVolume(static_cast<float>(size[0]) / size[1]);
        SbLine ray;
        // Adding a half aims at the pixel's centre: in a viewport 100 pixels wide, x = 49 gives
        // 0.495. The view volume takes coordinates from 0 to 1 with the origin at the lower left,
        // so y counts upward.
        volume.projectPointToLine(SbVec2f((x + 0.5f) / size[0], (y + 0.5f) / size[1]), ray);
        const SbVec3f facing = -volume.getProjectionDirection();
        return SbPlane(facing, reference).intersect(ray, world) != FALSE;
    }

    int watchRequests = 0;

private:
    Kind kind_;
    SoNode* root_;
    SoCamera* camera_;
    SbViewportRegion viewport_;
};

class FakeEditor : public ObjectEditor {
public:
    PickableShapeKit* currentObject() const override { return current; }
    EditorView* viewFromPath(const SoPath* path) const override
    {
        // The first match wins, so the order of the list decides when a path contains more than
        // one of the roots.
        for (EditorView* view : views)
            if (path && path->containsNode(view->sceneRoot()))
                return view;
        return nullptr;
    }
    bool screenToWorld(EditorView* view, int x, int y, SbVec3f& world, const SbVec3f& reference) const override
    {
        // A null view gives false and leaves `world` untouched.
        return view && static_cast<FakeEditorView*>(view)->pointOnPlane(x, y, reference, world);
    }
    bool planePointUnderMouse(EditorView* view, int x, int y, SbVec3f& world) const override
    {
        if (!view || view->kind() == EditorView::PerspectiveView)
            return false;
        // Here `planeOffset` is the reference point, so only its depth along the viewing direction
        // matters: for a view along z, (3, 4, 5) puts the plane at z = 5.
        return static_cast<FakeEditorView*>(view)->pointOnPlane(x, y, planeOffset, world);
    }

    EditorView* viewWithButtonHeld() const override { return heldView; }
    void setEditMode(int mode) override { editModes.push_back(mode); }

    PickableShapeKit* current = nullptr;
    std::vector<EditorView*> views;
    SbVec3f planeOffset{0, 0, 0};
    EditorView* heldView = nullptr;
    std::vector<int> editModes;
};

// All calls go into one log in the order they arrive, so a test can check the sequence across
// different methods. Floats are written by std::to_string with six decimals: a friction of 0.5 is
// logged as "friction 0.500000".
class FakeAttributes : public ObjectAttributesView {
public:
    void selectOverlay(const std::string& name) override { calls.push_back("overlay " + name); }
    void showSurfaceType(int type) override { calls.push_back("type " + std::to_string(type)); }
    void showSurfaceRecord(const MaterialProperties& r) override
    {
        record = r;
        calls.push_back("record " + std::string(r.name));
    }
    void showFriction(float f) override { calls.push_back("friction " + std::to_string(f)); }
    void showWaterDepth(float d) override { calls.push_back("depth " + std::to_string(d)); }
    void showStaticWater(int s) override { calls.push_back("static " + std::to_string(s)); }

    std::vector<std::string> calls;
    MaterialProperties record;
};

class FakeToolControl : public EditorToolControl {
public:
    void setCurrentObject(SoNode* transform, PickableShapeKit* kit) override
    {
        current = transform;
        currentKit = kit;
    }
    void clearCurrentObject() override
    {
        current = nullptr;
        currentKit = nullptr;
        ++clears;
    }

    // The surface tools: the point command reaches the current surface kit.
    int surfacePointCommand(int mode) override
    {
        // Recorded before the kit is looked at, so a command given with no kit, or with a kit of
        // another type, still shows up in the list.
        pointCommands.push_back(mode);
        if (currentKit && currentKit->isOfType(PickableSurfaceKit::getClassTypeId()))
            return static_cast<PickableSurfaceKit*>(currentKit)->setEditMode(mode);
        return 0;
    }
    void showPosition(const SbVec3f& world) override { shown.push_back(world); }
    void showPickPosition(const SbVec3f& picked, const SbVec3f& object) override
    {
        // The two lists grow together, so equal indexes belong to the same call.
        pickedShown.push_back(picked);
        objectShown.push_back(object);
    }
    void attachPointSensor(SoMFVec3f* points, int index) override
    {
        // Only the field and index are noted. No sensor is created, so later changes to the points
        // trigger nothing here.
        watchedPoints = points;
        watchedIndex = index;
    }
    void updateSurfaceDialog() override { ++dialogUpdates; }

    SoNode* current = nullptr;
    PickableShapeKit* currentKit = nullptr;
    int clears = 0;
    std::vector<int> pointCommands;
    std::vector<SbVec3f> shown;
    std::vector<SbVec3f> pickedShown;
    std::vector<SbVec3f> objectShown;
    SoMFVec3f* watchedPoints = nullptr;
    int watchedIndex = -1;
    int dialogUpdates = 0;
};

class FakeMaterialEditor : public MaterialEditorView {
public:
    // The first diffuse colour is copied out, so the material passed in need not outlive the call.
    void setMaterial(const SoMaterial& values) override { shown = values.diffuseColor[0]; }
    void attach(SoMaterial* material) override { attached = material; }
    SbColor shown{0, 0, 0};
    SoMaterial* attached = nullptr;
};

class FakeTextureEditor : public TextureEditorView {
public:
    void edit(PickableShapeKit* k, SoTexture2* t, SoTexture2Transform* tt) override
    {
        kit = k;
        texture = t;
        transform = tt;
    }
    PickableShapeKit* kit = nullptr;
    SoTexture2* texture = nullptr;
    SoTexture2Transform* transform = nullptr;
};
