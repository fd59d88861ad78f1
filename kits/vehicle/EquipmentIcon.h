#pragma once
// What the equipment icon kits share: reading an icon's built-in scene into "poObject" and
// tying the icon to its global switches.
#include <Inventor/nodes/SoSeparator.h>

class PickableObjectKit;

struct EquipmentIconStyle {
    const char* sceneText;      // Inventor text whose root is a separator
    const char* drawSwitch;     // global field the icon's visibility follows
    bool reconnectPick;         // connect "pickSphereSwitch" once more after reading
    const char* nodeName;
};

// Reads the scene and installs it; false (nothing installed, nothing connected, no name set)
// when the text does not read.
bool installEquipmentIcon(PickableObjectKit* kit, const EquipmentIconStyle& style);

// A separator read from a built-in scene text, or null (errors to the error stream).
SoSeparator* readBuiltInScene(const char* sceneText);
