#pragma once
// The global scene fields: scene-wide values (the playback time, the mode, the display and pick
// switches, the overlay switches) that kits and engines connect to by name. The application
// creates them once at start-up, before any view or kit exists, and then only sets their values;
// tests create them the same way.
#include <cstddef>

struct GlobalFieldSpec {
    const char* name;
    // A single float field; otherwise a single 32-bit integer field.
    bool isFloat;
    float startValue;
};

// Every global field in creation order ("axisSwitch" first), with its type and start value.
// "useComplexVehicleGeometry" and "cgMarkersAreSprung" start at 0; the application sets them
// from the user settings.
const GlobalFieldSpec* globalFieldTable(size_t& count);

// Creates every field of the table that does not exist yet, with its type and start value.
// Fields that exist keep their values, so a second call changes nothing. The fields made here are
// held for the program's life: left alone, the scene graph would delete a global field as soon as
// the last field connected to it lets go.
void createGlobalFields();
