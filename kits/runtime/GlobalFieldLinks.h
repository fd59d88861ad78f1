#pragma once
// How kits and engines reach the global scene fields that the application creates at start-up
// (kits/scene/GlobalFields): by name, with the type checked, and never creating one.
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>

class SoEngineOutput;

// The global integer field of that name; null when it does not exist or has another type.
SoSFInt32* globalIntField(const char* name);
// The global float field of that name; null when it does not exist or has another type.
SoSFFloat* globalFloatField(const char* name);

// Connects the field from the global integer field of that name, when the application has
// created it; an earlier connection is dropped first.
void connectToGlobalSwitch(SoSFInt32& field, const char* globalName);

// Connects an engine's or shape's time input from the global field "time"; an earlier
// connection is dropped first. False when the field does not exist.
bool connectToGlobalTime(SoSFFloat& input);
