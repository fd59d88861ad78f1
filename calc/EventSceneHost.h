#pragma once
// What an event's scene needs of the view that shows it: the view's camera rig (its eye and
// target follow vehicles of the scene), the view's background colour, the human kit the view
// has selected, and whether a view is there at all. The application installs its view; without
// one the scene is built all the same and nothing outside it changes.
#include <cstdint>

class CameraKit;
class HumanKit;

class EventSceneHost {
public:
    virtual ~EventSceneHost() = default;
    virtual CameraKit* viewCameraKit() const { return nullptr; }
    virtual void setViewBackground(const float /*rgb*/[3]) {}
    // The view lets go of the human kit when it has it selected (the kit is being replaced).
    virtual void forgetHumanKit(HumanKit* /*kit*/) {}
    virtual bool hasActiveView() const { return false; }
    // The user's path display setting (0 shown).
    virtual int32_t userPathSetting() const { return 0; }
};

// The installed host; an idle one when none is installed. Never null.
EventSceneHost& eventSceneHost();
void setEventSceneHost(EventSceneHost* host);
