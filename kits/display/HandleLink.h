#pragma once
// A field of a body (a segment's rotation, a root's translation) handed to a dragger: the handle
// starts where the field is, the field follows the handle, and a sensor on the field reports
// each move (to the position and velocity window). The human and vehicle hierarchies do this
// for their rotation and translation handles.
class SoField;
class SoFieldSensor;
class SoFieldContainer;
class SoSensor;

// Copies the field's value into the handle's field (of the same type), connects the field from
// the handle in place of any earlier connection, and returns a new sensor on the field that calls
// report with data (owned by the caller).
SoFieldSensor* followHandle(SoField& field, SoField& handle, void (*report)(void* data, SoSensor* sensor), void* data);
