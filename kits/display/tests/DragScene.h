#pragma once
// A scene for driving draggers with synthetic mouse events, without a display: an orthographic
// camera, a viewport, and press / move / release through SoHandleEventAction at the screen
// position of world points.
#include "kits/runtime/SceneWalk.h"

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>

// The node that holds target among its children, walking groups and kits alike (kits hand out
// parts that hold other parts only this way).
inline SoNode* parentOf(SoNode* root, SoNode* target)
{
    return parentOfNode(root, target);
}

class DragScene {
public:
    // The camera at eye, looking at the origin with up as near +y as it goes; the view is `width`
    // world units across.
    DragScene(const SbVec3f& eye, float width = 12.0f) : viewport_(600, 600), action_(viewport_)
    {
        root_ = new SoSeparator;
        root_->ref();
        camera_ = new SoOrthographicCamera;
        camera_->position = eye;
        camera_->pointAt(SbVec3f(0, 0, 0), std::fabs(eye[1]) > 0.99f * eye.length() ? SbVec3f(0, 0, 1) : SbVec3f(0, 1, 0));
        camera_->height = width;
        camera_->nearDistance = 0.1f;
        camera_->farDistance = 10.0f * eye.length() + 1000.0f;
        root_->addChild(camera_);
        root_->addChild(new SoDirectionalLight);
    }
    ~DragScene() { root_->unref(); }
    DragScene(const DragScene&) = delete;
    DragScene& operator=(const DragScene&) = delete;

    SoSeparator* root() const { return root_; }
    void add(SoNode* node) { root_->addChild(node); }
    const SbViewportRegion& viewport() const { return viewport_; }

    // The pixel of a world point (origin bottom left).
    SbVec2s pixelOf(const SbVec3f& world) const
    {
        SbVec3f normalized;
        camera_->getViewVolume(1.0f).projectToScreen(world, normalized);
        return SbVec2s(static_cast<short>(std::lround(normalized[0] * viewport_.getViewportSizePixels()[0])),
                       static_cast<short>(std::lround(normalized[1] * viewport_.getViewportSizePixels()[1])));
    }

    // True when an event was handled by the scene (a dragger grabbed or used it).
    bool press(const SbVec3f& world) { return button(pixelOf(world), SoButtonEvent::DOWN); }
    bool moveTo(const SbVec3f& world) { return move(pixelOf(world)); }
    bool release(const SbVec3f& world) { return button(pixelOf(world), SoButtonEvent::UP); }

    bool move(SbVec2s pixel)
    {
        SoLocation2Event event;
        event.setPosition(pixel);
        event.setTime(next());
        return apply(event);
    }
    bool button(SbVec2s pixel, SoButtonEvent::State state)
    {
        SoMouseButtonEvent event;
        event.setButton(SoMouseButtonEvent::BUTTON1);
        event.setState(state);
        event.setPosition(pixel);
        event.setTime(next());
        return apply(event);
    }
    bool key(SoKeyboardEvent::Key which, SoButtonEvent::State state, const SbVec3f& over)
    {
        SoKeyboardEvent event;
        event.setKey(which);
        event.setState(state);
        event.setPosition(pixelOf(over));
        event.setTime(next());
        return apply(event);
    }

    // A whole drag from one world point to another, in a few steps.
    bool drag(const SbVec3f& from, const SbVec3f& to, int steps = 4)
    {
        if (!press(from))
            return false;
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        release(to);
        return true;
    }

private:
    // One action for every event, as a viewer keeps one: a dragger grabs events through it.
    bool apply(SoEvent& event)
    {
        action_.setEvent(&event);
        action_.apply(root_);
        return action_.isHandled();
    }
    SbTime next()
    {
        time_ += 0.05;
        return SbTime(time_);
    }

    SoSeparator* root_;
    SoOrthographicCamera* camera_;
    SbViewportRegion viewport_;
    SoHandleEventAction action_;
    double time_ = 1000.0;
};
