#pragma once
// What the three one-axis rotation draggers (XRotDragger, YRotDragger, ZRotDragger) share: the
// field `rotation` kept in step with the motion matrix both ways, the child rotate dragger's
// default geometry, and the sizing of ring handles. Each dragger owns one core.
//
// The default parts are named nodes read once per class (from SO_DRAGGER_DIR or the built-in
// scene). Every dragger puts its own copies of them into its child, so that sizing one dragger's
// handle never resizes the handles of others.
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFRotation.h>

class SoFieldSensor;
class SoNode;
class SoSensor;

class RotationDraggerCore {
public:
    // axis: 0 x, 1 y, 2 z. prefix: "XRot", "YRot" or "ZRot", the start of the default node names.
    RotationDraggerCore(SoDragger* owner, SoSFRotation* rotation, int axis, const char* prefix);
    ~RotationDraggerCore();
    RotationDraggerCore(const RotationDraggerCore&) = delete;
    RotationDraggerCore& operator=(const RotationDraggerCore&) = delete;

    // Connections on: default geometry into the child's parts that still hold defaults, the child's
    // start and finish callbacks, the child registered, the handle turned to `rotation`, the
    // sensor attached. A null child is skipped.
    void connect(SoDragger* child);
    // Connections off: the same undone, in reverse.
    void disconnect(SoDragger* child);

    // The motion matrix's rotation into `rotation`, always about the positive own axis.
    void storeMotionRotation();
    // `rotation` into the motion matrix (the sensor's work).
    void applyRotationToMotion();

    SoFieldSensor* sensor() const { return sensor_; }

    // Radius s and height s / 10 on the ring cylinder of the child dragger's rest and active
    // handles (handleCylinder); false (with the diagnostic) when a handle part is missing. A
    // handle without a cylinder is left alone.
    static bool sizeCylinderHandles(SoDragger* child, float size);

private:
    static void sensorCB(void* data, SoSensor* sensor);
    static void startFinishCB(void* data, SoDragger* child);
    SoNode* ownCopy(int which);

    SoDragger* owner_;
    SoSFRotation* rotation_;
    int axis_;
    const char* prefix_;
    SoFieldSensor* sensor_;
    // This dragger's copies of the rest, active, feedback and active feedback parts.
    SoNode* copies_[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The ring cylinder of a handle: its third child when that is a cylinder (the layout of the
// default-parts files), else its first cylinder child (the built-in handles put shape hints in
// front); null when there is none.
class SoCylinder;
SoCylinder* handleCylinder(SoNode* handle);

// Puts a node into a kit's part as a default part (not written to files), only while the part
// still holds its default: the scene graph's own "only if default" is not honoured.
void setPartIfDefault(SoDragger* kit, const char* part, SoNode* node);

// The C++ base of the three draggers (not a type of the scene graph: each registers itself as a
// "Dragger"): the field `rotation`, the core, the connections with the child rotate dragger in
// the part named by the subclass, and the defaults of the non-writing parts.
class AxisRotationDragger : public SoDragger {
    typedef SoDragger inherited;

public:
    SoSFRotation rotation;

    // Ties the child handle and the field sensor to the dragger (on) or unties them (off); returns
    // the previous state.
    SbBool setUpConnections(SbBool onoff, SbBool doitalways = FALSE) override;

protected:
    // axis and prefix as for the core; childPart: the catalogue name of the child rotate dragger.
    AxisRotationDragger(int axis, const char* prefix, const char* childPart);
    ~AxisRotationDragger() override;
    void setDefaultOnNonWritingFields() override;
    SoDragger* childDragger(SbBool makeIfNeeded);
    // The motion into `rotation`: the value-changed callback every subclass adds.
    static void onValueChange(void* data, SoDragger* dragger);

private:
    const char* childPart_;
    RotationDraggerCore core_;
};
