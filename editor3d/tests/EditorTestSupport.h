/*
 * Gives the editor tests a running editor with no windows. EditorFixture builds the editor over
 * FakeViewers, FakeHost and plain attributes, then hangs each editor root beside a camera in a
 * wrapper separator. A test finds a pixel with pixelOf, sends an event through FakeViewers, and
 * the event action travels through the wrapper into the editor's scene. What the editor does in
 * return lands in public fields of the fakes, such as the log, the status texts and the dialogs,
 * which the tests read. The wrappers must let go of the roots before the editor is destroyed, and
 * TearDown keeps that order.
 */
#pragma once
// The editor core without windows: four viewers made of cameras and viewports, a program that
// records what it is told, the shipped language and system files; mouse and key events applied
// to a viewer's scene as its viewer applies them (the camera above the root).
#include "editor3d/Editor.h"
#include "editor3d/EditorToolController.h"
#include "editor3d/PlainObjectAttributes.h"
#include "foundation/tests/ShippedLanguage.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "model/records/SignalTable.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace editortest {

using editor3d::ViewerSlot;

// Owns one wrapper separator per viewer slot, with the camera as child 0 and, once attached, the
// editor's root as child 1. Both arrays are indexed by slotIndex, so a camera and its wrapper
// share an index.
class FakeViewers : public editor3d::EditorViewers {
public:
    FakeViewers()
    {
        // Made before the fixture's set-up: the scene database first.
        SoDB::init();
        for (ViewerSlot slot : editor3d::kViewerSlots) {
            const int i = editor3d::slotIndex(slot);
            SoCamera* camera = nullptr;
            if (slot == ViewerSlot::Perspective) {
                camera = new SoPerspectiveCamera;
                editor3d::aimPerspectiveCamera(camera);
            } else {
                camera = new SoOrthographicCamera;
                editor3d::aimPlaneCamera(camera, slot);
            }
            cameras[i] = camera;
            wrappers[i] = new SoSeparator;
            // Open Inventor nodes start with a reference count of zero. This reference keeps the
            // wrapper alive until the destructor, and the wrapper in turn keeps its camera alive,
            // which is why the cameras array can hold plain pointers.
            wrappers[i]->ref();
            wrappers[i]->addChild(camera);
        }
    }
    ~FakeViewers() override
    {
        for (SoSeparator* wrapper : wrappers)
            wrapper->unref();
    }
    // The roots under the cameras, as each viewer shows its root.
    void attach(editor3d::Editor& editor)
    {
        for (ViewerSlot slot : editor3d::kViewerSlots)
            wrappers[editor3d::slotIndex(slot)]->addChild(editor.root(slot));
    }
    // Removes everything but the camera. The children after index 1 move down with each removal,
    // so index 1 is taken again until one child is left.
    void detach()
    {
        for (SoSeparator* wrapper : wrappers)
            while (wrapper->getNumChildren() > 1)
                wrapper->removeChild(1);
    }

    SoCamera* camera(ViewerSlot slot) const override { return cameras[editor3d::slotIndex(slot)]; }
    SbViewportRegion viewportRegion(ViewerSlot) const override { return viewport; }
    void setBoxHighlightVisible(bool visible) override { highlightShown.push_back(visible); }
    void render() override { ++renders; }

    // An event applied to the viewer's scene; whether something handled it.
    bool apply(ViewerSlot slot, SoEvent& event)
    {
        // Stamps the event with the present time, so that successive events carry times in the
        // order they were sent.
        event.setTime(SbTime::getTimeOfDay());
        // The action uses the same 400 by 300 region that viewportRegion reports to the editor, so
        // a pixel projected by the editor means the same place when the event is picked.
        SoHandleEventAction action(viewport);
        action.setEvent(&event);
        action.apply(wrappers[editor3d::slotIndex(slot)]);
        return action.isHandled();
    }
    void press(ViewerSlot slot, SbVec2s pixel) { button(slot, pixel, SoButtonEvent::DOWN); }
    void release(ViewerSlot slot, SbVec2s pixel) { button(slot, pixel, SoButtonEvent::UP); }
    void click(ViewerSlot slot, SbVec2s pixel)
    {
        press(slot, pixel);
        release(slot, pixel);
    }
    void move(ViewerSlot slot, SbVec2s pixel)
    {
        // The event carries a position and no button. A drag is therefore made of press, one or
        // more moves, and release, in that order.
        SoLocation2Event event;
        event.setPosition(pixel);
        apply(slot, event);
    }
    bool key(ViewerSlot slot, SoKeyboardEvent::Key key, bool press)
    {
        SoKeyboardEvent event;
        event.setKey(key);
        event.setState(press ? SoButtonEvent::DOWN : SoButtonEvent::UP);
        return apply(slot, event);
    }
    void typeKey(ViewerSlot slot, SoKeyboardEvent::Key key)
    {
        // The parameter hides the method of the same name, so the call needs this-> to reach the
        // method.
        this->key(slot, key, true);
        this->key(slot, key, false);
    }

