#pragma once
// What the shell's commands need of the event's position/velocity window (a window of the
// event set-up): whether it shows a human or a vehicle, the attitude of its current position,
// and showing its values again. The window registers itself with the view while it exists.
#include <cstdint>

class PositionVelocityWindow {
public:
    virtual ~PositionVelocityWindow() = default;
    virtual bool isVisible() const = 0;
    virtual bool showsHuman() const = 0;
    virtual int32_t objectId() const = 0;
    // Roll, pitch and yaw of the current position entry (radians).
    virtual void currentAttitude(float& roll, float& pitch, float& yaw) const = 0;
    // Subtracts the offset (program units) from the shown position.
    virtual void shiftShownPosition(float x, float y, float z) = 0;
    // Shows the positions and velocities again in the current units.
    virtual void redisplay() = 0;
    // Hides the window and resets what it shows.
    virtual void hideAndReset() {}
    // The event objects window picked a human (or a vehicle) for it.
    virtual void setShowsHuman(bool /*human*/) {}
    // The 3-D view's draggers moved the shown object (program units; for an occupant in its
    // vehicle's axes), turned it (which: 0 roll, 1 pitch, 2 yaw, 3 the velocity's sideslip) or
    // ended a drag. The view's kit host passes them on while the window exists.
    virtual void dragTranslation(float /*x*/, float /*y*/, float /*z*/) {}
    virtual void dragAngle(int /*which*/, float /*angle*/, bool /*unwrap*/) {}
    virtual void dragFinished() {}
};
