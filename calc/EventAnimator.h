#pragma once
// Moves the scene of the events a view animates to one moment: every engine and kit that shows
// an output track follows the global scene field "time", so setting it, letting the engines
// evaluate and rendering once shows the whole scene at that time. In the main view's event mode
// the key-results windows of every event follow. GUI thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

class CalcManager;
class SoGLRenderAction;

// The window an animator renders into (the view's render area).
class AnimatorRenderArea {
public:
    virtual ~AnimatorRenderArea() = default;
    // The area's render action when it is a GL render action, else null.
    virtual SoGLRenderAction* glRenderAction() = 0;
    virtual void render() = 0;
};

class EventAnimator {
public:
    static constexpr int kMaxEvents = 20;

    // Ids the event list does not own are said ("Bad event id[%d]=0x%lx") and kept all the same;
    // at most 20 are kept.
    EventAnimator(int32_t mode, int32_t count, const int32_t* ids, CalcManager* events);

    // Sets the global "time" to t, lets the engines evaluate and renders the area once; with no
    // events it says so and changes nothing.
    void setTime(float t, AnimatorRenderArea* area);

    int32_t mode() const { return mode_; }
    int32_t eventCount() const { return static_cast<int32_t>(ids_.size()); }
    int32_t eventId(int index) const { return ids_.at(static_cast<size_t>(index)); }

private:
    CalcManager* events_;
    int32_t mode_;
    std::vector<int32_t> ids_;
};