    std::array<SoCamera*, editor3d::kViewerCount> cameras{};
    std::array<SoSeparator*, editor3d::kViewerCount> wrappers{};
    SbViewportRegion viewport{400, 300};
    std::vector<bool> highlightShown;
    int renders = 0;

private:
    void button(ViewerSlot slot, SbVec2s pixel, SoButtonEvent::State state)
    {
        // Only the left button is sent. The event carries its own pixel, so no move has to come
        // before a press.
        SoMouseButtonEvent event;
        event.setButton(SoMouseButtonEvent::BUTTON1);
        event.setState(state);
        event.setPosition(pixel);
        apply(slot, event);
    }
};

// An object dialog that records what the controller tells it.
class FakeObjectDialog : public editor3d::ObjectDialog {
public:
    // The log belongs to the host and is held by reference, so the host has to outlive the dialog.
    explicit FakeObjectDialog(std::vector<std::string>& log, int kind) : log_(log), kind_(kind) {}
    void setTranslation(float x, float y, float z) override
    {
        position = SbVec3f(x, y, z);
        log_.push_back("translation " + std::to_string(kind_));
    }
    void setRotation(float yaw, float pitch, float roll) override { angles = SbVec3f(yaw, pitch, roll); }
    // Hands back the last values given by setTranslation and setRotation. The three angles come
    // out in the order yaw, pitch, roll.
    void getPlacement(float& x, float& y, float& z, float& a, float& b, float& c) override
    {
        x = position[0], y = position[1], z = position[2];
        a = angles[0], b = angles[1], c = angles[2];
    }
    void objectToDialog() override { log_.push_back("refresh " + std::to_string(kind_)); }
    void showDialog() override
    {
        shown = true;
        log_.push_back("show " + std::to_string(kind_));
    }
    // Hiding and setRotation leave no line in the log; tests look at shown and angles for them.
    void hideDialog() override { shown = false; }
    bool isDialogShown() const override { return shown; }
    void setObject(PickableShapeKit* kit) override { object = kit; }

    SbVec3f position{0, 0, 0};
    SbVec3f angles{0, 0, 0};
    bool shown = false;
    PickableShapeKit* object = nullptr;

private:
    std::vector<std::string>& log_;
    int kind_;
};

class FakeHost : public editor3d::EditorHost {
public:
    std::unique_ptr<editor3d::ObjectDialog> makeObjectDialog(editor3d::DialogKind kind) override
    {
        // Lets a test play a host that has no dialog for the kind. Nothing is logged or remembered
        // in that case.
        if (!makesDialogs)
            return nullptr;
        auto made = std::make_unique<FakeObjectDialog>(log, static_cast<int>(kind));
        // The caller gets the ownership; the plain pointer kept here is for the tests and is valid
        // only while the caller keeps the dialog.
        dialogs.push_back(made.get());
        log.push_back("made " + std::to_string(static_cast<int>(kind)));
        return made;
    }
    void setStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void swapEditorPanels(bool first) override { firstPanel = first; }
    TrafficSignalTable* signalTable() const override { return table; }

    bool makesDialogs = true;
    std::vector<std::string> log;
    std::vector<FakeObjectDialog*> dialogs;
    std::vector<std::string> statusTexts;
    // Starts true, so a test that finds it false knows that swapEditorPanels was called.
    bool firstPanel = true;
    TrafficSignalTable* table = nullptr;
};

// The editor over the fakes, with the shipped language and system files.
class EditorFixture : public ::testing::Test {
protected:
    // The kit classes must be registered before a kit is made, and the language is in place before
    // the editor is built. The roots can be attached only once the editor exists.
    void SetUp() override
    {
        initKitClasses();
        createGlobalFields();
        language = std::make_unique<testsupport::ShippedLanguage>();
        editor = std::make_unique<editor3d::Editor>(viewers, host, attributes);
        viewers.attach(*editor);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the wrappers drop the roots first, then the editor goes while the
        // language is still loaded.
        viewers.detach();
        editor.reset();
        language.reset();
    }

    SoSelection* root(ViewerSlot slot) const { return editor->root(slot); }
    int objectCount(ViewerSlot slot) const
    {
        // The children before kFirstObjectChild are the editor's own and are not counted as
        // objects.
        return root(slot)->getNumChildren() - editor3d::Editor::kFirstObjectChild;
    }
    // The pixel of a program point in a viewer.
    SbVec2s pixelOf(ViewerSlot slot, const SbVec3f& point) const
    {
        SbVec2s pixel;
        // Uses the editor's own projection, so tests can aim at program coordinates. The result is
        // a whole pixel, so a position that comes back from an event can differ a little from the
        // point asked for.
        editor->projectToScreen(editor->view(slot), point, pixel);
        return pixel;
    }

    std::unique_ptr<testsupport::ShippedLanguage> language;
    FakeViewers viewers;
    FakeHost host;
    editor3d::PlainObjectAttributes attributes;
    // Declared last, so even without TearDown it would be destroyed before the fakes it was built
    // with.
    std::unique_ptr<editor3d::Editor> editor;
};

}  // namespace editortest
