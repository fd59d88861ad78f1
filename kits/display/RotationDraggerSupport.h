#pragma once
// What the three single-axis rotation draggers (XRotDragger, YRotDragger, ZRotDragger) share:
// each wraps one rotate dragger of the scene-graph kit as its child and keeps its own field
// "rotation" in step with the child's motion, both ways. Written once here for the three.
#include <Inventor/SbString.h>

class SoDragger;
class SoFieldSensor;
class SoSFRotation;
class SoSensor;
class SoBaseKit;

namespace rotationdragger {

// The built-in default parts of one dragger class: the named nodes <prefix>Rotator,
// <prefix>RotatorActive (a ring drawn as the open side of a cylinder, radius 2.85, height 0.5,
// in the colour given and a brighter one while dragged), <prefix>Feedback and
// <prefix>FeedbackActive (empty).
SbString defaultScene(const char* prefix, const float rest[3], const float active[3]);

// The motion matrix's rotation stored in `rotation`, always about the positive axis (a backward
// drag gives a negative angle), with the sensor detached while it writes.
void storeMotion(SoDragger* dragger, SoSFRotation& rotation, SoFieldSensor* sensor, int axis);
// `rotation` worked into the motion matrix: the handle turns to match the field.
void followField(SoDragger* dragger);

// Connections of a dragger to its child: default parts by name (the rotator parts too unless
// the dragger gave the child its own), start and finish callbacks, the child registered, the
// handle matched to the field and the sensor attached; or all of it undone.
void connectChild(SoDragger* dragger, SoDragger* child, const char* prefix, SoFieldSensor* sensor,
                  SoSFRotation& rotation, bool ownRotators = false);
void disconnectChild(SoDragger* dragger, SoDragger* child, SoFieldSensor* sensor);

// The cylinder (third child) of a rotator part sized to radius s and height s / 10; false when
// the part is missing (the caller then reports "could not set dragger size\n").
bool sizeCylinder(SoBaseKit* child, const char* part, float s);

}  // namespace rotationdragger
