#pragma once
// Registers the display kits of this folder with the scene-graph kit, parents first; once.
void initDisplayKitClasses();
